// Starting an emulator: the program, the folder it runs in and its
// arguments, and the error texts the launcher reports by number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tav {

struct Context;

// ASCII lower case: game file names reach the emulators in lower case.
std::string lower_case(std::string_view s);

// Short form of a stored (program-relative or absolute) file or folder path:
// the absolute real path, with a stored trailing separator kept; "" when it
// does not exist.
std::string short_form(const Context& ctx, std::string_view storedPath);

// The name after the last separator of a path the disk answered (unlike a
// stored path it may hold a colon).
std::string disk_name(std::string_view path);

// The launcher's text for a start error number ("File was not found" for 2).
std::string launcher_error_text(int error);

// The program file `name` in `folder`, found ignoring case. A name ending in
// ".EXE" also finds the program of the same name without the extension
// ("MAME.EXE" finds "mame"). "" when neither exists.
std::string find_program_file(std::string_view folder, std::string_view name);

struct LaunchRequest {
    std::string programName;    // file name of the program
    std::string programFolder;  // the folder it runs in; a trailing separator is dropped
    std::vector<std::string> arguments;
};

struct LaunchResult {
    bool started = false;
    int error = -1;         // -1: not tried
    std::string errorText;  // launcher_error_text(error) when it failed
};

// Starts the program detached in its folder, without waiting.
LaunchResult start_launcher(const LaunchRequest& request);

// The same start, for a launch that watches the program's first seconds:
// its error output goes to `errorFile` (created anew; "" discards it), its
// standard output is discarded. `result` tells how the start went.
platform::ChildProcess start_watched_launcher(const LaunchRequest& request,
                                              const std::string& errorFile, LaunchResult& result);

}  // namespace tav
