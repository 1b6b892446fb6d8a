#include "config/settings.h"

#include "config/config_files.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr int kLastKey = 51;
// Slots a key-2 or key-4 line may fill: key 2 starts at slot 2 and key 4 stops at 99.
constexpr int kLastRomSlot = 100;
constexpr int kLastScreenshotSlot = 99;

std::string relative(const Context& ctx, std::string_view path) {
    return program_relative_path(path, ctx.programFolder);
}

// True when `folder` is already in slots 1 to 99 (ignoring case and blanks).
bool already_listed(const std::array<std::string, kFolderSlots>& slots, const std::string& folder) {
    const std::string wanted = upper(trim(folder));
    for (int i = 0; i < kFolderSlots - 1; ++i)
        if (upper(trim(slots[i])) == wanted) return true;
    return false;
}

struct Writer {
    std::string text;
    void line(std::string_view s) {
        text += one_line(s);
        text += "\r\n";
    }
    void key(int k, std::string_view value) { line(std::to_string(k) + "," + std::string(value)); }
    void flag(int k, bool value) { key(k, yn(value)); }
};

}  // namespace

void set_default_folder_settings(Context& ctx) {
    Settings& s = ctx.settings;
    const std::string& p = ctx.programFolder;
    s.mamefolder = relative(ctx, p);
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
    if (!content) return;
    Settings& s = ctx.settings;
    if (refreshFindLists) s.findhistory.clear();

    LineReader lines(*content);
    std::string line;
    if (!lines.next(line) || line.find(kSettingsHeader) == std::string::npos) {
        set_default_folder_settings(ctx);
        return;
    }

    s.romfolders.fill({});
    int romSlot = 1;
    int screenshotSlot = 1;
    while (lines.next(line)) {
        const auto comma = line.find(',');
        const int key = comma == std::string::npos ? 0 : text_to_number(line.substr(0, comma));
        if (key < 1 || key > kLastKey || key == 27 || key == 28 || key == 29 || key == 31) continue;
        const std::string value = trim(std::string_view(line).substr(comma + 1));
        switch (key) {
            case 1:
                s.mamefolder = relative(ctx, folder_part(value));
                break;
            case 5:
                s.hiscorefolder = relative(ctx, folder_part(value));
                break;
            case 6:
                s.samplesfolder = relative(ctx, folder_part(value));
                break;
            case 7:
                s.cfgfolder = relative(ctx, folder_part(value));
                break;
            case 8:
                s.nvramfolder = relative(ctx, folder_part(value));
                break;
            case 9:
                s.memcardfolder = relative(ctx, folder_part(value));
                break;
            case 10:
                s.inputfolder = relative(ctx, folder_part(value));
                break;
            case 11:
                s.statefolder = relative(ctx, folder_part(value));
                break;
            case 12:
                s.artworkfolder = relative(ctx, folder_part(value));
                break;
            case 2: {
                // Slot 1 stays empty; a skipped line still uses its slot.
                if (++romSlot > kLastRomSlot) break;
                const std::string folder = relative(ctx, folder_part(value));
                if (folder.empty() || already_listed(s.romfolders, folder)) break;
                s.romfolders[romSlot - 1] = cut(folder, kFolderSlotCapacity);
                break;
            }
            case 4: {
                // The first line replaces the default slot 1 unless it names it.
                const int slot = screenshotSlot++;
                if (slot > kLastScreenshotSlot) break;
                const std::string folder = relative(ctx, folder_part(value));
                if (folder.empty() || already_listed(s.screenshotfolders, folder)) break;
                s.screenshotfolders[slot - 1] = cut(folder, kFolderSlotCapacity);
                break;
            }
            case 3:
                s.mameprogram = file_part(value);
                break;
            case 13:
                s.historyfile = relative(ctx, value);
                break;
            case 14:
                s.mameinfofile = relative(ctx, value);
                break;
            case 15:
                s.cheatfile = relative(ctx, value);
                break;
            case 16:
                s.rompathcommand = value;
                break;
            case 17:
                s.lastgame = value;
                break;
            case 22:
                s.copytarget = value;
                break;
            case 24:
                s.deletedgamesfolder = value;
                break;
            case 30:
                s.lastscreenshotfolder = value;
                break;
            case 19:
                if (refreshFindLists) s.findhistory.push_back(value);
                break;
            case 32:
                s.displaymode = text_to_number(value);
                break;
            case 47:
                s.backgroundcolour = text_to_number(value);
                break;
            case 48:
                s.displaystyle = text_to_number(value);
                break;
            case 36:
                s.password = unscramble_password(value);
                break;
            case 18:
                s.hideclones = yes_no(value);
                break;
            case 20:
                s.nostartupsounds = yes_no(value);
                break;
            case 21:
                s.hidemergedclones = yes_no(value);
                break;
            case 23:
                s.deletecopyfirst = yes_no(value);
                break;
            case 25:
                s.deleteconfirmation = yes_no(value);
                break;
            case 26:
                s.deletereadonly = yes_no(value);
                break;
            case 33:
                s.deletescreenshots = yes_no(value);
                break;
            case 34:
                s.copyconfirmation = yes_no(value);
                break;
            case 35:
                s.copyscreenshots = yes_no(value);
                break;
            case 37:
                s.lockdelete = yes_no(value);
                break;
            case 38:
                s.lockcopy = yes_no(value);
                break;
            case 39:
                s.lockstartup = yes_no(value);
                break;
            case 40:
                s.lockrefresh = yes_no(value);
                break;
            case 41:
                s.lockoptions = yes_no(value);
                break;
            case 42:
                s.lockscreenshot = yes_no(value);
                break;
            case 43:
                s.copyalwaysask = yes_no(value);
                break;
            case 44:
                s.deletealwaysask = yes_no(value);
                break;
            case 45:
                s.passwordsounds = yes_no(value);
                break;
            case 46:
                s.transparentforms = yes_no(value);
                break;
            case 49:
                s.lockedit = yes_no(value);
                break;
            case 50:
                s.lockimport = yes_no(value);
                break;
            case 51:
                s.lockadult = yes_no(value);
                break;
            default:
                break;
        }
    }
    platform::set_current_folder(ctx.programFolder);
}

