/*
 * Passes the platform's list of drive roots through unchanged.
 */
#include "discovery/scan_drives.h"

#include "platform/platform.h"

namespace tav {

std::vector<std::string> scan_drive_folders() {
    return platform::drive_roots();
}

}  // namespace tav
