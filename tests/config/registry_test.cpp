/*
 * Tests the emulator registry: loading and saving TAVCFG/emus.txt, checking each record, looking
 * records up by description, recognising MAME, copying a MAME record into the settings, and adding
 * and deleting records through dialogs. The Registry fixture lays out one working emulator on disk
 * and builds emus.txt lines with emu_line, which puts the record number, key number and value in
 * fixed columns. Loading fills ctx->registry.emurecarray, checks active records and may rewrite
 * the file. Saving writes the array back without blank records. Fake dialog and progress objects
 * record what the code shows and answer questions.
 */
#include "config/registry.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "config_test_helpers.h"
#include "core/paths.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;
using test::emu_line;

// A program folder with one working emulator on disk: EMUS/NES/fceu.exe and
// a game in EMUS/NES/ROMS/.
class Registry : public test::ProgramTest {
protected:
    // Empty files are enough, because validation only checks that the program and a matching game
    // exist by name.
    Registry() {
        folder.write("EMUS/NES/fceu.exe", "");
        folder.write("EMUS/NES/ROMS/mario.nes", "");
        folder.mkdir("TAVCFG");
    }
    // A record that passes validate_emulator.
    static eemurec nes(const std::string& description = "NES") {
        // Folder, program and *.nes pattern match the files made in the constructor, so
        // validate_emulator gives an empty letter string for this record.
        return test::make_emulator(description, "EMUS/NES/", "fceu.exe")
            .games({"EMUS/NES/ROMS/"}, "*.nes");
    }
    // Key numbers used here are 1 description, 2 status, 3 program file, 4 program folder, 5 one
    // line per game folder and 6 extensions; every other key is left out and so loads empty.
    static std::vector<std::string> record_lines(int n, const eemurec& r) {
        std::vector<std::string> lines{emu_line(n, 1, r.description), emu_line(n, 2, r.status),
                                       emu_line(n, 3, r.programfile),
                                       emu_line(n, 4, r.programfolder)};
        for (const auto& g : r.gamefolders) lines.push_back(emu_line(n, 5, g));
        lines.push_back(emu_line(n, 6, r.extensions));
        return lines;
    }
    void write_emus(const std::vector<std::string>& lines) {
        folder.write("TAVCFG/emus.txt", crlf(lines));
    }
    std::vector<eemurec>& records() { return ctx->registry.emurecarray; }
};

