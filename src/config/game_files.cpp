/*
 * Clears the read-only attribute on a game's side files. For emulator number 0 or a MAME emulator,
 * the folders come from ctx.settings after apply_mame_record; for any other, from that emulator's
 * registry record. Each path is resolved against the program folder and changed only when the file
 * exists and is read-only.
 */
#include "config/game_files.h"

#include <string>
#include <vector>

#include "config/config_files.h"
#include "config/registry.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// Every screenshot folder is tried with each of these four extensions.
constexpr const char* kPictureExtensions[] = {".png", ".gif", ".pcx", ".bmp"};

void clear_read_only(const Context& ctx, const std::string& path) {
    const std::string full = resolve_path(ctx, path);
    if (platform::file_exists(full) && platform::is_read_only(full))
        platform::set_read_only(full, false);
}

void clear_pictures(const Context& ctx, const std::string& folder, const std::string& name) {
    for (const char* ext : kPictureExtensions) clear_read_only(ctx, folder + name + ext);
}

}  // namespace

void remove_readonly_attributes_from_game(Context& ctx, std::string_view romName, int emuNumber) {
    if (ctx.flags.readonlymode) return;
    const std::string name = strip_short_extension(romName);
    // A name empty after stripping would point only at bare extensions, so nothing is done.
    if (name.empty()) return;

    if (emuNumber == 0 || is_mame_emulator(ctx, emuNumber)) {
        apply_mame_record(ctx, emuNumber);
        const Settings& s = ctx.settings;
        for (const auto& slot : s.screenshotfolders)
            if (!slot.empty()) clear_pictures(ctx, slot, name);
        clear_read_only(ctx, s.hiscorefolder + name + ".hi");
        clear_read_only(ctx, s.cfgfolder + name + ".cfg");
        clear_read_only(ctx, s.nvramfolder + name + ".nv");
        clear_read_only(ctx, s.inputfolder + name + ".inp");
        // The game's MAME options live in the program's own TAVCFG, wherever MAME is.
        clear_read_only(ctx, ctx.tavcfg() + name + ".TXT");
        return;
    }

    const auto& records = ctx.registry.emurecarray;
    // emuNumber is 1-based here; 0 was handled as MAME above, so below zero or past the array
    // returns.
    if (emuNumber < 0 || static_cast<std::size_t>(emuNumber) > records.size()) return;
    const eemurec rec = records[static_cast<std::size_t>(emuNumber) - 1];
    for (const auto& folder : rec.screenshotfolders)
        if (!trim(folder).empty()) clear_pictures(ctx, trim(folder), name);
    // An empty batch folder means the emulator has none.
    if (!trim(rec.batchfolder).empty()) clear_read_only(ctx, rec.batchfolder + name + ".bat");
    // The program folder's batch file is cleared even when a batch folder exists.
    clear_read_only(ctx, rec.programfolder + name + ".bat");
}

}  // namespace tav
