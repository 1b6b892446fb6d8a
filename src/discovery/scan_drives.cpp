#include "discovery/scan_drives.h"

#include <algorithm>

#include "core/paths.h"
#include "platform/platform.h"

namespace tav {

namespace {

void add_unique(std::vector<std::string>& out, const std::string& folder) {
    if (std::find(out.begin(), out.end(), folder) == out.end()) out.push_back(folder);
}

// Sub-folders of `parent` that are mount points, and for those that are not,
// their own sub-folders that are (the per-user folder of /media).
void add_mounts(std::vector<std::string>& out, const std::string& parent, int depth) {
    const auto parentId = platform::file_system_id(parent);
    if (!parentId) return;
    for (const auto& entry : platform::list_folder(parent)) {
        // A link is not a file system of its own, and may lead anywhere.
        if (!entry.isDir || entry.isLink) continue;
        const std::string folder = parent + entry.name + "/";
        const auto id = platform::file_system_id(folder);
        if (!id) continue;
        if (*id != *parentId)
            add_unique(out, folder);
        else if (depth > 0)
            add_mounts(out, folder, depth - 1);
    }
}

}  // namespace

std::vector<std::string> scan_drive_folders(const std::string& root, const std::string& home) {
    std::vector<std::string> out{with_separator(root)};
    add_mounts(out, with_separator(root) + "media/", 1);
    add_mounts(out, with_separator(root) + "mnt/", 1);
    if (!home.empty() && home.front() == '/' && platform::folder_exists(home))
        add_unique(out, with_separator(home));
    return out;
}

std::vector<std::string> scan_drive_folders() {
    return scan_drive_folders("/", platform::get_env("HOME").value_or(""));
}

}  // namespace tav
