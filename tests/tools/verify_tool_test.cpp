// The ROM verification report end to end against the stand-in MAME: two
// game folders (one with a blank in its name), today's -verifyroms and an
// old MAME's -verifysets, Stop, and the failures.
#include <gtest/gtest.h>

#include <regex>

#include "core/program_names.h"
#include "core/text.h"
#include "platform/fault_injection.h"
#include "tools/verify_report.h"
#include "tools_fixture.h"

namespace tav::test {
namespace {

// The confirmation question the tool asks first; messages() is compared against it exactly, so its
// wording must match the tool's character for character.
const std::string kQuestion =
    "This option will attempt to interrogate your M.A.M.E emulator to produce a \"ROM "
    "Verification\n"
    "Report\" which will list games that work and don't work.\n"
    "You can then use this list to work out which of your game ROM files need to be "
    "re-downloaded.\n\n"
    "This is a fairly complicated process and can't be guaranteed to work on all platforms.\n"
    "Continue?";
// The general failure text. It follows "Failed to run MAME correctly." when the emulator cannot
// start, and it is the last message in read-only mode.
const std::string kFailed =
    "Failed to create ROM verification report.\n"
    "This may be because the program is running from a read only device such as\n"
    "a CD, or the program does not have full read, write, create and delete\n"
    "file access rights on this drive.";

// A catalogue row tied to emulator record 1, the record every test passes to verify_mame_roms. The
// size is in Kb, and the parent zip stays empty when there is none.
GameRow row(const char* rom, const char* description, int kb, const char* parent = "") {
    GameRow g;
    g.emuname = "MAME";
    g.emurecno = 1;
    g.romname = rom;
    g.romdesc = description;
    g.thefilesize = kb;
    g.parentrom = parent;
    return g;
}

// Gives the tool a two-game catalogue: puckman.zip, and badone.zip whose parent is puckman.zip.
// Any set the emulator reports beyond these two shows in the report with 0 Kb and "*Not
// Recognised*", like bestone.zip and galaxian.zip.
class VerifyTool : public ToolsTest {
protected:
    VerifyTool() {
        ctx->games = {row("puckman.zip", "Puck Man", 24),
                      row("badone.zip", "Bad One", 5, "puckman.zip")};
    }
    // The tests expect the report at TAVCFG/verify.txt under the program folder, including when
    // the emulator's folder cannot be written.
    std::string report_path() const { return folder.path() + "TAVCFG/verify.txt"; }
    // Reads the written report back as lines without their ends.
    std::vector<std::string> report_lines() const {
        std::vector<std::string> lines;
        const std::string text = folder.read("TAVCFG/verify.txt");
        LineReader reader(text);
        std::string line;
        while (reader.next(line)) lines.push_back(line);
        return lines;
    }
    // The success message, which embeds the report's full path; it is also expected as the last
    // message when the opener fails for reasons other than a missing association.
    std::string created() const {
        return "M.A.M.E ROM Verification Report file: -\n" + report_path() +
               "\n- has been created successfully, click OK to view the report.";
    }
};

// Runs twice: once with today's output, and once with STANDIN_MAME_OLD set so the test emulator
// answers like an old version. Both runs must produce the same 29-line report. The dialog and host
// records are cleared each round because the fixture keeps them. The host must see release, open
// and restore in that order.
TEST_F(VerifyTool, ReportsTheSetsOfBothFoldersWithTodaysAndAnOldMame) {
    for (const bool old : {false, true}) {
        env.set("STANDIN_MAME_OLD", old ? "1" : "");
        dialogs.shown.clear();
        host.calls.clear();
        EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Completed) << old;
        EXPECT_EQ(messages(), (std::vector<std::string>{kQuestion, created()}));
        EXPECT_EQ(host.calls,
                  (std::vector<std::string>{"release", "open " + report_path(), "restore"}));
        const std::string f1 = folder.path() + "ro ms 1/";
        const std::string f2 = folder.path() + "roms2/";
        const std::vector<std::string> lines = report_lines();
        // Asserting the size first keeps the indexing below in range, and on failure the whole
        // file is printed.
        ASSERT_EQ(lines.size(), 29u) << folder.read("TAVCFG/verify.txt");
        // The creation time changes from run to run, so only its shape is matched. The comparison
        // then starts after it, leaving the title and its rule unchecked.
        EXPECT_TRUE(std::regex_match(
            lines[2], std::regex("Report Created     : \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")))
            << lines[2];
        // The first game folder's name holds blanks, while the Emulator Folder line shows the
        // emulator folder relative to the program folder.
        const std::vector<std::string> tail(lines.begin() + 3, lines.end());
        // The stand-in also reports pacman through puckman's archive, as
        // today's MAME does: pacman.zip is not in the folder, so not listed.
        EXPECT_EQ(
            tail,
            (std::vector<std::string>{
                "Emulator Name      : MAME",
                "Emulator Folder    : MA ME;1/",
                std::string("Tavrin.exe Website : ") + kWebsiteAddress,
                "",
                "Games with \"bad\" romsets - these may need to be re-downloaded: -",
                std::string(64, '-'),
                "Game file " + f1 +
                    "badone.zip is bad (parent rom is puckman.zip) - file size       5 Kb (\"Bad "
                    "One\")",
                "Total number of games in this category: 1",
                "",
                "Games with \"best available\" romsets - these should all work OK: -",
                std::string(65, '-'),
                "Game file " + f1 +
                    "bestone.zip is best available - file size       0 Kb (\"*Not Recognised*\")",
                "Total number of games in this category: 1",
                "",
                "Games with \"good\" romsets - these should all work OK: -",
                std::string(55, '-'),
                "Game file " + f1 + "puckman.zip is good - file size      24 Kb (\"Puck Man\")",
                "Game file " + f2 +
                    "galaxian.zip is good  - file size       0 Kb (\"*Not Recognised*\")",
                "Total number of games in this category: 2",
                "",
                "Games with other verification information: -",
                std::string(44, '-'),
                "badone        : badone.1 (4096 bytes) - NOT FOUND",
                "Total number of games in this category: 1",
                "",
                "End of Report"}))
            << old;
        // After the run, the emulator folder holds only the emulator link and TAVCFG holds only
        // the program list and the new report. Any other file left behind by the tool would fail
        // these checks.
        EXPECT_EQ(files_in(kMameFolder), std::vector<std::string>{"mame"});
        EXPECT_EQ(files_in("TAVCFG"), (std::vector<std::string>{"mameprograms.txt", "verify.txt"}));
    }
}

// Empty and all-blank game folder entries count as none. The tool fails with an error box before
// asking the question, and it never calls the host.
TEST_F(VerifyTool, AnEmulatorWithoutGameFoldersIsRefusedAtOnce) {
    ctx->registry.emurecarray[0].gamefolders = {"", "  "};
    EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Failed);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "This emulator does not have any game folders set up - can't "
                              "perform the ROM Verification check."});
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
    EXPECT_EQ(host.calls, std::vector<std::string>{});
}

