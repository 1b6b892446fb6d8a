#include "maintenance/game_data_import.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "catalogue/catalogue_rebuild.h"
#include "catalogue/game_names_file.h"
#include "catalogue/game_table.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/file_routines.h"
#include "core/paths.h"
#include "core/program_names.h"
#include "core/string_index.h"
#include "core/text.h"
#include "maintenance/field_format.h"
#include "maintenance/import_formats.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kZipRefused =
    "The selected file is a .zip archive file and can't be imported directly.\n"
    "You must extract the .dat file from within this .zip archive file\n"
    "and import that rather than the .zip file itself.";
constexpr const char* kNoMatch =
    "The Import process completed OK, but no game data was imported for the selected\n"
    "Emulator(s). Please check that you have imported the correct file and that it is\n"
    "in the right format - see the program help for more information on this.";
constexpr const char* kProgressMessage = "Importing Additional Game info, please wait.";

std::string import_error_message(const Context& ctx, const std::string& what) {
    return "Error: Tavrin.exe hit an unexpected error whilst importing data from file, the "
           "error is: -\n" +
           what + "\nCheck that you have full read/write access to folder " + ctx.tavcfg() +
           "\nalso try deleting files \"GAMESTBL2.DAT\" and \"GAMESTBL2.IDX\", re-starting "
           "Tavrin.exe and doing a\nfull re-scan for Emulators and Games.";
}

// The game's name without a short extension, upper-cased, put into `key`,
// whose room serves line after line.
void make_game_key(std::string& key, std::string_view name) {
    assign_upper(key, without_short_extension(name));
}

// Per emulator number, the first list entry of each game key: a lookup per
// value line costs the same whatever the size of the list. An emulator's
// keys are made on its first lookup: a file names one or two emulators, or
// none of the list's.
class GameIndex {
    struct Emulator {
        std::vector<std::string> keys;
        std::vector<std::size_t> entries;  // the list entry of each key
        StringIndex index;
        auto key_at() const {
            return [this](int p) { return std::string_view(keys[static_cast<std::size_t>(p)]); };
        }
    };

public:
    explicit GameIndex(const std::vector<GameRow>& games) : games_(games) {}

    // `key` as make_game_key gives it.
    std::optional<std::size_t> find(int emulator, std::string_view key) {
        const Emulator& e = keys_of(emulator);
        const int at = e.index.find(key, e.key_at());
        if (at < 0) return std::nullopt;
        return e.entries[static_cast<std::size_t>(at)];
    }

private:
    const Emulator& keys_of(int emulator) {
        const auto [it, added] = emulators_.try_emplace(emulator);
        Emulator& e = it->second;
        if (!added) return e;
        for (std::size_t i = 0; i < games_.size(); ++i) {
            if (games_[i].emurecno.get() != emulator) continue;
            make_game_key(e.keys.emplace_back(), games_[i].romname.view());
            // The first entry of a key keeps it.
            const auto at = static_cast<int>(e.keys.size()) - 1;
            if (e.index.insert(e.keys.back(), at, e.key_at()) == at)
                e.entries.push_back(i);
            else
                e.keys.pop_back();
        }
        return e;
    }

    const std::vector<GameRow>& games_;
    std::map<int, Emulator> emulators_;
};

// The emulators (numbers, registry order) a directive names, narrowed to
// the chosen one when there is one.
std::vector<int> directive_targets(const Context& ctx, const std::vector<std::string>& programs,
                                   int chosen) {
    std::vector<int> targets;
    const auto& records = ctx.registry.emurecarray;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (trim(records[i].description).empty()) continue;
        // "MAME.EXE" also names a program "mame", as everywhere else.
        const std::string program = trim(records[i].programfile);
        if (std::any_of(programs.begin(), programs.end(), [&](const std::string& name) {
                return program_name_matches(program, name);
            }))
            targets.push_back(static_cast<int>(i) + 1);
    }
    if (chosen > 0) {
        const bool named = std::find(targets.begin(), targets.end(), chosen) != targets.end();
        targets.clear();
        if (named) targets.push_back(chosen);
    }
    return targets;
}

