// tavrin-cli copy and delete over a real program folder: the files, the
// messages, the catalogue afterwards and the locks.
#include "config/registry.h"
#include "config/settings.h"
#include "game_scan_fixtures.h"
#include "maintenance/game_copy.h"
#include "maintenance/game_delete.h"

namespace tav {
namespace {

// Before each test: a MAME emulator with two zipped games and a program file, its record saved,
// and the catalogue built by a "rebuild" run.
class CliCopyDelete : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        test::write_rom_zip(folder, "MAME/ROMS/1941.zip");
        test::write_rom_zip(folder, "MAME/ROMS/pacman.zip");
        folder.write("MAME/mame.exe", "#!/bin/sh\n");
        ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"}, "MAME", "mame.exe")};
        // The tool runs as a separate process, so it only knows the emulator once its record is
        // saved to disk.
        ASSERT_TRUE(save_other_emu_settings(*ctx));
        // Every test relies on this catalogue to find games by file name.
        ASSERT_EQ(cli({"rebuild"}).exitCode, 0);
    }
    test::CliRun cli(const std::vector<std::string>& args) {
        // Runs the TAVRIN_CLI program on this test's folder and returns its exit code and output.
        return test::run_cli(TAVRIN_CLI, folder.path(), args);
    }
    bool listed(const std::string& romname) {
        const test::CliRun list = cli({"list"});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        // Tabs must come before and after the name, so a name that is only part of another does
        // not count.
        return list.out.find("\t" + romname + "\t") != std::string::npos;
    }
    void lock(bool Settings::*flag) {
        // The lock only takes effect with a password, stored as "Abc".
        ctx->settings.password = "Abc";
        ctx->settings.*flag = true;
        // Saved to disk so the tool's process reads the lock.
        ASSERT_TRUE(save_settings(*ctx));
    }
};

TEST_F(CliCopyDelete, CopyKeepsTheFolderNameAndPrintsTheConfirmation) {
    const std::string target = folder.mkdir("OUT") + "/";
    const test::CliRun run = cli({"copy", "--to", target, "pacman.zip", "1941.zip"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The files go under the source folder's name, ROMS, inside the target.
    EXPECT_TRUE(folder.exists("OUT/ROMS/pacman.zip"));
    EXPECT_TRUE(folder.exists("OUT/ROMS/1941.zip"));
    // The confirmation gives the count, 2, and the first game named.
    EXPECT_NE(run.err.find(copy_confirmation(2, "pacman.zip", target)), std::string::npos)
        << run.err;
}

TEST_F(CliCopyDelete, CopyRefusesWhatItCannotDo) {
    folder.mkdir("OUT");
    // Usage errors, a missing --to or no game given, exit with 2; failures while running exit with
    // 1.
    EXPECT_EQ(cli({"copy", "pacman.zip"}).exitCode, 2);
    EXPECT_EQ(cli({"copy", "--to", "OUT"}).exitCode, 2);
    EXPECT_EQ(cli({"copy", "--to", "NOWHERE", "pacman.zip"}).exitCode, 1);
    const test::CliRun missing = cli({"copy", "--to", "OUT", "nosuch.zip"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no game nosuch.zip"), std::string::npos);
    // A refused copy does not create the ROMS folder.
    EXPECT_FALSE(folder.exists("OUT/ROMS"));
}

TEST_F(CliCopyDelete, CopyHonoursItsLock) {
    lock(&Settings::lockcopy);
    folder.mkdir("OUT");
    const test::CliRun refused = cli({"copy", "--to", "OUT", "pacman.zip"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Password required"), std::string::npos);
    EXPECT_FALSE(folder.exists("OUT/ROMS/pacman.zip"));
    // "abc" unlocks a password stored as "Abc", so letter case does not count.
    EXPECT_EQ(cli({"--password", "abc", "copy", "--to", "OUT", "pacman.zip"}).exitCode, 0);
    EXPECT_TRUE(folder.exists("OUT/ROMS/pacman.zip"));
}

TEST_F(CliCopyDelete, DeleteRemovesTheFileAndTheRowWithTheDefaultSettings) {
    // The file name is given in capitals and still found.
    const test::CliRun run = cli({"delete", "PACMAN.ZIP"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(folder.exists("MAME/ROMS/pacman.zip"));
    // Copy first is on by default.
    EXPECT_TRUE(folder.exists("TAVCFG/Deleted_Games_Folder/pacman.zip"));
    EXPECT_NE(run.err.find(delete_confirmation(1, "pacman.zip")), std::string::npos) << run.err;
    EXPECT_FALSE(listed("pacman.zip"));
    EXPECT_TRUE(listed("1941.zip"));
}

TEST_F(CliCopyDelete, DeleteHonoursItsLock) {
    lock(&Settings::lockdelete);
    // A wrong password removes nothing and the row stays in the list.
    const test::CliRun refused = cli({"--password", "wrong", "delete", "pacman.zip"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Wrong password"), std::string::npos);
    EXPECT_TRUE(folder.exists("MAME/ROMS/pacman.zip"));
    EXPECT_TRUE(listed("pacman.zip"));
    EXPECT_EQ(cli({"--password", "ABC", "delete", "pacman.zip"}).exitCode, 0);
    EXPECT_FALSE(folder.exists("MAME/ROMS/pacman.zip"));
}

}  // namespace
}  // namespace tav
