// The emulator scan on small real folder trees: the drive walk, the folder
// walk of each emulator and the registration rules.
#include "discovery/emulator_scan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "discovery/scan_test_helpers.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::sorted;
using test::write_files;
using test::write_program;

// folder, ctx, progress and dialogs come from test::ProgramTest; each test fills drive/ with its
// own tree, and the drive walk starts there with non-game exclusion off unless the test changes
// options.
class EmulatorScanTest : public test::ProgramTest {
protected:
    EmulatorScanTest() {
        folder.mkdir("TAVCFG");
        folder.mkdir("drive");
        options.initialFolder = drive();
        options.excludeNonGameFolders = false;
    }

    // Absolute and ending in "/", the same form as the folders the walk reports.
    std::string drive() const { return folder.path() + "drive/"; }

    // No observer is passed; automatic is handed on unchanged.
    ScanResult scan(bool automatic = false) {
        return run_emulator_scan(*ctx, options, progress, {}, automatic);
    }

    // Holds a single blank record before the first scan, which registration fills instead of
    // appending a second record.
    const std::vector<eemurec>& records() const { return ctx->registry.emurecarray; }

    // Matches the description exactly, including case and blanks; returns nullptr when no record
    // has it.
    const eemurec* record_with(const std::string& description) const {
        for (const auto& rec : records())
            if (rec.description == description) return &rec;
        return nullptr;
    }

    ScanOptions options;
};

// --- the drive walk ---

TEST_F(EmulatorScanTest, FindsProgramsByThePortRuleWithTheirRealNames) {
    // Matched to known entries by name, ignoring case, with or without ".EXE"; each is reported
    // under its real file name, while exename shows the known entry's own spelling.
    write_program(folder, "drive/mame/mame");
    write_program(folder, "drive/vice/x64");
    write_program(folder, "drive/kawaks/winkawaks.EXE");
    write_program(folder, "drive/zinc/Zinc");
    // Not programs: no execute bit, or an extension other than ".EXE".
    folder.write("drive/docs/stella", "not a program");
    write_program(folder, "drive/docs/mame.sh");
    write_program(folder, "drive/docs/mame.exe.bak");

    // lines receives the "Found Emulator" result lines; each found entry holds the file name, its
    // folder and an index into known_emulators().
    std::vector<std::string> lines;
    const auto found = find_known_executables(*ctx, options, progress, {}, lines);

    std::vector<std::string> got;
    for (const auto& f : found)
        got.push_back(f.filename + " " + f.folder + " " + known_emulators()[f.entry].exename);
    // Both sides are sorted because the walk order is the file system's.
    EXPECT_EQ(sorted(got), sorted({
                               "mame " + drive() + "mame/ MAME.EXE",
                               "x64 " + drive() + "vice/ X64.EXE",
                               "winkawaks.EXE " + drive() + "kawaks/ WINKAWAKS.exe",
                               "Zinc " + drive() + "zinc/ ZINC.EXE",
                           }));
    EXPECT_EQ(sorted(lines), sorted({
                                 "Found Emulator: mame in folder " + drive() + "mame/",
                                 "Found Emulator: x64 in folder " + drive() + "vice/",
                                 "Found Emulator: winkawaks.EXE in folder " + drive() + "kawaks/",
                                 "Found Emulator: Zinc in folder " + drive() + "zinc/",
                             }));
}

// An excluded folder is still listed, so the mame directly inside it is found; only its
// sub-folders are skipped, and only while excludeNonGameFolders is on.
TEST_F(EmulatorScanTest, ExcludedFoldersAreListedButTheirSubFoldersNotEntered) {
    write_program(folder, "drive/System/mame");      // directly in the excluded folder
    write_program(folder, "drive/System/deep/x64");  // below it
    // Stored in upper case, compared on the real path ignoring case.
    options.excludedFolders = {upper(drive() + "system/")};

    // Runs the drive walk again with the options as they stand at the call.
    auto names = [&] {
        std::vector<std::string> lines, got;
        for (const auto& f : find_known_executables(*ctx, options, progress, {}, lines))
            got.push_back(f.filename);
        return sorted(got);
    };
    options.excludeNonGameFolders = true;
    EXPECT_EQ(names(), std::vector<std::string>{"mame"});
    options.excludeNonGameFolders = false;
    EXPECT_EQ(names(), (std::vector<std::string>{"mame", "x64"}));

    // The match ignores case and a missing trailing slash, but it covers only that folder, not the
    // folders below it.
    EXPECT_TRUE(is_excluded_folder(options, drive() + "SYSTEM"));
    EXPECT_FALSE(is_excluded_folder(options, drive() + "SYSTEM/deep/"));
}

