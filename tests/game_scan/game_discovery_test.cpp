// Which files count as games: MAME sets (built-in list or gameinfo.txt,
// merged clones), other emulators' files (masks, exclusions), on real
// folders with real zip files.
#include "catalogue/game_discovery.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "catalogue/catalogue_rebuild.h"
#include "catalogue/gameinfo_txt.h"
#include "config/registry.h"
#include "game_scan_fixtures.h"
#include "platform/fault_injection.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::find_row;
using test::romnames;

// Each test fills emurecarray itself; add appends to ctx->games and does not clear it.
class Discovery : public test::ProgramTest {
protected:
    // Runs the rows-filling discovery of emulator `k` into ctx->games.
    void add(int k) {
        // Emulator numbers start at 1, so emulator k is at index k-1.
        const auto& rec = ctx->registry.emurecarray[static_cast<std::size_t>(k) - 1];
        // The program file name decides between the MAME scan and the scan by masks.
        if (is_mame_program(rec.programfile))
            add_mame_games(*ctx, k, progress, data);
        else
            add_other_games(*ctx, k, progress, data);
    }
    // (slot, set name, through parent) of every MAME game found, in order.
    std::vector<std::string> mame_found(int k) {
        std::vector<std::string> out;
        // Entries come in the order discovery reports them; a * marks a game found through its
        // parent's zip.
        discover_mame_games(*ctx, k, progress, [&](const MameGameFound& f) {
            out.push_back(std::to_string(f.slot) + ":" + std::string(f.game.name) +
                          (f.throughParent ? "*" : ""));
        });
        return out;
    }
    std::vector<std::string> other_found(int k) {
        std::vector<std::string> out;
        discover_other_games(*ctx, k, progress,
                             [&](const OtherGameFound& f) { out.push_back(f.fileName); });
        // Sorted, so the assertions do not depend on listing order.
        std::sort(out.begin(), out.end());
        return out;
    }

    test::RecordingData data;
};

// --- MAME ---

TEST_F(Discovery, MergedCloneIsFoundThroughItsParentZipUnlessHidden) {
    const std::string puckman = test::write_rom_zip(folder, "MAME/ROMS/puckman.zip", 5000);
    test::set_date(puckman, 2003, 1, 5);
    ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"})};
    // The built-in list's clones of puckman, which must include pacman for the checks below.
    const auto clones = test::builtin_clones_of("puckman");
    ASSERT_NE(std::find(clones.begin(), clones.end(), "pacman"), clones.end());

    ctx->settings.hidemergedclones = false;
    add(1);
    // With merged clones shown, every clone of puckman becomes a row through puckman.zip: clones
    // plus the parent.
    EXPECT_EQ(ctx->games.size(), clones.size() + 1);
    const GameRow* pacman = find_row(ctx->games, "pacman.zip");
    ASSERT_NE(pacman, nullptr);
    // With no zip of its own, the clone takes the date and the kilobyte size of the parent's zip.
    EXPECT_EQ(pacman->date.view(), "2003-01-05");
    EXPECT_EQ(pacman->thefilesize.get(), test::kilobytes_of(puckman));
    EXPECT_GE(pacman->thefilesize.get(), 4);
    EXPECT_EQ(pacman->parentrom.view(), "puckman.zip");
    EXPECT_EQ(pacman->clone, 'Y');
    EXPECT_EQ(pacman->working, 'Y');
    // Description, year and manufacturer come from the built-in list.
    EXPECT_EQ(pacman->romdesc.view(), "Pac-Man (Midway)");
    EXPECT_EQ(pacman->year.view(), "1980");
    EXPECT_EQ(pacman->manufacturer.view(), "Namco (Midway license)");
    EXPECT_EQ(pacman->emuname.view(), "MAME");
    EXPECT_EQ(pacman->emurecno.get(), 1);
    EXPECT_EQ(pacman->therompath.view(), "MAME/ROMS/");
    EXPECT_EQ(pacman->Genre.view(), "");
    EXPECT_EQ(pacman->Mature, ' ');

    // Cleared because add appends.
    ctx->games.clear();
    ctx->settings.hidemergedclones = true;
    add(1);
    // Hiding merged clones leaves puckman alone, and its row is marked as no clone.
    EXPECT_EQ(romnames(ctx->games), (std::vector<std::string>{"puckman.zip"}));
    EXPECT_EQ(ctx->games[0].parentrom.view(), "");
    EXPECT_EQ(ctx->games[0].clone, 'N');
}

