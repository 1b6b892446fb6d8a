/*
 * Maps picture extensions to types and searches a folder for a game's picture. It tries the
 * extensions in the fixed order of kPictureProbes and takes the first candidate that the
 * LookupCache resolves and that has a file status. probe_game_picture adds the per-game snapshot
 * folder as a last try, and short_picture_name builds the shortened name form.
 */
#include "info/picture_files.h"

#include <array>

#include "config/config_files.h"
#include "core/paths.h"
#include "core/text.h"

namespace tav {

namespace {

struct PictureProbe {
    const char* extension;
    PictureType type;
};
// Always probed in this order.
constexpr std::array<PictureProbe, 4> kPictureProbes = {{{".png", PictureType::Png},
                                                         {".pcx", PictureType::Pcx},
                                                         {".gif", PictureType::Gif},
                                                         {".bmp", PictureType::Bmp}}};

}  // namespace

// Compares from the last dot to the end, so "shot.PNG" gives Png and "shot.png.bak" gives None.
PictureType picture_type(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return PictureType::None;
    for (const auto& probe : kPictureProbes)
        if (equals_ignore_case(path.substr(dot), probe.extension)) return probe.type;
    return PictureType::None;
}

// Spaces are dropped, and the name is cut to six characters plus "~1" only when any were dropped:
// "sf 2" gives "sf2~1", "street fighter" gives "street~1".
std::string short_picture_name(std::string_view name) {
    std::string packed;
    for (char c : name)
        if (c != ' ') packed += c;
    if (packed.size() == name.size()) return packed;
    return packed.substr(0, 6) + "~1";
}

std::string picture_folder_on_disk(const Context& ctx, std::string_view stored) {
    return with_separator(resolve_path(ctx, trim(stored)));
}

std::optional<std::string> find_picture_file(platform::LookupCache& cache,
                                             const std::string& path) {
    // A path the cache resolves is still rejected unless file_status succeeds for it.
    auto real = cache.find_existing(path);
    if (!real || !platform::file_status(*real)) return std::nullopt;
    return real;
}

std::optional<FoundPicture> probe_picture(platform::LookupCache& cache, const std::string& folder,
                                          const std::string& name) {
    // An empty name would probe only folder plus extension, so nothing is searched.
    if (name.empty()) return std::nullopt;
    for (const auto& probe : kPictureProbes) {
        if (auto real = find_picture_file(cache, folder + name + probe.extension))
            return FoundPicture{*real, probe.type};
    }
    return std::nullopt;
}

std::optional<FoundPicture> probe_game_picture(platform::LookupCache& cache,
                                               const std::string& folder, const std::string& name) {
    if (auto found = probe_picture(cache, folder, name)) return found;
    // The last try is folder/name/0000.png, always typed Png.
    if (name.empty()) return std::nullopt;
    // Left where MAME keeps it: renamed, it would no longer be the first of
    // the numbers MAME goes on counting from.
    if (auto real = find_picture_file(cache, folder + name + platform::kSep + kMameSnapshotFile))
        return FoundPicture{*real, PictureType::Png};
    return std::nullopt;
}

}  // namespace tav
