/*
 * Tests archive detection, whole-archive extraction into a folder, the disk-space confirmation
 * dialogs, and extraction of one entry under a target name. Each test builds archives with the zip
 * fixtures inside the ProgramTest folder, runs the code through the shared ctx, and checks the
 * result with names(), folder reads and the dialogs recorded in dialogs.shown, whose answers are
 * scripted in dialogs.answers. Failures are expected as -1 or false with the folder left as it
 * was, so most tests set up existing files first and compare them afterwards.
 */
#include "core/zip.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "zip_fixtures.h"

namespace tav {
namespace {

using test::file_bytes;
using test::make_zip;
using test::ProgramTest;
using test::write_bytes;
using test::ZipItem;

class Zip : public ProgramTest {
protected:
    // Paths are taken relative to the test's temporary folder.
    std::string zip(const std::string& rel, const std::vector<ZipItem>& items) {
        return make_zip(folder.path() + rel, items);
    }
    // Names in a folder, sorted.
    std::vector<std::string> names(const std::string& rel) {
        // Sorted so comparisons do not depend on listing order.
        std::vector<std::string> out;
        for (const auto& e : platform::list_folder(folder.path() + rel)) out.push_back(e.name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The path is matched ignoring case, as REAL.ZIP finds real.zip; a file holding only "PK" is not
// taken as a zip while "PKx" is, and a folder named .zip is not.
TEST_F(Zip, IsZipLooksAtTheFirstTwoBytes) {
    zip("real.zip", {{"a.txt", "hello"}});
    folder.write("short.bin", "PK");
    folder.write("three.bin", "PKx");
    folder.write("text.txt", "not a zip");
    folder.mkdir("folder.zip");
    EXPECT_TRUE(is_zip(*ctx, folder.path() + "REAL.ZIP"));
    EXPECT_FALSE(is_zip(*ctx, folder.path() + "short.bin"));
    EXPECT_TRUE(is_zip(*ctx, folder.path() + "three.bin"));
    EXPECT_FALSE(is_zip(*ctx, folder.path() + "text.txt"));
    EXPECT_FALSE(is_zip(*ctx, folder.path() + "folder.zip"));
}

TEST_F(Zip, AMissingFileIsANoWithoutWaiting) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(is_zip(*ctx, folder.path() + "missing.zip"));
    // A missing file must answer at once, without waiting or pumping progress.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(progress.pumps, 0);
}

TEST_F(Zip, ExtractsFilesAndSubFolders) {
    const auto a = zip("set.zip", {{"readme.txt", "top"},
                                   {"docs/", "", ZipItem::Folder},
                                   {"docs/manual.txt", "manual"},
                                   {"deep/er/x.bin", std::string(100000, '\x7f')},
                                   {"empty/", "", ZipItem::Folder},
                                   {"odd..name.txt", "dots inside a name are fine"}});
    // The count is of files written, 4 here: the two folder entries are not counted, yet the empty
    // folder is still made.
    EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "Out"), 4);
    EXPECT_EQ(folder.read("Out/readme.txt"), "top");
    EXPECT_EQ(folder.read("Out/docs/manual.txt"), "manual");
    EXPECT_EQ(folder.read("Out/deep/er/x.bin"), std::string(100000, '\x7f'));
    EXPECT_EQ(folder.read("Out/odd..name.txt"), "dots inside a name are fine");
    EXPECT_TRUE(platform::folder_exists(folder.path() + "Out/empty/"));
    EXPECT_EQ(names("Out"),
              (std::vector<std::string>{"deep", "docs", "empty", "odd..name.txt", "readme.txt"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Zip, ReplacesExistingFilesOfTheSameNamesEvenReadOnly) {
    const std::string old = folder.write("Out/README.TXT", "old text");
    platform::set_read_only(old, true);
    folder.write("Out/Docs/keep.txt", "kept");
    const auto a = zip("set.zip", {{"readme.txt", "new"}, {"docs/manual.txt", "m"}});
    // "out/" finds the existing Out ignoring case; the read-only README.TXT is replaced by
    // readme.txt, named as in the archive, and the existing Docs folder is reused for docs/.
    EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "out/"), 2);
    // One file of that name remains, with the new content; the existing
    // sub-folder is used whatever its letter case.
    EXPECT_EQ(names("Out"), (std::vector<std::string>{"Docs", "readme.txt"}));
    EXPECT_EQ(folder.read("Out/readme.txt"), "new");
    EXPECT_EQ(names("Out/Docs"), (std::vector<std::string>{"keep.txt", "manual.txt"}));
}

TEST_F(Zip, AMissingFolderIsMadeOneLevelOnly) {
    const auto a = zip("set.zip", {{"a.txt", "a"}});
    EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "New"), 1);
    EXPECT_EQ(folder.read("New/a.txt"), "a");
    // Only the last missing level is made, so a target whose parents are missing fails and creates
    // nothing.
    EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "No/Such/Parent/"), -1);
    EXPECT_FALSE(folder.exists("No"));
}