// wizsort.ini goes to every MAME build's folder, so later rebuilds import
// it for that emulator. A copy that already holds the same bytes is left
// alone: every rebuild comes here.
void copy_wizsort(Context& ctx, const std::string& file, const std::string* text) {
    const auto& records = ctx.registry.emurecarray;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        if (!is_mame_emulator(ctx, k)) continue;
        const std::string target = emulator_datafile_path(ctx, k);
        std::string present;
        if (const auto found = platform::find_existing(target);
            text && found &&
            platform::read_file(*found, present) == platform::ReadResult::Complete &&
            present == *text)
            continue;
        int code = 0;
        MyCopyFile(ctx, file, target, code);
    }
}

bool is_wizsort(const std::string& path) {
    const std::string u = upper(platform::absolute_path(path));
    return u.find(std::string(1, platform::kSep) + "WIZSORT.INI") != std::string::npos;
}

}  // namespace

std::string import_completion_message(int matches) {
    if (matches <= 0) return kNoMatch;
    if (matches == 1)
        return "The Import process completed OK, and 1 game data field was\n"
               "successfully updated.";
    return "The Import process completed OK, and " + std::to_string(matches) +
           " game data fields were\nsuccessfully updated.";
}

std::unique_ptr<FieldFileReadAhead> read_field_file_ahead(const Context& ctx,
                                                          const std::string& file) {
    if (upper(trim(file)).ends_with(".ZIP")) return nullptr;
    const auto found = platform::find_existing(file);
    if (!found || !platform::file_exists(*found)) return nullptr;
    auto ahead = std::make_unique<FieldFileReadAhead>();
    ahead->path = *found;
    ahead->wizsort = is_wizsort(ahead->path);
    // As the import decides: a datafile is converted, even under wizsort.ini's name.
    const ImportFormat format = detect_import_format(ahead->path);
    if (ahead->wizsort ? format == ImportFormat::Datafile : format != ImportFormat::Field)
        return nullptr;
    if (platform::read_file(ahead->path, ahead->text) != platform::ReadResult::Complete)
        return nullptr;
    FieldFormatReader reader(ahead->wizsort);
    LineReader lines(ahead->text);
    std::string_view line;
    std::string key;
    // As the automatic import reads them: value lines only while the last
    // directive names an emulator of the registry.
    bool values = false;
    while (lines.next(line)) {
        FieldLine& read = ahead->lines.emplace_back(reader.read(line, values));
        if (read.kind == FieldLine::Kind::Directive)
            values = !read.programs.empty() && !directive_targets(ctx, read.programs, 0).empty();
        if (read.kind == FieldLine::Kind::Value) {
            make_game_key(key, read.game);
            ahead->keys += key;
        }
        ahead->keyEnd.push_back(ahead->keys.size());
    }
    return ahead;
}

