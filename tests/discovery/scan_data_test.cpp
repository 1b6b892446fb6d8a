// scandata.txt, the default non-game folders and ScanLog.txt with its messages.
#include "discovery/scan_data.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

class ScanDataTest : public test::ProgramTest {
protected:
    ScanDataTest() { folder.mkdir("TAVCFG"); }
};

TEST_F(ScanDataTest, TheFileHasItsHeaderCodesAndCrLf) {
    ScanOptions o;
    o.initialFolder = "/home/user/";
    o.excludeNonGameFolders = false;
    o.excludedFolders = {"/PROC/", "/home/user/Documents/"};
    o.saveScanLog = true;
    // The expected text shows the format: a header line, then two spaces, a one-digit code and its
    // value per setting, each ended by CR LF. Code 1 is the start folder, 2 the exclude flag as Y
    // or N, 3 one line per excluded folder in list order, 4 the log flag.
    EXPECT_EQ(scan_data_text(o),
              "Tavrin.exe Scan Settings - you can safely delete this file at any time.\r\n"
              "  1/home/user/\r\n"
              "  2N\r\n"
              "  3/PROC/\r\n"
              "  3/home/user/Documents/\r\n"
              "  4Y\r\n");
}

// The input mixes LF and CR LF endings and has a code line with one leading space and code 17; the
// expectations show none of these stop the other lines being read.
TEST_F(ScanDataTest, ReadingReplacesTheListAndKeepsOnlyExistingFolders) {
    const std::string a = folder.mkdir("a") + "/";
    const std::string b = folder.mkdir("Games/B") + "/";
    ScanOptions o;
    o.excludedFolders = {"/PROC/"};
    apply_scan_data_text(
        "any header\n"
        "  1" +
            folder.path() +
            "games\n"  // no trailing '/', other case
            "  2y\r\n"
            "  3" +
            upper(a) +
            "\r\n"  // stored as written
            "  3" +
            folder.path() +
            "missing/\r\n"  // dropped
            "  3 " +
            b +
            "  \r\n"           // blanks trimmed
            " 17whatever\r\n"  // unknown code
            "  4N\r\n",
        o);
    // Only "Games" exists on disk, so the folder was found ignoring case, yet the value keeps the
    // file's spelling with a '/' added.
    EXPECT_EQ(o.initialFolder, folder.path() + "games/");
    EXPECT_TRUE(o.excludeNonGameFolders);
    // Of three code 3 lines, the missing folder is dropped, upper(a) keeps its case and b loses
    // its surrounding blanks.
    EXPECT_EQ(o.excludedFolders, (std::vector<std::string>{upper(a), b}));
    EXPECT_FALSE(o.saveScanLog);

    // A missing start folder keeps the one there was; only "N" unchecks.
    ScanOptions p;
    apply_scan_data_text("h\r\n  1/no/such/folder/\r\n  2n\r\n  4\r\n", p);
    // The start folder does not exist, so the default "/" stays.
    EXPECT_EQ(p.initialFolder, "/");
    // Lower-case "n" leaves the flag set, and the empty code 4 value leaves the log flag set too.
    EXPECT_TRUE(p.excludeNonGameFolders);
    EXPECT_TRUE(p.saveScanLog);
    EXPECT_TRUE(p.excludedFolders.empty());  // the file's (empty) list replaces the defaults
}

TEST_F(ScanDataTest, SaveAndLoadRoundTrip) {
    ScanOptions o;
    o.initialFolder = folder.mkdir("drive") + "/";
    o.excludeNonGameFolders = false;
    o.saveScanLog = true;
    o.excludedFolders = {folder.mkdir("drive/system") + "/"};
    // The saved file must be byte for byte what scan_data_text builds.
    ASSERT_TRUE(save_scan_data(*ctx, o));
    EXPECT_EQ(folder.read("TAVCFG/scandata.txt"), scan_data_text(o));

    ScanOptions back;
    // Both folders were created with mkdir, because reading drops any folder that does not exist
    // and the round trip would lose them.
    ASSERT_TRUE(load_scan_data(*ctx, back));
    EXPECT_EQ(back.initialFolder, o.initialFolder);
    EXPECT_EQ(back.excludeNonGameFolders, o.excludeNonGameFolders);
    EXPECT_EQ(back.saveScanLog, o.saveScanLog);
    EXPECT_EQ(back.excludedFolders, o.excludedFolders);
}