TEST_F(EmulatorScanTest, LinksToFoldersAreNotFollowedSoALoopEnds) {
    write_program(folder, "drive/emu/mame");
    write_files(folder, "drive/emu/roms/", {"pacman.zip"});
    // A loop below the drive and one inside the emulator's own folder.
    fs::create_directory_symlink(drive(), drive() + "loop");
    fs::create_directory_symlink(drive() + "emu/", drive() + "emu/roms/again");

    // Following either link would reach emu/mame a second time, and emu/roms/again would lead back
    // into emu/ without end.
    const ScanResult r = scan();
    ASSERT_EQ(r.found.size(), 1u);  // not found again through a link
    EXPECT_EQ(r.found[0].folder, drive() + "emu/");
    ASSERT_NE(record_with("MAME Emulator"), nullptr);
    // Stored relative to the program folder; roms/again does not appear as a game folder.
    EXPECT_EQ(record_with("MAME Emulator")->gamefolders,
              std::vector<std::string>{"drive/emu/roms/"});
}

// A link to a file is taken as the program under the link's own name; the dangling stella link is
// not counted.
TEST_F(EmulatorScanTest, AProgramReachedThroughAFileLinkCounts) {
    write_program(folder, "elsewhere/real-mame");
    folder.mkdir("drive/bin");
    fs::create_symlink(folder.path() + "elsewhere/real-mame", drive() + "bin/mame");
    fs::create_symlink(folder.path() + "elsewhere/missing", drive() + "bin/stella");  // dangling

    std::vector<std::string> lines;
    const auto found = find_known_executables(*ctx, options, progress, {}, lines);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].filename, "mame");
}

TEST_F(EmulatorScanTest, UnreadableFoldersAreSkipped) {
    write_program(folder, "drive/locked/mame");
    write_program(folder, "drive/open/x64");
    platform::testing::FaultInjection faults;
    // Listing drive/locked now fails, so its mame is not found, and the walk goes on to
    // drive/open.
    faults.listing_fails(drive() + "locked");

    std::vector<std::string> lines;
    const auto found = find_known_executables(*ctx, options, progress, {}, lines);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].filename, "x64");
}

TEST_F(EmulatorScanTest, AWholeTreeScanNeverEntersTheSystemsOwnViews) {
    // The command line's scan of "/": no exclusions. Every top-level folder
    // but /proc and /sys answers nothing, so those two are all there is to walk.
    platform::testing::FaultInjection faults;
    // Every top-level folder except proc and sys is made to fail its listing, so only those two
    // could be walked below "/".
    for (const auto& e : platform::list_folder("/"))
        if (e.isDir && e.name != "proc" && e.name != "sys") faults.listing_fails("/" + e.name);
    options.initialFolder = "/";
    std::vector<std::string> searched;
    ScanObserver observer;
    // Setting stopAfter to the current pump count ends the walk soon after the first such folder
    // is reported.
    observer.searching = [&](const std::string& f) {
        searched.push_back(f);
        // One is enough to show the fault: the rest of them would take long.
        if (f.starts_with("/proc/") || f.starts_with("/sys/")) progress.stopAfter = progress.pumps;
    };
    std::vector<std::string> lines;
    find_known_executables(*ctx, options, progress, observer, lines);
    ASSERT_FALSE(searched.empty());
    // The start folder itself is the first folder reported.
    EXPECT_EQ(searched.front(), "/");
    for (const auto& f : searched)
        EXPECT_FALSE(f.starts_with("/proc/") || f.starts_with("/sys/")) << f;

    // Nor are they walked when asked for by name, by either walk.
    for (const char* start : {"/proc/", "/sys", "/sys/kernel/"}) {
        searched.clear();
        options.initialFolder = start;
        EXPECT_TRUE(find_known_executables(*ctx, options, progress, observer, lines).empty());
        walk_emulator_folder(*ctx, start, known_emulators()[0], progress, observer, lines);
        EXPECT_TRUE(searched.empty()) << start << " " << searched.front();
    }
}

