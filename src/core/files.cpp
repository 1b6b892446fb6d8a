#include "core/files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/paths.h"
#include "platform/platform.h"

namespace tav {

namespace {

// The nearest existing folder or file at or above `path`, so that the disk
// space of a folder about to be created can be measured.
std::string nearest_existing(const std::string& path) {
    std::string p = platform::absolute_path(path);
    while (!p.empty()) {
        if (auto real = platform::find_existing(p)) return *real;
        if (p == "/") break;
        while (p.size() > 1 && p.back() == platform::kSep) p.pop_back();
        p = folder_part(p);
    }
    return {};
}

}  // namespace

bool folder_writable(Context& ctx, const std::string& path) {
    if (ctx.flags.readonlymode) return false;
    const std::string folder = with_separator(path);
    if (folder.empty()) return false;
    const std::string contents = std::string(kFolderTestLine) + "\r\n";
    // The test file is written the way the program saves its own files (a
    // temporary file renamed into place), so a yes means those saves work.
    std::string real;
    if (auto found = platform::find_existing(folder); found && platform::folder_exists(*found)) {
        real = with_separator(*found);
    } else if (make_folder(folder)) {
        real = folder;
    } else {
        return false;
    }
    const std::string testFile = real + kFolderTestFile;
    if (!platform::replace_file_atomically(testFile, contents)) return false;
    return platform::remove_file(testFile);
}

std::uint64_t file_size_bytes(const std::string& path) {
    return platform::file_size(path).value_or(0);
}

std::string file_date_text(const std::string& path) {
    const auto tm = platform::last_write_time(path);
    if (!tm) return "1899-12-30";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm->tm_year + 1900, tm->tm_mon + 1,
                  tm->tm_mday);
    return buf;
}

double disk_free(const std::string& path, int what) {
    if (what != 1 && what != 2) return 0;
    const std::string existing = nearest_existing(path);
    if (existing.empty()) return 0;
    const auto space = platform::disk_space(existing);
    if (!space) return 0;
    const double bytes = static_cast<double>(what == 1 ? space->freeBytes : space->totalBytes);
    return bytes / 1048576.0;
}

bool same_file_system(const std::string& a, const std::string& b) {
    const auto idA = platform::file_system_id(nearest_existing(a));
    const auto idB = platform::file_system_id(nearest_existing(b));
    return idA && idB && *idA == *idB;
}

void delay(Context& ctx, int ms) {
    if (ctx.flags.delaying || ms <= 0) return;
    ctx.flags.delaying = true;
    // Cleared however the wait ends, or every later delay would return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ctx.flags.delaying};
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // Short sleeps between pumps keep the window responsive without spinning.
    constexpr auto kSlice = std::chrono::milliseconds(5);
    for (;;) {
        ctx.progress.pump();
        if (ctx.flags.terminating) break;
        const auto now = Clock::now();
        if (now >= end) break;
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, kSlice));
    }
}

std::string desktop_folder(Context& ctx) {
    const std::string folder = with_separator(platform::desktop_folder());
    if (folder.empty()) ctx.dialogs.message("Unable to find desktop folder", Icon::Error);
    return folder;
}

}  // namespace tav