TEST_F(Zip, UnreadableArchivesGiveMinusOneAndWriteNothing) {
    const auto good = file_bytes(
        zip("good.zip", {{"a.txt", std::string(5000, 'a')}, {"b.txt", std::string(5000, 'b')}}));
    write_bytes(folder.path() + "truncated.zip", good.substr(0, good.size() / 2));
    write_bytes(folder.path() + "garbage.zip", "PK\x03\x04 this is not really a zip at all");
    write_bytes(folder.path() + "empty.zip", "");
    // Each kind of broken input must answer -1 and leave Out with nothing in it.
    for (const char* name : {"missing.zip", "truncated.zip", "garbage.zip", "empty.zip"}) {
        EXPECT_EQ(extract_archive(*ctx, folder.path() + name, folder.path() + "Out/"), -1) << name;
        EXPECT_TRUE(names("Out").empty()) << name;
    }
}

TEST_F(Zip, ACorruptEntryLeavesNoHalfFile) {
    // A stored entry keeps its bytes as they are, so one can be damaged in
    // place: the CRC check then fails while reading.
    const std::string path = folder.path() + "stored.zip";
    make_zip(path, {{"a.txt", std::string(3000, 'a'), ZipItem::File, true}});
    std::string bytes = file_bytes(path);
    const auto at = bytes.find(std::string(3000, 'a'));
    ASSERT_NE(at, std::string::npos);
    // Offset 2000 of the 3000 stored bytes is changed, so the CRC check fails only after most of
    // the data has been read.
    bytes[at + 2000] = 'b';
    write_bytes(path, bytes);
    EXPECT_EQ(extract_archive(*ctx, path, folder.path() + "Out/"), -1);
    EXPECT_TRUE(names("Out").empty());
}