TEST_F(EmulatorScanTest, TheDriveWalkStaysOnTheStartFoldersFileSystem) {
    write_program(folder, "drive/emu/mame");
    write_files(folder, "drive/emu/roms/", {"pacman.zip"});
    // Another drive mounted inside the emulator's folder, and one beside it.
    write_files(folder, "drive/emu/cdrom/", {"galaga.zip"});
    write_program(folder, "drive/usb/x64");
    write_program(folder, "drive/usb/deep/zinc");
    platform::testing::FaultInjection faults;
    // Both folders now count as other file systems: the drive walk stays out of usb, so x64 and
    // zinc are not found.
    faults.mounted_elsewhere(drive() + "usb").mounted_elsewhere(drive() + "emu/cdrom");
    std::vector<std::string> searched;
    ScanObserver observer;
    observer.searching = [&](const std::string& f) { searched.push_back(f); };

    const ScanResult r = run_emulator_scan(*ctx, options, progress, observer);
    ASSERT_EQ(r.found.size(), 1u);
    EXPECT_EQ(r.found[0].filename, "mame");
    // No folder below usb is reported as searched.
    for (const auto& f : searched) EXPECT_FALSE(f.starts_with(drive() + "usb/")) << f;
    // The emulator's own folder walk still takes in a drive mounted inside it.
    ASSERT_NE(record_with("MAME Emulator"), nullptr);
    // cdrom lies inside emu, so the registration walk lists it as a game folder next to roms.
    EXPECT_EQ(sorted(record_with("MAME Emulator")->gamefolders),
              (std::vector<std::string>{"drive/emu/cdrom/", "drive/emu/roms/"}));
}

// Registration uses the folder record the drive walk kept: every listing below emu fails after the
// walk, yet the record still gets its game and screenshot folders.
TEST_F(EmulatorScanTest, RegistrationListsNoFolderTheDriveWalkListed) {
    write_program(folder, "drive/emu/mame");
    write_files(folder, "drive/emu/roms/", {"pacman.zip"});
    write_files(folder, "drive/emu/roms/more/", {"galaga.zip"});
    write_files(folder, "drive/emu/shots/", {"pacman.png"});
    std::vector<std::string> lines;
    const auto found = find_known_executables(*ctx, options, progress, {}, lines);
    ASSERT_EQ(found.size(), 1u);

    // Listed again, every one of them would give nothing now.
    platform::testing::FaultInjection faults;
    for (const char* sub : {"emu", "emu/roms", "emu/roms/more", "emu/shots"})
        faults.listing_fails(drive() + sub);
    // Returns 1 for this single emulator; records()[0] is the blank record it filled.
    ASSERT_EQ(register_found_emulator(*ctx, found[0], progress, {}, lines), 1);
    const eemurec& rec = records()[0];
    EXPECT_EQ(sorted(rec.gamefolders),
              (std::vector<std::string>{"drive/emu/roms/", "drive/emu/roms/more/"}));
    EXPECT_EQ(rec.screenshotfolders, std::vector<std::string>{"drive/emu/shots/"});
}

// Registration from the drive walk's record and from the disk agree: records
// and result lines, in the same order.
TEST_F(EmulatorScanTest, TheDriveWalksRecordRegistersAsTheDiskWould) {
    // Files and folders mixed in one folder, so that their order tells.
    write_program(folder, "drive/mame/mame");
    write_files(folder, "drive/mame/",
                {"a.zip", "b.png", "c.bat", "ODD NAME .ZIP", "noext", "trail.png ", " lead.bat"});
    write_files(folder, "drive/mame/roms/", {"pacman.zip", "x.PNG", "readme.txt"});
    write_files(folder, "drive/mame/roms/deep/", {"galaga.Zip", "a.gif", "b.bat"});
    write_files(folder, "drive/mame/snap/", {"a.png", "b.zip"});
    // Below an excluded folder: the drive walk does not go in, the emulator walk does.
    write_files(folder, "drive/mame/extra/inner/", {"dkong.zip", "c.pcx"});
    // A link to roms: neither path should take it as a second folder.
    fs::create_directory_symlink(drive() + "mame/roms", drive() + "mame/roms-link");
    write_program(folder, "drive/vice/x64");
    write_files(folder, "drive/vice/", {"a.d64", "b.T64", "c.prg", "d.000", "e.zip", "f.bmp"});
    write_files(folder, "drive/vice/disks/", {"g.p00", "h.002"});
    options.excludeNonGameFolders = true;
    options.excludedFolders = {upper(drive() + "mame/extra/")};

    std::vector<std::string> lines;
    const auto found = find_known_executables(*ctx, options, progress, {}, lines);
    ASSERT_EQ(found.size(), 2u);
    std::vector<std::string> allLines;
    for (const auto& f : found) {
        SCOPED_TRACE(f.filename);
        ASSERT_NE(f.walked, nullptr);
        FoundEmulator fromDisk = f;
        fromDisk.walked.reset();

        // Both registrations start from the same registry, restored from this copy between them.
        const EmulatorRegistry before = ctx->registry;
        std::vector<std::string> recordedLines, diskLines;
        ASSERT_GT(register_found_emulator(*ctx, f, progress, {}, recordedLines), 0);
        const EmulatorRegistry recorded = ctx->registry;
        ctx->registry = before;
        ASSERT_GT(register_found_emulator(*ctx, fromDisk, progress, {}, diskLines), 0);
        EXPECT_EQ(recordedLines, diskLines);
        allLines.insert(allLines.end(), recordedLines.begin(), recordedLines.end());
        ASSERT_EQ(recorded.emurecarray.size(), ctx->registry.emurecarray.size());
        // Only the last record is compared, the one each registration just wrote or updated.
        const eemurec& a = recorded.emurecarray.back();
        const eemurec& b = ctx->registry.emurecarray.back();
        EXPECT_EQ(a.gamefolders, b.gamefolders);
        EXPECT_EQ(a.screenshotfolders, b.screenshotfolders);
        EXPECT_EQ(a.batchfolder, b.batchfolder);
        EXPECT_EQ(a.status, b.status);
        EXPECT_FALSE(a.gamefolders.empty());
    }
    // The excluded folder's contents were reached all the same.
    EXPECT_NE(std::find(allLines.begin(), allLines.end(),
                        "Game folder \"drive/mame/extra/inner/\" contained 1 game(s)."),
              allLines.end());
}

