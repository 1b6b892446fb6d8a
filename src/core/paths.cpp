/*
 * Turns paths into the forms the program stores and compares: folder text ending in the separator,
 * folder and file parts split at the last separator or colon, and paths made relative to the
 * program folder. program_relative_path resolves both paths through the platform, splits them into
 * non-empty components, drops the shared leading ones and climbs with ".." once for each component
 * left in the program folder. same_path compares two such forms, trimmed and upper-cased.
 */
#include "core/paths.h"

#include <vector>

#include "core/text.h"
#include "platform/platform.h"

namespace tav {

using platform::kSep;

std::string with_separator(std::string_view folder) {
    std::string s(folder);
    if (!s.empty() && s.back() != kSep) s += kSep;
    return s;
}

std::string folder_part(std::string_view path) {
    // A colon also ends the folder part, so "C:game.zip" gives "C:" here and "game.zip" from
    // file_part.
    const auto p = path.find_last_of(std::string{kSep} + ":");
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string file_part(std::string_view path) {
    const auto p = path.find_last_of(std::string{kSep} + ":");
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

namespace {
// Empty components are dropped, so "/a//b/" and "a/b" both give {"a","b"}.
std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == kSep) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}
}  // namespace

std::string program_relative_path(std::string_view path, std::string_view programFolder) {
    // Only text that begins with the separator is treated as absolute; anything else is returned
    // as given.
    if (path.empty() || path.front() != kSep) return std::string(path);
    // The trailing separator is noted here because split drops it; it is put back after the last
    // component.
    const bool isFolder = path.back() == kSep;
    const auto target = split(platform::absolute_path(std::string(path)));
    const auto base = split(platform::absolute_path(std::string(programFolder)));
    std::size_t common = 0;
    // Example: target {x,mame,roms} with a trailing separator and base {x,tav} share one
    // component, so the result is "../mame/roms/". A path equal to the program folder leaves both
    // loops empty and gives "".
    while (common < target.size() && common < base.size() && target[common] == base[common])
        ++common;
    std::string out;
    for (std::size_t i = common; i < base.size(); ++i) out += std::string("..") + kSep;
    for (std::size_t i = common; i < target.size(); ++i) {
        out += target[i];
        if (i + 1 < target.size() || isFolder) out += kSep;
    }
    return out;
}

std::string absolute_path(std::string_view path) {
    return platform::absolute_path(std::string(path));
}

bool same_path(std::string_view a, std::string_view b, std::string_view programFolder) {
    return upper(program_relative_path(trim(a), programFolder)) ==
           upper(program_relative_path(trim(b), programFolder));
}

std::string last_folder_name(std::string_view path) {
    std::string s = upper(trim(path));
    // Only one trailing separator is removed, so "A//" gives "".
    if (!s.empty() && s.back() == kSep) s.pop_back();
    const auto p = s.rfind(kSep);
    return p == std::string::npos ? s : s.substr(p + 1);
}

bool make_folder(std::string_view path) {
    const std::string folder = with_separator(path);
    // Empty input stays empty after with_separator, so it fails rather than creating anything.
    if (folder.empty()) return false;
    if (platform::folder_exists(folder)) return true;
    return platform::create_folder(folder);
}

}  // namespace tav
