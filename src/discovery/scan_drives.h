// The "drives" the emulator scan dialog offers as its initial folder: the
// platform's answer (on Linux the root folder, the file systems mounted
// under /media and /mnt, and the user's home folder).
#pragma once

#include <string>
#include <vector>

namespace tav {

// The root of the file tree first; every entry ends in the separator and
// none is repeated.
std::vector<std::string> scan_drive_folders();

}  // namespace tav
