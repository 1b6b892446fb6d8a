// Running MAME to capture what it prints: the program started from an
// argument vector (never a shell) with its standard output sent to a
// working file, waited for until it ends or Stop is pressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"

namespace tav {

// Working files of the MAME tools (kill_redundant_temp_files removes them).
inline constexpr const char* kGameListOutputFile = "tavrin.txt";
inline constexpr const char* kVerifyOutputFile = "verifytemp.txt";

// The MAME a tool runs, from the Settings folder block.
struct MameRun {
    std::string program;     // absolute path of the executable
    std::string folder;      // MAME's folder, with a separator: where it runs
    std::string workFolder;  // where the working files go, with a separator
    // It answered what it knows (today's MAME): it takes -listxml and
    // -verifyroms, not -listinfo and -verifysets.
    bool modern = false;
};

// MAME's folder when a file can be made in it, otherwise TAVCFG/ (made when
// missing); empty when neither can be written.
std::string mame_work_folder(Context& ctx, const std::string& mameFolder);

// Deletes a working file when it is there (exactly that path).
void remove_working_file(const std::string& path);

// The Settings' MAME (after apply_mame_record) as a run.
MameRun mame_run_from_settings(Context& ctx);

// The first of "temp.txt", "temp1.txt" .. "temp99.txt" that does not exist
// in the folder; nullopt when all do or the program is closing.
std::optional<std::string> find_free_temp_name(Context& ctx, const std::string& folder);

enum class CaptureStatus {
    Complete,     // MAME ended; its output is in the working folder
    Stopped,      // Stop was pressed (or the program is closing): MAME was ended
    NoTempName,   // all hundred temporary names are taken
    StartFailed,  // MAME could not be started
    MoveFailed,   // the output could not be put under its name (copyError)
};

struct CaptureResult {
    CaptureStatus status = CaptureStatus::StartFailed;
    int exitStatus = -1;     // MAME's exit status when it ended
    std::uint64_t size = 0;  // bytes of output
    int copyError = 0;       // MyCopyFile's code for MoveFailed
    std::string outputPath;  // workFolder + outputName
};

// Runs MAME with `arguments` in its folder, its output into a free
// temporary name of the working folder, showing `waitingMessage` with the
// time elapsed and a Stop button while it runs. When it ends the output is
// renamed to workFolder + outputName (replacing an older one); nothing else
// is left behind. The caller deletes the output when done with it.
CaptureResult capture_mame_output(Context& ctx, const MameRun& run,
                                  const std::vector<std::string>& arguments,
                                  const std::string& outputName, const std::string& waitingMessage);

}  // namespace tav
