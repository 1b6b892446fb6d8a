#include "core/storage.h"

namespace tav {

void set_copy_delete_defaults(Context& ctx) {
    Settings& s = ctx.settings;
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