TEST_F(Discovery, CloneWithItsOwnZipTakesThatZipsDateAndSize) {
    const std::string puckman = test::write_rom_zip(folder, "MAME/ROMS/puckman.zip", 9000);
    const std::string pacman = test::write_rom_zip(folder, "MAME/ROMS/pacman.zip", 2500);
    test::set_date(puckman, 2001, 2, 3);
    test::set_date(pacman, 2004, 5, 6);
    ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"})};
    ctx->settings.hidemergedclones = false;
    add(1);
    const GameRow* row = find_row(ctx->games, "pacman.zip");
    ASSERT_NE(row, nullptr);
    // The clone's own zip gives the date and size, not the parent's 2001 date or 9000-byte zip.
    EXPECT_EQ(row->date.view(), "2004-05-06");
    EXPECT_EQ(row->thefilesize.get(), test::kilobytes_of(pacman));
}

TEST_F(Discovery, UpperCaseFilesAndFoldersAreFound) {
    test::write_rom_zip(folder, "Mame/Roms/PACMAN.ZIP");
    test::write_rom_zip(folder, "Mame/Roms/Galaga.Zip");
    ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"})};
    // Set names are found in lower case whatever the case of the files and the folders on disk.
    EXPECT_EQ(mame_found(1), (std::vector<std::string>{"1:galaga", "1:pacman"}));
    add(1);
    // The row names the set as the list does; the launch finds the file ignoring case.
    ASSERT_NE(find_row(ctx->games, "pacman.zip"), nullptr);
    EXPECT_EQ(find_row(ctx->games, "pacman.zip")->therompath.view(), "MAME/ROMS/");
}

TEST_F(Discovery, BuiltInListGoesSlotBySlotAndASetInTwoFoldersIsTwoGames) {
    test::write_rom_zip(folder, "ROMS1/galaga.zip");
    test::write_rom_zip(folder, "ROMS1/dkong.zip");
    test::write_rom_zip(folder, "ROMS2/galaga.zip");
    // MISSING/ has no sets but keeps slot 2, so ROMS2/ is slot 3.
    ctx->registry.emurecarray = {test::mame_record({"ROMS1/", "MISSING/", "ROMS2/"})};
    // dkong comes before galaga in MAME's order.
    EXPECT_EQ(mame_found(1), (std::vector<std::string>{"1:dkong", "1:galaga", "3:galaga"}));
}