ImportOutcome import_additional_game_data(Context& ctx, bool automatic, const std::string& file,
                                          const std::string& emulator,
                                          const FieldFileReadAhead* ahead) {
    ImportOutcome outcome;
    const bool manual = !automatic;
    if (upper(trim(file)).ends_with(".ZIP")) {
        if (manual) ctx.dialogs.message(kZipRefused, Icon::Warning);
        outcome.kind = ImportOutcome::Kind::Refused;
        return outcome;
    }
    const auto found = platform::find_existing(file);
    if (!found || !platform::file_exists(*found)) return outcome;
    std::string path = *found;
    const bool wizsort = is_wizsort(path);

    // A datafile is converted even under wizsort.ini's name; otherwise the
    // name decides, whatever sections its content shows.
    ImportFormat format = detect_import_format(path);
    if (wizsort && format != ImportFormat::Datafile) format = ImportFormat::Field;
    if (format != ImportFormat::Field) {
        path = field_format_file(ctx, path, format, emulator);
        if (path.empty()) return outcome;
    }
    const int chosen = emulator.empty() ? 0 : find_emulator(ctx, emulator);
    std::vector<int> targets;
    if (chosen > 0) targets.push_back(chosen);

    std::string text;
    const platform::ReadResult readResult = platform::read_file(path, text);
    const bool opened = readResult != platform::ReadResult::CannotOpen;
    // A conversion made only for this import has served once read.
    remove_converted_import(ctx, path);
    if (!opened) return outcome;
    // A file read only in part is compared with nothing: it is copied.
    if (format == ImportFormat::Field && wizsort)
        copy_wizsort(ctx, path, readResult == platform::ReadResult::Complete ? &text : nullptr);

    outcome.kind = ImportOutcome::Kind::Read;
    if (manual) {
        if (ctx.table) ctx.table->empty_table();
        const auto size = std::min<std::size_t>(text.size(), std::numeric_limits<int>::max());
        ctx.progress.start(static_cast<int>(size), kProgressMessage, true);
    }
    ctx.lastUniqueNumber = 0;
    std::set<int> updated;
    // Lines read ahead serve when they are of these very bytes.
    const bool readAhead = automatic && ahead && format == ImportFormat::Field &&
                           readResult == platform::ReadResult::Complete && ahead->path == path &&
                           ahead->wizsort == wizsort && ahead->text == text;
    try {
        GameIndex index(ctx.games);
        // One line; false to stop.
        const auto take = [&](const FieldLine& read, std::string_view key) {
            if (read.kind == FieldLine::Kind::Directive) {
                targets = read.programs.empty() ? std::vector<int>{}
                                                : directive_targets(ctx, read.programs, chosen);
            } else if (read.kind == FieldLine::Kind::Value) {
                for (int k : targets) {
                    const auto at = index.find(k, key);
                    if (!at) continue;
                    // The rebuild's imports mostly meet values the game names
                    // file gave already: its file is rewritten only for a change.
                    if (apply_import_value(ctx.games[*at], read.field, read.value, automatic) ||
                        manual)
                        updated.insert(k);
                    ++outcome.matches;
                }
            }
            ctx.progress.pump();
            return !ctx.flags.terminating;
        };
        if (readAhead) {
            std::size_t keyStart = 0;
            for (std::size_t i = 0; i < ahead->lines.size(); ++i) {
                const std::string_view key(ahead->keys.data() + keyStart,
                                           ahead->keyEnd[i] - keyStart);
                keyStart = ahead->keyEnd[i];
                if (!take(ahead->lines[i], key)) break;
            }
        } else {
            FieldFormatReader reader(wizsort && format == ImportFormat::Field);
            LineReader lines(text);
            std::string_view line;
            std::string key;
            while (lines.next(line)) {
                const FieldLine read = reader.read(line, !targets.empty());
                if (read.kind == FieldLine::Kind::Value) make_game_key(key, read.game);
                if (!take(read, key)) break;
                if (manual) {
                    ctx.progress.step(
                        static_cast<int>(std::min<std::size_t>(line.size() + 2, 1u << 30)));
                    if (ctx.progress.stop_requested()) break;
                }
            }
        }
        for (int k : updated) write_game_names_file(ctx, k);
        if (manual) {
            fill_table_from_list(ctx);
            ctx.flags.gamelistchanged = true;
            ctx.progress.close();
            ctx.dialogs.message(import_completion_message(outcome.matches),
                                outcome.matches > 0 ? Icon::Information : Icon::Warning);
        }
    } catch (const std::exception& e) {
        if (manual) {
            // The table is not left empty behind the message.
            try {
                fill_table_from_list(ctx);
            } catch (...) {
            }
            ctx.progress.close();
            ctx.dialogs.message(import_error_message(ctx, e.what()), Icon::Error);
        }
    }
    return outcome;
}

void GameDataImport::read_ahead(const Context& ctx, const std::vector<std::string>& files) {
    ahead_.clear();
    for (const std::string& file : files)
        if (auto ahead = read_field_file_ahead(ctx, file)) ahead_.push_back(std::move(ahead));
}

void GameDataImport::import_automatic(Context& ctx, const std::string& file) {
    const auto found = platform::find_existing(file);
    const auto it = std::find_if(ahead_.begin(), ahead_.end(),
                                 [&](const auto& ahead) { return found && ahead->path == *found; });
    if (it == ahead_.end()) {
        import_additional_game_data(ctx, true, file);
        return;
    }
    // Read ahead for this import only.
    const std::unique_ptr<FieldFileReadAhead> ahead = std::move(*it);
    ahead_.erase(it);
    import_additional_game_data(ctx, true, file, {}, ahead.get());
}

AdditionalData& game_data_import() {
    static GameDataImport data;
    return data;
}

}  // namespace tav