// An entry that fails part way (its data damaged or cut short, the archive
// cut short, a write refused) leaves the file it would have replaced as it
// was, and no temporary file beside it.
TEST_F(Zip, AFailedEntryLeavesTheFileItWouldReplaceIntact) {
    const std::string big(20000, 'n');
    struct Case {
        const char* what;
        std::function<std::string(const std::string& path)> archive;
        bool subFolderUnwritable = false;
    };
    // Each case's callback builds set.zip afresh, and the folder is reset on each pass of the loop
    // below.
    const std::vector<Case> cases = {
        {"bad CRC",
         [&](const std::string& path) {
             // readme.txt is stored uncompressed so the fixture can find and damage its bytes.
             make_zip(path, {{"readme.txt", big, ZipItem::File, true}, {"sub/b.txt", "new b"}});
             test::corrupt_stored_entry(path, big);
             return path;
         }},
        {"data cut short",
         [&](const std::string& path) {
             // It is the only entry, as cut_stored_entry requires the entry to be the last one.
             make_zip(path, {{"readme.txt", big, ZipItem::File, true}});
             test::cut_stored_entry(path, big, 1000);
             return path;
         }},
        {"archive cut short",
         [&](const std::string& path) {
             make_zip(path, {{"readme.txt", big}, {"sub/b.txt", "new b"}});
             const std::string bytes = file_bytes(path);
             // Dropping the last 30 bytes removes the 22-byte end record and part of the directory
             // before it.
             write_bytes(path, bytes.substr(0, bytes.size() - 30));
             return path;
         }},
        // The first entry cannot be written; the second would replace a
        // file elsewhere.
        {"write refused",
         [&](const std::string& path) {
             // sub/b.txt comes first so the refused write happens before readme.txt is reached.
             return make_zip(path, {{"sub/b.txt", "new b"}, {"readme.txt", "new readme"}});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The existing name differs in case from the archive's readme.txt, so a replacement would
        // show up as a changed name.
        const std::string readme = folder.write("Out/Readme.TXT", "old readme");
        platform::set_read_only(readme, true);
        folder.write("Out/sub/b.txt", "old b");
        const std::string a = c.archive(folder.path() + "set.zip");
        {
            platform::testing::FaultInjection faults;
            // The injected fault lasts only for this block, so the checks below run with writing
            // allowed again.
            if (c.subFolderUnwritable) faults.writing_fails(folder.path() + "Out/sub");
            EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "Out"), -1);
        }
        EXPECT_EQ(names("Out"), (std::vector<std::string>{"Readme.TXT", "sub"}));
        EXPECT_EQ(names("Out/sub"), (std::vector<std::string>{"b.txt"}));
        EXPECT_EQ(folder.read("Out/Readme.TXT"), "old readme");
        EXPECT_EQ(folder.read("Out/sub/b.txt"), "old b");
        // Made writable again so the next pass can overwrite it.
        platform::set_read_only(readme, false);
    }
}

// Each hostile name is refused; the archive also holds a harmless entry,
// which must not be written either: the archive is refused whole.
TEST_F(Zip, EntriesThatWouldLeaveTheFolderRefuseTheArchive) {
    // A parent reference, an absolute path, an escape through a sub-folder, the backslash form, a
    // drive letter, and a symbolic link entry.
    const std::vector<ZipItem> hostile = {
        {"../evil.txt", "evil"},        {"/abs.txt", "evil"},
        {"sub/../../evil.txt", "evil"}, {"..\\evil.txt", "evil"},
        {"C:\\evil.txt", "evil"},       {"link", "/etc/passwd", ZipItem::Symlink},
    };
    folder.write("Out/good.txt", "existing");
    for (const auto& bad : hostile) {
        // good.txt comes first, so the archive must be refused before any entry is written.
        const auto a = zip("hostile.zip", {{"good.txt", "replaced"}, bad});
        EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "Out/"), -1) << bad.name;
        // Nothing may appear beside Out either.
        EXPECT_EQ(names(""), (std::vector<std::string>{"Out", "hostile.zip"})) << bad.name;
        EXPECT_EQ(names("Out"), (std::vector<std::string>{"good.txt"})) << bad.name;
        EXPECT_EQ(folder.read("Out/good.txt"), "existing") << bad.name;
    }
    EXPECT_FALSE(platform::file_exists("/abs.txt"));
}

// A symbolic link inside the target folder is never followed: an entry
// whose path would pass through one refuses the archive before anything is
// written, whatever the letter case of its names.
TEST_F(Zip, EntriesThroughALinkInTheFolderRefuseTheArchive) {
    const std::string elsewhere = folder.write("Elsewhere/manual.txt", "outside");
    folder.mkdir("Out/real");
    folder.write("Out/good.txt", "existing");
    // docs is an absolute link to Elsewhere; the relative link below reaches the same folder from
    // Out/real.
    std::filesystem::create_directory_symlink(folder.path() + "Elsewhere",
                                              folder.path() + "Out/docs");
    std::filesystem::create_directory_symlink("../../Elsewhere", folder.path() + "Out/real/inner");
    // DOCS and Real check that link names are matched ignoring case.
    const std::vector<ZipItem> throughLinks = {
        {"docs/manual.txt", "replaced"},    {"DOCS/new.txt", "new"},
        {"docs/sub/", "", ZipItem::Folder}, {"docs/sub/deeper.txt", "new"},
        {"Real/inner/new.txt", "new"},
    };
    for (const auto& bad : throughLinks) {
        SCOPED_TRACE(bad.name);
        const auto a = zip("set.zip", {{"good.txt", "replaced"}, bad});
        EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "Out/"), -1);
        EXPECT_EQ(names("Elsewhere"), (std::vector<std::string>{"manual.txt"}));
        EXPECT_EQ(file_bytes(elsewhere), "outside");
        // The docs link itself stays in place.
        EXPECT_EQ(names("Out"), (std::vector<std::string>{"docs", "good.txt", "real"}));
        EXPECT_EQ(folder.read("Out/good.txt"), "existing");
    }
}