TEST_F(Discovery, GameInfoTxtReplacesTheBuiltInListEntryByEntry) {
    // A header line, then one quoted entry per set. A backquote is read as an apostrophe, mygame
    // is listed twice, and myclone's parent unlisted is not an entry.
    folder.write("MAME/gameinfo.txt",
                 "Supported MAME Games\r\n"
                 "'mygame','','N','My `Game','1999','Me','N',\r\n"
                 "'puckman','','N','Puck `Man','1980','Namco','Y',\r\n"
                 "'myclone','unlisted','Y','Clone','1999','Me','Y',\r\n"
                 "'mygame','','N','My Game again','1999','Me','N',\r\n");
    test::write_rom_zip(folder, "ROMS1/puckman.zip");
    test::write_rom_zip(folder, "ROMS1/galaga.zip");  // not in the file's list
    test::write_rom_zip(folder, "ROMS2/MyGame.zip");
    test::write_rom_zip(folder, "ROMS2/puckman.zip");
    test::write_rom_zip(folder, "ROMS2/unlisted.zip");  // a parent the list does not name
    ctx->registry.emurecarray = {test::mame_record({"ROMS1/", "ROMS2/"})};
    // The file's entries replace the built-in list: galaga is not found though its zip exists,
    // MyGame.zip matches ignoring case, and each duplicate entry is found again. With merged
    // clones hidden, myclone is left out.
    EXPECT_EQ(mame_found(1),
              (std::vector<std::string>{"2:mygame", "1:puckman", "2:puckman", "2:mygame"}));
    ctx->settings.hidemergedclones = false;
    // With merged clones shown, myclone is found through unlisted.zip, a parent the file does not
    // list as a set.
    EXPECT_EQ(mame_found(1), (std::vector<std::string>{"2:mygame", "1:puckman", "2:puckman",
                                                       "2:myclone*", "2:mygame"}));
    ctx->settings.hidemergedclones = true;
    add(1);
    const GameRow* mine = find_row(ctx->games, "mygame.zip");
    ASSERT_NE(mine, nullptr);
    // The first mygame entry gives the row its description and working flag.
    EXPECT_EQ(mine->romdesc.view(), "My 'Game");
    EXPECT_EQ(mine->working, 'N');
    EXPECT_EQ(find_row(ctx->games, "puckman.zip")->romdesc.view(), "Puck 'Man");
    // The duplicate entry and the unlisted parent raise no dialog.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Discovery, HideClonesDropsEveryCloneRow) {
    test::write_rom_zip(folder, "MAME/ROMS/puckman.zip");
    test::write_rom_zip(folder, "MAME/ROMS/pacman.zip");
    ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"})};
    ctx->settings.hidemergedclones = false;
    // hideclones drops a clone even when it has its own zip.
    ctx->settings.hideclones = true;
    add(1);
    EXPECT_EQ(romnames(ctx->games), (std::vector<std::string>{"puckman.zip"}));
}

TEST_F(Discovery, FolderNamedLikeASetIsNoGame) {
    folder.mkdir("MAME/ROMS/galaga.zip");
    // A directory link named like a set is skipped as a folder, as the plain folder galaga.zip is.
    fs::create_directory_symlink(folder.path() + "MAME/ROMS",
                                 folder.path() + "MAME/ROMS/dkong.zip");
    ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"})};
    EXPECT_TRUE(mame_found(1).empty());
}

// --- other emulators ---

class OtherDiscovery : public Discovery {
protected:
    // Besides the games, the folder holds files that fail the masks, excluded files and two
    // folders.
    void SetUp() override {
        folder.write("EMUS/GENS/gens", "#!/bin/sh\n");
        for (const char* f : {"sonic.bin", "Sonic2.SMD", "gens_update.zip", "readme.txt",
                              "wgens211.zip", "GENS.EXE.zip", "bios.bin"})
            folder.write(std::string("GENS/ROMS/") + f, "x");
        // A folder that matches the mask and one to descend into: neither counts.
        folder.mkdir("GENS/ROMS/folder.bin");
        folder.write("GENS/ROMS/sub/inner.bin", "x");
    }
    eemurec gens(std::string programFile = "GENS.EXE") {
        // Three masks, matched ignoring case; two names are excluded by list.
        return test::make_emulator("Gens", "EMUS/GENS/", std::move(programFile))
            .games({"GENS/ROMS/"}, "*.bin;*.smd;*.zip")
            .excluded("wgens211.zip;BIOS.BIN");
    }
};

TEST_F(OtherDiscovery, MasksAndExclusionsPickTheGamesOfOneFolderLevel) {
    // The record names GENS.EXE; the program on disk is "gens" (port rule),
    // and the record may also name it as it is on disk.
    for (const char* program : {"GENS.EXE", "gens", "Gens"}) {
        SCOPED_TRACE(program);
        ctx->registry.emurecarray = {gens(program)};
        // readme.txt fails the masks; wgens211.zip and bios.bin are excluded by name;
        // gens_update.zip and GENS.EXE.zip are excluded because they start with the program's
        // name. folder.bin and sub/ do not count.
        EXPECT_EQ(other_found(1), (std::vector<std::string>{"Sonic2.SMD", "sonic.bin"}));
    }
}