// Removes part of the tree at the first pump, while the walks are under way.
class VanishingProgress : public test::RecordingProgress {
public:
    // paths_ holds the files and folders to delete, in any mix.
    explicit VanishingProgress(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    // Deletes every path on the first call and then clears the list, so later pumps only record;
    // the error_code keeps a path that is already gone from throwing.
    void pump() override {
        RecordingProgress::pump();
        for (const auto& p : paths_) {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
        paths_.clear();
    }

private:
    std::vector<std::string> paths_;
};

// Twenty folders, each with a mame in tmp/, vanish at the first pump, as does one of zinc's three
// zips.
TEST_F(EmulatorScanTest, SurvivesFilesAndFoldersThatVanishDuringTheWalk) {
    for (int i = 0; i < 20; ++i) {
        const std::string sub = "drive/d" + std::to_string(i) + "/";
        write_files(folder, sub, {"a.zip", "b.png"});
        write_program(folder, sub + "tmp/mame");
    }
    write_program(folder, "drive/zinc/zinc");
    write_files(folder, "drive/zinc/roms/", {"a.zip", "b.zip", "c.zip"});
    std::vector<std::string> vanish;
    for (int i = 0; i < 20; ++i) vanish.push_back(drive() + "d" + std::to_string(i));
    vanish.push_back(drive() + "zinc/roms/b.zip");
    // The drive walk pumps at its first entry, so the removal happens after the walk has started.
    VanishingProgress vanishing(vanish);

    const ScanResult r = run_emulator_scan(*ctx, options, vanishing);
    // Whatever the walk saw before the removal may be found; zinc always is.
    ASSERT_NE(record_with("Zinc Sony ZN-1/2 + Namco 11"), nullptr);
    // After the removal roms/ still holds a.zip and c.zip, so it stays zinc's game folder.
    EXPECT_EQ(record_with("Zinc Sony ZN-1/2 + Namco 11")->gamefolders,
              std::vector<std::string>{"drive/zinc/roms/"});
    EXPECT_TRUE(r.registrySaved);
}

// --- registration ---

TEST_F(EmulatorScanTest, RegistersAMameBuildWithItsFoldersAndExactResultLines) {
    write_program(folder, "drive/mame/mame");
    // galaga.ZIP counts as a zip regardless of case, and readme.txt is no game: roms/ holds 2
    // games.
    write_files(folder, "drive/mame/roms/", {"pacman.zip", "galaga.ZIP", "readme.txt"});
    // MAME's own folders: never game or screenshot folders, whatever they hold.
    write_files(folder, "drive/mame/snap/", {"a.png", "b.png", "c.png", "d.png", "x.zip"});
    write_files(folder, "drive/mame/cfg/", {"default.zip", "e.bmp"});
    write_files(folder, "drive/mame/samples/", {"invaders.zip"});
    write_files(folder, "drive/mame/titles/", {"a.png", "b.PCX"});
    write_files(folder, "drive/mame/shots/", {"a.png", "b.gif", "c.BMP"});
    write_files(folder, "drive/mame/batch/", {"a.bat", "b.BAT"});
    write_files(folder, "drive/mame/tools/", {"c.bat"});

    const ScanResult r = scan();
    ASSERT_FALSE(r.stopped);
    EXPECT_TRUE(r.registrySaved);
    ASSERT_EQ(records().size(), 1u);  // the blank record was used
    const eemurec& rec = records()[0];
    EXPECT_EQ(rec.description, "MAME Emulator");
    EXPECT_EQ(rec.status, "Y");
    EXPECT_EQ(rec.programfile, "mame");
    EXPECT_EQ(rec.programfolder, "drive/mame/");
    EXPECT_EQ(rec.gamefolders, std::vector<std::string>{"drive/mame/roms/"});
    EXPECT_EQ(rec.extensions, "*.zip");
    // snap/ holds more pictures but is a MAME work folder; shots/ and titles/ are taken.
    EXPECT_EQ(rec.screenshotfolders,
              (std::vector<std::string>{"drive/mame/shots/", "drive/mame/titles/"}));
    // batch/ is chosen, not tools/ with its single .bat.
    EXPECT_EQ(rec.batchfolder, "drive/mame/batch/");
    EXPECT_EQ(rec.overridebatchfiles, "N");
    EXPECT_EQ(rec.parameters, std::vector<std::string>{"-rompath <gamedir> <gamename>"});
    EXPECT_EQ(rec.excludedfiles, "");
    EXPECT_TRUE(is_mame_emulator(*ctx, 1));
    EXPECT_TRUE(folder.exists("TAVCFG/emus.txt"));
    EXPECT_EQ(r.currentRecord, 1);
    EXPECT_EQ(r.currentRecordLabel, "EMU (1 of 1) MAME Emulator");

    // The folder lines come in walk order; the rest is fixed.
    ASSERT_GE(r.resultLines.size(), 3u);
    EXPECT_EQ(r.resultLines[0], "Found Emulator: mame in folder " + drive() + "mame/");
    // The lines are laid out as: the "Found Emulator" line, then one line for each folder found,
    // then five fixed lines, which are "Added" and four game counts, so end() - 5 separates the
    // two parts.
    std::vector<std::string> folderLines(r.resultLines.begin() + 1, r.resultLines.end() - 5);
    // snap/, cfg/ and samples/ are named here and counted below, although the record keeps only
    // roms/ as a game folder.
    EXPECT_EQ(
        sorted(folderLines),
        sorted({
            "Found a game/rom folder for emulator \"MAME Emulator\" \"" + drive() + "mame/roms/\"",
            "Found a game/rom folder for emulator \"MAME Emulator\" \"" + drive() + "mame/snap/\"",
            "Found a game/rom folder for emulator \"MAME Emulator\" \"" + drive() + "mame/cfg/\"",
            "Found a game/rom folder for emulator \"MAME Emulator\" \"" + drive() +
                "mame/samples/\"",
        }));
    std::vector<std::string> tail(r.resultLines.end() - 5, r.resultLines.end());
    EXPECT_EQ(tail[0], "Added \"MAME Emulator\" as a new emulator.");
    EXPECT_EQ(sorted({tail.begin() + 1, tail.end()}),
              sorted({
                  "Game folder \"drive/mame/roms/\" contained 2 game(s).",
                  "Game folder \"drive/mame/snap/\" contained 1 game(s).",
                  "Game folder \"drive/mame/cfg/\" contained 1 game(s).",
                  "Game folder \"drive/mame/samples/\" contained 1 game(s).",
              }));
}

// snap, samples and cfg, in any case and with or without the trailing slash, are work folders only
// for MAME; roms never is.
TEST_F(EmulatorScanTest, WorkFoldersAreOnlyMamesOwnForMameButCopyFoldersForEveryone) {
    struct Case {
        std::string folder;
        bool mame;
        bool work;
    };
    // Game_Copy_Folder counts with its sub-folders for any emulator, Deleted_Games_Folder only by
    // itself.
    const Case cases[] = {
        {"drive/mame/snap/", true, true},
        {"drive/mame/SAMPLES/", true, true},
        {"drive/mame/cfg", true, true},
        {"drive/mame/roms/", true, false},
        {"drive/zinc/snap/", false, false},
        {"drive/x/Game_Copy_Folder/sub/", false, true},
        {"drive/x/Deleted_Games_Folder/", false, true},
        {"drive/x/Deleted_Games_Folder/old/", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_work_folder(c.folder, c.mame), c.work) << c.folder << " mame " << c.mame;
}

TEST_F(EmulatorScanTest, ANonMameEmulatorTakesSnapAsAGameFolderAndSkipsCopyFolders) {
    write_program(folder, "drive/zinc/zinc");
    write_files(folder, "drive/zinc/snap/", {"a.zip"});
    write_files(folder, "drive/zinc/Game_Copy_Folder/", {"b.zip"});
    scan();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].gamefolders, std::vector<std::string>{"drive/zinc/snap/"});
    // The excluded file list comes from the known zinc entry.
    EXPECT_EQ(records()[0].excludedfiles, "firmware.zip");
    // Its empty template line is not kept through the save and reload.
    EXPECT_TRUE(records()[0].parameters.empty());
    // Zinc has built-in game information: written beside the program.
    EXPECT_TRUE(folder.exists("drive/zinc/gameinfo.dat"));
}

// The existing file is found despite its upper-case name: it is not overwritten, and no lower-case
// copy is added.
TEST_F(EmulatorScanTest, AnExistingGameinfoDatIsKept) {
    write_program(folder, "drive/zinc/zinc");
    folder.write("drive/zinc/GAMEINFO.DAT", "mine");
    scan();
    EXPECT_EQ(folder.read("drive/zinc/GAMEINFO.DAT"), "mine");
    EXPECT_FALSE(folder.exists("drive/zinc/gameinfo.dat"));
}

TEST_F(EmulatorScanTest, WithoutGameFilesTheEmulatorIsInactive) {
    write_program(folder, "drive/vice/x64");
    // Neither a readme nor zips in MAME's snap/ make a game file, so both records are saved with
    // status "N".
    folder.write("drive/vice/readme.txt", "x");
    // A MAME whose only zip files lie in its own work folders.
    write_program(folder, "drive/mame/mame");
    write_files(folder, "drive/mame/snap/", {"a.zip"});

    const ScanResult r = scan();
    EXPECT_TRUE(r.registrySaved);
    ASSERT_NE(record_with("X64 Vice Commodore C64"), nullptr);
    EXPECT_EQ(record_with("X64 Vice Commodore C64")->status, "N");
    ASSERT_NE(record_with("MAME Emulator"), nullptr);
    EXPECT_EQ(record_with("MAME Emulator")->status, "N");
    EXPECT_TRUE(record_with("MAME Emulator")->gamefolders.empty());
    // Nothing had to be switched off at the reload after the save.
    EXPECT_TRUE(dialogs.shown.empty());
}

// Both programs match the same known entry; the second registered gets "(2)" appended to its
// description.
TEST_F(EmulatorScanTest, TheSameProgramInTwoFoldersGetsAUniqueDescription) {
    write_program(folder, "drive/a/mame");
    write_program(folder, "drive/b/MAME.EXE");
    write_files(folder, "drive/a/roms/", {"a.zip"});
    write_files(folder, "drive/b/roms/", {"b.zip"});
    const ScanResult r = scan();
    ASSERT_EQ(records().size(), 2u);
    std::vector<std::string> got;
    for (const auto& rec : records())
        got.push_back(rec.description + " " + rec.programfile + " " + rec.programfolder);
    // Which folder comes first is the file system's order.
    const bool aFirst = r.found[0].folder == drive() + "a/";
    EXPECT_EQ(sorted(got),
              sorted({
                  std::string(aFirst ? "MAME Emulator" : "MAME Emulator(2)") + " mame drive/a/",
                  std::string(aFirst ? "MAME Emulator(2)" : "MAME Emulator") + " MAME.EXE drive/b/",
              }));
    // The label names the last record registered, counted out of all records.
    EXPECT_EQ(r.currentRecordLabel, "EMU (2 of 2) MAME Emulator(2)");
}

// Existing descriptions are compared after trimming blanks and ignoring case, so " mame
// emulator(2) " takes (2) and the next free number is (3); a description not yet in use comes back
// unchanged.
TEST_F(EmulatorScanTest, UniqueDescriptionCountsOnIgnoringCaseAndBlanks) {
    auto& recs = ctx->registry.emurecarray;
    recs.assign(3, eemurec{});
    recs[0].description = "MAME Emulator";
    recs[1].description = " mame emulator(2) ";
    recs[2].description = "Zinc";
    EXPECT_EQ(unique_emulator_description(*ctx, "MAME Emulator"), "MAME Emulator(3)");
    EXPECT_EQ(unique_emulator_description(*ctx, "Nebula Model 2"), "Nebula Model 2");
}

// The second scan updates the same record rather than appending one: the user's description and
// folder are kept, new folders on disk are added after them, and the parameters go back to the
// template.
TEST_F(EmulatorScanTest, ARescanKeepsTheDescriptionAndAppendsOnlyNewFolders) {
    write_program(folder, "drive/mame/mame");
    write_files(folder, "drive/mame/roms/", {"a.zip"});
    write_files(folder, "drive/mame/shots/", {"a.png"});
    scan();
    ASSERT_EQ(records().size(), 1u);

    // The user renames it and adds a folder of their own; new folders appear on disk.
    eemurec& rec = ctx->registry.emurecarray[0];
    rec.description = "My Arcade";
    rec.gamefolders.push_back("extra/roms/");
    rec.parameters = {"-window"};
    ASSERT_TRUE(save_other_emu_settings(*ctx));
    write_files(folder, "drive/mame/roms2/", {"b.zip"});
    write_files(folder, "drive/mame/titles/", {"a.png", "b.png"});

    const ScanResult r = scan();
    ASSERT_EQ(records().size(), 1u);
    const eemurec& again = records()[0];
    EXPECT_EQ(again.description, "My Arcade");
    EXPECT_EQ(again.gamefolders,
              (std::vector<std::string>{"drive/mame/roms/", "extra/roms/", "drive/mame/roms2/"}));
    EXPECT_EQ(again.screenshotfolders,
              (std::vector<std::string>{"drive/mame/shots/", "drive/mame/titles/"}));
    EXPECT_EQ(again.parameters, std::vector<std::string>{"-rompath <gamedir> <gamename>"});
    EXPECT_NE(std::find(r.resultLines.begin(), r.resultLines.end(),
                        "Updated existing emulator \"My Arcade\" with latest information."),
              r.resultLines.end());
}

TEST_F(EmulatorScanTest, ANewEmulatorIsAppendedAfterExistingRecords) {
    auto& recs = ctx->registry.emurecarray;
    // A description and program file make record 1 no longer blank, so the found emulator is
    // appended as record 2.
    recs[0].description = "Hand Made";
    recs[0].programfile = "tool";
    write_program(folder, "drive/vice/x64");
    write_files(folder, "drive/vice/", {"game.d64"});
    const ScanResult r = scan();
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0].description, "Hand Made");
    EXPECT_EQ(records()[1].description, "X64 Vice Commodore C64");
    EXPECT_EQ(records()[1].gamefolders, std::vector<std::string>{"drive/vice/"});
    // currentRecord counts from 1.
    EXPECT_EQ(r.currentRecord, 2);
}