TEST_F(Registry, LoadReadsTheFixedColumns) {
    // Covers the kept keys: the description is trimmed, the absolute program folder and game
    // folder are made program-relative, blank game folders and empty parameters are dropped, and
    // key 8 has no field among those checked.
    write_emus({
        emu_line(1, 1, "  Nintendo NES  "),
        emu_line(1, 2, "N"),
        emu_line(1, 3, "fceu.exe"),
        emu_line(1, 4, ctx->programFolder + "EMUS/NES/"),
        emu_line(1, 5, "EMUS/NES/ROMS/"),
        emu_line(1, 5, "   "),  // empty entries are not kept
        emu_line(1, 5, ctx->programFolder + "MORE/"),
        emu_line(1, 6, "*.nes;*.zip"),
        emu_line(1, 7, "SNAPS/NES/"),
        emu_line(1, 8, "unused key"),
        emu_line(1, 9, ctx->programFolder + "BAT/"),
        emu_line(1, 12, "Y"),
        emu_line(1, 14, "<rom>"),
        emu_line(1, 14, ""),
        emu_line(1, 14, "-fullscreen"),
        emu_line(1, 15, "bios.nes"),
    });
    load_other_emu_settings(*ctx);
    ASSERT_EQ(records().size(), 1u);
    const eemurec& r = records()[0];
    EXPECT_EQ(r.description, "Nintendo NES");
    EXPECT_EQ(r.status, "N");
    EXPECT_EQ(r.programfile, "fceu.exe");
    EXPECT_EQ(r.programfolder, "EMUS/NES/");
    EXPECT_EQ(r.gamefolders, (std::vector<std::string>{"EMUS/NES/ROMS/", "MORE/"}));
    EXPECT_EQ(r.extensions, "*.nes;*.zip");
    EXPECT_EQ(r.screenshotfolders, (std::vector<std::string>{"SNAPS/NES/"}));
    EXPECT_EQ(r.batchfolder, "BAT/");
    EXPECT_EQ(r.overridebatchfiles, "Y");
    EXPECT_EQ(r.parameters, (std::vector<std::string>{"<rom>", "-fullscreen"}));
    EXPECT_EQ(r.excludedfiles, "bios.nes");
    // Status N keeps the record out of the active-record checks, so no warning appears even though
    // MORE/ does not exist.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Registry, LongValuesAreCutToTheirFields) {
    // The field limits are 240 characters for the description, 20 for the status, 100 for the
    // program file, 250 per game folder and 200 per parameter; key 12 keeps only its first letter,
    // so YES loads as Y.
    const std::string longText(300, 'x');
    write_emus({emu_line(1, 1, longText), emu_line(1, 2, longText), emu_line(1, 3, longText),
                emu_line(1, 5, longText), emu_line(1, 12, "YES"), emu_line(1, 14, longText)});
    load_other_emu_settings(*ctx);
    const eemurec& r = records()[0];
    EXPECT_EQ(r.description.size(), 240u);
    EXPECT_EQ(r.status.size(), 20u);
    EXPECT_EQ(r.programfile.size(), 100u);
    EXPECT_EQ(r.gamefolders.at(0).size(), 250u);
    EXPECT_EQ(r.overridebatchfiles, "Y");
    EXPECT_EQ(r.parameters.at(0).size(), 200u);
}

TEST_F(Registry, BadRecordNumbersAreSkipped) {
    // A record number must parse from its fixed column and be in range; the padded text, 0, a
    // negative number, 999999 and the unaligned line are all ignored. The array still grows to
    // record 3, so record 2 exists as a blank.
    write_emus({
        emu_line(1, 1, "First"),
        "   abc,  1,not a number",
        emu_line(0, 1, "zero"),
        emu_line(-2, 1, "negative"),
        emu_line(999999, 1, "far too many"),
        "1,1,not in columns",
        "",
        emu_line(3, 1, "Third"),
    });
    load_other_emu_settings(*ctx);
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(records()[0].description, "First");
    EXPECT_TRUE(is_blank_record(records()[1]));
    EXPECT_EQ(records()[2].description, "Third");
}

TEST_F(Registry, MissingFileGivesOneBlankRecord) {
    // Records already in memory must be replaced, not merged with what the file gives.
    records().assign(3, nes());
    // With no emus.txt the registry ends with exactly one blank record, and the missing file is
    // not reported.
    load_other_emu_settings(*ctx);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_TRUE(is_blank_record(records()[0]));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Registry, BlankRecordIsDroppedAndLaterOnesRenumberedOnSave) {
    // Record 2 has nothing but a status line.
    write_emus({emu_line(1, 1, "One"), emu_line(1, 2, "N"), emu_line(2, 2, "N"),
                emu_line(3, 1, "Three"), emu_line(3, 2, "N")});
    load_other_emu_settings(*ctx);
    ASSERT_EQ(records().size(), 3u);
    EXPECT_TRUE(is_blank_record(records()[1]));  // status does not count
    // Saving drops blank record 2 and renumbers Three to 2, so no line for record 3 is written.
    ASSERT_TRUE(save_other_emu_settings(*ctx));
    const std::string text = folder.read("TAVCFG/emus.txt");
    EXPECT_NE(text.find("     2,  1,Three\r\n     2,  2,N\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("     3,"), std::string::npos) << text;
    // Reading the renumbered file back gives two records with Three second.
    load_other_emu_settings(*ctx);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1].description, "Three");
}

