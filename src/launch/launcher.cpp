/*
 * Turns a launch request into a started program. resolved() drops trailing separators from the
 * folder, then looks the program up in that folder (or in the current folder when the folder is
 * empty), falling back to the name as given. start_launcher hands the result to
 * platform::start_process. start_watched_launcher starts a platform::ChildProcess whose error
 * output goes to a freshly made file. Both report through a LaunchResult whose error is 0 on
 * success and whose text comes from launcher_error_text.
 */
#include "launch/launcher.h"

#include "config/config_files.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

// Only the bytes A to Z change, and all others pass through unchanged, so "Pac-Man.ZIP" becomes
// "pac-man.zip".
std::string lower_case(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string short_form(const Context& ctx, std::string_view storedPath) {
    // A blank or whitespace-only stored path gives "" without asking the disk.
    if (trim(storedPath).empty()) return {};
    std::string s = platform::short_path(resolve_path(ctx, storedPath));
    // The trailing-separator test reads the stored text, not the resolved one. An empty short form
    // stays empty, so a missing path never turns into a bare separator.
    if (!s.empty() && storedPath.back() == platform::kSep) s = with_separator(s);
    return s;
}

std::string disk_name(std::string_view path) {
    const auto p = path.rfind(platform::kSep);
    // With no separator the whole path is returned, and a path ending in a separator gives "".
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string launcher_error_text(int error) {
    switch (error) {
        case 0:
            return "System was out of memory, executable file was corrupt, or relocations were "
                   "invalid";
        case 2:
            return "File was not found";
        case 3:
            return "Path was not found";
        case 5:
            return "Attempt was made to dynamically link to a task, or there was a sharing or "
                   "network-protection error";
        case 6:
            return "Library required separate data segments for each task";
        case 8:
            return "There was insufficient memory to start the application";
        case 10:
            return "Windows version was incorrect";
        case 11:
            return "Executable file was invalid. Either it was not a Windows application or there "
                   "was an error in the .EXE image";
        case 12:
            return "Application was designed for a different operating system";
        case 13:
            return "Application was designed for MS-DOS 4.0";
        case 14:
            return "Type of executable file was unknown";
        case 15:
            return "Attempt was made to load a real-mode application (developed for an earlier "
                   "version of Windows)";
        case 16:
            return "Attempt to load second instance of an executable containing multiple data "
                   "segments not marked read-only";
        case 19:
            return "Attempt was made to load a compressed executable file. The file must be "
                   "decompressed before it can be loaded";
        case 20:
            return "Dynamic-link library (DLL) file was invalid. One of the DLLs required to run "
                   "this application was corrupt";
        case 21:
            return "Application requires 32-bit extensions";
        case -1:
            return "No execution";
        default:
            // Every unlisted number from 32 up gives "No error", while any other unlisted number,
            // such as 1 or 7, gives "".
            return error >= 32 ? "No error" : "";
    }
}

std::string find_program_file(std::string_view folder, std::string_view name) {
    const std::string program = trim(name);
    if (program.empty()) return {};
    // A name starting with a separator counts as absolute, and the folder is then ignored.
    const std::string base = program.front() == platform::kSep ? "" : with_separator(folder);
    // A case-insensitive match from find_existing counts only if file_exists also accepts it.
    if (auto real = platform::find_existing(base + program); real && platform::file_exists(*real))
        return *real;
    const std::string up = upper(program);
    // The size test keeps a bare ".EXE" from leaving an empty stem. The stem is cut from the
    // original text, so "Mame.exe" searches base + "Mame".
    if (up.size() > 4 && up.compare(up.size() - 4, 4, ".EXE") == 0) {
        const std::string stem = program.substr(0, program.size() - 4);
        if (auto real = platform::find_existing(base + stem); real && platform::file_exists(*real))
            return *real;
    }
    return {};
}

namespace {

// The folder (without a trailing separator) and the program path a request
// starts.
std::pair<std::string, std::string> resolved(const LaunchRequest& request) {
    std::string folder = request.programFolder;
    while (folder.size() > 1 && folder.back() == platform::kSep) folder.pop_back();
    // The search may use the current folder, but the folder returned stays empty in that case.
    std::string program = find_program_file(folder.empty() ? platform::current_folder() : folder,
                                            request.programName);
    // Not found: the start reports it with the name as given.
    if (program.empty()) program = request.programName;
    return {folder, program};
}

}  // namespace

platform::ChildProcess start_watched_launcher(const LaunchRequest& request,
                                              const std::string& errorFile, LaunchResult& result) {
    const auto [folder, program] = resolved(request);
    // A game of an earlier launch may still write into the old file: the
    // new one must be another file, not the old one emptied.
    if (!errorFile.empty()) platform::remove_file(errorFile);
    platform::ChildOptions options;
    options.folder = folder;
    options.errorFile = errorFile;
    platform::ChildProcess child =
        platform::ChildProcess::start(program, request.arguments, options);
    // An error file that cannot be made must not keep the game from starting.
    if (!child.started() && !errorFile.empty() && child.error() == 5) {
        // Only the error file is dropped; the program, arguments and folder of the second try are
        // the same.
        options.errorFile.clear();
        child = platform::ChildProcess::start(program, request.arguments, options);
    }
    // Resetting first means nothing from an earlier use of `result` survives, and the result
    // describes the last attempt.
    result = LaunchResult{};
    result.started = child.started();
    result.error = child.started() ? 0 : child.error();
    if (!child.started()) result.errorText = launcher_error_text(child.error());
    // The child goes back to the caller, which watches it.
    return child;
}

LaunchResult start_launcher(const LaunchRequest& request) {
    const auto [folder, program] = resolved(request);
    // The folder is passed as resolved, which may be "".
    const platform::StartResult r = platform::start_process(program, request.arguments, folder);
    LaunchResult out;
    out.started = r.started;
    out.error = r.started ? 0 : r.error;
    if (!r.started) out.errorText = launcher_error_text(r.error);
    return out;
}

}  // namespace tav