// --- the ends of a scan ---

TEST_F(EmulatorScanTest, NothingFoundShowsTheMessageAndSavesNothing) {
    // A zip alone is no emulator, so nothing is registered or saved and the message is shown once.
    write_files(folder, "drive/games/", {"a.zip"});
    const ScanResult r = scan();
    EXPECT_TRUE(r.found.empty());
    EXPECT_FALSE(r.registrySaved);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Sorry, no viable known Emulators were found. Please click the help button on the "
              "main form for more information.");
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
}

TEST_F(EmulatorScanTest, AStopDuringRegistrationLeavesTheRegistryAsItWas) {
    write_program(folder, "drive/mame/mame");
    write_files(folder, "drive/mame/roms/", {"a.zip", "b.zip", "c.zip"});
    options.saveScanLog = true;
    // The drive walk pumps once per entry of the tree (6); the folder walk of
    // the emulator then stops at its first entry.
    progress.stopAfter = 7;
    // The stop undoes the registration: record 1 stays blank, no result lines are kept and
    // emus.txt is not written.
    const ScanResult r = scan();
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.registrySaved);
    EXPECT_TRUE(r.resultLines.empty());
    ASSERT_EQ(records().size(), 1u);
    EXPECT_TRUE(is_blank_record(records()[0]));
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
    // The log is written (empty, as the dialog's list after Stop), its message once.
    EXPECT_EQ(folder.read("TAVCFG/ScanLog.txt"), "");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Tavrin.exe's Emulator scan results log has been saved to: -\n" + folder.path() +
                  "TAVCFG/ScanLog.txt");
}

