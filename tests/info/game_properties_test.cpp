/*
 * Checks the game-properties builder: first the size and date formatters alone, then
 * game_properties against a temporary program folder holding three registered emulators and the
 * installation kept in ctx->settings. Each fixture test fills ctx->games or the settings, calls
 * props, and compares the labelled lines, the caption, the parent-mode flag, the information text
 * and the dialogs shown. Files are made with folder.write, and set_modified pins a file's
 * modification time so the date line can be predicted.
 */
#include "info/game_properties.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>

#include "access/access.h"
#include "config/settings.h"
#include "info/game_information.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;

// Builds an in-memory row with only the fields these tests read. An empty parent means the row
// names none. Mature 'N' leaves the adult gate shut except in the one test that sets 'Y'.
GameRow game(const char* emuname, const char* romname, const char* parent = "") {
    GameRow r;
    r.emuname = emuname;
    r.romname = romname;
    r.parentrom = parent;
    r.Mature = 'N';
    return r;
}

TEST(SizeTextTest, UnitsAndDecimals) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {500, "500 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 Kb, = 1024 bytes"},
        {1536, "1.50 Kb, = 1536 bytes"},
        {1048575, "1024.00 Kb, = 1048575 bytes"},
        {1048576, "1.00 Mb, = 1048576 bytes"},
        {3407872, "3.25 Mb, = 3407872 bytes"},
        {1073741823, "1024.00 Mb, = 1073741823 bytes"},
        {1073741824, "1.00 Gb, = 1073741824 bytes"},
        {5905580032ull, "5.50 Gb, = 5905580032 bytes"},
    };
    // The cases sit on each side of every unit boundary. 1023 stays in bytes and 1024 becomes 1.00
    // Kb. 1048575 / 1024 = 1023.999 is rounded to 1024.00 and stays in Kb, because the unit
    // changes only at 1048576. 3407872 / 1048576 = 3.25 exactly.
    for (const auto& c : cases) EXPECT_EQ(size_text(c.bytes), c.text) << c.bytes;
}

TEST(DateTextTest, EveryPartZeroPadded) {
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 2;
    t.tm_year = 104;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 2;
    // tm_mon counts from zero and tm_year from 1900, so 2 and 104 come out as month 03 and a
    // four-digit year, and single digits get a leading zero.
    EXPECT_EQ(date_text(t), "05-03-2004 at 09:07:02");
    t = std::tm{};
    t.tm_mday = 31;
    t.tm_mon = 11;
    t.tm_year = 99;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 59;
    EXPECT_EQ(date_text(t), "31-12-1999 at 23:59:59");
}

