// Picture files of a game on disk: the recognised types, always probed in the
// order ".png", ".pcx", ".gif", ".bmp", and the names MAME gives snapshots:
// "<short name>_000.png" in old versions, "<game>/0000.png" (a folder per
// game, numbered pictures) today.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/context.h"
#include "platform/platform.h"

namespace tav {

enum class PictureType { None, Png, Pcx, Gif, Bmp };

// The type of a picture file by its extension, ignoring case.
PictureType picture_type(std::string_view path);

// "sf 2" gives "sf2~1" (spaces dropped, then six characters and "~1" when
// any was dropped); a name without spaces stays as it is.
std::string short_picture_name(std::string_view name);

struct FoundPicture {
    std::string file;  // real path
    PictureType type = PictureType::None;
};

// Where a stored folder is on disk, with a trailing separator.
std::string picture_folder_on_disk(const Context& ctx, std::string_view stored);
// The real path of an existing file (a folder of that name does not count).
std::optional<std::string> find_picture_file(platform::LookupCache& cache, const std::string& path);
// The first of folder + name + ".png", ".pcx", ".gif", ".bmp" that exists.
std::optional<FoundPicture> probe_picture(platform::LookupCache& cache, const std::string& folder,
                                          const std::string& name);

// The first picture today's MAME saves of a game, in the game's own folder
// of a snapshot folder.
inline constexpr const char* kMameSnapshotFile = "0000.png";
// The game's picture in `folder`: probe_picture, else folder + name + "/0000.png".
std::optional<FoundPicture> probe_game_picture(platform::LookupCache& cache,
                                               const std::string& folder, const std::string& name);

}  // namespace tav