TEST_F(EmulatorScanTest, AStopDuringTheDriveWalkEndsAtOnce) {
    for (int i = 0; i < 50; ++i) write_program(folder, "drive/d" + std::to_string(i) + "/mame");
    // The scan ends on the third pump, so at most three of the fifty programs can be found, and
    // the same no-emulators message is shown.
    progress.stopAfter = 3;
    const ScanResult r = scan();
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(progress.pumps, 3);
    EXPECT_LE(r.found.size(), 3u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kNoEmulatorsFoundMessage);
    EXPECT_TRUE(is_blank_record(records()[0]));
}

TEST_F(EmulatorScanTest, ReadOnlyModeKeepsTheScanInMemory) {
    // Registration happens in memory, but no file is written and registrySaved stays false.
    ctx->flags.readonlymode = true;
    write_program(folder, "drive/mame/mame");
    write_files(folder, "drive/mame/roms/", {"a.zip"});
    const ScanResult r = scan();
    EXPECT_FALSE(r.registrySaved);
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].description, "MAME Emulator");
}

// emus.txt would turn a line break into a blank and name a folder that does
// not exist: such programs and folders are left out and named once.
TEST_F(EmulatorScanTest, NamesWithALineBreakAreLeftOutAndNamedOnce) {
    write_program(folder, "drive/good/mame");
    write_files(folder, "drive/good/roms/", {"pacman.zip"});
    // The "\n" folder holds a zip and a picture; with it left out, the record has no screenshot
    // folder.
    write_files(folder, "drive/good/new\nroms/", {"galaga.zip", "snap.png"});
    write_program(folder, "drive/bad\rfolder/x64");
    write_files(folder, "drive/bad\rfolder/games/", {"a.d64"});
    const ScanResult r = scan();
    ASSERT_TRUE(r.registrySaved);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].description, "MAME Emulator");
    EXPECT_EQ(records()[0].gamefolders, (std::vector<std::string>{"drive/good/roms/"}));
    EXPECT_TRUE(records()[0].screenshotfolders.empty());
    EXPECT_EQ(r.unstorable,
              (std::vector<std::string>{drive() + "bad\rfolder/x64", drive() + "good/new\nroms/"}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The names are shown with the breaks written as "\r" and "\n", so the dialog text itself has
    // no break inside a name.
    EXPECT_EQ(dialogs.shown[0].text,
              "The following were left out of the emulator scan because their names contain a\n"
              "line break, which Tavrin.exe cannot store in its emulator settings: -\n"
              "\n"
              "* " +
                  drive() +
                  "bad\\rfolder/x64\n"
                  "* " +
                  drive() +
                  "good/new\\nroms/\n"
                  "\n"
                  "Rename them and scan again to include them.");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);
    // No result line carries a raw line break either.
    for (const auto& line : r.resultLines) EXPECT_FALSE(has_line_break(line)) << line;
}