TEST_F(Registry, ExactFileText) {
    // The program folder is written program-relative; no batch folder and no
    // excluded files.
    eemurec r = test::make_emulator("Nintendo", ctx->programFolder + "EMUS/NES/", "fceu.exe")
                    .games({"ROMS/", " ", ctx->programFolder + "../OTHER/ROMS/"}, "*.nes")
                    .pictures({"SNAP/"})
                    .override_batch_files("N")
                    .parameters({"<rom>", "", "-fs"});
    // Record 1 shows the writer's rules: the program folder is made relative, blank game folders
    // and parameters are left out, keys 9 and 15 are written even when empty, and key 8 is never
    // written. Record 2 shows that keys 1 to 4, 6, 9, 12 and 15 come out for any record, while 5,
    // 7 and 14 come out once per non-blank entry.
    records() = {r, eemurec{}};
    records()[1].description = "Second";
    // Line breaks in a value would start a record line of their own.
    records()[1].extensions = "*.a\r\n     9,  1,Injected";
    // Each line is the record number right-aligned in six characters, a comma, the key
    // right-aligned in three, a comma and the value, ended by CR LF; the CR LF inside record 2's
    // extensions becomes two blanks, so Injected stays inside key 6's value.
    EXPECT_EQ(emus_file_text(*ctx),
              "     1,  1,Nintendo\r\n"
              "     1,  2,Y\r\n"
              "     1,  3,fceu.exe\r\n"
              "     1,  4,EMUS/NES/\r\n"
              "     1,  5,ROMS/\r\n"
              "     1,  5,../OTHER/ROMS/\r\n"
              "     1,  6,*.nes\r\n"
              "     1,  7,SNAP/\r\n"
              "     1,  9,\r\n"
              "     1, 12,N\r\n"
              "     1, 14,<rom>\r\n"
              "     1, 14,-fs\r\n"
              "     1, 15,\r\n"
              "     2,  1,Second\r\n"
              "     2,  2,\r\n"
              "     2,  3,\r\n"
              "     2,  4,\r\n"
              "     2,  6,*.a       9,  1,Injected\r\n"
              "     2,  9,\r\n"
              "     2, 12,\r\n"
              "     2, 15,\r\n");
    ASSERT_TRUE(save_other_emu_settings(*ctx));
    // The saved file matches emus_file_text byte for byte.
    EXPECT_EQ(folder.read("TAVCFG/emus.txt"), emus_file_text(*ctx));
}

TEST_F(Registry, NothingIsWrittenInReadOnlyMode) {
    records() = {nes()};
    ctx->flags.readonlymode = true;
    // Read-only mode refuses the save and reports failure, and no file is created.
    EXPECT_FALSE(save_other_emu_settings(*ctx));
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
}

// The blank record is skipped. An empty program folder resolves to the program folder itself and a
// relative one is joined under it, so each target is an absolute folder plus the program file
// name.
TEST_F(Registry, BuiltinGameInfoIsWantedForEveryNonBlankRecord) {
    eemurec other = nes("Other");
    other.programfolder = "";
    other.programfile = "zsnes";
    records() = {nes(), eemurec{}, other};
    EXPECT_EQ(registry_gameinfo_targets(*ctx),
              (std::vector<GameInfoTarget>{{ctx->programFolder + "EMUS/NES/", "fceu.exe"},
                                           {ctx->programFolder, "zsnes"}}));
}