// A registered MAME build with its ROM folder, a Gens with its batch folder
// and snap folder, and the MAME installation of Settings (emulator number 0).
class GamePropertiesTest : public test::ProgramTest {
protected:
    // The first emulator's zip is 1536 bytes. The second emulator has a 500-byte bin, a batch file
    // whose name is upper case on disk, two snap pictures of the same game, and a flyers folder
    // without it. The third emulator shares the second's ROM folder but has no batch or picture
    // folder.
    GamePropertiesTest() {
        folder.write("mame/mame.exe", "x");
        folder.write("mame/roms/1941.zip", std::string(1536, 'a'));
        folder.write("gens/gens.exe", "x");
        folder.write("gens/roms/sonic.bin", std::string(500, 'b'));
        folder.write("gens/bat/SONIC.bat", "@echo off\r\n");
        folder.write("gens/snap/sonic.pcx", "p");
        folder.write("gens/snap/sonic.gif", "g");
        folder.write("gens/flyers/other.png", "p");
        folder.write("settingsmame/roms/pacman.zip", std::string(1024, 'c'));
        // The batch folder is stored with spaces around it; the expected label line "gens/bat/"
        // shows the spaces are trimmed before display.
        ctx->registry.emurecarray = {
            test::make_emulator("MAME 0.251", "mame/", "mame.exe").games({"mame/roms/"}, "*.zip"),
            test::make_emulator("Gens", "gens/", "gens.exe")
                .games({"gens/roms/"}, "*.bin")
                .batch_folder(" gens/bat/ ")
                .pictures({"gens/snap/", "gens/flyers/"}),
            test::make_emulator("NoBatch", "nob/", "nobatch.exe").games({"gens/roms/"}, "*.bin")};
        // These are the installation fields read when a row resolves to emulator number 0, which
        // EmulatorNumberZeroReadsTheMameBlockOfSettings checks line by line.
        ctx->settings.mamefolder = "settingsmame/";
        ctx->settings.mameprogram = "MAME.EXE";
        ctx->settings.romfolders[0] = "settingsmame/roms/";
    }
    // A missing result is recorded as a test failure, and the empty fallback lets the calling test
    // carry on so its later checks still report.
    GameProperties props(const GameRow& row, std::string_view shots = "") {
        const auto p = game_properties(*ctx, row, shots);
        EXPECT_TRUE(p.has_value());
        return p.value_or(GameProperties{});
    }
    // Sets the file's last-write time to this local time.
    void set_modified(const std::string& rel, std::tm local) {
        // With tm_isdst at -1, mktime works out daylight saving itself, so the file time matches
        // the given local fields in any season.
        local.tm_isdst = -1;
        const time_t t = std::mktime(&local);
        // utimes takes the access time and then the modification time; both get the same seconds
        // and zero microseconds.
        const timeval times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(::utimes((folder.path() + rel).c_str(), times), 0);
    }
};

TEST_F(GamePropertiesTest, EveryLabelInTheWindowsOrder) {
    std::tm when{};
    when.tm_mday = 5;
    when.tm_mon = 2;
    when.tm_year = 104;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 2;
    set_modified("gens/roms/sonic.bin", when);
    // Passing gens/snap/ as the screenshot folder is what fills both screenshot lines here.
    const GameProperties p = props(game("Gens", "sonic.bin"), "gens/snap/");
    EXPECT_EQ(p.caption, "Properties for sonic.bin");
    EXPECT_FALSE(p.parentMode);
    const std::vector<PropertyLine> expected = {
        {"Game/Rom Name:", "sonic.bin"},
        {"Emulator Description:",
         "Gens SEGA Genesis/Mega-Drive/Sega-CD/Mega-CD/32X system Emulator"},
        {"Emulator Folder:", "gens/"},
        {"Game/Rom Folder:", "gens/roms/"},
        {"Emulator EXE Name:", "gens.exe"},
        {"Screenshot Folder:", "gens/snap/"},
        // The probe order decides: .pcx comes before .gif.
        {"Screenshot Filename:", "sonic.PCX"},
        {"Batch File Folder:", "gens/bat/"},
        // Found whatever its letter case on disk.
        {"Batch (.bat) Filename:", "sonic.BAT"},
        {"Size:", "500 bytes"},
        {"Date/Time Modified:", "05-03-2004 at 09:07:02"},
    };
    // Comparing the whole vector fixes the labels and their order. Both filenames come back as the
    // rom's stem with an upper-case extension, though sonic.pcx is lower case on disk and
    // SONIC.bat is upper case.
    EXPECT_EQ(p.lines, expected);
    EXPECT_EQ(p.note, "Note: All folders above are relative to " + ctx->programFolder + ".");
    // No dialog at all is the outcome when every file could be read.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GamePropertiesTest, SizesOfRealFiles) {
    const struct {
        std::size_t bytes;
        const char* text;
    } cases[] = {{500, "500 bytes"},
                 {1023, "1023 bytes"},
                 {1024, "1.00 Kb, = 1024 bytes"},
                 {1536, "1.50 Kb, = 1536 bytes"},
                 {1048576, "1.00 Mb, = 1048576 bytes"}};
    for (const auto& c : cases) {
        folder.write("gens/roms/sized.bin", std::string(c.bytes, 'z'));
        // Each pass rewrites the same file, so every call reads the new size.
        EXPECT_EQ(props(game("Gens", "sized.bin")).value(kSizeLabel), c.text) << c.bytes;
    }
    // One gigabyte without writing one: a sparse file.
    std::filesystem::resize_file(folder.write("gens/roms/sized.bin", ""), 1073741824);
    EXPECT_EQ(props(game("Gens", "sized.bin")).value(kSizeLabel), "1.00 Gb, = 1073741824 bytes");
}

