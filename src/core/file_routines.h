// The program's own file copy with numbered error codes, the clearing of
// read-only attributes, and the removal of the MAME tools' working files.
#pragma once

#include <string>

#include "core/context.h"

namespace tav {

// Copy error codes of MyCopyFile (the positive ones are the system's).
inline constexpr int kCopySourceError = -1;  // source cannot be opened
inline constexpr int kCopyCreateError = -2;  // target cannot be created
inline constexpr int kCopyReadError = -3;
inline constexpr int kCopyWriteError = -4;
inline constexpr int kCopyStopped = -5;  // the program started shutting down
inline constexpr int kCopyBlockSize = 64000;

// Copies `source` over `target` in blocks, letting the window handle its
// events between blocks. The new target appears whole or not at all (it is
// written beside the target and renamed over it), so a failed copy leaves an
// existing target as it was. `code` is 0 on success, otherwise one of the
// codes above or 1 for anything unexpected. The same file as source and
// target is a success without copying. In read-only mode it fails and leaves
// `code` as it was. A copy cut short by the program ending fails with -5.
bool MyCopyFile(Context& ctx, const std::string& source, const std::string& target, int& code);

// The text for a copy error code ("File I/O Error <n>" for unknown codes).
std::string CopyErrs(int code);

// Clears the read-only attribute of the file when it exists and has it;
// errors are ignored.
void remove_readonly_from_file(const std::string& path);

// Clears the read-only attribute of the program's own data files (the
// history, mameinfo and cheat files and the list files of the MAME folder
// and TAVCFG). Nothing in read-only mode.
void remove_readonly_attributes_from_system_files(Context& ctx);

// Deletes the temporary files that saves killed before they finished left in
// TAVCFG (".gameslst.txt.XXXXXX" and the like). Only while this program
// holds TAVCFG, so no other copy is writing them; nothing in read-only mode.
void remove_unfinished_saves(Context& ctx);

// Deletes the MAME tools' working files (temp.txt, temp1.txt .. temp99.txt,
// temp.bat, tavrin.txt, verifytemp.txt) from the MAME folder and TAVCFG, and
// the unfinished save of a new gameinfo.txt from the MAME folder. Nothing in
// read-only mode.
void kill_redundant_temp_files(Context& ctx);

}  // namespace tav
