// The global settings file TAVCFG/settings.txt: defaults, loader and writer.
#pragma once

#include <string>

#include "config/password.h"
#include "core/context.h"

namespace tav {

inline constexpr const char* kSettingsHeader = "TAVRIN.EXE SETTIMGS";
inline constexpr const char* kSettingsFileName = "settings.txt";

// The MAME folder block (keys 1 to 18, 20, 21) back to its defaults.
void set_default_folder_settings(Context& ctx);

// Reads settings.txt into ctx.settings over the folder defaults; fields of
// keys absent from the file keep their values. With refreshFindLists the
// key-19 lines replace the find history, otherwise they are ignored.
void load_settings(Context& ctx, bool refreshFindLists);

// Writes the whole file; nothing in read-only mode. False when not written.
bool save_settings(Context& ctx);

// The exact bytes save_settings writes.
std::string settings_file_text(const Context& ctx);

// Sets the password when its stored form can carry it (password_storable);
// otherwise answers false and leaves the setting unchanged.
bool set_password(Context& ctx, const std::string& password);

}  // namespace tav