// Record 2 is active, with status Y from nes, but its program is absent, so loading sets it to N,
// returns true, shows one warning with the singular wording and saves straight away.
TEST_F(Registry, ActiveRecordThatFailsIsDeactivatedWithTheSingularWarning) {
    eemurec broken = nes("Nestopia");
    broken.programfile = "nestopia.exe";  // not on disk
    std::vector<std::string> lines = record_lines(1, nes());
    for (const auto& l : record_lines(2, broken)) lines.push_back(l);
    write_emus(lines);

    EXPECT_TRUE(load_other_emu_settings(*ctx));
    EXPECT_EQ(records()[0].status, "Y");
    EXPECT_EQ(records()[1].status, "N");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Warning: The following Emulator was previously set to \"Active\" but\n"
              "has now been set to \"Inactive\" due to problems: -\n"
              "\n"
              "* Nestopia\n"
              "\n"
              "Please check the settings for this Emulator in the \"Emulator Settings\"\n"
              "screen.");
    // The file was rewritten at once.
    EXPECT_NE(folder.read("TAVCFG/emus.txt").find("     2,  2,N\r\n"), std::string::npos);
}

TEST_F(Registry, SeveralDeactivatedRecordsShareThePluralWarning) {
    // Alpha fails for having only a blank game folder and Beta for having no matching game. Off is
    // inactive and is not checked even though its program is missing, so only the two active
    // failures are listed, in record order, in one plural dialog.
    eemurec a = nes("Alpha");
    a.gamefolders = {"  "};
    eemurec b = nes("Beta");
    b.extensions = "*.rom";  // no game with it
    eemurec off = nes("Off");
    off.status = "N";
    off.programfile = "gone.exe";  // inactive records are not checked
    std::vector<std::string> lines;
    int n = 0;
    for (const auto& r : {a, off, b})
        for (const auto& l : record_lines(++n, r)) lines.push_back(l);
    write_emus(lines);

    load_other_emu_settings(*ctx);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Warning: The following Emulators were previously set to \"Active\" but\n"
              "have now been set to \"Inactive\" due to problems: -\n"
              "\n"
              "* Alpha\n"
              "* Beta\n"
              "\n"
              "Please check the settings for these Emulators in the \"Emulator Settings\"\n"
              "screen.");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);
}

TEST_F(Registry, ValidRecordsLoadWithoutAWarningOrARewrite) {
    write_emus(record_lines(1, nes()));
    const std::string before = folder.read("TAVCFG/emus.txt");
    // Loading returns false when no record had to be deactivated, and the file is left exactly as
    // written.
    EXPECT_FALSE(load_other_emu_settings(*ctx));
    EXPECT_EQ(records()[0].status, "Y");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(folder.read("TAVCFG/emus.txt"), before);
}