TEST_F(OtherDiscovery, RowsCarryTheFileNameDateAndSize) {
    const std::string sonic = folder.write("GENS/ROMS/sonic.bin", std::string(5000, 's'));
    test::set_date(sonic, 1991, 6, 23);
    ctx->registry.emurecarray = {gens()};
    // The answer find_game_names_entry gives for Sonic2.SMD of emulator 1.
    data.entries[{1, "Sonic2.SMD"}] = GameNamesEntry{
        "Sonic The Hedgehog 2", "Sega", "1992", "", "Platform", "", "", "", "", "", "", 'N', 'N'};
    add(1);
    ASSERT_EQ(ctx->games.size(), 2u);
    const GameRow* row = find_row(ctx->games, "sonic.bin");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->romdesc.view(), "sonic.bin");
    EXPECT_EQ(row->emuname.view(), "Gens");
    EXPECT_EQ(row->date.view(), "1991-06-23");
    // 5000 bytes show as 4 kilobytes.
    EXPECT_EQ(row->thefilesize.get(), 4);
    EXPECT_EQ(row->therompath.view(), "GENS/ROMS/");
    // A game with no game names entry keeps blank flags and no year.
    EXPECT_EQ(row->clone, ' ');
    EXPECT_EQ(row->working, ' ');
    EXPECT_EQ(row->Mature, ' ');
    EXPECT_EQ(row->year.view(), "");
    // A game listed in the game names file shows that file's description.
    const GameRow* named = find_row(ctx->games, "Sonic2.SMD");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->romdesc.view(), "Sonic The Hedgehog 2");
    EXPECT_EQ(named->year.view(), "1992");
    EXPECT_EQ(named->Genre.view(), "Platform");
    EXPECT_EQ(named->clone, 'N');
}