std::string settings_file_text(const Context& ctx) {
    const Settings& s = ctx.settings;
    Writer w;
    w.line(kSettingsHeader);
    w.key(1, relative(ctx, s.mamefolder));
    for (const auto& slot : s.romfolders)
        if (!trim(slot).empty()) w.key(2, relative(ctx, slot));
    w.key(3, s.mameprogram);
    for (const auto& slot : s.screenshotfolders)
        if (!trim(slot).empty()) w.key(4, relative(ctx, slot));
    w.key(5, relative(ctx, s.hiscorefolder));
    w.key(6, relative(ctx, s.samplesfolder));
    w.key(7, relative(ctx, s.cfgfolder));
    w.key(8, relative(ctx, s.nvramfolder));
    w.key(9, relative(ctx, s.memcardfolder));
    w.key(10, relative(ctx, s.inputfolder));
    w.key(11, relative(ctx, s.statefolder));
    w.key(12, relative(ctx, s.artworkfolder));
    w.key(13, relative(ctx, s.historyfile));
    w.key(14, relative(ctx, s.mameinfofile));
    w.key(15, relative(ctx, s.cheatfile));
    w.key(16, s.rompathcommand);
    w.key(17, s.lastgame);
    w.flag(18, s.hideclones);
    for (const auto& entry : s.findhistory) w.key(19, entry);
    w.flag(20, s.nostartupsounds);
    w.flag(21, s.hidemergedclones);
    w.key(22, s.copytarget);
    w.flag(23, s.deletecopyfirst);
    w.key(24, s.deletedgamesfolder);
    w.flag(25, s.deleteconfirmation);
    w.flag(26, s.deletereadonly);
    w.key(30, s.lastscreenshotfolder);
    w.key(32, std::to_string(s.displaymode));
    w.flag(33, s.deletescreenshots);
    w.flag(34, s.copyconfirmation);
    w.flag(35, s.copyscreenshots);
    if (!s.password.empty()) w.key(36, scramble_password(s.password));
    w.flag(37, s.lockdelete);
    w.flag(38, s.lockcopy);
    w.flag(39, s.lockstartup);
    w.flag(40, s.lockrefresh);
    w.flag(41, s.lockoptions);
    w.flag(42, s.lockscreenshot);
    w.flag(43, s.copyalwaysask);
    w.flag(44, s.deletealwaysask);
    w.flag(45, s.passwordsounds);
    w.flag(46, s.transparentforms);
    w.key(47, std::to_string(s.backgroundcolour));
    w.key(48, std::to_string(s.displaystyle));
    w.flag(49, s.lockedit);
    w.flag(50, s.lockimport);
    w.flag(51, s.lockadult);
    return w.text;
}

bool save_settings(Context& ctx) {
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
