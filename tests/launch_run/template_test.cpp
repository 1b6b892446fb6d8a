// The template builder of emulators other than MAME, over a real folder so
// that the short-path rule decides what the tags become.
#include <gtest/gtest.h>

#include "launch/command_line_split.h"
#include "launch/non_mame_command_line.h"
#include "launch_fixture.h"
#include "platform/platform.h"

namespace tav::test {
namespace {

class TemplateTest : public LaunchTest {
protected:
    TemplateTest() {
        folder.write("Games/C64/INVADERS.D64", "x");
        number = add_emulator(make_emulator("VICE C64", "Emus/Vice/", "x64")
                                  .games({"Games/Other/", "Games/C64/"}, "*.d64"));
    }

    NonMameParameters build(std::vector<std::string> lines,
                            const std::string& game = "invaders.d64",
                            const std::string& pictures = "") {
        ctx->registry.emurecarray[static_cast<std::size_t>(number) - 1].parameters =
            std::move(lines);
        const auto r = calculate_non_mame_parameters(*ctx, "VICE C64", game, number, pictures);
        // The text always splits back into what the emulator receives.
        EXPECT_EQ(split_command_line(r.parameters), r.arguments) << r.parameters;
        return r;
    }
    // "{dir}" stands for the game folder's real absolute path.
    std::string expand(std::string s) const {
        const std::string dir = folder.path() + "Games/C64/";
        for (auto at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}"))
            s.replace(at, 5, dir);
        return s;
    }

