// The "drives" the emulator scan dialog offers as its initial folder. Linux
// has one tree, so these are the root folder, the file systems mounted
// under /media and /mnt (removable disks, other partitions) and the user's
// home folder.
#pragma once

#include <string>
#include <vector>

namespace tav {

// "/" first, then each folder of root + "media/" and root + "mnt/" (and one
// level further, as in /media/<user>/<disk>/) that holds a file system of
// its own, then `home` when it is a folder. Every entry ends in '/'; none
// is repeated. `root` is "/" except in tests.
std::vector<std::string> scan_drive_folders(const std::string& root, const std::string& home);
// The same for this machine: root "/" and $HOME.
std::vector<std::string> scan_drive_folders();

}  // namespace tav