// A link standing where an entry's file goes is replaced by the file, as any
// file of that name is; what it pointed to stays as it was. A target folder
// that is itself a link is the user's choice and is used.
TEST_F(Zip, ALinkInPlaceOfAFileIsReplacedNotWrittenThrough) {
    const std::string elsewhere = folder.write("Elsewhere/game.rom", "outside");
    // Read-only, so a write through the link would also show as a changed attribute.
    platform::set_read_only(elsewhere, true);
    folder.mkdir("Out");
    // The link's name differs in case from the entry's game.rom.
    std::filesystem::create_symlink(elsewhere, folder.path() + "Out/GAME.ROM");
    std::filesystem::create_directory_symlink(folder.path() + "Out", folder.path() + "Roms");
    const auto a = zip("set.zip", {{"game.rom", "inside"}});
    EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "Roms"), 1);
    EXPECT_EQ(names("Out"), (std::vector<std::string>{"game.rom"}));
    // A plain file, not a link, now stands at that name.
    EXPECT_EQ(platform::path_kind(folder.path() + "Out/game.rom"), platform::PathKind::File);
    EXPECT_EQ(folder.read("Out/game.rom"), "inside");
    EXPECT_EQ(file_bytes(elsewhere), "outside");
    EXPECT_TRUE(platform::is_read_only(elsewhere));
}

TEST_F(Zip, SpaceCheckPassesQuietlyWithRoomToSpare) {
    // The probe answers free megabytes for a path; 1000 free for 10 needed passes with no dialog.
    EXPECT_TRUE(confirm_space_for_extraction(*ctx, "a.zip", folder.path(), 10,
                                             [](const std::string&) { return 1000.0; }));
    EXPECT_TRUE(dialogs.shown.empty());
}

std::string short_of_space_text(const std::string& archive, const std::string& folder,
                                const std::string& needed) {
    // The needed amount arrives already formatted.
    return "Insufficient disk space to uncompress file\n" + archive + " to " + folder +
           "\n\nPlease free up at least " + needed +
           "Mb before trying again.\nPress Retry to try again, or Cancel to stop.";
}

