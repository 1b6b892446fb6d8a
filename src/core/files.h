// File and folder checks, disk space, the responsive delay and the desktop
// folder.
#pragma once

#include <cstdint>
#include <string>

#include "core/context.h"

namespace tav {

// The line written into the folder test file.
inline constexpr const char* kFolderTestLine =
    "Test file created by Tavrin.exe Emulator Frontend program whilst checking the validity of "
    "it's folder settings.";
// Name of the folder test file.
inline constexpr const char* kFolderTestFile = "test.$$$";

// True when a test file can be written into the folder and deleted again;
// creates the folder (one level) when it is missing. Always no in read-only
// mode, without touching the disk.
bool folder_writable(Context& ctx, const std::string& path);

// Size in bytes; 0 when the file is missing or cannot be read.
std::uint64_t file_size_bytes(const std::string& path);

// Last-write date as "YYYY-MM-DD"; "1899-12-30" when it cannot be read.
std::string file_date_text(const std::string& path);

// what 1: free megabytes, what 2: total megabytes of the file system that
// holds path (or would hold it, for a path not yet made); 0 on failure.
double disk_free(const std::string& path, int what);

// True when both paths are on the same file system (for a path not yet
// made, the file system that would hold it).
bool same_file_system(const std::string& a, const std::string& b);

// Waits `ms` milliseconds while letting the window handle its events. A
// delay asked for while another one waits returns at once, and so does one
// asked for while the program is ending.
void delay(Context& ctx, int ms);

// The user's desktop folder with a trailing separator; on failure the error
// "Unable to find desktop folder" and an empty text.
std::string desktop_folder(Context& ctx);

}  // namespace tav