TEST_F(OtherDiscovery, OnlyAnActiveCompleteRecordTakesPart) {
    struct Case {
        const char* what;
        void (*change)(eemurec&);
    };
    // Each case breaks one thing a record needs in order to be scanned.
    const Case cases[] = {
        {"program file missing", [](eemurec& r) { r.programfile = "kega.exe"; }},
        {"program folder wrong", [](eemurec& r) { r.programfolder = "EMUS/"; }},
        {"inactive", [](eemurec& r) { r.status = "N"; }},
        {"no description", [](eemurec& r) { r.description = "  "; }},
        {"no extension", [](eemurec& r) { r.extensions = "bin"; }},
        {"no game folder", [](eemurec& r) { r.gamefolders = {" "}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eemurec rec = gens();
        c.change(rec);
        ctx->registry.emurecarray = {rec};
        EXPECT_FALSE(takes_part_in_game_scan(*ctx, rec));
        EXPECT_TRUE(other_found(1).empty());
    }
}

TEST_F(OtherDiscovery, AGameInTwoFoldersIsTwoGames) {
    folder.write("GENS/MORE/sonic.bin", "x");
    eemurec rec = gens();
    // The lower-case folder name finds GENS/MORE ignoring case, so sonic.bin is in two folders.
    rec.gamefolders = {"GENS/ROMS/", "gens/more/"};
    ctx->registry.emurecarray = {rec};
    add(1);
    const auto names = romnames(ctx->games);
    EXPECT_EQ(std::count(names.begin(), names.end(), "sonic.bin"), 2);
}

TEST(ExcludedFiles, ProgramNamePrefixAndListedNamesIgnoringCase) {
    eemurec rec;
    rec.programfile = "ZINC.EXE";
    // The list is split on semicolons; spaces around a name and the empty last item are ignored.
    rec.excludedfiles = "bios.bin; Other.ROM ;";
    const struct {
        const char* name;
        bool excluded;
    } cases[] = {
        {"zinc.zip", true},  {"ZINCFIX.ZIP", true}, {"zin.zip", false},    {"BIOS.BIN", true},
        {"other.rom", true}, {"bios.b", false},     {"mybios.bin", false}, {"game.zip", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_excluded_game_file(rec, c.name), c.excluded) << c.name;
}

// --- the file system's surprises ---

TEST_F(Discovery, LinkLoopsAndDanglingLinksNeitherHangNorCount) {
    folder.write("EMU/emu", "x");
    folder.write("ROMS/real.bin", "x");
    const std::string roms = folder.path() + "ROMS/";
    // A link to the folder itself, named to pass the mask: not a game, and the walk does not enter
    // it.
    fs::create_directory_symlink(roms, roms + "loop.bin");
    // a.bin and b.bin point at each other, so neither resolves to a file.
    fs::create_symlink(roms + "b.bin", roms + "a.bin");
    fs::create_symlink(roms + "a.bin", roms + "b.bin");
    fs::create_symlink(roms + "nowhere", roms + "dangling.bin");
    ctx->registry.emurecarray = {
        test::make_emulator("Emu", "EMU/", "emu").games({"ROMS/"}, "*.bin")};
    EXPECT_EQ(other_found(1), (std::vector<std::string>{"real.bin"}));
}

TEST_F(Discovery, UnreadableFolderIsSkipped) {
    folder.write("EMU/emu", "x");
    folder.write("LOCKED/game.bin", "x");
    folder.write("OPEN/game.bin", "x");
    platform::testing::FaultInjection faults;
    // Listing LOCKED fails, so only OPEN's game.bin is found.
    faults.listing_fails(folder.path() + "LOCKED");
    ctx->registry.emurecarray = {
        test::make_emulator("Emu", "EMU/", "emu").games({"LOCKED/", "OPEN/"}, "*.bin")};
    EXPECT_EQ(other_found(1), (std::vector<std::string>{"game.bin"}));
}

TEST_F(Discovery, FilesThatVanishDuringTheWalkAreLeftOut) {
    folder.write("EMU/emu", "x");
    for (const char* f : {"a.bin", "b.bin", "c.bin"}) folder.write(std::string("ROMS/") + f, "x");
    ctx->registry.emurecarray = {
        test::make_emulator("Emu", "EMU/", "emu").games({"ROMS/"}, "*.bin")};
    // Two files go between the listing and the reading of the games' files.
    std::vector<std::string> found;
    discover_other_games(
        *ctx, 1, progress, [&](const OtherGameFound& f) { found.push_back(f.fileName); }, nullptr,
        [&](std::size_t) {
            for (const char* g : {"a.bin", "c.bin"}) fs::remove(folder.path() + "ROMS/" + g);
        });
    EXPECT_EQ(found, (std::vector<std::string>{"b.bin"}));

    // MAME: a clone's own zip gone since the listing falls back to the parent.
    test::write_rom_zip(folder, "MAME/ROMS/puckman.zip");
    test::write_rom_zip(folder, "MAME/ROMS/pacman.zip");
    test::write_rom_zip(folder, "MAME/ROMS/galaga.zip");
    ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"})};
    ctx->settings.hidemergedclones = false;
    std::vector<std::string> mame;
    // Here the MAME scan's callback removes pacman.zip and galaga.zip after listing.
    discover_mame_games(
        *ctx, 1, progress,
        [&](const MameGameFound& f) {
            mame.push_back(std::string(f.game.name) + (f.throughParent ? "*" : ""));
        },
        [&](std::size_t) {
            fs::remove(folder.path() + "MAME/ROMS/pacman.zip");
            fs::remove(folder.path() + "MAME/ROMS/galaga.zip");
        });
    // pacman, its own zip gone, is found through puckman.zip; galaga has no parent zip to fall
    // back to.
    EXPECT_NE(std::find(mame.begin(), mame.end(), "pacman*"), mame.end());
    EXPECT_EQ(std::find(mame.begin(), mame.end(), "pacman"), mame.end());
    EXPECT_EQ(std::find(mame.begin(), mame.end(), "galaga"), mame.end());
    EXPECT_NE(std::find(mame.begin(), mame.end(), "puckman"), mame.end());
}

TEST_F(Discovery, StopsWhenTheLoadIsCancelled) {
    folder.write("EMU/emu", "x");
    for (int i = 0; i < 20; ++i) folder.write("ROMS/g" + std::to_string(i) + ".bin", "x");
    ctx->registry.emurecarray = {
        test::make_emulator("Emu", "EMU/", "emu").games({"ROMS/"}, "*.bin")};
    // The progress reports a stop after 5 steps.
    progress.stopAfter = 5;
    std::vector<std::string> found;
    // The scan returns false, sets loadcancelled and reports only the 5 games reached.
    EXPECT_FALSE(discover_other_games(
        *ctx, 1, progress, [&](const OtherGameFound& f) { found.push_back(f.fileName); }));
    EXPECT_TRUE(ctx->flags.loadcancelled);
    EXPECT_EQ(found.size(), 5u);
}

// Enough sets that their zips' facts are read on helper threads while the
// games are made: every game still gets the facts of its own zip, a zip
// gone since the listing is no game, and a folder named by two slots is
// read once for both.
TEST_F(Discovery, ManySetsGetTheFactsOfTheirOwnZips) {
    constexpr std::size_t kSets = 3000;
    const auto& builtin = builtin_mame_games();
    ASSERT_GT(builtin.size(), 2 * kSets);
    std::map<std::string, std::uintmax_t> sizes;  // set name -> zip size, by folder
    std::map<std::string, std::uintmax_t> sizes2;
    for (std::size_t i = 0; i < kSets; ++i) {
        // Even entries of the built-in list go to ROMS1, odd ones to ROMS2, so the two folders
        // share no set name.
        const std::string name(builtin[2 * i].setname);
        // Sizes vary with i; each ROMS2 zip has 2 bytes more, so facts read from the wrong zip
        // change the size.
        const std::string data(i % 11 * 700 + 1, 'x');
        folder.write("ROMS1/" + name + ".zip", data);
        sizes[name] = data.size();
        const std::string other(builtin[2 * i + 1].setname);
        folder.write("ROMS2/" + other + ".zip", data + "yy");
        sizes2[other] = data.size() + 2;
    }
    // ROMS1 is named again as slot 3, so slots 1 and 3 must report the same sets and sizes.
    ctx->registry.emurecarray = {test::mame_record({"ROMS1/", "ROMS2/", "ROMS1/"})};
    ctx->settings.hidemergedclones = true;
    std::vector<std::string> gone;
    // Every 97th ROMS1 set is removed after the listing.
    for (std::size_t i = 0; i < kSets; i += 97) gone.emplace_back(builtin[2 * i].setname);

    std::map<int, std::map<std::string, std::uint64_t>> found;  // slot -> set -> size
    ASSERT_TRUE(discover_mame_games(
        *ctx, 1, progress,
        [&](const MameGameFound& f) {
            // Merged clones are hidden, so no game comes through a parent's zip.
            EXPECT_FALSE(f.throughParent);
            // emplace returns false for a set already reported in that slot.
            EXPECT_TRUE(found[f.slot].emplace(std::string(f.game.name), f.file.size).second)
                << f.game.name << " twice in slot " << f.slot;
        },
        [&](std::size_t) {
            for (const auto& name : gone) fs::remove(folder.path() + "ROMS1/" + name + ".zip");
        }));
    for (const auto& name : gone) sizes.erase(name);
    // Sizes are converted to uint64_t to compare with the sizes reported.
    const std::map<std::string, std::uint64_t> expected1(sizes.begin(), sizes.end());
    const std::map<std::string, std::uint64_t> expected2(sizes2.begin(), sizes2.end());
    EXPECT_EQ(found[1], expected1);
    EXPECT_EQ(found[2], expected2);
    EXPECT_EQ(found[3], expected1);
}

// The same for another emulator's files, read ahead in listing order.
TEST_F(Discovery, ManyFilesOfAnotherEmulatorGetTheirOwnFacts) {
    folder.write("EMU/emu", "x");
    std::map<std::string, std::uint64_t> expected;
    for (int i = 0; i < 2500; ++i) {
        const std::string name = "game " + std::to_string(i) + ".bin";
        // Sizes are (i % 7) * 1500 bytes, so some files are empty.
        folder.write("ROMS/" + name, std::string(static_cast<std::size_t>(i % 7) * 1500, 'x'));
        // Files with i % 301 == 5 (5, 306, ...) are removed after the listing and must not be
        // reported.
        if (i % 301 != 5) expected[name] = static_cast<std::uint64_t>(i % 7) * 1500;
    }
    ctx->registry.emurecarray = {
        test::make_emulator("Emu", "EMU/", "emu").games({"ROMS/"}, "*.bin")};
    std::map<std::string, std::uint64_t> found;
    ASSERT_TRUE(discover_other_games(
        *ctx, 1, progress, [&](const OtherGameFound& f) { found[f.fileName] = f.file.size; },
        nullptr,
        [&](std::size_t) {
            for (int i = 5; i < 2500; i += 301)
                fs::remove(folder.path() + "ROMS/game " + std::to_string(i) + ".bin");
        }));
    EXPECT_EQ(found, expected);
}

TEST(FolderIndex, FactsReadAheadOrOneByOneAreTheSame) {
    test::TempFolder t;
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
        t.write("ROMS/f" + std::to_string(i) + ".zip",
                std::string(static_cast<std::size_t>(i % 13), 'x'));
    // Files with i % 500 == 3 were removed after listing and must have no facts; the others must
    // have their own sizes.
    const auto check = [&](FolderIndex& index, const std::string& when) {
        SCOPED_TRACE(when);
        for (int p = 0; p < kFiles; ++p) {
            const std::string& name = index.files()[static_cast<std::size_t>(p)].name;
            const int i = std::stoi(name.substr(1));
            if (i % 500 == 3) {
                EXPECT_FALSE(index.facts(p).has_value()) << name;
            } else {
                ASSERT_TRUE(index.facts(p).has_value()) << name;
                EXPECT_EQ(index.facts(p)->size, static_cast<std::uint64_t>(i % 13)) << name;
            }
        }
    };
    // The positions in both directions, some twice; some files gone since the listing.
    const auto positions = [&](FolderIndex& index) {
        // Every position from last to first, then every third from the start again, so some are
        // asked twice.
        std::vector<FactsReader::File> files;
        for (int p = kFiles - 1; p >= 0; --p) files.push_back({&index, p});
        for (int p = 0; p < kFiles; p += 3) files.push_back({&index, p});
        return files;
    };
    const auto remove_some = [&] {
        for (int i = 3; i < kFiles; i += 500)
            fs::remove(t.path() + "ROMS/f" + std::to_string(i) + ".zip");
    };

    // Three indexes of the folder, all listed before the files are removed.
    FolderIndex alive(t.path() + "ROMS/");
    FolderIndex stopped(t.path() + "ROMS/");
    FolderIndex alone(t.path() + "ROMS/");
    remove_some();
    {
        // Facts are read while the reader's helpers may still be reading ahead.
        const FactsReader reader(positions(alive));
        check(alive, "read while the helpers read");
    }
    // A reader gone at once leaves what it did not read to facts.
    { const FactsReader reader(positions(stopped)); }
    check(stopped, "read after the helpers stopped");
    // No reader at all: each fact is read when asked for.
    check(alone, "read one by one");
}

TEST(FolderIndex, FindsNamesIgnoringCaseAndSkipsFolders) {
    test::TempFolder t;
    t.write("Roms/PacMan.ZIP", "12345");
    t.mkdir("Roms/sub.zip");
    FolderIndex index(t.path() + "ROMS/");
    // real_folder gives the folder's case on disk, not the case asked for.
    EXPECT_EQ(index.real_folder(), t.path() + "Roms/");
    ASSERT_EQ(index.files().size(), 1u);
    // find ignores case; find_upper takes an upper-case name.
    const int p = index.find("pacman.zip");
    ASSERT_EQ(p, 0);
    EXPECT_EQ(index.find_upper("PACMAN.ZIP"), 0);
    // The folder sub.zip is not among the files, so it is not found.
    EXPECT_EQ(index.find("sub.zip"), -1);
    ASSERT_TRUE(index.facts(p).has_value());
    EXPECT_EQ(index.facts(p)->size, 5u);
    // A folder that does not exist gives an empty index.
    EXPECT_TRUE(FolderIndex(t.path() + "missing/").empty());
}

}  // namespace
}  // namespace tav