TEST_F(ScanDataTest, InitialOptionsAreTheDefaultsUnlessTheFileSaysOtherwise) {
    ScanOptions o = initial_scan_options(*ctx);
    EXPECT_EQ(o.initialFolder, "/");
    EXPECT_TRUE(o.excludeNonGameFolders);
    EXPECT_FALSE(o.saveScanLog);
    // With no scandata.txt the exclusion list is the machine's default list.
    EXPECT_EQ(o.excludedFolders, default_excluded_folders());

    // A default folder the file does not list is not excluded.
    folder.write("TAVCFG/scandata.txt", std::string(kScanDataHeader) + "\r\n  3/DEV/\r\n");
    o = initial_scan_options(*ctx);
    EXPECT_EQ(o.excludedFolders, std::vector<std::string>{"/DEV/"});
}

TEST_F(ScanDataTest, ReadOnlyModeWritesNoScanData) {
    ctx->flags.readonlymode = true;
    // In read-only mode saving reports failure and creates no file.
    EXPECT_FALSE(save_scan_data(*ctx, ScanOptions{}));
    EXPECT_FALSE(folder.exists("TAVCFG/scandata.txt"));
}

TEST(DefaultExcludedFolders, AreTheExistingSystemFoldersInUpperCase) {
    const auto& candidates = excluded_folder_candidates();
    // The candidates are held in lower case; each of these must be among them.
    for (const char* wanted : {"/proc/", "/sys/", "/dev/", "/run/", "/snap/", "/var/lib/",
                               "/var/cache/", "/usr/include/", "/usr/share/doc/", "/usr/lib/debug/",
                               "/usr/lib/gcc/", "/usr/share/locale/"})
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), wanted), candidates.end())
            << wanted;

    std::vector<std::string> expected;
    for (const auto& c : candidates)
        if (platform::folder_exists(c)) expected.push_back(upper(c));
    // The defaults are the candidates that exist here, upper-cased, in candidate order.
    EXPECT_EQ(default_excluded_folders(), expected);
    // This machine has these, whatever else it lacks.
    for (const char* present : {"/PROC/", "/DEV/"})
        EXPECT_NE(std::find(expected.begin(), expected.end(), present), expected.end());
}

// --- ScanLog.txt ---

const std::vector<std::string> kLines = {"Found Emulator: mame in folder /emu/",
                                         "Added \"MAME Emulator\" as a new emulator."};

TEST_F(ScanDataTest, TheLogHoldsTheResultLinesAndSaysWhereItIs) {
    // Asked to save and not automatic: the log is written and a message says where.
    log_scan_results(*ctx, true, kLines, false);
    // Each result line is written as given and ended by CR LF.
    EXPECT_EQ(folder.read("TAVCFG/ScanLog.txt"),
              "Found Emulator: mame in folder /emu/\r\n"
              "Added \"MAME Emulator\" as a new emulator.\r\n");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Tavrin.exe's Emulator scan results log has been saved to: -\n" + folder.path() +
                  "TAVCFG/ScanLog.txt");
    // Success is shown with the information icon.
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Information);
}

TEST_F(ScanDataTest, NoLogWhenNotAskedAndNoMessageWhenAutomatic) {
    // Not asked to save: no log file. Automatic: the log is written but no message is shown.
    log_scan_results(*ctx, false, kLines, false);
    EXPECT_FALSE(folder.exists("TAVCFG/ScanLog.txt"));
    log_scan_results(*ctx, true, kLines, true);
    EXPECT_TRUE(folder.exists("TAVCFG/ScanLog.txt"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ScanDataTest, AFailedWriteIsReportedEvenWhenAnOldLogExists) {
    // The expected error text is checked exactly as written, wording included.
    const std::string error =
        "Tavrin.exe's Emulator scan results log could not be has been saved to: -\n" +
        folder.path() +
        "TAVCFG/ScanLog.txt\n"
        "Please check your file access permissions and that another application isn't\n"
        "currently using that file.";
    // Read-only mode writes nothing; the old log is not this scan's.
    folder.write("TAVCFG/ScanLog.txt", "old\r\n");
    ctx->flags.readonlymode = true;
    log_scan_results(*ctx, true, kLines, false);
    // Read-only mode leaves the old log untouched, but the user still gets the error message.
    EXPECT_EQ(folder.read("TAVCFG/ScanLog.txt"), "old\r\n");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, error);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
}

TEST(ScanLogWrite, FailsWithoutItsFolder) {
    // A program folder without TAVCFG, so the log cannot be written.
    test::TempFolder program;  // no TAVCFG
    test::RecordingDialogs dialogs;
    NullProgress progress;
    Context ctx(program.path(), dialogs, progress);
    // save_scan_log reports the failure itself, and log_scan_results turns it into an error
    // dialog.
    EXPECT_FALSE(save_scan_log(ctx, kLines));
    log_scan_results(ctx, true, kLines, false);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
}

}  // namespace
}  // namespace tav