// Letters come out in a fixed order: D for a blank description, P for a blank program file, A when
// the program cannot be found at folder plus file, G for no non-blank game folder, E for extension
// text without a *. pattern, and M when no file in any game folder matches. A blank record gets D,
// P and G but neither A nor E, since empty extension text is accepted.
TEST_F(Registry, ValidateEmulatorLetters) {
    // sub.nes is a folder, so it matches *.nes by name but must not count as a game.
    folder.write("EMUS/NES/ROMS/sub.nes/inner.txt", "");  // a folder named like a game
    folder.write("EMUS/NES/EMPTY/readme.txt", "");
    folder.write("EMUS/MAME/mame", "");  // "MAME.EXE" here
    folder.write("EMUS/MAME/roms/pacman.zip", "");
    struct Case {
        const char* name;
        void (*change)(eemurec&);
        const char* letters;
    } cases[] = {
        {"valid", [](eemurec&) {}, ""},
        {"blank", [](eemurec& r) { r = eemurec{}; }, "DPG"},
        {"no description", [](eemurec& r) { r.description = "  "; }, "D"},
        {"no program", [](eemurec& r) { r.programfile = " "; }, "P"},
        {"program missing", [](eemurec& r) { r.programfile = "nestopia.exe"; }, "A"},
        {"folder without separator", [](eemurec& r) { r.programfolder = "EMUS/NES"; }, "A"},
        {"letter case ignored",
         [](eemurec& r) {
             r.programfolder = "emus/nes/";
             r.programfile = "FCEU.EXE";
         },
         ""},
        {"exe name without extension on disk",
         [](eemurec& r) {
             // Both folder and file differ in letter case from the disk, since the games sit in
             // roms/ and the program is mame with no extension, yet the record still validates.
             r.programfolder = "EMUS/MAME/";
             r.programfile = "MAME.EXE";
             r.gamefolders = {"EMUS/MAME/ROMS/"};
             r.extensions = "*.zip";
         },
         ""},
        {"only blank game folders",
         [](eemurec& r) {
             r.gamefolders = {"", "   "};
         },
         "G"},
        {"no extension", [](eemurec& r) { r.extensions = "nes;rom"; }, "E"},
        {"no folder and no extension",
         [](eemurec& r) {
             r.gamefolders.clear();
             // x has no *. pattern, so E is reported alongside the G for the empty folder list.
             r.extensions = "x";
         },
         "GE"},
        {"no matching game", [](eemurec& r) { r.extensions = "*.rom"; }, "M"},
        {"folders do not count as games",
         [](eemurec& r) {
             r.gamefolders = {"EMUS/NES/EMPTY/"};
             r.extensions = "*.nes";
         },
         "M"},
        {"missing game folder", [](eemurec& r) { r.gamefolders = {"NOWHERE/"}; }, "M"},
        {"second folder has the game",
         [](eemurec& r) {
             r.gamefolders = {"NOWHERE/", "EMUS/NES/ROMS/"};
         },
         ""},
        {"empty extension text takes every file", [](eemurec& r) { r.extensions = ""; }, ""},
        {"absolute folders", [](eemurec& r) { r.programfolder = "/nonexistent/"; }, "A"},
    };
    // Each case starts from a fresh valid record, so only its own change can produce letters.
    for (const auto& c : cases) {
        eemurec r = nes();
        c.change(r);
        EXPECT_EQ(validate_emulator(*ctx, r), c.letters) << c.name;
    }
    EXPECT_GT(progress.pumps, 0);  // the folder listing keeps the window alive
}

TEST_F(Registry, FindEmulatorRemembersTheLastAnswer) {
    // Records 1 and 3 share a description, and the lookup returns the 1-based number of the first
    // match. Descriptions are compared after trimming, but letter case must match.
    records() = {nes("NES"), nes(" SNES "), nes("NES")};
    EXPECT_EQ(find_emulator(*ctx, "NES"), 1);
    EXPECT_EQ(find_emulator(*ctx, "  SNES"), 2);
    EXPECT_EQ(find_emulator(*ctx, "snes"), 0);  // letter case counts
    EXPECT_EQ(find_emulator(*ctx, "Amiga"), 0);
    EXPECT_EQ(find_emulator(*ctx, "Amiga"), 0);
    // Empty and all-blank text match nothing and give 0, even though no description here is blank.
    EXPECT_EQ(find_emulator(*ctx, ""), 0);
    EXPECT_EQ(find_emulator(*ctx, "  "), 0);

    // The answer is remembered for the same text...
    EXPECT_EQ(find_emulator(*ctx, "SNES"), 2);
    records()[1].description = "Renamed";
    // The remembered answer is returned without looking at the renamed record again.
    EXPECT_EQ(find_emulator(*ctx, "SNES"), 2);
    // ...until the cache is cleared or the registry reloaded.
    clear_find_emulator_cache(*ctx);
    EXPECT_EQ(find_emulator(*ctx, "SNES"), 0);

    // Only the file changes here; the records in memory stay as they were until the next load.
    write_emus(record_lines(1, nes("SNES")));
    EXPECT_EQ(find_emulator(*ctx, "NES"), 1);
    records()[0].description = "x";
    // Loading replaces the records with the file's single SNES record and clears the remembered
    // answers, so NES now misses and SNES finds record 1.
    load_other_emu_settings(*ctx);
    EXPECT_EQ(find_emulator(*ctx, "NES"), 0);
    EXPECT_EQ(find_emulator(*ctx, "SNES"), 1);
}

