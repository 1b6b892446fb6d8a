/*
 * Finds TAVCFG as it is on disk and sets the copy and delete defaults before settings are read.
 */
#include "core/storage.h"

#include "core/paths.h"
#include "platform/platform.h"

namespace tav {

std::string storage_folder(const Context& ctx) {
    if (auto real = platform::find_existing(ctx.tavcfg()); real && platform::folder_exists(*real))
        return with_separator(*real);
    return ctx.tavcfg();
}

void set_copy_delete_defaults(Context& ctx) {
    Settings& s = ctx.settings;
    // These paths use ctx.tavcfg(), not storage_folder, so they keep the program's letter case.
    s.copytarget = ctx.tavcfg() + kGameCopyFolder;
    s.deletecopyfirst = true;
    s.copyconfirmation = true;
    s.copyscreenshots = true;
    s.deletedgamesfolder = ctx.tavcfg() + kDeletedGamesFolder;
    s.deleteconfirmation = true;
    s.deletereadonly = false;
    s.deletescreenshots = true;
}

}  // namespace tav