TEST_F(Zip, SpaceCheckAsksUntilThereIsRoomOrTheUserStops) {
    const std::string archive = folder.path() + "Set.zip";
    const std::string target = folder.path() + "Roms";
    // Archive and folder are shown upper-case, the folder with a trailing slash; 1234.56 needed
    // shows as 1235, four significant digits.
    const std::string text = short_of_space_text(upper(archive), upper(target + "/"), "1235");
    int measured = 0;
    // Short twice, then room enough (and far from the 100 MB floor).
    auto probe = [&](const std::string&) { return ++measured < 3 ? 10.0 : 5000.0; };
    // measured counts probe calls: the first two find 10 MB, the third 5000, so two Retries lead
    // to success after two dialogs.
    dialogs.answers = {Answer::Retry, Answer::Retry};
    EXPECT_TRUE(confirm_space_for_extraction(*ctx, archive, target, 1234.56, probe));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, text);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::RetryCancel);

    dialogs.shown.clear();
    // A Cancel after one Retry gives false after two dialogs.
    dialogs.answers = {Answer::Retry, Answer::Cancel};
    EXPECT_FALSE(confirm_space_for_extraction(*ctx, archive, target, 1234.56,
                                              [](const std::string&) { return 10.0; }));
    EXPECT_EQ(dialogs.shown.size(), 2u);

    // A host that cannot ask (default answer) gives up instead of looping.
    dialogs.shown.clear();
    // With the scripted answers used up, the first dialog's default answer stops the check.
    EXPECT_FALSE(confirm_space_for_extraction(*ctx, archive, target, 1234.56,
                                              [](const std::string&) { return 10.0; }));
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(Zip, SpaceCheckWarnsWhenTheProgramsDiskWouldBeNearlyFull) {
    const std::string archive = folder.path() + "set.zip";
    const std::string text =
        "There is sufficient disk space to uncompress the file\n" + upper(archive) + " to " +
        upper(folder.path()) +
        "\nbut you will have less than 100Mb on your drive for Windows to work with.\n\n"
        "It is therefore recommended that you either Cancel this operation or\n"
        "after the file is uncompressed please free up some disk space.";
    // 150 free minus 60 needed leaves 90, below the 100 MB floor, so a warning with Ok and Cancel
    // appears; Ok goes on.
    auto probe = [](const std::string&) { return 150.0; };
    dialogs.answers = {Answer::Ok};
    EXPECT_TRUE(confirm_space_for_extraction(*ctx, archive, folder.path(), 60, probe));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, text);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::OkCancel);

    dialogs.answers = {Answer::Cancel};
    EXPECT_FALSE(confirm_space_for_extraction(*ctx, archive, folder.path(), 60, probe));
    // Exactly 100 MB left is enough.
    dialogs.shown.clear();
    // 150 minus 50 leaves exactly 100, which passes without a dialog.
    EXPECT_TRUE(confirm_space_for_extraction(*ctx, archive, folder.path(), 50, probe));
    EXPECT_TRUE(dialogs.shown.empty());
    // Another file system is not the program's disk: no warning.
    if (!platform::folder_exists("/proc/")) GTEST_SKIP() << "no second file system";
    // /proc lies on another file system, so 90 MB left there gives no warning.
    EXPECT_TRUE(confirm_space_for_extraction(*ctx, archive, "/proc/", 60, probe));
    EXPECT_TRUE(dialogs.shown.empty());
}

// Sets the uncompressed size of every central directory entry, so that an
// archive of a few bytes claims to need more space than any disk has.
void claim_size(const std::string& path, std::uint32_t size) {
    std::string bytes = file_bytes(path);
    const std::string sig("PK\x01\x02", 4);
    // Each central directory entry's signature is found; its uncompressed size field at offset 24
    // is rewritten little-endian, and the search resumes past the signature.
    for (auto at = bytes.find(sig); at != std::string::npos; at = bytes.find(sig, at + 4))
        for (int i = 0; i < 4; ++i) bytes[at + 24 + i] = static_cast<char>(size >> (8 * i));
    write_bytes(path, bytes);
}

TEST_F(Zip, GivingUpForLackOfSpaceTouchesNothing) {
    // 0xF0000000 bytes is 3840 MB.
    constexpr std::uint32_t kClaim = 0xF0000000u;  // 3840 MB per entry
    const double freeMb = disk_free(folder.path(), 1);
    // Truncating free space by 3840 and adding 3 makes the claimed total exceed free space by more
    // than two entries.
    const int entries = static_cast<int>(freeMb / 3840) + 3;
    std::vector<ZipItem> items;
    for (int i = 0; i < entries; ++i) items.push_back({"f" + std::to_string(i) + ".bin", "x"});
    const std::string a = zip("Huge.zip", items);
    claim_size(a, kClaim);
    folder.write("Out/f0.bin", "existing");

    // Cancel at the first dialog gives up.
    dialogs.answers = {Answer::Cancel};
    EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "Out"), -1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The needed total is entries times 3840 at four significant digits, so 30 entries show as
    // 1.152E5.
    EXPECT_EQ(dialogs.shown[0].text, short_of_space_text(upper(a), upper(folder.path() + "Out/"),
                                                         format_general(entries * 3840.0, 4)));
    EXPECT_EQ(names("Out"), (std::vector<std::string>{"f0.bin"}));
    EXPECT_EQ(folder.read("Out/f0.bin"), "existing");
}