TEST(MameProgram, Names) {
    // Accepted names are MAME, MAMEPP, DMAME, DMAMEPP, MAMEW, MAME32 and MAMEWPP, with or without
    // .exe, compared without regard to letter case after trimming; other suffixes, a second
    // extension, a prefix and an empty base name are refused.
    const std::pair<const char*, bool> cases[] = {
        {"MAME.EXE", true},      {"mamepp.exe", true}, {"DMAME.EXE", true},   {"DMAMEPP.EXE", true},
        {"MAMEW.EXE", true},     {"MAME32.EXE", true}, {"mamewpp.exe", true}, {" MAME.EXE ", true},
        {"mame", true},          {"MAME32", true},     {"Mamewpp", true},     {"mame64.exe", false},
        {"mame.exe.bak", false}, {"xmame", false},     {"", false},           {".EXE", false},
    };
    for (const auto& [name, mame] : cases) EXPECT_EQ(is_mame_program(name), mame) << name;
}

TEST_F(Registry, IsMameEmulator) {
    // The program name makes a record MAME, but a blank description rules it out, and numbers
    // outside 1 to the record count give false.
    eemurec mame = nes("MAME");
    mame.programfile = "mame32.exe";
    eemurec nameless = mame;
    nameless.description = "   ";
    records() = {mame, nes(), nameless};
    EXPECT_TRUE(is_mame_emulator(*ctx, 1));
    EXPECT_FALSE(is_mame_emulator(*ctx, 2));
    EXPECT_FALSE(is_mame_emulator(*ctx, 3));
    EXPECT_FALSE(is_mame_emulator(*ctx, 0));
    EXPECT_FALSE(is_mame_emulator(*ctx, -1));
    EXPECT_FALSE(is_mame_emulator(*ctx, 4));
}

TEST_F(Registry, ApplyMameRecordFillsAtMostOneHundredSlots) {
    eemurec mame = nes("MAME");
    mame.programfile = "mame.exe";
    mame.programfolder = ctx->programFolder + "EMUS/MAME/";
    mame.gamefolders.clear();
    mame.gamefolders.push_back("  ");  // skipped, not a slot
    // 120 non-blank folders follow the blank one, which takes no slot, so only R1 to R100 fit.
    for (int i = 1; i <= 120; ++i) mame.gamefolders.push_back("R" + std::to_string(i) + "/");
    mame.screenshotfolders = {"", "SNAP/", "TITLES/"};
    records() = {nes(), mame};
    ctx->settings.rompathcommand = "-rp";

    // Unlike key 2 in settings.txt, which starts at slot 2, the record's folders fill the rom
    // slots from the first. Blank screenshot entries are dropped and the rest are packed from slot
    // 0.
    apply_mame_record(*ctx, 2);
    const Settings& s = ctx->settings;
    EXPECT_EQ(s.mamefolder, "EMUS/MAME/");
    EXPECT_EQ(s.mameprogram, "mame.exe");
    EXPECT_EQ(s.romfolders.front(), "R1/");
    EXPECT_EQ(s.romfolders.back(), "R100/");
    EXPECT_EQ(s.screenshotfolders[0], "SNAP/");
    EXPECT_EQ(s.screenshotfolders[1], "TITLES/");
    EXPECT_EQ(s.screenshotfolders[2], "");
    // The rom path option is reset to -rompath whatever it held before.
    EXPECT_EQ(s.rompathcommand, "-rompath");
    // Each MAME side folder and data file is named under the now-relative program folder, with a
    // fixed upper-case name.
    EXPECT_EQ(s.hiscorefolder, "EMUS/MAME/HI/");
    EXPECT_EQ(s.samplesfolder, "EMUS/MAME/SAMPLES/");
    EXPECT_EQ(s.cfgfolder, "EMUS/MAME/CFG/");
    EXPECT_EQ(s.nvramfolder, "EMUS/MAME/NVRAM/");
    EXPECT_EQ(s.memcardfolder, "EMUS/MAME/MEMCARD/");
    EXPECT_EQ(s.inputfolder, "EMUS/MAME/INP/");
    EXPECT_EQ(s.statefolder, "EMUS/MAME/STA/");
    EXPECT_EQ(s.artworkfolder, "EMUS/MAME/ARTWORK/");
    EXPECT_EQ(s.historyfile, "EMUS/MAME/HISTORY.DAT");
    EXPECT_EQ(s.mameinfofile, "EMUS/MAME/MAMEINFO.DAT");
    EXPECT_EQ(s.cheatfile, "EMUS/MAME/CHEAT.DAT");
}

