/*
 * Two MAME tools: one builds gameinfo.txt from MAME's game list, the other builds a ROM
 * verification report. create_mame_game_list asks for -listxml or -listinfo and tries the other
 * when the output is short or the exit status is nonzero. It parses the output with the matching
 * parser and writes gameinfo.txt in MAME's folder through GameListWriter. verify_mame_roms
 * captures MAME's verdicts for each game folder of the emulator record into one
 * VerificationReport, writes it in the storage folder and asks the host to open it. Both run their
 * steps inside a catch-all that closes the progress display and shows a failure message, and both
 * reset the current folder to the program folder.
 */
#include "tools/mame_tools.h"

#include <climits>
#include <ctime>
#include <fstream>

#include "catalogue/builtin_data.h"
#include "catalogue/gameinfo_txt.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/file_routines.h"
#include "core/paths.h"
#include "core/storage.h"
#include "core/text.h"
#include "tools/listinfo_parser.h"
#include "tools/listxml_parser.h"
#include "tools/mame_capture.h"
#include "tools/verify_report.h"

namespace tav {

namespace {

// Output this small from a game list is an error message, not a list.
constexpr std::uint64_t kSmallestGameList = 10000;
// Verification output of 10 bytes or fewer is taken as a refused verb, not a report.
constexpr std::uint64_t kSmallestVerifyList = 10;
// GameListWriter writes its buffer out once it holds this many bytes, so memory stays near one
// block while the list is written.
constexpr std::size_t kWriteBlock = 64000;

const char* const kBuiltInStays = "The program will continue to use it's own built-in game list.";
const char* const kNoGameList = "Program did not receive game list from M.A.M.E.";
const char* const kReadOnlyDevice =
    "This may be because the program is running from a read only device such as\n"
    "a CD, or the program does not have full read, write, create and delete\n"
    "file access rights on this drive.";

std::string game_list_question() {
    return std::string(
               "This option should only be used if you have downloaded a new version of the "
               "M.A.M.E\n"
               "emulator. It works by asking M.A.M.E to generate a list of all of the games "
               "which it\n"
               "supports and then creates a file called \"gameinfo.txt\" based on that data.\n"
               "If that file isn't present then Tavrin.exe will use it's own internal game list "
               "which\n"
               "is compatable with ") +
           kBuiltinMameVersion +
           "\nThis is a fairly complicated process and can't be guaranteed to work on all "
           "platforms.\nContinue?";
}

const char* const kVerifyQuestion =
    "This option will attempt to interrogate your M.A.M.E emulator to produce a \"ROM "
    "Verification\n"
    "Report\" which will list games that work and don't work.\n"
    "You can then use this list to work out which of your game ROM files need to be "
    "re-downloaded.\n"
    "\n"
    "This is a fairly complicated process and can't be guaranteed to work on all platforms.\n"
    "Continue?";

// The progress bar takes an int, so larger byte counts are clamped: 3,000,000,000 becomes
// 2,147,483,647.
int bar_maximum(std::uint64_t bytes) {
    return bytes > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
}

// Local time as "YYYY-MM-DD HH:MM:SS" for the report header; empty when localtime fails.
std::string now_text() {
    const std::time_t t = std::time(nullptr);
    const std::tm* local = std::localtime(&t);
    if (!local) return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", local);
    return buf;
}

// Lines of a file, each stepping the bar by its bytes;
// false at the end, on Stop, or when the program is closing.
class ProgressLines {
public:
    ProgressLines(Context& ctx, const std::string& path) : ctx_(ctx), in_(path, std::ios::binary) {}
    bool next(std::string& line) {
        if (!in_ || !std::getline(in_, line)) return false;
        // The bytes read, with the line end: the bar ends full.
        ctx_.progress.step(static_cast<int>(std::min<std::size_t>(line.size() + 1, INT_MAX)));
        // getline already dropped the LF; removing the CR makes CRLF output read like LF output.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ctx_.progress.pump();
        // A line read just before a Stop is dropped: next returns false, so the caller never sees
        // it.
        if (ctx_.progress.stop_requested() || ctx_.flags.terminating) {
            stopped_ = true;
            return false;
        }
        return true;
    }
    bool stopped() const { return stopped_; }

private:
    Context& ctx_;
    std::ifstream in_;
    bool stopped_ = false;
};

// gameinfo.txt written through a temporary file in blocks.
class GameListWriter {
public:
    // The header goes into the buffer, not the file; nothing reaches the file until the buffer
    // fills or commit runs.
    bool open(const std::string& path) {
        if (!out_.open(path)) return false;
        buffer_ = std::string(kGameInfoTxtHeader) + "\r\n";
        return true;
    }
    bool add(const MameListEntry& game) {
        buffer_ += format_gameinfo_line(game) + "\r\n";
        // A flush happens only once the buffer reaches kWriteBlock, so add fails only when such a
        // write fails.
        return buffer_.size() < kWriteBlock || flush();
    }
    // The rest of the buffer is written first; the && skips out_.commit when that write fails.
    bool commit() { return flush() && out_.commit(); }

private:
    bool flush() {
        const bool ok = out_.write(buffer_.data(), buffer_.size());
        // Cleared even after a failed write, so the next add starts a fresh block.
        buffer_.clear();
        return ok;
    }
    platform::AtomicFileWriter out_;
    std::string buffer_;
};

enum class ParseEnd { Complete, Stopped, WriteFailed, Broken };

ParseEnd write_game_list(Context& ctx, const std::string& output, bool xml,
                         GameListWriter& writer) {
    bool writeFailed = false;
    int games = 0;
    // Counts every game offered and answers false once a write has failed, which makes either
    // parser stop.
    const GameSink sink = [&](const MameListEntry& game) {
        ++games;
        if (!writer.add(game)) writeFailed = true;
        return !writeFailed;
    };
    // Output without one game is no list: an empty one would hide every
    // MAME game's description after the next scan.
    const auto ended = [&games](ParseEnd end) {
        // Only a Complete with no games is changed: a well-formed list holding nothing but devices
        // ends as Broken.
        return end == ParseEnd::Complete && games == 0 ? ParseEnd::Broken : end;
    };
    if (xml) {
        // Each block's bytes step the bar before the block is parsed, so the bar ends full; a
        // false answer makes the file parse return Stopped.
        const ListXmlStatus status = parse_listxml_file(output, sink, [&](std::size_t bytes) {
            ctx.progress.step(static_cast<int>(bytes));
            ctx.progress.pump();
            return !ctx.progress.stop_requested() && !ctx.flags.terminating;
        });
        // Tested first, because the sink's refusal also shows as Stopped from the parser.
        if (writeFailed) return ParseEnd::WriteFailed;
        if (status == ListXmlStatus::Broken) return ParseEnd::Broken;
        if (status == ListXmlStatus::Stopped) return ParseEnd::Stopped;
        return ended(ParseEnd::Complete);
    }
    ProgressLines lines(ctx, output);
    // Why the listinfo parse ended is read from writeFailed and lines.stopped(), since both a
    // write failure and Stop end it the same way.
    parse_listinfo([&](std::string& line) { return lines.next(line); }, sink);
    if (writeFailed) return ParseEnd::WriteFailed;
    if (lines.stopped()) return ParseEnd::Stopped;
    return ended(ParseEnd::Complete);
}

// The messages of a capture that gave no output; true when it did.
bool captured(Context& ctx, const CaptureResult& r, const char* copyMessage,
              const std::string& notReceived, bool toldOnStop) {
    // toldOnStop decides whether a Stop shows notReceived and whether a failed start mentions the
    // built-in list; verify_folder passes false.
    switch (r.status) {
        case CaptureStatus::Complete:
            return true;
        case CaptureStatus::NoTempName:
            ctx.dialogs.message("Unable to access temporary work file - process halted.",
                                Icon::Error);
            return false;
        case CaptureStatus::StartFailed:
            ctx.dialogs.message(std::string("Failed to run MAME correctly.") +
                                    (toldOnStop ? std::string("\n") + kBuiltInStays : ""),
                                Icon::Error);
            return false;
        case CaptureStatus::MoveFailed:
            // A failed move shows two messages: the copy error, then notReceived.
            ctx.dialogs.message(std::string(copyMessage) + "\n" + CopyErrs(r.copyError),
                                Icon::Error);
            ctx.dialogs.message(notReceived, Icon::Warning);
            return false;
        case CaptureStatus::Stopped:
            if (toldOnStop) ctx.dialogs.message(notReceived, Icon::Warning);
            return false;
    }
    return false;
}

// Ends the tool with "Failed to create a new games list." when anything
// unexpected happens.
ToolOutcome game_list_steps(Context& ctx, int emulator, std::string& output) {
    const std::string failed = std::string("Failed to create a new games list.\n") +
                               kReadOnlyDevice + "\n" + kBuiltInStays;
    const std::string notReceived = std::string(kNoGameList) + "\n" + kBuiltInStays;
    // Yes is the default answer; any other answer declines the tool.
    if (ctx.dialogs.message(game_list_question(), Icon::Warning, Buttons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return ToolOutcome::Declined;
    // In read-only mode the tool fails before MAME is looked up or run.
    if (ctx.flags.readonlymode) {
        ctx.dialogs.message(failed, Icon::Error);
        return ToolOutcome::Failed;
    }
    // Loads the emulator's record into the settings that mame_run_from_settings reads next.
    apply_mame_record(ctx, emulator);
    const MameRun run = mame_run_from_settings(ctx);
    if (run.workFolder.empty()) {
        ctx.dialogs.message(failed, Icon::Error);
        return ToolOutcome::Failed;
    }
    const char* const copyMessage =
        "Windows reported the following error whilst copying the MAME game info file";
    const char* const waiting = "Waiting for game list file to be generated by M.A.M.E";

    // A MAME known to be today's is asked for -listxml at once; any other
    // gets -listinfo first.
    bool xml = run.modern;
    CaptureResult r = capture_mame_output(ctx, run, {xml ? "-listxml" : "-listinfo"},
                                          kGameListOutputFile, waiting);
    // Recorded right after the first capture, so create_mame_game_list deletes the output even if
    // a later step throws; the retry writes to the same path.
    output = r.outputPath;
    // A run that ended but exited nonzero or gave 10,000 bytes or fewer is retried with the other
    // option: 500 bytes with exit 0 from -listinfo leads to -listxml. xml flips so that it always
    // names the option of the capture held in r.
    if (r.status == CaptureStatus::Complete && (r.exitStatus != 0 || r.size <= kSmallestGameList)) {
        // Today's MAME has no -listinfo, an old one no -listxml; the other
        // question is asked too, in case the program's answer was wrong.
        remove_working_file(r.outputPath);
        xml = !xml;
        r = capture_mame_output(ctx, run, {xml ? "-listxml" : "-listinfo"}, kGameListOutputFile,
                                waiting);
    }
    if (!captured(ctx, r, copyMessage, notReceived, true))
        return r.status == CaptureStatus::Stopped ? ToolOutcome::Stopped : ToolOutcome::Failed;
    // The same limits, now applied to the capture that is kept; a second short answer ends the
    // tool.
    if (r.exitStatus != 0 || r.size <= kSmallestGameList) {
        ctx.dialogs.message(notReceived, Icon::Warning);
        return ToolOutcome::Failed;
    }

    // The bar's maximum is the output size, because both readers step it by the bytes they read.
    ctx.progress.start(bar_maximum(r.size), "Game list file generated OK, reading game information",
                       true);
    const std::string target = run.folder + kGameInfoTxtFile;
    // Cleared first so the writer can replace a read-only gameinfo.txt.
    remove_readonly_from_file(target);
    GameListWriter writer;
    const char* const cannotCreate = "Could not create game info list.";
    if (!writer.open(target)) {
        ctx.progress.close();
        ctx.dialogs.message(std::string(cannotCreate) + "\n" + kBuiltInStays, Icon::Error);
        return ToolOutcome::Failed;
    }
    const ParseEnd end = write_game_list(ctx, r.outputPath, xml, writer);
    // The writer is committed only after a complete parse, so a stopped, broken or failed parse
    // never commits.
    const bool committed = end == ParseEnd::Complete && writer.commit();
    ctx.progress.close();
    switch (end) {
        case ParseEnd::Stopped:
            ctx.dialogs.message(
                "Process aborted.\nThe program will continue to use it's built in game list.",
                Icon::Warning);
            return ToolOutcome::Stopped;
        case ParseEnd::Broken:
            ctx.dialogs.message(notReceived, Icon::Warning);
            return ToolOutcome::Failed;
        case ParseEnd::WriteFailed:
        // WriteFailed falls through on purpose: committed is false for it, so it gets the
        // cannot-create message below.
        case ParseEnd::Complete:
            break;
    }
    if (!committed) {
        ctx.dialogs.message(std::string(cannotCreate) + "\n" + kBuiltInStays, Icon::Error);
        return ToolOutcome::Failed;
    }
    ctx.dialogs.message(
        "Process complete.\n"
        "Close the options form, click the Refresh button then perform a scan for new\n"
        "games. This will cause Tavrin.exe to start to use the new games list.");
    return ToolOutcome::Completed;
}

// Entries of only blanks do not count as folders.
bool has_game_folder(const eemurec& rec) {
    for (const std::string& g : rec.gamefolders)
        if (!trim(g).empty()) return true;
    return false;
}

enum class FolderEnd { Done, Stopped, Failed };

// One game folder: MAME's verdicts on it added to the report.
FolderEnd verify_folder(Context& ctx, const MameRun& run, const std::string& folder,
                        std::string& verb, VerificationReport& report) {
    const std::string notReceived = "Program did not receive a ROM verification list from M.A.M.E.";
    const char* const copyMessage =
        "Windows reported the following error whilst copying the MAME ROM verification info file";
    const char* const waiting = "Waiting for ROM verification list file to be generated by M.A.M.E";
    // MAME takes the folder without its closing separator.
    const std::string rompath = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
    // The ROM path option, the folder and the verb go to MAME as three separate arguments.
    CaptureResult r = capture_mame_output(ctx, run, {ctx.settings.rompathcommand, rompath, verb},
                                          kVerifyOutputFile, waiting);
    // Only short output leads to a retry here, since the exit status is not checked for
    // verification. verb is a reference, so the switched verb stays for the later folders.
    if (r.status == CaptureStatus::Complete && r.size <= kSmallestVerifyList) {
        // Today's MAME refuses -verifysets, an old one -verifyroms: they say
        // the same. The verb that answered serves the next folders.
        remove_working_file(r.outputPath);
        verb = verb == "-verifysets" ? "-verifyroms" : "-verifysets";
        r = capture_mame_output(ctx, run, {ctx.settings.rompathcommand, rompath, verb},
                                kVerifyOutputFile, waiting);
    }
    if (!captured(ctx, r, copyMessage, notReceived, false))
        return r.status == CaptureStatus::Stopped ? FolderEnd::Stopped : FolderEnd::Failed;
    // The output file exists here because the capture completed, so it is deleted before the
    // message.
    if (r.size <= kSmallestVerifyList) {
        remove_working_file(r.outputPath);
        ctx.dialogs.message(notReceived, Icon::Warning);
        return FolderEnd::Failed;
    }
    ctx.progress.start(bar_maximum(r.size),
                       "Verification list generated OK, reading ROM verification information",
                       true);
    ProgressLines lines(ctx, r.outputPath);
    std::string line;
    const auto zipExists = [](const std::string& path) { return platform::file_exists(path); };
    while (lines.next(line)) report.add_line(line, folder, zipExists);
    // Deleted whether or not the reading stopped, before the next folder's capture reuses the
    // name.
    remove_working_file(r.outputPath);
    return lines.stopped() ? FolderEnd::Stopped : FolderEnd::Done;
}

ToolOutcome verify_steps(Context& ctx, int emulator, MameToolsHost& host) {
    // The record is copied by its 1-based index, whose range verify_mame_roms has already checked.
    const eemurec rec = ctx.registry.emurecarray[static_cast<std::size_t>(emulator) - 1];
    if (ctx.dialogs.message(kVerifyQuestion, Icon::Warning, Buttons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return ToolOutcome::Declined;
    const std::string failed =
        std::string("Failed to create ROM verification report.\n") + kReadOnlyDevice;
    if (ctx.flags.readonlymode) {
        ctx.dialogs.message(failed, Icon::Error);
        return ToolOutcome::Failed;
    }
    apply_mame_record(ctx, emulator);
    const MameRun run = mame_run_from_settings(ctx);
    if (run.workFolder.empty()) {
        ctx.dialogs.message(failed, Icon::Error);
        return ToolOutcome::Failed;
    }
    VerificationReport report(ctx.games, rec.description);
    std::string verb = run.modern ? "-verifyroms" : "-verifysets";
    for (const std::string& stored : rec.gamefolders) {
        // Reset for every entry, blank ones included, before the stored path is made absolute.
        platform::set_current_folder(ctx.programFolder);
        if (trim(stored).empty()) continue;
        const std::string wanted =
            with_separator(platform::absolute_path(resolve_path(ctx, folder_part(trim(stored)))));
        const auto real = platform::find_existing(wanted);
        // A folder that cannot be found, or is not a folder, is skipped without a message.
        if (!real || !platform::folder_exists(*real)) continue;
        const FolderEnd end = verify_folder(ctx, run, with_separator(*real), verb, report);
        // A stop or failure in any folder ends the whole tool, and no report is written.
        if (end == FolderEnd::Stopped) {
            ctx.progress.close();
            ctx.dialogs.message("Process aborted.", Icon::Warning);
            return ToolOutcome::Stopped;
        }
        if (end == FolderEnd::Failed) {
            ctx.progress.close();
            ctx.dialogs.message(failed, Icon::Error);
            return ToolOutcome::Failed;
        }
    }
    ctx.progress.close();

    const std::string path = verify_report_path(ctx);
    make_folder(folder_part(path));
    remove_readonly_from_file(path);
    const VerifyReportHeader header{now_text(), trim(rec.description), rec.programfolder};
    // Written in one piece only after every folder has been read.
    if (!platform::replace_file_atomically(path, report.text(header))) {
        ctx.dialogs.message("Windows failed to display the report - unable to proceed.",
                            Icon::Error);
        return ToolOutcome::Failed;
    }
    ctx.dialogs.message("M.A.M.E ROM Verification Report file: -\n" + path +
                        "\n- has been created successfully, click OK to view the report.");
    // A missing file association is the only open result that shows a message.
    if (host.open_report(path) == platform::ShellOpenResult::NoAssociation)
        ctx.dialogs.message("The report file \"" + path +
                                "\"\nHas no program assiociated with it - unable to open.",
                            Icon::Error);
    return ToolOutcome::Completed;
}

}  // namespace

ToolOutcome create_mame_game_list(Context& ctx, int emulator) {
    std::string output;
    ToolOutcome outcome = ToolOutcome::Failed;
    try {
        outcome = game_list_steps(ctx, emulator, output);
    } catch (...) {
        ctx.progress.close();
        ctx.dialogs.message(std::string("Failed to create a new games list.\n") + kReadOnlyDevice +
                                "\n" + kBuiltInStays,
                            Icon::Error);
    }
    // output is set only once the first capture has run, so an early decline or read-only failure
    // has nothing to delete.
    if (!output.empty()) remove_working_file(output);
    ctx.progress.close();
    platform::set_current_folder(ctx.programFolder);
    return outcome;
}

ToolOutcome verify_mame_roms(Context& ctx, int emulator, MameToolsHost& host) {
    // The 1-based emulator number is range-checked before it is used as an index: 1 to the record
    // count.
    if (emulator < 1 || static_cast<std::size_t>(emulator) > ctx.registry.emurecarray.size() ||
        !has_game_folder(ctx.registry.emurecarray[static_cast<std::size_t>(emulator) - 1])) {
        ctx.dialogs.message(
            "This emulator does not have any game folders set up - can't perform the ROM "
            "Verification check.",
            Icon::Error);
        return ToolOutcome::Failed;
    }
    // Released before the steps and restored after them on every path, since the catch-all keeps
    // exceptions from skipping the restore.
    host.release_catalogue();
    ToolOutcome outcome = ToolOutcome::Failed;
    try {
        outcome = verify_steps(ctx, emulator, host);
    } catch (...) {
        ctx.progress.close();
        ctx.dialogs.message(
            std::string("Failed to create ROM verification report.\n") + kReadOnlyDevice,
            Icon::Error);
    }
    ctx.progress.close();
    host.restore_catalogue();
    platform::set_current_folder(ctx.programFolder);
    return outcome;
}

std::string verify_report_path(const Context& ctx) {
    return storage_folder(ctx) + kVerifyReportFile;
}

}  // namespace tav