    int number = 0;
};

TEST_F(TemplateTest, ReplacesTheTagsOfEachLine) {
    struct Case {
        std::vector<std::string> lines;
        std::string parameters;
        std::vector<std::string> arguments;
        bool fileassociation;
    };
    const Case cases[] = {
        // The file on disk answers its own letter case: the short name.
        {{"-autostart <gamedir><gamename>"},
         "-autostart {dir}INVADERS.D64",
         {"-autostart", "{dir}INVADERS.D64"},
         false},
        {{"-rompath <gamedir> <gamename>"},
         "-rompath {dir} INVADERS.D64",
         {"-rompath", "{dir}", "INVADERS.D64"},
         false},
        {{"-g <shortgamename>"}, "-g INVADERS", {"-g", "INVADERS"}, false},
        // Tags count in lower case only.
        {{"<GAMENAME> <Gamedir>"}, "<GAMENAME> <Gamedir>", {"<GAMENAME>", "<Gamedir>"}, false},
        // A tag twice in one line is replaced both times.
        {{"<shortgamename>-<shortgamename>.sav"},
         "INVADERS-INVADERS.sav",
         {"INVADERS-INVADERS.sav"},
         false},
        // The file association tag in any case; the line keeps the rest.
        {{"<File Association><gamedir><gamename>"},
         "{dir}INVADERS.D64",
         {"{dir}INVADERS.D64"},
         true},
        {{"<file association><gamedir><gamename>"},
         "{dir}INVADERS.D64",
         {"{dir}INVADERS.D64"},
         true},
        // Lines are trimmed; a blank one adds nothing, not even a space.
        {{"  -x  ", "   ", "", "-y"}, "-x -y", {"-x", "-y"}, false},
        {{}, "", {}, false},
        // No screenshot folder: the tag's word leaves nothing behind.
        {{"-snap <picdir>"}, "-snap", {"-snap"}, false},
        // A word the template quotes stays one argument.
        {{"-cfg \"my <shortgamename>.cfg\""},
         "-cfg \"my INVADERS.cfg\"",
         {"-cfg", "my INVADERS.cfg"},
         false},
    };
    for (const Case& c : cases) {
        const auto r = build(c.lines);
        const std::string label = c.lines.empty() ? "(none)" : c.lines.front();
        EXPECT_EQ(r.parameters, expand(c.parameters)) << label;
        std::vector<std::string> args;
        for (const auto& a : c.arguments) args.push_back(expand(a));
        EXPECT_EQ(r.arguments, args) << label;
        EXPECT_EQ(r.fileassociation, c.fileassociation) << label;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TemplateTest, AMissingGameOrPictureFolderGivesEmptyTags) {
    auto r = build({"-x <gamedir><gamename> <shortgamename>"}, "missing.d64");
    EXPECT_EQ(r.parameters, "-x");
    folder.mkdir("Snaps/C64");
    r = build({"-snap <picdir>"}, "invaders.d64", "Snaps/C64/");
    EXPECT_EQ(r.parameters, "-snap " + folder.path() + "Snaps/C64/");
    r = build({"-snap <picdir>"}, "invaders.d64", "Snaps/Missing/");
    EXPECT_EQ(r.parameters, "-snap");
}

TEST_F(TemplateTest, NamesWithBlanksAndShellCharactersStayOneArgument) {
    const std::string name = "Space $(touch x); it's \"a\" game.d64";
    folder.write("Games/C64/" + name, "x");
    const auto r = build({"-autostart <gamedir><gamename>", "-name <shortgamename>"}, name);
    const std::string path = folder.path() + "Games/C64/" + name;
    EXPECT_EQ(r.arguments, (std::vector<std::string>{"-autostart", path, "-name",
                                                     "Space $(touch x); it's \"a\" game"}));
    EXPECT_EQ(r.parameters, "-autostart " + quote_argument(path) + " -name " +
                                quote_argument("Space $(touch x); it's \"a\" game"));
}

TEST_F(TemplateTest, AValueHoldingATagIsNotReplacedAgain) {
    // A folder may be named like a tag here; the replacement must not loop.
    folder.write("Games/<gamedir>/pac.d64", "x");
    ctx->registry.emurecarray[static_cast<std::size_t>(number) - 1].gamefolders = {
        "Games/<gamedir>/"};
    const auto r = build({"<gamedir><gamename>"}, "pac.d64");
    EXPECT_EQ(r.parameters, folder.path() + "Games/<gamedir>/pac.d64");
}

TEST_F(TemplateTest, SetEnvLinesSetTheVariableAndLeaveTheirSpace) {
    const auto r = build({"-a", "<setenv\"TAVRIN_T_X\"=\"1\">", "-b"});
    EXPECT_EQ(r.parameters, "-a  -b");
    EXPECT_EQ(r.arguments, (std::vector<std::string>{"-a", "-b"}));
    EXPECT_EQ(platform::get_env("TAVRIN_T_X"), "1");

    // Tags are replaced before the directive is taken apart; quotes optional.
    build({"<SetEnv\"TAVRIN_T_BEEB\"=\"S:80:discims\\<gamename>\">"});
    EXPECT_EQ(platform::get_env("TAVRIN_T_BEEB"), "S:80:discims\\INVADERS.D64");
    build({"<setenvTAVRIN_T_PLAIN=plain value>"});
    EXPECT_EQ(platform::get_env("TAVRIN_T_PLAIN"), "plain value");
    // A value is cut to 254 characters.
    build({"<setenv\"TAVRIN_T_LONG\"=\"" + std::string(300, 'v') + "\">"});
    EXPECT_EQ(platform::get_env("TAVRIN_T_LONG"), std::string(254, 'v'));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TemplateTest, ASetEnvLineThatFailsIsShownAndPassedOn) {
    struct Case {
        std::string line;
        std::string failure;
    };
    const Case cases[] = {
        {"<SETENV>", "There is no \"=\" between the variable's name and its value."},
        {"<setenv\"\"=\"x\">", "The variable's name is empty."},
        {"<setenv>TAVRIN_T_N=1", "The variable's name is empty."},
    };
    for (const Case& c : cases) {
        dialogs.shown.clear();
        const auto r = build({"-a", c.line});
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.line;
        EXPECT_EQ(dialogs.shown[0].text,
                  "Error, failed to set environment variable \"" + c.line +
                      "\", the error is: -\n" + c.failure +
                      "\nPlease ensure that you have the correct environment variable settings "
                      "by\nre-reading the documentation for this emulator, and testing it first "
                      "by\nrunning it from a command prompt.");
        // The line goes into the parameters as it stands.
        EXPECT_EQ(r.parameters, "-a " + c.line);
    }
    EXPECT_FALSE(platform::get_env("TAVRIN_T_N").has_value());
}

TEST_F(TemplateTest, AnUnknownEmulatorGivesNothing) {
    EXPECT_EQ(calculate_non_mame_parameters(*ctx, "VICE C64", "invaders.d64", 0).parameters, "");
    EXPECT_EQ(calculate_non_mame_parameters(*ctx, "VICE C64", "invaders.d64", 99).parameters, "");
}

}  // namespace
}  // namespace tav::test