TEST_F(Registry, ApplyMameRecordWithoutARecordReloadsTheSettingsFile) {
    folder.write("TAVCFG/settings.txt",
                 crlf({"TAVRIN.EXE SETTIMGS", "1,MAME/", "2,MAME/ROMS/", "19,kept out"}));
    eemurec nameless = nes("");
    records() = {nameless};
    // Number 0, a record with a blank description and an out-of-range 7 all make the call reload
    // settings.txt instead. The MAME folder and rom folders come back from the file, and the find
    // history, which the file also carries under key 19, keeps its current value.
    for (int number : {0, 1, 7}) {
        ctx->settings.mamefolder = "changed/";
        ctx->settings.findhistory = {"mine"};
        apply_mame_record(*ctx, number);
        EXPECT_EQ(ctx->settings.mamefolder, "MAME/") << number;
        EXPECT_EQ(ctx->settings.romfolders[1], "MAME/ROMS/") << number;
        EXPECT_EQ(ctx->settings.findhistory, std::vector<std::string>{"mine"}) << number;
    }
}

TEST_F(Registry, FindGameFolder) {
    folder.write("ROMS2/galaga.zip", "");
    folder.write("NES2/zelda.nes", "");
    // ROMS/ does not exist on disk, so galaga can only be found in the second key 2 folder.
    folder.write("TAVCFG/settings.txt", crlf({"TAVRIN.EXE SETTIMGS", "2,ROMS/", "2,ROMS2/"}));
    eemurec n = nes();
    // Slots count the blank first entry, so EMUS/NES/ROMS/ is slot 2 and the padded NES2/ is slot
    // 3, which is returned trimmed.
    n.gamefolders = {"", "EMUS/NES/ROMS/", "  NES2/  "};
    records() = {n};

    struct Case {
        const char* description;
        const char* game;
        int number;
        int slot;
        const char* folder;
    } cases[] = {
        {"MAME", "galaga.zip", 0, 3, "ROMS2/"},  // key 2 lines start at slot 2
        {"MAME", "GALAGA.ZIP", 0, 3, "ROMS2/"},  // letter case ignored
        {"MAME", "pacman.zip", 0, 0, ""},
        {"MAME", "", 0, 0, ""},
        {"NES", "mario.nes", 1, 2, "EMUS/NES/ROMS/"},
        {"NES", "zelda.nes", 1, 3, "NES2/"},
        {"NES", "metroid.nes", 1, 0, ""},
        {"Unknown", "mario.nes", 1, 0, ""},
    };
    for (const auto& c : cases) {
        const GameFolder found = find_game_folder(*ctx, c.description, c.game, c.number);
        EXPECT_EQ(found.slot, c.slot) << c.description << " " << c.game;
        EXPECT_EQ(found.folder, c.folder) << c.description << " " << c.game;
    }
}

