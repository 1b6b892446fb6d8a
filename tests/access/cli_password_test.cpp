// tavrin-cli's --password: the commands a lock guards run only with it.
#include <gtest/gtest.h>

#include "access/access.h"
#include "catalogue/list_files.h"
#include "config/settings.h"
#include "support/test_support.h"

namespace tav::test {
namespace {

// Runs the real command-line program, built as TAVRIN_CLI, inside the test folder, so every
// setting it needs must first be saved to disk.
class CliPassword : public ProgramTest {
protected:
    // TAVCFG is created before saving; the password and locks reach the program only through the
    // saved settings.
    void settings(const std::string& password, std::initializer_list<Lock> locks) {
        ctx->settings.password = password;
        // lock_flag returns a reference to the setting that matches the lock, so assigning through
        // it turns that lock on.
        for (Lock l : locks) lock_flag(ctx->settings, l) = true;
        folder.mkdir("TAVCFG");
        ASSERT_TRUE(save_settings(*ctx));
    }
    CliRun run(const std::vector<std::string>& args) {
        return run_cli(TAVRIN_CLI, folder.path(), args);
    }
};

// Crosses each guarded command with three answers: no option, a wrong password, and the right one
// padded with spaces and in mixed case, which must be accepted.
TEST_F(CliPassword, GuardedCommandsNeedTheRightPassword) {
    struct Case {
        Lock lock;
        std::vector<std::string> command;
    };
    const Case commands[] = {
        {Lock::Refresh, {"rebuild"}},
        {Lock::Refresh, {"scan-emulators", "."}},
        {Lock::Startup, {"list"}},
    };
    struct Answer {
        std::vector<std::string> option;
        int exitCode;
        const char* message;  // on stderr; "" for none
    };
    const Answer answers[] = {
        {{}, 1, "Password required\n"},
        {{"--password", "abd"}, 1, "Wrong password\n"},
        {{"--password", " aBC "}, 0, ""},
    };
    for (const auto& c : commands) {
        // Settings are reset for each command, so only that command's lock is set while it runs.
        ctx->settings = Settings{};
        settings("Abc", {c.lock});
        for (const auto& a : answers) {
            std::vector<std::string> args = a.option;
            // The --password option goes before the command words.
            args.insert(args.end(), c.command.begin(), c.command.end());
            const CliRun r = run(args);
            EXPECT_EQ(r.exitCode, a.exitCode) << c.command[0] << " " << r.err;
            // An empty expected message only checks that the gate did not refuse; the exit code
            // above already covers success.
            if (a.message[0])
                EXPECT_EQ(r.err, a.message) << c.command[0];
            else
                EXPECT_EQ(r.err.find("Password required"), std::string::npos) << c.command[0];
        }
    }
}

TEST_F(CliPassword, ImportAndEditNeedThePasswordWhileTheirLockHolds) {
    // A catalogue with one game, so both commands get as far as the lock.
    settings("Abc", {Lock::Import, Lock::Edit});
    GameRow pacman;
    pacman.emuname = "MAME";
    pacman.romname = "pacman.zip";
    // Writes the catalogue straight into TAVCFG so that both commands find pacman.zip.
    folder.write("TAVCFG/gameslst.txt", games_list_text({pacman}));
    const std::string file = folder.write("genres.dat", "[Genre]\r\npacman=Maze\r\n");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"import", file}, {"edit", "pacman.zip", "genre=Maze"}}) {
        const CliRun refused = run(command);
        EXPECT_EQ(refused.exitCode, 1) << command[0];
        EXPECT_EQ(refused.err, "Password required\n") << command[0];
        std::vector<std::string> given = {"--password", "abc"};
        given.insert(given.end(), command.begin(), command.end());
        const CliRun allowed = run(given);
        // Only checks that the gate let the command through, not whether the import or the edit
        // then succeeded.
        EXPECT_EQ(allowed.err.find("Password required"), std::string::npos) << allowed.err;
    }
}

TEST_F(CliPassword, LaunchingAnAdultGameNeedsThePasswordOthersDoNot) {
    settings("Abc", {Lock::AdultGame});
    GameRow adult;
    adult.emuname = "MAME";
    adult.romname = "adult.zip";
    adult.romdesc = "Adult";
    // Mature 'Y' is the field the adult-game lock tests; the plain copy below sets 'N'.
    adult.Mature = 'Y';
    GameRow plain = adult;
    plain.romname = "plain.zip";
    plain.romdesc = "Plain";
    plain.Mature = 'N';
    folder.write("TAVCFG/gameslst.txt", games_list_text({adult, plain}));
    // Neither game file exists: past the gate the launch says it cannot find it.
    CliRun r = run({"launch", "adult.zip"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Password required\n");
    r = run({"--password", "abc", "launch", "adult.zip"});
    // Still exit code 1, but now because the game file is missing, not because of the password.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find("Password"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("adult.zip"), std::string::npos) << r.err;
    // The plain game is launched without a password and still gets as far as the missing file.
    r = run({"launch", "plain.zip"});
    EXPECT_EQ(r.err.find("Password"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("plain.zip"), std::string::npos) << r.err;
}

TEST_F(CliPassword, NoPasswordSetNothingIsRequired) {
    // A password of spaces only counts as none, so the locks set here guard nothing.
    settings("   ", {Lock::Startup, Lock::Refresh, Lock::AdultGame});
    for (const auto& command : {"rebuild", "list"}) {
        const CliRun r = run({command});
        EXPECT_EQ(r.exitCode, 0) << command << ": " << r.err;
        EXPECT_EQ(r.err.find("Password"), std::string::npos) << command;
    }
}

TEST_F(CliPassword, UnguardedCommandsIgnoreThePassword) {
    // No start-up lock, so list is unguarded, and a wrong --password given to it is ignored rather
    // than refused.
    settings("Abc", {Lock::Refresh, Lock::AdultGame});
    const CliRun r = run({"list"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(run({"--password", "wrong", "list"}).exitCode, 0);
}

}  // namespace
}  // namespace tav::test
