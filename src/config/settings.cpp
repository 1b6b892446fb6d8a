/*
 * Describes settings.txt as one table of keyed fields over Settings and uses that table in both
 * directions: load_settings reads the file into ctx.settings, and settings_file_text renders it
 * back. Loading always starts from the MAME folder defaults, so keys absent from the file keep
 * them, and a file the table rejects leaves only the defaults. save_settings writes the rendered
 * text through an atomic file replace. Folder defaults are kept in program-relative form through
 * relative().
 */
#include "config/settings.h"

#include "config/config_files.h"
#include "core/keyed_text.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// Every folder and file default below goes through here, so each is stored in the form
// program_relative_path gives for the program folder.
std::string relative(const Context& ctx, std::string_view path) {
    return program_relative_path(path, ctx.programFolder);
}

// settings.txt: "key,value" lines after the header. Keys 27, 28, 29 and 31
// are not used.
const keyed::Format<Settings>& settings_format() {
    using namespace keyed;
    using S = Settings;
    // A function-local static, built on first use and then shared, so reading and writing always
    // follow the same key table and field capacities.
    static const Format<S> format(  //
        LineShape::comma(), {kSettingsHeader, Header::Check::Contains},
        {
            folder(1, &S::mamefolder),
            // The first key-2 line goes to slot 2: slot 1 stays empty.
            folder_slots(2, &S::romfolders,
                         {.first = 2,
                          .last = kFolderSlots,
                          .capacity = kFolderSlotCapacity,
                          .emptiedOnRead = true}),
            file_part(3, &S::mameprogram),
            // The first key-4 line replaces the default slot 1 unless it names it.
            folder_slots(4, &S::screenshotfolders,
                         {.first = 1, .last = kFolderSlots - 1, .capacity = kFolderSlotCapacity}),
            folder(5, &S::hiscorefolder),
            folder(6, &S::samplesfolder),
            folder(7, &S::cfgfolder),
            folder(8, &S::nvramfolder),
            folder(9, &S::memcardfolder),
            folder(10, &S::inputfolder),
            folder(11, &S::statefolder),
            folder(12, &S::artworkfolder),
            path(13, &S::historyfile),
            path(14, &S::mameinfofile),
            path(15, &S::cheatfile),
            text(16, &S::rompathcommand),
            text(17, &S::lastgame),
            flag(18, &S::hideclones),
            find_history(19, &S::findhistory),
            flag(20, &S::nostartupsounds),
            flag(21, &S::hidemergedclones),
            text(22, &S::copytarget),
            flag(23, &S::deletecopyfirst),
            text(24, &S::deletedgamesfolder),
            flag(25, &S::deleteconfirmation),
            flag(26, &S::deletereadonly),
            text(30, &S::lastscreenshotfolder),
            integer(32, &S::displaymode),
            flag(33, &S::deletescreenshots),
            flag(34, &S::copyconfirmation),
            flag(35, &S::copyscreenshots),
            scrambled(36, &S::password, scramble_password, unscramble_password),
            flag(37, &S::lockdelete),
            flag(38, &S::lockcopy),
            flag(39, &S::lockstartup),
            flag(40, &S::lockrefresh),
            flag(41, &S::lockoptions),
            flag(42, &S::lockscreenshot),
            flag(43, &S::copyalwaysask),
            flag(44, &S::deletealwaysask),
            flag(45, &S::passwordsounds),
            flag(46, &S::transparentforms),
            integer(47, &S::backgroundcolour),
            integer(48, &S::displaystyle),
            flag(49, &S::lockedit),
            flag(50, &S::lockimport),
            flag(51, &S::lockadult),
        });
    return format;
}

}  // namespace

void set_default_folder_settings(Context& ctx) {
    Settings& s = ctx.settings;
    const std::string& p = ctx.programFolder;
    // The MAME folder defaults to the program folder itself.
    s.mamefolder = relative(ctx, p);
    // Every slot is emptied before slot 1 is set, so folders from an earlier load do not survive a
    // reset.
    s.romfolders.fill({});
    s.romfolders[0] = "ROMS/";
    s.screenshotfolders.fill({});
    s.screenshotfolders[0] = "SNAP/";
    s.mameprogram = "MAME.EXE";
    s.hiscorefolder = relative(ctx, p + "HI/");
    s.samplesfolder = relative(ctx, p + "SAMPLES/");
    s.cfgfolder = relative(ctx, p + "CFG/");
    s.nvramfolder = relative(ctx, p + "NVRAM/");
    s.memcardfolder = relative(ctx, p + "MEMCARD/");
    s.inputfolder = relative(ctx, p + "INP/");
    s.statefolder = relative(ctx, p + "STA/");
    s.artworkfolder = relative(ctx, p + "ARTWORK/");
    s.historyfile = relative(ctx, p + "HISTORY.DAT");
    s.mameinfofile = relative(ctx, p + "MAMEINFO.DAT");
    s.cheatfile = relative(ctx, p + "CHEAT.DAT");
    s.rompathcommand = "-rompath";
    s.lastgame.clear();
    s.hideclones = false;
    s.nostartupsounds = false;
    s.hidemergedclones = true;
}

void load_settings(Context& ctx, bool refreshFindLists) {
    set_default_folder_settings(ctx);
    const auto content = read_text_file(tavcfg_file(ctx, kSettingsFileName));
    // When read_text_file gives no content, the defaults just set stand.
    if (!content) return;
    if (!settings_format().read(*content, ctx.settings, {ctx.programFolder, refreshFindLists})) {
        // Resetting a second time undoes any folder fields that a rejected read may already have
        // filled.
        set_default_folder_settings(ctx);
        return;
    }
    // Only a successful read reaches this line; a missing or rejected file leaves the working
    // folder unchanged.
    platform::set_current_folder(ctx.programFolder);
}

std::string settings_file_text(const Context& ctx) {
    // Writing needs only the program folder; the find-list refresh choice belongs to reading.
    return settings_format().text(ctx.settings, {ctx.programFolder});
}

bool save_settings(Context& ctx) {
    // In read-only mode nothing is written and the caller sees false, as it would for a failed
    // replace.
    if (ctx.flags.readonlymode) return false;
    return platform::replace_file_atomically(tavcfg_file(ctx, kSettingsFileName),
                                             settings_file_text(ctx));
}

bool set_password(Context& ctx, const std::string& password) {
    if (!password_storable(password)) return false;
    ctx.settings.password = password;
    return true;
}

}  // namespace tav