TEST_F(EmulatorScanTest, TheObserverSeesFoldersCountAndLines) {
    write_program(folder, "drive/a/mame");
    write_program(folder, "drive/b/x64");
    std::vector<std::string> searched, lines;
    std::vector<int> counts;
    ScanObserver observer;
    // searching gets each folder as it is walked, emulatorsFound the running count of programs
    // found, and resultLine each line as it is added.
    observer.searching = [&](const std::string& f) { searched.push_back(f); };
    observer.emulatorsFound = [&](int n) { counts.push_back(n); };
    observer.resultLine = [&](const std::string& l) { lines.push_back(l); };
    const ScanResult r = run_emulator_scan(*ctx, options, progress, observer);
    EXPECT_EQ(searched.front(), drive());
    EXPECT_NE(std::find(searched.begin(), searched.end(), drive() + "a/"), searched.end());
    // One call per program found, with the count so far: 1, then 2.
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(lines, r.resultLines);
}

TEST_F(EmulatorScanTest, TheStartFolderIsFoundIgnoringCase) {
    write_program(folder, "drive/Emus/mame");
    // The start folder is found ignoring case and reported in its real spelling with a trailing
    // slash; a start folder that does not exist finds nothing.
    options.initialFolder = folder.path() + "DRIVE/emus";
    std::vector<std::string> lines;
    const auto found = find_known_executables(*ctx, options, progress, {}, lines);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].folder, drive() + "Emus/");

    options.initialFolder = folder.path() + "missing/";
    EXPECT_TRUE(find_known_executables(*ctx, options, progress, {}, lines).empty());
}

}  // namespace
}  // namespace tav