TEST_F(GamePropertiesTest, CloneWithoutItsFileShowsItsParent) {
    // The clone and its parent both come from ctx->games; only the parent has a file on disk.
    ctx->games = {game("MAME 0.251", "1941j.zip", "1941.zip"), game("MAME 0.251", "1941.zip")};
    const GameProperties p = props(game("MAME 0.251", "1941j.zip"));
    EXPECT_TRUE(p.parentMode);
    EXPECT_EQ(p.caption, "Properties for 1941j.zip");
    // Name, folder, size and date come from the parent's 1536-byte file, while the caption keeps
    // the clone's own name.
    EXPECT_EQ(p.value(kGameNameLabel), "1941.zip (parent of 1941j.zip)");
    EXPECT_EQ(p.value(kGameFolderLabel), "mame/roms/");
    EXPECT_EQ(p.value(kSizeLabel), "1.50 Kb, = 1536 bytes");
    EXPECT_NE(p.value(kDateLabel), kNotAvailable);

    // With its own file the clone is shown by it.
    folder.write("mame/roms/1941j.zip", std::string(500, 'j'));
    const GameProperties own = props(game("MAME 0.251", "1941j.zip"));
    EXPECT_FALSE(own.parentMode);
    EXPECT_EQ(own.value(kGameNameLabel), "1941j.zip");
    EXPECT_EQ(own.value(kSizeLabel), "500 bytes");
}

TEST_F(GamePropertiesTest, ParentModeOnlyOnTheMameRoad) {
    // The parent is taken from the in-memory list, not from the row.
    folder.write("gens/roms/parent.bin", "p");
    ctx->games = {game("Gens", "child.bin", "parent.bin")};
    // The parent's file exists, yet this emulator gives no parent mode. The name stays the
    // child's, and the folder line is empty because child.bin itself is absent.
    const GameProperties p = props(game("Gens", "child.bin", "parent.bin"));
    EXPECT_FALSE(p.parentMode);
    EXPECT_EQ(p.value(kGameNameLabel), "child.bin");
    EXPECT_EQ(p.value(kGameFolderLabel), "");
    // A MAME clone whose parent is missing too.
    ctx->games = {game("MAME 0.251", "x1.zip", "x.zip")};
    EXPECT_FALSE(props(game("MAME 0.251", "x1.zip")).parentMode);
}

TEST_F(GamePropertiesTest, NotAvailableCases) {
    // No batch folder, no screenshot folder, no game file.
    GameProperties p = props(game("NoBatch", "missing.bin"));
    for (const char* label : {kScreenshotFolderLabel, kScreenshotFileLabel, kBatchFolderLabel,
                              kBatchFileLabel, kSizeLabel, kDateLabel})
        EXPECT_EQ(p.value(label), kNotAvailable) << label;
    // A missing game leaves the folder line empty instead of marking it not available.
    EXPECT_EQ(p.value(kGameFolderLabel), "");
    // An executable the catalogue does not know has no description.
    EXPECT_EQ(p.value(kEmulatorDescriptionLabel), "");
    EXPECT_EQ(p.value(kEmulatorExeLabel), "nobatch.exe");

    // A screenshot folder without the game's picture; a batch folder without its file.
    folder.write("gens/roms/tails.bin", "t");
    // gens/flyers/ holds only other.png and gens/bat/ holds only SONIC.bat, so both filenames are
    // missing for tails while both folders are shown. A 1-byte file reads "1 bytes", with no
    // singular form.
    p = props(game("Gens", "tails.bin"), "gens/flyers/");
    EXPECT_EQ(p.value(kScreenshotFolderLabel), "gens/flyers/");
    EXPECT_EQ(p.value(kScreenshotFileLabel), kNotAvailable);
    EXPECT_EQ(p.value(kBatchFolderLabel), "gens/bat/");
    EXPECT_EQ(p.value(kBatchFileLabel), kNotAvailable);
    EXPECT_EQ(p.value(kSizeLabel), "1 bytes");
}

