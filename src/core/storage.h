// The TAVCFG storage layout: the folders the program keeps beside itself.
#pragma once

#include <string>

#include "core/context.h"

namespace tav {

inline constexpr const char* kGameCopyFolder = "Game_Copy_Folder/";
inline constexpr const char* kDeletedGamesFolder = "Deleted_Games_Folder/";
inline constexpr const char* kReadOnlyMarker = "tavrinisreadonly.txt";
inline constexpr const char* kAdditionalNonMameInfo = "Additional_NonMame_Info.dat";
inline constexpr const char* kWizsortIni = "wizsort.ini";
inline constexpr const char* kRecModeFile = "RECMODE.TXT";
inline constexpr const char* kGridLayoutFile = "gridstatus1.TXT";
// Name under which the grid layout is stored in its file.
inline constexpr const char* kGridLayoutName = "squirrel";
// Maximum of the splash's progress bar.
inline constexpr int kSplashProgressMax = 5544;

// TAVCFG as it is on disk, in whatever letter case, with a trailing
// separator; as the program names it when there is no such folder.
std::string storage_folder(const Context& ctx);

// The copy and delete defaults set at start before settings.txt is read
// (keys 22 to 26 and 33 to 35), so that the file's values override them.
void set_copy_delete_defaults(Context& ctx);

}  // namespace tav
