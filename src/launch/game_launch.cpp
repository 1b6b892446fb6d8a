/*
 * Starts the game of a catalogue row and watches its first seconds. launch finds the game file,
 * falling back to the parent's file on the MAME road, clears the file's read-only attributes, then
 * takes either the MAME path or the registry path. Each path builds a LaunchRequest, tells the
 * host which capture folder to use, starts the launcher and hands the child to LaunchWatch. The
 * FirstSeconds timer (watch_tick) or finish_watch later reaches conclude_watch. That call either
 * remembers the game in the settings and find history, or stops window supervision and shows the
 * error output. inProgress_ refuses a second launch while one is under way.
 */
#include "launch/game_launch.h"

#include <algorithm>

#include "config/config_files.h"
#include "config/game_files.h"
#include "config/mame_options.h"
#include "config/settings.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/storage.h"
#include "core/text.h"
#include "launch/command_line_split.h"
#include "launch/launcher.h"
#include "launch/mame_command_line.h"
#include "launch/non_mame_command_line.h"
#include "platform/platform.h"

namespace tav {

namespace {

// add_to_find_list cuts the other entries to this many before the new one is put first, so the
// list holds at most 101 entries.
constexpr std::size_t kFindListKeep = 100;
constexpr int kScreenshotSlotsSearched = 99;

// Ties in upper case fall back to a case-sensitive order, so the result is fixed. For example,
// "PACMAN" sorts before "Pacman" because 'A' < 'a'.
bool less_ignoring_case(const std::string& a, const std::string& b) {
    const std::string ua = upper(a), ub = upper(b);
    return ua != ub ? ua < ub : a < b;
}

// The capture tool's folder on the MAME road: the first of the first 99
// screenshot slots named like a snapshot folder, else the first one set.
std::string mame_capture_folder(const Context& ctx) {
    const auto& slots = ctx.settings.screenshotfolders;
    // Only the first 99 slots are searched, or fewer when fewer exist. A slot whose last folder
    // name holds "SNAP" wins over any earlier slot. The second loop falls back to the first
    // non-blank slot, and the result is "" when every slot is blank.
    const int n = std::min<int>(kScreenshotSlotsSearched, static_cast<int>(slots.size()));
    for (int i = 0; i < n; ++i) {
        const std::string& slot = slots[static_cast<std::size_t>(i)];
        if (!trim(slot).empty() && last_folder_name(slot).find("SNAP") != std::string::npos)
            return slot;
    }
    for (int i = 0; i < n; ++i)
        if (!trim(slots[static_cast<std::size_t>(i)]).empty())
            return slots[static_cast<std::size_t>(i)];
    return {};
}

std::string first_set(const std::vector<std::string>& folders) {
    for (const auto& f : folders)
        if (!trim(f).empty()) return f;
    return {};
}

// A blank folder gives "" instead of being resolved against the program's paths.
std::string shown_absolute(const Context& ctx, const std::string& folder) {
    return trim(folder).empty() ? std::string() : resolve_path(ctx, trim(folder));
}

// The program a request starts, as a message names it: its path when it
// was found.
std::string started_program(const LaunchRequest& request) {
    // An empty program folder means the current one. When the file is not found there, the bare
    // program name is shown.
    std::string folder = request.programFolder;
    if (folder.empty()) folder = platform::current_folder();
    const std::string program = find_program_file(folder, request.programName);
    return program.empty() ? request.programName : program;
}

// Puts the working folder back however the launch ends.
struct RestoreFolder {
    const Context& ctx;
    // The destructor runs on every exit, including a thrown exception, and puts the folder back to
    // ctx.programFolder. ctx must outlive the object.
    ~RestoreFolder() { platform::set_current_folder(ctx.programFolder); }
};

}  // namespace

std::string cant_locate_message(std::string_view gameFile) {
    return "Can't locate the file " + std::string(gameFile) +
           " please check that the file does exist\n"
           "via the \"Find Files Or Folders\" facility from the \"Start\" button, note down\n"
           "the location and then correct your folder settings via the \"options\" facility\n"
           "within this program.";
}

std::string cant_run_mame_message(std::string_view mameProgram, std::string_view errorText) {
    return "Can't run " + std::string(mameProgram) +
           " please check that the file does exist\n"
           "via the \"Find Files Or Folders\" facility from the \"Start\" button, note down\n"
           "the location and then correct your path settings via the \"options\" facility\n"
           "within this program.\n"
           "The error message was: - \"" +
           std::string(errorText) + "\".";
}

std::string cant_run_emulator_message(std::string_view programPath) {
    return "Can't run \"" + std::string(programPath) +
           "\" - can't run the game.\nPlease check your settings for this Emulator.";
}

std::string last_error_file(const Context& ctx) {
    // In read-only mode nothing is written to the storage folder. The file goes to TMPDIR, or /tmp
    // when TMPDIR is unset or empty, with a "tavrin_" prefix.
    if (!ctx.flags.readonlymode) return storage_folder(ctx) + kLastErrorFile;
    const auto tmp = platform::get_env("TMPDIR");
    return with_separator(tmp && !tmp->empty() ? *tmp : std::string("/tmp")) + "tavrin_" +
           kLastErrorFile;
}

void add_to_find_list(std::vector<std::string>& list, const std::string& description) {
    if (list.empty()) {
        list.push_back(description);
        return;
    }
    // An earlier copy of the same description is removed (the first match only), so the game shows
    // up once, at the front.
    if (auto it = std::find(list.begin(), list.end(), description); it != list.end())
        list.erase(it);
    // This happens when the description was the only entry.
    if (list.empty()) {
        list.push_back(description);
        return;
    }
    while (list.size() > kFindListKeep) list.erase(list.begin() + 1);
    std::stable_sort(list.begin(), list.end(), less_ignoring_case);
    list.insert(list.begin(), description);
}

// For example, with parameters "my game.zip -window" and the game "my game.zip", the plain split
// gives ["my","game.zip","-window"]. The tail after "my game.zip " is split again and the name put
// first: ["my game.zip","-window"]. This happens only when the parameters start with the name
// followed by a space.
std::vector<std::string> mame_arguments(std::string_view parameters, std::string_view gameFile) {
    std::vector<std::string> args = split_command_line(parameters);
    const std::string game(gameFile);
    // The builder writes the game file name first as it stands; a name with
    // blanks or quotes must not fall apart into several arguments.
    if (!game.empty() && (args.empty() || args.front() != game) &&
        parameters.substr(0, game.size() + 1) == game + " ") {
        args = split_command_line(parameters.substr(game.size() + 1));
        args.insert(args.begin(), game);
    }
    return args;
}

std::optional<GameLocation> locate_game_file(Context& ctx, std::string_view romname,
                                             std::string_view emuname) {
    GameLocation loc;
    loc.romname = std::string(romname);
    loc.emuname = std::string(emuname);
    loc.emuNumber = find_emulator(ctx, emuname);
    // Emulator number 0 (no emulator record) counts as MAME, as does any record that
    // is_mame_emulator accepts.
    loc.mameRoad = loc.emuNumber == 0 || is_mame_emulator(ctx, loc.emuNumber);
    loc.folder = find_game_folder(ctx, emuname, romname, loc.emuNumber);
    // A slot of 0 means not found. Only then, and only on the MAME road, is the first catalogue
    // row with the same emulator and game name checked for a parent. The parent's search result
    // replaces folder, and parent is recorded only when that search succeeds.
    if (loc.folder.slot == 0 && loc.mameRoad) {
        const auto entry = std::find_if(ctx.games.begin(), ctx.games.end(), [&](const GameRow& g) {
            return g.emuname.view() == emuname && g.romname.view() == romname;
        });
        if (entry != ctx.games.end() && !trim(entry->parentrom.view()).empty()) {
            const std::string parent = trim(entry->parentrom.view());
            loc.folder = find_game_folder(ctx, emuname, parent, loc.emuNumber);
            if (loc.folder.slot > 0) loc.parent = parent;
        }
    }
    if (loc.folder.slot == 0) return std::nullopt;
    return loc;
}

LaunchOutcome GameLauncher::launch(const GameRow& row) {
    if (inProgress_) return LaunchOutcome::Ignored;
    // A launch still being watched is settled at once without waiting; a failure already known is
    // shown before the new launch goes on.
    if (watch_.watching()) conclude_watch(watch_.settle());
    // Only a game marked adult is held back by the adult lock.
    if (adult_gate(ctx_, row) && !host_.unlocked(Lock::AdultGame)) return LaunchOutcome::Ignored;
    inProgress_ = true;
    // Cleared in every outcome, also when something below throws.
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clear{inProgress_};
    const std::string romname = trim(row.romname.view());
    if (romname.empty()) return LaunchOutcome::Ignored;
    const std::string emuname = trim(row.emuname.view());
    // Kept for the watch's verdict and for the file-association path, which remembers the game
    // without a watch.
    romdesc_ = row.romdesc.str();

    const auto game = locate_game_file(ctx_, romname, emuname);
    if (!game) {
        inProgress_ = false;
        ctx_.dialogs.message(cant_locate_message(romname), Icon::Error);
        return LaunchOutcome::NotFound;
    }
    // The file name used from here on is the lower-case game name; the parent's file is treated
    // the same way.
    const std::string gameFile = lower_case(romname);
    remove_readonly_attributes_from_game(ctx_, gameFile, game->emuNumber);
    if (!game->parent.empty())
        remove_readonly_attributes_from_game(ctx_, lower_case(game->parent), game->emuNumber);

    try {
        return game->mameRoad ? launch_mame(*game, gameFile) : launch_registry(*game, gameFile);
    } catch (...) {
        // Swallowed, as every other failure inside the start.
        platform::set_current_folder(ctx_.programFolder);
        return LaunchOutcome::Failed;
    }
}

LaunchOutcome GameLauncher::launch_mame(const GameLocation& game, const std::string& gameFile) {
    RestoreFolder restore{ctx_};
    // Parameters come from the option set chosen for this game. game_run_parameters_text, by
    // contrast, uses the set already in memory.
    choose_mame_options_for_launch(ctx_, gameFile);
    const Settings& s = ctx_.settings;
    LaunchRequest request;
    request.programName = file_part(trim(s.mameprogram));
    request.programFolder = platform::short_path(resolve_path(ctx_, trim(s.mamefolder)));
    const MameParameters params =
        calculate_mame_parameters(ctx_, request.programName, gameFile, game.folder.folder);
    request.arguments = mame_arguments(params.parameters, gameFile);
    // The capture tool gets the absolute folder chosen by mame_capture_folder, and the file name
    // without its short extension.
    host_.game_starting(shown_absolute(ctx_, mame_capture_folder(ctx_)),
                        strip_short_extension(gameFile));

    const std::string errorFile = last_error_file(ctx_);
    LaunchResult result;
    platform::ChildProcess child = start_watched_launcher(request, errorFile, result);
    // The working folder is put back as soon as the child exists, not only when RestoreFolder
    // ends.
    platform::set_current_folder(ctx_.programFolder);
    if (!result.started) {
        // Supervision from an earlier game is stopped before the error is shown.
        supervisor_.stop();
        delay(ctx_, 1000);
        inProgress_ = false;
        ctx_.dialogs.message(cant_run_mame_message(s.mameprogram, result.errorText), Icon::Error);
        return LaunchOutcome::Failed;
    }
    inProgress_ = false;
    // Only a standard-dialect MAME, run windowed with the minimize option, is supervised. In every
    // other case an earlier supervision is stopped.
    const bool watch = mame_dialect(request.programName) == MameDialect::Standard &&
                       params.windowed && ctx_.mameOptions.options.minimize;
    if (watch)
        supervisor_.start(gameFile, request.programName);
    else
        supervisor_.stop();
    // Last: a failure found by the watch stops the supervision again.
    begin_watch(std::move(child), started_program(request), errorFile);
    return LaunchOutcome::Started;
}

LaunchOutcome GameLauncher::launch_registry(const GameLocation& game, const std::string& gameFile) {
    RestoreFolder restore{ctx_};
    // The registry path clears the flag at its start, so nothing it shows runs with the launch
    // still marked in progress.
    inProgress_ = false;
    const auto& records = ctx_.registry.emurecarray;
    // A number outside the registry's records ends as Failed without a message.
    if (game.emuNumber < 1 || static_cast<std::size_t>(game.emuNumber) > records.size())
        return LaunchOutcome::Failed;
    // A copy: message boxes below may let other code change the registry.
    const eemurec rec = records[static_cast<std::size_t>(game.emuNumber) - 1];

    LaunchRequest request;
    NonMameParameters params;
    const std::string batch = find_game_batch_file(ctx_, game.emuname, gameFile, game.emuNumber);
    // The ready-made batch file is used only when the record's overridebatchfiles is "N" (trimmed,
    // any case) and a batch file exists. It then runs with no arguments, and params keeps its
    // defaults, so fileassociation is false.
    if (upper(trim(rec.overridebatchfiles)) == "N" && !batch.empty()) {
        request.programFolder = platform::short_path(folder_part(batch));
        request.programName = disk_name(batch);
    } else {
        request.programFolder = platform::short_path(resolve_path(ctx_, trim(rec.programfolder)));
        request.programName = trim(rec.programfile);
        params = calculate_non_mame_parameters(ctx_, game.emuname, gameFile, game.emuNumber,
                                               host_.current_picture_folder());
        request.arguments = params.arguments;
    }
    host_.game_starting(shown_absolute(ctx_, first_set(rec.screenshotfolders)),
                        strip_short_extension(gameFile));

    if (params.fileassociation) {
        // The desktop opens one file; several words are handed over as one text.
        const std::string target =
            params.arguments.size() == 1 ? params.arguments.front() : params.parameters;
        switch (platform::shell_open(target)) {
            case platform::ShellOpenResult::NoAssociation:
                ctx_.dialogs.message(kNoAssociationMessage, Icon::Error);
                break;
            case platform::ShellOpenResult::Failed:
                ctx_.dialogs.message(kShellFailedMessage, Icon::Error);
                break;
            default:
                break;
        }
    } else {
        const std::string errorFile = last_error_file(ctx_);
        LaunchResult result;
        platform::ChildProcess child = start_watched_launcher(request, errorFile, result);
        platform::set_current_folder(ctx_.programFolder);
        if (!result.started) {
            // The message names the record's program folder in short form plus its program file,
            // even when a batch file was started.
            ctx_.dialogs.message(
                cant_run_emulator_message(short_form(ctx_, trim(rec.programfolder)) +
                                          trim(rec.programfile)),
                Icon::Error);
            return LaunchOutcome::Failed;
        }
        supervisor_.stop();
        begin_watch(std::move(child), started_program(request), errorFile);
        return LaunchOutcome::Started;
    }
    // With the desktop's open action there is no child to watch, so the game is remembered as soon
    // as the open was asked for.
    remember_started_game(romdesc_);
    supervisor_.stop();
    return LaunchOutcome::Started;
}

void GameLauncher::begin_watch(platform::ChildProcess child, const std::string& program,
                               const std::string& errorFile) {
    watch_.begin(std::move(child), program, errorFile, romdesc_);
    // Each tick of the FirstSeconds timer calls watch_tick.
    host_.set_timer(LaunchTimer::FirstSeconds, true);
}

void GameLauncher::watch_tick() {
    // poll gives a verdict only once the child has ended or the watch time is over; until then the
    // timer keeps running.
    if (const auto verdict = watch_.poll()) conclude_watch(*verdict);
}

LaunchOutcome GameLauncher::finish_watch() {
    if (!watch_.watching()) return LaunchOutcome::Ignored;
    // wait blocks until the child ends or the rest of the watch time has passed.
    return conclude_watch(watch_.wait());
}

LaunchOutcome GameLauncher::conclude_watch(const LaunchWatch::Verdict& verdict) {
    // The timer is stopped in both outcomes, since conclude has already ended the watch.
    host_.set_timer(LaunchTimer::FirstSeconds, false);
    if (!verdict.failed) {
        // The verdict's description is the one held when the watch began, so a newer launch's
        // romdesc_ cannot take its place.
        remember_started_game(verdict.description);
        return LaunchOutcome::Started;
    }
    // No game window will come: supervision would wait for it forever.
    supervisor_.stop();
    ctx_.dialogs.message(launch_failed_message(verdict.program, verdict.status, verdict.errorLines),
                         Icon::Error);
    return LaunchOutcome::Failed;
}

void GameLauncher::remember_started_game(const std::string& description) {
    inProgress_ = false;
    ctx_.settings.lastgame = description;
    add_to_find_list(ctx_.settings.findhistory, description);
    // The settings are saved after lastgame and the find history change, and the host hears of the
    // game last.
    save_settings(ctx_);
    host_.game_started(description);
}

std::optional<std::string> GameLauncher::game_run_parameters_text(const GameRow& row) {
    const std::string romname = trim(row.romname.view());
    if (romname.empty()) return std::nullopt;
    const std::string emuname = trim(row.emuname.view());
    const auto game = locate_game_file(ctx_, romname, emuname);
    if (!game) return std::nullopt;
    const std::string gameFile = lower_case(romname);
    // The text is the program file name, a space, then the parameter string. For MAME it is the
    // file part of the settings' mameprogram.
    if (game->mameRoad) {
        // The option set in memory, as it is: no selection first.
        const std::string program = file_part(trim(ctx_.settings.mameprogram));
        return program + " " +
               calculate_mame_parameters(ctx_, program, gameFile, game->folder.folder).parameters;
    }
    const auto& records = ctx_.registry.emurecarray;
    if (game->emuNumber < 1 || static_cast<std::size_t>(game->emuNumber) > records.size())
        return std::nullopt;
    // This uses the record's programfile as stored (untrimmed) with the template parameters; the
    // batch file is not looked at here.
    const std::string program = records[static_cast<std::size_t>(game->emuNumber) - 1].programfile;
    return program + " " +
           calculate_non_mame_parameters(ctx_, emuname, gameFile, game->emuNumber,
                                         host_.current_picture_folder())
               .parameters;
}

void GameLauncher::game_options(const GameRow* row) {
    // The options lock is checked before anything else; a null row opens the options with an empty
    // target.
    if (!host_.unlocked(Lock::Options)) return;
    if (!row) {
        host_.open_options({});
        return;
    }
    const std::string game = lower_case(trim(row->romname.view()));
    const std::string emuname = trim(row->emuname.view());
    const int number = find_emulator(ctx_, emuname);
    const bool mameRoad = number == 0 || is_mame_emulator(ctx_, number);
    // Any MAME build, or emulator number 0, is targeted as "MAME", and every other emulator by its
    // trimmed name.
    host_.open_options({mameRoad ? "MAME" : emuname, game, number});
}

}  // namespace tav