TEST_F(GamePropertiesTest, EmulatorNumberZeroReadsTheMameBlockOfSettings) {
    // The MAME installation in use is the one of settings.txt.
    folder.mkdir("TAVCFG");
    ASSERT_TRUE(save_settings(*ctx));
    // The row's emulator name matches none of the three registered names. Every expected line
    // comes from the fixture's settings fields, saved just above.
    const GameProperties p = props(game("MAME", "pacman.zip"));
    EXPECT_EQ(p.value(kEmulatorFolderLabel), "settingsmame/");
    EXPECT_EQ(p.value(kEmulatorExeLabel), "MAME.EXE");
    EXPECT_EQ(p.value(kEmulatorDescriptionLabel),
              "M.A.M.E Standard Windows Binary ** Recommended **");
    EXPECT_EQ(p.value(kGameFolderLabel), "settingsmame/roms/");
    EXPECT_EQ(p.value(kSizeLabel), "1.00 Kb, = 1024 bytes");
    // The MAME installation keeps no batch files.
    EXPECT_EQ(p.value(kBatchFolderLabel), kNotAvailable);
    EXPECT_EQ(p.value(kBatchFileLabel), kNotAvailable);
}

TEST_F(GamePropertiesTest, EmptyGameNameIsToldAndShowsNothing) {
    // An empty rom name yields no result and exactly one message dialog.
    EXPECT_FALSE(game_properties(*ctx, game("Gens", ""), ""));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "No game/ROM found - nothing to display.");
}

TEST_F(GamePropertiesTest, FileThatCannotBeOpenedIsToldAndTheRestShown) {
    platform::testing::FaultInjection faults;
    // The fault makes only this path fail to open. The message names the path relative to the
    // program folder with error 5, and only the size and date lines are lost.
    faults.opening_fails(folder.path() + "mame/roms/1941.zip");
    const GameProperties p = props(game("MAME 0.251", "1941.zip"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Failed to access file mame/roms/1941.zip I/O Error is 5.");
    EXPECT_EQ(p.value(kSizeLabel), kNotAvailable);
    EXPECT_EQ(p.value(kDateLabel), kNotAvailable);
    EXPECT_EQ(p.value(kGameFolderLabel), "mame/roms/");
    EXPECT_EQ(p.value(kEmulatorExeLabel), "mame.exe");
}

TEST_F(GamePropertiesTest, InformationTextFollowsTheAdultGate) {
    folder.write("gens/gameinfo.dat", crlf({"Tavrin.exe Gameinfo.dat file for Gens Version 2.11",
                                            "[sonic]", "Sonic the Hedgehog"}));
    GameRow sonic = game("Gens", "sonic.bin");
    sonic.Mature = 'Y';
    const std::vector<std::string> shown = {kGameinfoBanner, "Sonic the Hedgehog"};
    // No password set: the adult mark alone withholds nothing.
    EXPECT_EQ(props(sonic).information, shown);
    ctx->settings.password = "secret";
    ctx->settings.lockadult = true;
    // Withholding needs the row's 'Y' mark together with a set password and lockadult; only the
    // information text is replaced by a single line.
    EXPECT_EQ(props(sonic).information, std::vector<std::string>{kAdultContentLine});
    // The rest of the window is still there.
    EXPECT_EQ(props(sonic).value(kSizeLabel), "500 bytes");
    // Setting the unlocked flag lifts the gate again without changing the settings.
    ctx->flags.unlocked = true;
    EXPECT_EQ(props(sonic).information, shown);
}

}  // namespace
}  // namespace tav
