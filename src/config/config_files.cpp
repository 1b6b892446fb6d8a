/*
 * Maps configuration file names and stored paths to real paths, reads whole files and flattens
 * values to one line. tavcfg_file and read_text_file both go through platform::find_existing, so
 * an existing file is found whatever its letter case.
 */
#include "config/config_files.h"

#include <fstream>
#include <sstream>

#include "core/storage.h"
#include "platform/platform.h"

namespace tav {

std::string tavcfg_file(const Context& ctx, std::string_view name) {
    const std::string wanted = ctx.tavcfg() + std::string(name);
    // A case-matched existing file wins; otherwise the name is placed under storage_folder(ctx).
    if (auto real = platform::find_existing(wanted)) return *real;
    return storage_folder(ctx) + std::string(name);
}

std::string resolve_path(const Context& ctx, std::string_view path) {
    // Only a leading separator marks an absolute path; anything else, the empty path included, is
    // joined to the program folder.
    if (!path.empty() && path.front() == platform::kSep) return std::string(path);
    return ctx.programFolder + std::string(path);
}

std::optional<std::string> read_text_file(const std::string& path) {
    auto real = platform::find_existing(path);
    if (!real || !platform::file_exists(*real)) return std::nullopt;
    std::ifstream in(*real, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::string one_line(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

}  // namespace tav