TEST_F(Zip, EntriesLargerThanTheyClaimAreNotWritten) {
    const std::string a = zip("liar.zip", {{"a.bin", std::string(50000, 'z')}});
    // The entry claims 10 bytes but inflates to 50000, and it must not be written at all.
    claim_size(a, 10);
    EXPECT_EQ(extract_archive(*ctx, a, folder.path() + "Out/"), -1);
    EXPECT_TRUE(names("Out").empty());
}

TEST_F(Zip, ExtractSingleFileRenamesTheFirstEntryToTheTarget) {
    folder.mkdir("TAVCFG");
    const auto a = zip("TAVCFG/wizsort.zip", {{"CatList.ini", "[cats]"}, {"other.txt", "o"}});
    // The first entry is written under the target's name while later entries keep their own names;
    // tavcfg() is joined directly to a file name, so it ends with a separator.
    EXPECT_TRUE(extract_single_file(*ctx, a, tavcfg() + "wizsort.ini", false));
    EXPECT_EQ(folder.read("TAVCFG/wizsort.ini"), "[cats]");
    EXPECT_FALSE(folder.exists("TAVCFG/CatList.ini"));
    EXPECT_EQ(folder.read("TAVCFG/other.txt"), "o");
}

TEST_F(Zip, ExtractSingleFileWithTheEntryAlreadyNamedAsTheTarget) {
    folder.mkdir("TAVCFG");
    const auto a = zip("TAVCFG/data.zip", {{"WIZSORT.INI", "new"}});
    folder.write("TAVCFG/Wizsort.ini", "old");
    // The target folder is found ignoring case too.
    EXPECT_TRUE(extract_single_file(*ctx, a, folder.path() + "tavcfg/wizsort.ini", false));
    // The replaced file takes the target's lower-case name, not the entry's WIZSORT.INI nor the
    // old Wizsort.ini.
    EXPECT_EQ(names("TAVCFG"), (std::vector<std::string>{"data.zip", "wizsort.ini"}));
    EXPECT_EQ(folder.read("TAVCFG/wizsort.ini"), "new");
}

TEST_F(Zip, ExtractSingleFileReplacesATargetOfAnotherCase) {
    folder.mkdir("TAVCFG");
    const auto a = zip("TAVCFG/data.zip", {{"inner.dat", "new"}});
    folder.write("TAVCFG/TARGET.DAT", "old");
    EXPECT_TRUE(extract_single_file(*ctx, a, tavcfg() + "target.dat", false));
    EXPECT_EQ(names("TAVCFG"), (std::vector<std::string>{"data.zip", "target.dat"}));
    EXPECT_EQ(folder.read("TAVCFG/target.dat"), "new");
}

TEST_F(Zip, ExtractSingleFileOfANonZip) {
    // With the last argument false, a file that is not a zip counts as done and nothing is copied;
    // with true it is copied to the target.
    const std::string plain = folder.write("plain.dat", "plain data");
    // Taken to be its own target.
    EXPECT_TRUE(extract_single_file(*ctx, plain, folder.path() + "copy.dat", false));
    EXPECT_FALSE(folder.exists("copy.dat"));
    EXPECT_TRUE(extract_single_file(*ctx, plain, folder.path() + "copy.dat", true));
    EXPECT_EQ(folder.read("copy.dat"), "plain data");
    // A missing file is no zip, and cannot be copied.
    EXPECT_FALSE(extract_single_file(*ctx, folder.path() + "missing.dat",
                                     folder.path() + "copy2.dat", true));
}

TEST_F(Zip, ExtractSingleFileOfABrokenZipFails) {
    // Garbage after a local header signature fails, and so does an archive whose first entry is a
    // folder, without creating the target.
    write_bytes(folder.path() + "broken.zip", "PK\x03\x04garbage");
    EXPECT_FALSE(extract_single_file(*ctx, folder.path() + "broken.zip",
                                     folder.path() + "target.dat", false));
    const auto a = zip("dirfirst.zip", {{"sub/", "", ZipItem::Folder}, {"sub/a.txt", "a"}});
    EXPECT_FALSE(extract_single_file(*ctx, a, folder.path() + "Out/target.dat", false));
    EXPECT_FALSE(folder.exists("Out/target.dat"));
}

}  // namespace
}  // namespace tav
