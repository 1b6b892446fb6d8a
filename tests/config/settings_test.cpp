/*
 * Tests reading and writing TAVCFG/settings.txt, a header line followed by lines made of a key
 * number, a comma and a value. The SettingsFile fixture writes the header plus the given lines and
 * calls load_settings, and filled() reduces a kFolderSlots array to its non-empty slots for
 * comparison. The tests pin down where rom folders (key 2) and screenshot folders (key 4) land,
 * how values are parsed and trimmed, how paths become program-relative, the exact text written,
 * and which settings a file without the header leaves alone.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include "config_test_helpers.h"
#include "core/paths.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;

class SettingsFile : public test::ProgramTest {
protected:
    void write_settings(const std::vector<std::string>& lines) {
        folder.write("TAVCFG/settings.txt", crlf(lines));
    }
    // refresh is passed straight through; only a refreshing load replaces the find history from
    // key 19.
    void load(const std::vector<std::string>& valueLines, bool refresh = true) {
        std::vector<std::string> lines{"TAVRIN.EXE SETTIMGS"};
        lines.insert(lines.end(), valueLines.begin(), valueLines.end());
        write_settings(lines);
        load_settings(*ctx, refresh);
    }
    // The filled slots as (1-based slot, text).
    static std::vector<std::pair<int, std::string>> filled(
        const std::array<std::string, kFolderSlots>& slots) {
        std::vector<std::pair<int, std::string>> out;
        for (int i = 0; i < kFolderSlots; ++i)
            if (!slots[i].empty()) out.emplace_back(i + 1, slots[i]);
        return out;
    }
    using Slots = std::vector<std::pair<int, std::string>>;
    // Parent of the program folder, with a trailing separator.
    std::string parent() const {
        // Drops the trailing separator first, so folder_part gives the folder above the program
        // folder, still ending in a separator.
        return folder_part(ctx->programFolder.substr(0, ctx->programFolder.size() - 1));
    }
};

TEST_F(SettingsFile, DefaultFolderBlock) {
    // Non-default values are set first, so the test shows the folder block overwriting each one,
    // including lastgame and the two clone flags.
    ctx->settings.mamefolder = "ELSEWHERE/";
    ctx->settings.romfolders[5] = "OLD/";
    ctx->settings.lastgame = "pacman";
    ctx->settings.hidemergedclones = false;
    set_default_folder_settings(*ctx);
    const Settings& s = ctx->settings;
    EXPECT_EQ(s.mamefolder, "");
    EXPECT_EQ(filled(s.romfolders), (Slots{{1, "ROMS/"}}));
    EXPECT_EQ(filled(s.screenshotfolders), (Slots{{1, "SNAP/"}}));
    EXPECT_EQ(s.mameprogram, "MAME.EXE");
    EXPECT_EQ(s.hiscorefolder, "HI/");
    EXPECT_EQ(s.artworkfolder, "ARTWORK/");
    EXPECT_EQ(s.historyfile, "HISTORY.DAT");
    EXPECT_EQ(s.cheatfile, "CHEAT.DAT");
    EXPECT_EQ(s.rompathcommand, "-rompath");
    EXPECT_EQ(s.lastgame, "");
    EXPECT_FALSE(s.hideclones);
    EXPECT_TRUE(s.hidemergedclones);
}

TEST_F(SettingsFile, RomFoldersStartInSlotTwo) {
    // Loaded rom folders leave slot 1 empty, so the first key 2 line lands in slot 2 and each
    // later line takes the next slot.
    load({"2,ROMS/", "2,NEOGEO/"});
    EXPECT_EQ(filled(ctx->settings.romfolders), (Slots{{2, "ROMS/"}, {3, "NEOGEO/"}}));
}

TEST_F(SettingsFile, DuplicateRomFolderKeepsItsSlotEmptyAndIsSavedOnce) {
    // roms/ with blanks matches ROMS/ after trimming and ignoring letter case, so it is dropped
    // but still uses slot 3, and MORE/ goes to slot 4. Saving writes each kept folder once with no
    // gap.
    load({"2,ROMS/", "2, roms/ ", "2,MORE/"});
    EXPECT_EQ(filled(ctx->settings.romfolders), (Slots{{2, "ROMS/"}, {4, "MORE/"}}));
    const std::string text = settings_file_text(*ctx);
    EXPECT_NE(text.find("\r\n2,ROMS/\r\n2,MORE/\r\n3,"), std::string::npos) << text;
}

TEST_F(SettingsFile, OnlyNinetyNineRomFoldersAreTaken) {
    std::vector<std::string> lines;
    // Key 2 starts at slot 2, so 120 lines give 99 folders, in slots 2 to 100.
    for (int i = 1; i <= 120; ++i) lines.push_back("2,R" + std::to_string(i) + "/");
    load(lines);
    const auto slots = filled(ctx->settings.romfolders);
    ASSERT_EQ(slots.size(), 99u);
    EXPECT_EQ(slots.front(), (std::pair<int, std::string>{2, "R1/"}));
    EXPECT_EQ(slots.back(), (std::pair<int, std::string>{100, "R99/"}));
}

TEST_F(SettingsFile, ScreenshotFoldersStartInSlotOne) {
    struct Case {
        std::vector<std::string> lines;
        Slots expected;
    } cases[] = {
        // Naming the default leaves slot 1 as it is; the next line goes to slot 2.
        {{"4,SNAP/", "4,TITLES/"}, {{1, "SNAP/"}, {2, "TITLES/"}}},
        {{"4,snap/", "4,TITLES/"}, {{1, "SNAP/"}, {2, "TITLES/"}}},
        // Any other folder replaces the default.
        {{"4,PICS/", "4,TITLES/"}, {{1, "PICS/"}, {2, "TITLES/"}}},
        // A duplicate keeps what the slot holds.
        {{"4,PICS/", "4,PICS/", "4,X/"}, {{1, "PICS/"}, {3, "X/"}}},
        {{}, {{1, "SNAP/"}}},
    };
    // The defaults are reset on each round, so slot 1 starts as SNAP/ every time.
    for (const auto& c : cases) {
        set_default_folder_settings(*ctx);
        load(c.lines);
        EXPECT_EQ(filled(ctx->settings.screenshotfolders), c.expected) << c.lines.size();
    }
}

TEST_F(SettingsFile, OnlyNinetyNineScreenshotFoldersAreTaken) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 120; ++i) lines.push_back("4,S" + std::to_string(i) + "/");
    load(lines);
    const auto slots = filled(ctx->settings.screenshotfolders);
    ASSERT_EQ(slots.size(), 99u);
    // Screenshot folders fill slots 1 to 99, so the last slot stays empty, unlike rom folders,
    // which reach slot 100.
    EXPECT_EQ(slots.back(), (std::pair<int, std::string>{99, "S99/"}));
}

TEST_F(SettingsFile, ValuesAreEverythingAfterTheFirstComma) {
    // Only the first comma separates key from value, and values are trimmed. Key 3 names a
    // program, so only the text after the last separator, mame, is kept.
    load({"2,RO,MS/", "17, pac,man ", "16,-rompath,x", "3,/usr/games/mame,2/mame"});
    EXPECT_EQ(filled(ctx->settings.romfolders), (Slots{{2, "RO,MS/"}}));
    EXPECT_EQ(ctx->settings.lastgame, "pac,man");
    EXPECT_EQ(ctx->settings.rompathcommand, "-rompath,x");
    EXPECT_EQ(ctx->settings.mameprogram, "mame");
}

TEST_F(SettingsFile, FolderValuesKeepOnlyTheirFolderPart) {
    // Folder keys keep the text up to and including the last separator, and a value without one
    // gives an empty folder.
    load({"2,ROMS/NEOGEO", "2,NOSEPARATOR", "1,MAME/mame.exe", "5,HISCORES"});
    // The second line has no folder part: skipped, but its slot is used.
    EXPECT_EQ(filled(ctx->settings.romfolders), (Slots{{2, "ROMS/"}}));
    EXPECT_EQ(ctx->settings.mamefolder, "MAME/");
    EXPECT_EQ(ctx->settings.hiscorefolder, "");
}

TEST_F(SettingsFile, FlagsAndNumbers) {
    struct Case {
        const char* value;
        bool flag;
        int number;
    } cases[] = {
        {"Y", true, 0},    {"y", true, 0},     {" Y ", true, 0},   {"yes", false, 0},
        {"N", false, 0},   {"", false, 0},     {"1 2", false, 12}, {"-7", false, -7},
        {"abc", false, 0}, {"$10", false, 16},
    };
    for (const auto& c : cases) {
        // Preset to 99, so a result of 0 proves key 32 was actually read.
        ctx->settings.displaymode = 99;
        // Key 18 is a flag and key 32 a number, both read from the same text. Only a trimmed
        // single Y in either letter case is true. Numbers ignore inner blanks, read a leading $ as
        // hexadecimal ($10 gives 16) and give 0 for text that is not a number.
        load({std::string("18,") + c.value, std::string("32,") + c.value});
        EXPECT_EQ(ctx->settings.hideclones, c.flag) << c.value;
        EXPECT_EQ(ctx->settings.displaymode, c.number) << c.value;
    }
}

TEST_F(SettingsFile, EveryKeyIsRead) {
    // Key 36 holds the scrambled form, and loading must give back the plain password.
    const std::string stored = scramble_password("open sesame");
    load({"1,MAME/",       "3,MAME32.EXE",  "5,H/",          "6,SA/",        "7,C/",
          "8,NV/",         "9,MC/",         "10,IN/",        "11,ST/",       "12,AR/",
          "13,DATS/h.dat", "14,DATS/m.dat", "15,DATS/c.dat", "16,-rp",       "17,galaga",
          "18,Y",          "20,Y",          "21,N",          "22,/copy/",    "23,N",
          "24,/deleted/",  "25,N",          "26,Y",          "30,SNAP/",     "32,4",
          "33,N",          "34,N",          "35,N",          "36," + stored, "37,Y",
          "38,Y",          "39,Y",          "40,Y",          "41,Y",         "42,Y",
          "43,Y",          "44,Y",          "45,N",          "46,N",         "47,255",
          "48,1",          "49,Y",          "50,Y",          "51,Y"});
    const Settings& s = ctx->settings;
    EXPECT_EQ(s.mamefolder, "MAME/");
    EXPECT_EQ(s.mameprogram, "MAME32.EXE");
    EXPECT_EQ(s.hiscorefolder, "H/");
    EXPECT_EQ(s.samplesfolder, "SA/");
    EXPECT_EQ(s.cfgfolder, "C/");
    EXPECT_EQ(s.nvramfolder, "NV/");
    EXPECT_EQ(s.memcardfolder, "MC/");
    EXPECT_EQ(s.inputfolder, "IN/");
    EXPECT_EQ(s.statefolder, "ST/");
    EXPECT_EQ(s.artworkfolder, "AR/");
    EXPECT_EQ(s.historyfile, "DATS/h.dat");
    EXPECT_EQ(s.mameinfofile, "DATS/m.dat");
    EXPECT_EQ(s.cheatfile, "DATS/c.dat");
    EXPECT_EQ(s.rompathcommand, "-rp");
    EXPECT_EQ(s.lastgame, "galaga");
    EXPECT_EQ(s.copytarget, "/copy/");
    EXPECT_EQ(s.deletedgamesfolder, "/deleted/");
    EXPECT_EQ(s.lastscreenshotfolder, "SNAP/");
    EXPECT_EQ(s.password, "open sesame");
    EXPECT_EQ(s.displaymode, 4);
    EXPECT_EQ(s.backgroundcolour, 255);
    EXPECT_EQ(s.displaystyle, 1);
    // The pairs follow the key order of the flag lines above, so a failing index leads back to its
    // key.
    const std::pair<bool, bool> flags[] = {
        {s.hideclones, true},
        {s.nostartupsounds, true},
        {s.hidemergedclones, false},
        {s.deletecopyfirst, false},
        {s.deleteconfirmation, false},
        {s.deletereadonly, true},
        {s.deletescreenshots, false},
        {s.copyconfirmation, false},
        {s.copyscreenshots, false},
        {s.lockdelete, true},
        {s.lockcopy, true},
        {s.lockstartup, true},
        {s.lockrefresh, true},
        {s.lockoptions, true},
        {s.lockscreenshot, true},
        {s.copyalwaysask, true},
        {s.deletealwaysask, true},
        {s.passwordsounds, false},
        {s.transparentforms, false},
        {s.lockedit, true},
        {s.lockimport, true},
        {s.lockadult, true},
    };
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i].first, flags[i].second) << "flag #" << i;
}

TEST_F(SettingsFile, UnknownKeysAndMalformedLinesAreDroppedOnSave) {
    // The text saved after loading no value lines is the baseline. Keys 27, 28, 29 and 31,
    // out-of-range 0, 52 and -3, and lines without a numeric key must not change it.
    load({});
    const std::string plain = settings_file_text(*ctx);
    load({"27,Y", "28,x", "29,1", "31,y", "0,ROMS/", "52,Y", "-3,Y", "no comma here", "x,Y", "",
          ","});
    EXPECT_EQ(settings_file_text(*ctx), plain);
}

TEST_F(SettingsFile, HeaderMayHaveTextAroundIt) {
    // The header is found within a longer first line, as long as its letter case matches exactly.
    write_settings({"** TAVRIN.EXE SETTIMGS v2 **", "18,Y"});
    load_settings(*ctx, true);
    EXPECT_TRUE(ctx->settings.hideclones);
}

TEST_F(SettingsFile, WithoutHeaderOnlyFolderDefaults) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
    } cases[] = {
        {"wrong header", crlf({"TAVRIN.EXE SETTINGS", "1,MAME/", "18,Y", "32,4", "22,/x/"})},
        {"lower-case header", crlf({"tavrin.exe settimgs", "1,MAME/", "18,Y", "32,4"})},
        {"empty file", std::string()},
        {"no file", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case starts without a settings file.
        platform::remove_file(tavcfg() + "settings.txt");
        if (c.content) folder.write("TAVCFG/settings.txt", *c.content);
        // Preset values show the split: the folder block, which includes hideclones, is reset to
        // defaults, while display mode and copy target keep their values.
        ctx->settings.mamefolder = "OLD/";
        ctx->settings.hideclones = true;
        ctx->settings.displaymode = 3;
        ctx->settings.copytarget = "/keep/";
        load_settings(*ctx, false);
        EXPECT_EQ(ctx->settings.mamefolder, "") << c.name;
        EXPECT_FALSE(ctx->settings.hideclones) << c.name;  // part of the folder block
        EXPECT_EQ(ctx->settings.displaymode, 3) << c.name;
        EXPECT_EQ(ctx->settings.copytarget, "/keep/") << c.name;
        EXPECT_EQ(filled(ctx->settings.romfolders), (Slots{{1, "ROMS/"}})) << c.name;
    }
}

TEST_F(SettingsFile, FindHistoryOnlyWithRefresh) {
    ctx->settings.findhistory = {"old"};
    // Key 19 lines form the find history, in order, with an empty entry kept.
    load({"19,pacman", "19,", "19,street fighter"}, false);
    EXPECT_EQ(ctx->settings.findhistory, (std::vector<std::string>{"old"}));
    load({"19,pacman", "19,", "19,street fighter"}, true);
    EXPECT_EQ(ctx->settings.findhistory,
              (std::vector<std::string>{"pacman", "", "street fighter"}));
    // A refreshing load of a file without key 19 empties the history.
    load({}, true);
    EXPECT_TRUE(ctx->settings.findhistory.empty());
}

TEST_F(SettingsFile, FileIsFoundIgnoringLetterCase) {
    // Both the folder and file names differ in letter case from the TAVCFG/settings.txt spelling
    // that the other tests use.
    folder.write("tavcfg/SETTINGS.TXT", crlf({"TAVRIN.EXE SETTIMGS", "17,dkong"}));
    load_settings(*ctx, false);
    EXPECT_EQ(ctx->settings.lastgame, "dkong");
    // Saving replaces that file instead of adding a second one.
    ctx->settings.lastgame = "galaga";
    ASSERT_TRUE(save_settings(*ctx));
    EXPECT_FALSE(folder.exists("TAVCFG"));
    EXPECT_NE(folder.read("tavcfg/SETTINGS.TXT").find("\r\n17,galaga\r\n"), std::string::npos);
}

TEST_F(SettingsFile, ExactFileText) {
    Settings& s = ctx->settings;
    set_default_folder_settings(*ctx);
    s.mamefolder = "MAME/";
    // Blank slots are skipped and the rest are written in slot order, so slot 2 ROMS/ and slot 8
    // MORE ROMS/ become consecutive key 2 lines.
    s.romfolders[0] = "";
    s.romfolders[1] = "ROMS/";
    s.romfolders[3] = "  ";  // blank slots are not written
    s.romfolders[7] = "MORE ROMS/";
    s.screenshotfolders[1] = "TITLES/";
    s.lastgame = "pacman";
    s.hideclones = true;
    s.findhistory = {"pac", "dig dug"};
    s.copytarget = "/copy/";
    s.deletecopyfirst = false;
    s.deletedgamesfolder = "/del/";
    s.deleteconfirmation = true;
    s.deletereadonly = false;
    s.lastscreenshotfolder = "SNAP/";
    s.displaymode = 0;
    s.deletescreenshots = true;
    s.copyconfirmation = false;
    s.copyscreenshots = true;
    s.password = "secret";
    s.lockcopy = true;
    s.backgroundcolour = -1;
    s.displaystyle = 2;
    s.lockadult = true;
    // Keys come out in ascending order, and 27, 28, 29 and 31 are never written. Flags are written
    // as Y or N, numbers in signed decimal, each non-blank screenshot slot as a key 4 line, and
    // key 36 as the scrambled password.
    EXPECT_EQ(settings_file_text(*ctx),
              "TAVRIN.EXE SETTIMGS\r\n"
              "1,MAME/\r\n"
              "2,ROMS/\r\n"
              "2,MORE ROMS/\r\n"
              "3,MAME.EXE\r\n"
              "4,SNAP/\r\n"
              "4,TITLES/\r\n"
              "5,HI/\r\n6,SAMPLES/\r\n7,CFG/\r\n8,NVRAM/\r\n9,MEMCARD/\r\n10,INP/\r\n"
              "11,STA/\r\n12,ARTWORK/\r\n13,HISTORY.DAT\r\n14,MAMEINFO.DAT\r\n15,CHEAT.DAT\r\n"
              "16,-rompath\r\n"
              "17,pacman\r\n"
              "18,Y\r\n"
              "19,pac\r\n19,dig dug\r\n"
              "20,N\r\n21,Y\r\n"
              "22,/copy/\r\n23,N\r\n24,/del/\r\n25,Y\r\n26,N\r\n"
              "30,SNAP/\r\n32,0\r\n33,Y\r\n34,N\r\n35,Y\r\n"
              "36,BA-|c0G\r\n"
              "37,N\r\n38,Y\r\n39,N\r\n40,N\r\n41,N\r\n42,N\r\n43,N\r\n44,N\r\n45,Y\r\n46,Y\r\n"
              "47,-1\r\n48,2\r\n49,N\r\n50,N\r\n51,Y\r\n");

    // No password, no key-36 line.
    s.password.clear();
    EXPECT_EQ(settings_file_text(*ctx).find("\r\n36,"), std::string::npos);

    folder.mkdir("TAVCFG");
    ASSERT_TRUE(save_settings(*ctx));
    EXPECT_EQ(folder.read("TAVCFG/settings.txt"), settings_file_text(*ctx));
}

TEST_F(SettingsFile, SaveAndLoadRoundTrip) {
    Settings& s = ctx->settings;
    // Saved from slot 5, this folder comes back in slot 2 after the reload.
    s.romfolders[4] = "ROMS/";
    s.screenshotfolders[2] = "FLYERS/";
    s.findhistory = {"a", "b"};
    s.displaymode = 4;
    // Leading, trailing and doubled blanks survive, because the stored form holds no blank for
    // trimming to remove.
    s.password = "  two  blanks  ";
    s.lockoptions = true;
    folder.mkdir("TAVCFG");
    ASSERT_TRUE(save_settings(*ctx));
    const std::string saved = folder.read("TAVCFG/settings.txt");

    // A default-constructed Settings ensures each checked value can only have come from the file.
    ctx->settings = Settings{};
    load_settings(*ctx, true);
    EXPECT_EQ(ctx->settings.password, "  two  blanks  ");
    EXPECT_EQ(ctx->settings.displaymode, 4);
    EXPECT_TRUE(ctx->settings.lockoptions);
    // Rom folders move to slot 2 and on; the text written is the same.
    EXPECT_EQ(filled(ctx->settings.romfolders), (Slots{{2, "ROMS/"}}));
    EXPECT_EQ(settings_file_text(*ctx), saved);
}

TEST_F(SettingsFile, LineBreakInAValueCannotAddAKey) {
    // The CR LF in a value is written as two blanks, so 39,Y stays part of key 17 and lock
    // startup, key 39, is not set.
    ctx->settings.lastgame = "evil\r\n39,Y";
    folder.mkdir("TAVCFG");
    ASSERT_TRUE(save_settings(*ctx));
    load_settings(*ctx, false);
    EXPECT_FALSE(ctx->settings.lockstartup);
    EXPECT_EQ(ctx->settings.lastgame, "evil  39,Y");
}

TEST_F(SettingsFile, NothingIsWrittenInReadOnlyMode) {
    folder.mkdir("TAVCFG");
    ctx->flags.readonlymode = true;
    // In read-only mode the save reports failure and creates no file.
    EXPECT_FALSE(save_settings(*ctx));
    EXPECT_FALSE(folder.exists("TAVCFG/settings.txt"));
}

TEST_F(SettingsFile, PathsAreStoredRelativeToTheProgramFolder) {
    const std::string p = ctx->programFolder;
    // Absolute paths under the program folder become relative, and paths in its parent get a ../
    // prefix; this holds for folders, files and screenshot slots alike.
    load({"1," + parent() + "MAME/", "2," + p + "ROMS/", "2," + p, "5," + p + "HI/",
          "13," + p + "DATS/history.dat", "4," + parent() + "SHOTS/"});
    const Settings& s = ctx->settings;
    EXPECT_EQ(s.mamefolder, "../MAME/");
    // The program folder itself is an empty folder: skipped.
    EXPECT_EQ(filled(s.romfolders), (Slots{{2, "ROMS/"}}));
    EXPECT_EQ(s.hiscorefolder, "HI/");
    EXPECT_EQ(s.historyfile, "DATS/history.dat");
    EXPECT_EQ(filled(s.screenshotfolders), (Slots{{1, "../SHOTS/"}}));

    // The writer makes absolute paths relative too.
    ctx->settings.mamefolder = parent() + "MAME/";
    ctx->settings.cheatfile = p + "cheat.dat";
    // The writer makes absolute paths relative as well, so a file under the program folder is
    // written as cheat.dat.
    const std::string text = settings_file_text(*ctx);
    EXPECT_NE(text.find("\r\n1,../MAME/\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n15,cheat.dat\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tav
