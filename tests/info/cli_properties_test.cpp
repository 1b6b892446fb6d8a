// tavrin-cli properties over a real program folder.
#include <gtest/gtest.h>

#include "access/access.h"
#include "config/registry.h"
#include "config/settings.h"
#include "info/game_information.h"
#include "info/game_properties.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;

// Each test gets a Gens emulator with a 1536-byte ROM, a PNG snapshot and a gameinfo.dat with a
// [sonic] section. The catalogue is rebuilt by the CLI before the test body runs.
class CliProperties : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        folder.write("gens/gens.exe", "x");
        folder.write("gens/roms/sonic.bin", std::string(1536, 's'));
        folder.write("gens/snap/sonic.png", "p");
        folder.write("gens/gameinfo.dat",
                     crlf({"Tavrin.exe Gameinfo.dat file for Gens Version 2.11", "[sonic]",
                           "Sonic the Hedgehog"}));
        ctx->registry.emurecarray = {test::make_emulator("Gens", "gens/", "gens.exe")
                                         .games({"gens/roms/"}, "*.bin")
                                         .pictures({"gens/snap/"})};
        // Saved first, since the CLI runs apart from this process and sees only what is on disk.
        ASSERT_TRUE(save_other_emu_settings(*ctx));
        ASSERT_EQ(cli({"rebuild"}).exitCode, 0);
    }
    // Runs the TAVRIN_CLI program against the test folder and returns its exit code, stdout and
    // stderr.
    test::CliRun cli(const std::vector<std::string>& args) {
        return test::run_cli(TAVRIN_CLI, folder.path(), args);
    }
};

TEST_F(CliProperties, LabelsAndValuesThenTheInformationText) {
    // The upper-case SONIC.BIN still finds sonic.bin.
    const test::CliRun r = cli({"properties", "SONIC.BIN", "--emulator", "Gens"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // 1536 bytes / 1024 = 1.50 Kb. The screenshot name keeps the ROM's stem with an upper-case
    // extension.
    const std::string expected =
        "Game/Rom Name:\tsonic.bin\n"
        "Emulator Description:\tGens SEGA Genesis/Mega-Drive/Sega-CD/Mega-CD/32X system "
        "Emulator\n"
        "Emulator Folder:\tgens/\n"
        "Game/Rom Folder:\tgens/roms/\n"
        "Emulator EXE Name:\tgens.exe\n"
        "Screenshot Folder:\tgens/snap/\n"
        "Screenshot Filename:\tsonic.PNG\n"
        "Batch File Folder:\t<Not Available>\n"
        "Batch (.bat) Filename:\t<Not Available>\n"
        "Size:\t1.50 Kb, = 1536 bytes\n";
    ASSERT_EQ(r.out.substr(0, expected.size()), expected);
    const std::string rest = r.out.substr(expected.size());
    // The date depends on the file's time, so only the label is checked. The gameinfo text follows
    // the first blank line.
    EXPECT_EQ(rest.rfind("Date/Time Modified:\t", 0), 0u) << rest;
    const auto blank = rest.find("\n\n");
    ASSERT_NE(blank, std::string::npos) << rest;
    EXPECT_EQ(rest.substr(blank + 2), std::string(kGameinfoBanner) + "\nSonic the Hedgehog\n");
}

// Marking the game adult and locking with "Secret" keeps the properties visible, but the
// information is replaced by the adult line.
TEST_F(CliProperties, AdultGameNeedsThePasswordForItsInformation) {
    ASSERT_EQ(cli({"edit", "sonic.bin", "adult=Y"}).exitCode, 0);
    ctx->settings.password = "Secret";
    ctx->settings.lockadult = true;
    ASSERT_TRUE(save_settings(*ctx));

    const std::string withheld = std::string(kAdultContentLine) + "\n";
    test::CliRun r = cli({"properties", "sonic.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "Password required\n");
    EXPECT_NE(r.out.find("Size:\t1.50 Kb, = 1536 bytes\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - withheld.size()), withheld);

    // A wrong password gives its own message and still withholds the information.
    r = test::run_cli(TAVRIN_CLI, folder.path(),
                      {"--password", "wrong", "properties", "sonic.bin"});
    EXPECT_EQ(r.err, "Wrong password\n");
    EXPECT_EQ(r.out.substr(r.out.size() - withheld.size()), withheld);

    // The lower-case "secret" unlocks a password saved as "Secret", so the comparison ignores
    // case.
    r = test::run_cli(TAVRIN_CLI, folder.path(),
                      {"--password", "secret", "properties", "sonic.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\n\n" + std::string(kGameinfoBanner) + "\nSonic the Hedgehog\n"),
              std::string::npos)
        << r.out;
}

// Usage errors exit with 2: no game, two games, or --emulator without a value. A game missing from
// the catalogue, or held by no emulator of the given name, exits with 1.
TEST_F(CliProperties, UsageAndUnknownGames) {
    EXPECT_EQ(cli({"properties"}).exitCode, 2);
    EXPECT_EQ(cli({"properties", "a.bin", "b.bin"}).exitCode, 2);
    EXPECT_EQ(cli({"properties", "sonic.bin", "--emulator"}).exitCode, 2);
    const test::CliRun r = cli({"properties", "tails.bin"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no game tails.bin in the catalogue"), std::string::npos) << r.err;
    EXPECT_EQ(cli({"properties", "sonic.bin", "--emulator", "Other"}).exitCode, 1);
}

}  // namespace
}  // namespace tav
