/*
 * Finds which MAME to run and where its working files may go, then runs it with its output sent to
 * a free temporary file and, once it exits, moves that file to a fixed name.
 * mame_run_from_settings builds the MameRun from the Context settings, using mame_work_folder for
 * the working folder. capture_mame_output takes a name from find_free_temp_name and starts the
 * child. It then polls the child in short slices while showing the elapsed time and pumping the
 * progress display, and ends it on Stop. Every failing path after the start removes the temporary
 * file, so only the renamed output survives.
 */
#include "tools/mame_capture.h"

#include <chrono>

#include "config/config_files.h"
#include "config/mame_program.h"
#include "core/file_routines.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/storage.h"
#include "launch/launcher.h"
#include "platform/platform.h"

namespace tav {

namespace {

// Each wait on MAME lasts at most this long, so the elapsed time is redrawn and Stop is noticed
// within about 50 ms.
constexpr auto kWaitSlice = std::chrono::milliseconds(50);

// Minutes and zero-padded seconds, with no hours: 125 seconds gives "Time elapsed: 2:05", and 3700
// gives "61:40".
std::string elapsed_text(std::chrono::seconds elapsed) {
    const long long s = elapsed.count();
    std::string seconds = std::to_string(s % 60);
    if (seconds.size() < 2) seconds = "0" + seconds;
    return "Time elapsed: " + std::to_string(s / 60) + ":" + seconds;
}

}  // namespace

void remove_working_file(const std::string& path) {
    // Only a regular file is removed; a folder or anything else at the path is left alone.
    if (platform::path_kind(path) == platform::PathKind::File) platform::remove_file(path);
}

std::string mame_work_folder(Context& ctx, const std::string& mameFolder) {
    // MAME's own folder wins when it exists and is writable. The path find_existing returns is
    // used when it has one, else the given path, each with a separator added.
    if (platform::folder_exists(mameFolder) && folder_writable(ctx, mameFolder))
        return with_separator(platform::find_existing(mameFolder).value_or(mameFolder));
    const std::string tavcfg = storage_folder(ctx);
    if (folder_writable(ctx, tavcfg))
        return with_separator(platform::find_existing(tavcfg).value_or(tavcfg));
    return {};
}

MameRun mame_run_from_settings(Context& ctx) {
    MameRun run;
    // The configured folder is resolved, made absolute and given a separator before it is looked
    // up.
    const std::string folder = with_separator(
        platform::absolute_path(resolve_path(ctx, with_separator(ctx.settings.mamefolder))));
    run.folder = platform::find_existing(folder).value_or(folder);
    run.folder = with_separator(run.folder);
    // "MAME.EXE" also names a program "mame", as for a launch.
    run.program = find_program_file(run.folder, file_part(ctx.settings.mameprogram));
    // With no match found, the configured file name inside MAME's folder is used, so later checks
    // still get a path.
    if (run.program.empty()) run.program = run.folder + file_part(ctx.settings.mameprogram);
    // modern needs both an executable file and an answer from ask_mame_program; a program that is
    // not executable is never asked.
    run.modern =
        platform::is_executable_file(run.program) && ask_mame_program(ctx, run.program).answered;
    run.workFolder = mame_work_folder(ctx, run.folder);
    return run;
}

std::optional<std::string> find_free_temp_name(Context& ctx, const std::string& folder) {
    // Tries 100 names: n 0 gives temp.txt and n 7 gives temp7.txt. The display is pumped before
    // each check, so closing the program ends the search.
    for (int n = 0; n <= 99; ++n) {
        ctx.progress.pump();
        if (ctx.flags.terminating) return std::nullopt;
        const std::string name = n == 0 ? "temp.txt" : "temp" + std::to_string(n) + ".txt";
        // A name is free only when neither check finds anything at it.
        if (platform::path_kind(folder + name) == platform::PathKind::Missing &&
            !platform::find_existing(folder + name))
            return name;
    }
    return std::nullopt;
}

CaptureResult capture_mame_output(Context& ctx, const MameRun& run,
                                  const std::vector<std::string>& arguments,
                                  const std::string& outputName,
                                  const std::string& waitingMessage) {
    CaptureResult result;
    result.outputPath = run.workFolder + outputName;
    const auto temp = find_free_temp_name(ctx, run.workFolder);
    if (!temp) {
        result.status = CaptureStatus::NoTempName;
        return result;
    }
    const std::string rawOutput = run.workFolder + *temp;
    platform::ChildProcess mame =
        platform::ChildProcess::start(run.program, arguments, {run.folder, rawOutput, ""});
    if (!mame.started()) {
        remove_working_file(rawOutput);
        result.status = CaptureStatus::StartFailed;
        return result;
    }

    const auto began = std::chrono::steady_clock::now();
    // Starts at -1 so the message shows on the first pass; after that it is redrawn only when the
    // whole second changes.
    long long shownSecond = -1;
    std::optional<int> status;
    bool stopped = false;
    for (;;) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::steady_clock::now() - began);
        if (elapsed.count() != shownSecond) {
            shownSecond = elapsed.count();
            ctx.progress.show_stoppable_message(waitingMessage + "\n" + elapsed_text(elapsed));
        }
        // The exit status is kept through the assignment for exitStatus below; the loop breaks
        // only once MAME has ended.
        if ((status = mame.wait_for(kWaitSlice))) break;
        ctx.progress.pump();
        // Stop is checked only after a slice in which MAME did not end, so an exit and a Stop in
        // the same slice count as a finished run.
        if (ctx.progress.stop_requested() || ctx.flags.terminating) {
            stopped = true;
            break;
        }
    }
    ctx.progress.close();
    if (stopped) {
        // MAME is ended before its partial output is deleted; nothing of the stopped run remains.
        mame.terminate();
        remove_working_file(rawOutput);
        result.status = CaptureStatus::Stopped;
        return result;
    }
    result.exitStatus = *status;

    // The process has ended, so its output is complete: it only needs its name.
    remove_readonly_from_file(result.outputPath);
    if (!platform::rename_file(rawOutput, result.outputPath)) {
        int code = 0;
        // When the rename fails, the file is copied instead, and the temporary file is deleted
        // whether or not the copy worked; the copy's error code goes to the caller for its
        // message.
        const bool copied = MyCopyFile(ctx, rawOutput, result.outputPath, code);
        remove_working_file(rawOutput);
        if (!copied) {
            result.copyError = code;
            result.status = CaptureStatus::MoveFailed;
            return result;
        }
    }
    // A size that cannot be read counts as 0 bytes, which the callers' size limits treat as too
    // little output.
    result.size = platform::file_size(result.outputPath).value_or(0);
    result.status = CaptureStatus::Complete;
    return result;
}

}  // namespace tav