TEST_F(Registry, FindGameBatchFile) {
    // The on-disk names differ in letter case from both the game name and the record's bat/
    // folder; the result keeps the on-disk spelling and is absolute.
    folder.write("BAT/Mario.BAT", "");
    eemurec n = nes();
    n.batchfolder = "bat/";
    eemurec without = nes("NoBatch");
    eemurec mame = nes("MAME");
    mame.programfile = "mame.exe";
    mame.batchfolder = "BAT/";
    records() = {n, without, mame};
    EXPECT_EQ(find_game_batch_file(*ctx, "NES", "mario.nes", 1),
              ctx->programFolder + "BAT/Mario.BAT");
    EXPECT_EQ(find_game_batch_file(*ctx, "NES", "zelda.nes", 1), "");
    EXPECT_EQ(find_game_batch_file(*ctx, "NoBatch", "mario.nes", 2), "");
    // A MAME record gets no batch file, even with a batch folder set and a matching file present.
    EXPECT_EQ(find_game_batch_file(*ctx, "MAME", "mario.zip", 3), "");
    EXPECT_EQ(find_game_batch_file(*ctx, "NES", "mario.nes", 0), "");
}

TEST_F(Registry, AddRecord) {
    const char* blankMessage =
        "The current EMU record is blank, please fill in this one before adding another.";
    records() = {nes("A"), eemurec{}};
    // On a refused add, current keeps its value.
    int current = 1;
    // The last record is blank, even though the current one is not.
    EXPECT_FALSE(add_emulator_record(*ctx, current));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, blankMessage);
    EXPECT_EQ(current, 1);

    records()[1] = nes("B");
    // The new blank record is appended and current moves to its 1-based number.
    EXPECT_TRUE(add_emulator_record(*ctx, current));
    EXPECT_EQ(records().size(), 3u);
    EXPECT_EQ(current, 3);
    EXPECT_TRUE(is_blank_record(records()[2]));

    // kMaxEmulators records are present, 1000 by the message, so the add is refused and the count
    // stays the same.
    records().assign(kMaxEmulators, nes());
    EXPECT_FALSE(add_emulator_record(*ctx, current));
    EXPECT_EQ(records().size(), kMaxEmulators);
    EXPECT_EQ(dialogs.shown.back().text,
              "Sorry, the maximum number of Emulators that this program can currently\n"
              "handle is set to 1000, so it's not possible to add a new one.\n"
              "\n"
              "This has been done to ensure that the program can't take up too many\n"
              "system resources.");
}

TEST_F(Registry, DeleteRecord) {
    const char* question = "Are you sure that you want to delete this Emulator's settings?";
    eemurec c = nes("C");
    c.status = "N";
    records() = {nes("A"), nes("B"), c};
    // The three records are written first, so the rewrite after deletion can be seen to renumber C
    // from 3 to 2.
    ASSERT_TRUE(save_other_emu_settings(*ctx));

    int current = 2;
    dialogs.answers = {Answer::No};
    EXPECT_FALSE(delete_emulator_record(*ctx, current));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, question);
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(records().size(), 3u);

    // Without an answer the question's default keeps the record.
    EXPECT_FALSE(delete_emulator_record(*ctx, current));
    EXPECT_EQ(records().size(), 3u);

    dialogs.answers = {Answer::Yes};
    // current keeps the number 2, which now refers to C after the record moved up.
    EXPECT_TRUE(delete_emulator_record(*ctx, current));
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1].description, "C");
    EXPECT_EQ(current, 2);
    EXPECT_NE(folder.read("TAVCFG/emus.txt").find("     2,  1,C\r\n"), std::string::npos);

    // Deleting the last record moves to the new last one.
    dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(delete_emulator_record(*ctx, current));
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(current, 1);

    // A blank record is not deleted and nothing is asked.
    records().push_back(eemurec{});
    current = 2;
    const auto asked = dialogs.shown.size();
    // A blank record is refused before any question is asked.
    EXPECT_FALSE(delete_emulator_record(*ctx, current));
    EXPECT_EQ(dialogs.shown.size(), asked);
    EXPECT_EQ(records().size(), 2u);
}

}  // namespace
}  // namespace tav