// The test emulator is made to sleep for 30 s, and Stop is pressed once the waiting message
// appears. The tool must give up well within 15 s and say "Process aborted.". It must still
// restore the catalogue, and it must leave the earlier report untouched.
TEST_F(VerifyTool, StopWhileMameRunsWritesNoReport) {
    folder.write("TAVCFG/verify.txt", "earlier report");
    env.set("STANDIN_MAME_SLEEP_MS", "30000");
    stop_on("Waiting for ROM verification list file");
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15));
    EXPECT_EQ(messages(), (std::vector<std::string>{kQuestion, "Process aborted."}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"release", "restore"}));
    EXPECT_EQ(folder.read("TAVCFG/verify.txt"), "earlier report");
    EXPECT_EQ(files_in(kMameFolder), std::vector<std::string>{"mame"});
}

// Removing the emulator link makes starting it fail. Two failure messages follow, no report is
// written, and release is still paired with restore.
TEST_F(VerifyTool, AMameThatCannotBeStartedFailsTheReport) {
    ::unlink((mame() + "mame").c_str());
    EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Failed);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{kQuestion, "Failed to run MAME correctly.", kFailed}));
    EXPECT_FALSE(folder.exists("TAVCFG/verify.txt"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"release", "restore"}));
}

// Writing into the emulator's folder is made to fail, yet the run completes, and TAVCFG ends up
// with only the program list and the report.
TEST_F(VerifyTool, WorksInTavcfgWhenTheMameFolderCannotBeWritten) {
    platform::testing::FaultInjection faults;
    faults.writing_fails(mame());
    EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Completed);
    EXPECT_EQ(messages().back(), created());
    EXPECT_EQ(files_in("TAVCFG"), (std::vector<std::string>{"mameprograms.txt", "verify.txt"}));
}

// A NoAssociation answer replaces the success message with one that names the report path and says
// it cannot be opened.
TEST_F(VerifyTool, AReportWithoutAnAssociatedProgramIsSaid) {
    host.openAnswer = platform::ShellOpenResult::NoAssociation;
    EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Completed);
    EXPECT_EQ(messages().back(), "The report file \"" + report_path() +
                                     "\"\nHas no program assiociated with it - unable to open.");
    // Other refusals of the opener are not reported.
    dialogs.shown.clear();
    host.openAnswer = platform::ShellOpenResult::OtherError;
    EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Completed);
    EXPECT_EQ(messages().back(), created());
}

// Answering No gives Declined after only the question, while release and restore still happen as a
// pair. Read-only mode gives Failed with the general failure text, and no report is written.
TEST_F(VerifyTool, NoOrReadOnlyModeRunsNothing) {
    dialogs.answers = {Answer::No};
    EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Declined);
    EXPECT_EQ(messages(), std::vector<std::string>{kQuestion});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"release", "restore"}));
    ctx->flags.readonlymode = true;
    EXPECT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Failed);
    EXPECT_EQ(messages().back(), kFailed);
    EXPECT_FALSE(folder.exists("TAVCFG/verify.txt"));
}

}  // namespace
}  // namespace tav::test
