// What a MAME program answers about itself: the parsers, the cache, asking
// the stand-in MAME.
#include "config/mame_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> no_env(const std::string&) {
    return std::nullopt;
}

// --- the parsers ---

TEST(MameShowconfig, OptionsTheirKindsAndTheTwoFolders) {
    const MameProgramAnswer a = parse_mame_showconfig(
        "\n#\n# CORE SEARCH PATH OPTIONS\n#\n"
        "rompath                   \"$HOME/my roms;/usr/share/games/mame/roms\"\n"
        "snapshot_directory        $HOME/.mame/snap\n"
        "window                    0\n"
        "throttle                  1\n"
        "sound                     auto\n"
        "gamma                     1.0\n"
        "ctrlr                     \n"
        "bad-name                  1\n");
    EXPECT_TRUE(a.answered);
    EXPECT_EQ(a.rompath, "$HOME/my roms;/usr/share/games/mame/roms");
    EXPECT_EQ(a.snapshotDirectory, "$HOME/.mame/snap");
    struct Case {
        const char* argument;
        bool known;
    } cases[] = {
        {"-window", true},    {"-nowindow", true}, {"-throttle", true}, {"-nothrottle", true},
        {"-sound", true},     {"-nosound", false}, {"-gamma", true},    {"-nogamma", false},
        {"-ctrlr", true},     {"-rompath", true},  {"-dd", false},      {"-nodd", false},
        {"-bad-name", false}, {"window", false},   {"-", false},        {"-no", false},
    };
    for (const auto& c : cases) EXPECT_EQ(a.knows_argument(c.argument), c.known) << c.argument;
    EXPECT_TRUE(a.knows_switch("window"));
    EXPECT_FALSE(a.knows_switch("sound"));
    EXPECT_TRUE(a.knows_value("sound"));
    // A number shown as 0 or 1 is taken with a value too.
    EXPECT_TRUE(a.knows_value("window"));
}

TEST(MameShowconfig, TextsThatAreNoAnswer) {
    for (const char* text :
         {"", "\n\n", "# only a comment\n", "Error: unknown option: -showconfig\n", "   \n\t\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_mame_showconfig(text).answered);
        EXPECT_FALSE(parse_mame_showusage(text).answered);
    }
}

TEST(MameShowusage, NamesWithoutTheirKinds) {
    const MameProgramAnswer a = parse_mame_showusage(
        "Usage:  mame [machine] [media] [software] [options]\n\nOptions:\n\n#\n"
        "-window              enable window mode; otherwise, full screen mode is assumed\n"
        "-sound               sound output method: \n"
        "-joystick_contradictoryenable contradictory direction\n");
    EXPECT_TRUE(a.answered);
    EXPECT_TRUE(a.knows_argument("-window"));
    EXPECT_TRUE(a.knows_argument("-nowindow"));
    EXPECT_TRUE(a.knows_value("sound"));
    EXPECT_TRUE(a.knows_switch("sound"));
    EXPECT_FALSE(a.knows("Usage:"));
    EXPECT_EQ(a.rompath, "");
}

TEST(MamePaths, VariablesAsMameReadsThem) {
    const EnvLookup env = [](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return "/home/ann";
        if (name == "GAMES_1") return "/srv/games";
        return std::nullopt;
    };
    struct Case {
        const char* value;
        const char* expanded;
    } cases[] = {
        {"$HOME/mame/roms", "/home/ann/mame/roms"},
        {"${HOME}/mame", "/home/ann/mame"},
        {"$GAMES_1/roms;$HOME", "/srv/games/roms;/home/ann"},
        {"~/roms", "/home/ann/roms"},
        {"a~/roms", "a~/roms"},
        {"$UNSET/roms", "/roms"},
        {"${UNSET", "${UNSET"},
        {"cost $5", "cost "},
        {"end$", "end$"},
        {"$-x", "$-x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand_mame_variables(c.value, env), c.expanded) << c.value;
}

TEST(MamePaths, ListsSplitExpandedAndTakenFromTheMameFolder) {
    const EnvLookup env = [](const std::string& name) -> std::optional<std::string> {
        return name == "HOME" ? std::optional<std::string>("/home/ann") : std::nullopt;
    };
    EXPECT_EQ(mame_path_folders("$HOME/mame/roms; roms ;;/usr/share/games/mame/roms/", env,
                                "/usr/games/"),
              (std::vector<std::string>{"/home/ann/mame/roms/", "/usr/games/roms/",
                                        "/usr/share/games/mame/roms/"}));
    EXPECT_TRUE(mame_path_folders("", env, "/usr/games/").empty());
    EXPECT_EQ(mame_path_folders("../roms", no_env, "/opt/mame"),
              std::vector<std::string>{"/opt/roms/"});
}

// --- the cache file ---

MameProgramEntry entry(const std::string& path, bool answered) {
    MameProgramEntry e;
    e.path = path;
    e.stamp = "123 456 789";
    e.answer.answered = answered;
    if (answered) {
        e.answer.options = {{"window", MameOptionKind::Switch},
                            {"sound", MameOptionKind::Value},
                            {"listxml", MameOptionKind::Either}};
        e.answer.rompath = "$HOME/mame/roms;/usr/share/games/mame/roms";
        e.answer.snapshotDirectory = "$HOME/.mame/snap";
    }
    return e;
}

void expect_same(const std::vector<MameProgramEntry>& a, const std::vector<MameProgramEntry>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].path, b[i].path);
        EXPECT_EQ(a[i].stamp, b[i].stamp);
        EXPECT_EQ(a[i].answer.answered, b[i].answer.answered);
        EXPECT_EQ(a[i].answer.options, b[i].answer.options);
        EXPECT_EQ(a[i].answer.rompath, b[i].answer.rompath);
        EXPECT_EQ(a[i].answer.snapshotDirectory, b[i].answer.snapshotDirectory);
    }
}

TEST(MameProgramsFile, ReadsBackWhatItWrote) {
    const std::vector<MameProgramEntry> entries = {entry("/usr/games/mame", true),
                                                   entry("/opt/old mame, 0.36/mame", false)};
    const std::string text = mame_programs_text(entries);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "TAVRIN MAME PROGRAM ANSWERS\r\n");
    expect_same(read_mame_programs(text), entries);
}

TEST(MameProgramsFile, DamagedEntriesAreLeftOut) {
    const std::vector<MameProgramEntry> both = {entry("/a/mame", true), entry("/b/mame", true)};
    const std::string text = mame_programs_text(both);
    const std::string secondStart = text.substr(0, text.find("1,/b/mame"));
    struct Case {
        const char* name;
        std::string text;
        std::vector<MameProgramEntry> kept;
    } cases[] = {
        {"other header", "TAVRIN SOMETHING\r\n" + text.substr(text.find('\n') + 1), {}},
        {"cut before the last line", text.substr(0, text.rfind("9,")), {both[0]}},
        {"the second entry's start only", secondStart + "1,/b/mame\r\n", {both[0]}},
        {"an option line lost",
         [&] {
             std::string t = text;
             t.erase(t.find("6,window\r\n"), 10);
             return t;
         }(),
         {both[1]}},
        {"a count that is no number",
         [&] {
             std::string t = text;
             t.replace(t.find("9,3"), 3, "9,x");
             return t;
         }(),
         {both[1]}},
        {"no path",
         [&] {
             std::string t = text;
             t.replace(t.find("1,/a/mame"), 9, "1,");
             return t;
         }(),
         {both[1]}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_same(read_mame_programs(c.text), c.kept);
    }
}

// --- asking the stand-in MAME ---

// A program folder with the stand-in MAME installed as MAME/mame; what it
// is asked is counted in a file.
class StandInMame : public test::ProgramTest {
protected:
    StandInMame() {
        folder.mkdir("TAVCFG");
        program = install("MAME/mame");
        asked = folder.path() + "asked.txt";
        platform::set_env("STANDIN_MAME_ASKED", asked);
    }
    ~StandInMame() override {
        for (const char* name : {"STANDIN_MAME_ASKED", "STANDIN_MAME_OLD", "STANDIN_MAME_ROMPATH",
                                 "STANDIN_MAME_SNAPSHOTS", "STANDIN_MAME_RECORD", "TAVTEST_GAMES"})
            platform::set_env(name, "");
    }
    std::string install(const std::string& rel) {
        const fs::path target = fs::path(folder.path()) / rel;
        fs::create_directories(target.parent_path());
        fs::copy_file(TAVRIN_STAND_IN_MAME, target, fs::copy_options::overwrite_existing);
        ::chmod(target.c_str(), 0755);
        return target.string();
    }
    int times_asked() const {
        std::ifstream in(asked);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) ++n;
        return n;
    }
    std::string cache() const { return tavcfg() + kMameProgramsFile; }
    // Entries of TAVCFG other than the cache.
    std::vector<std::string> other_files() const {
        std::vector<std::string> names;
        for (const auto& e : platform::list_folder(tavcfg()))
            if (e.name != kMameProgramsFile) names.push_back(e.name);
        return names;
    }

    std::string program;
    std::string asked;
};

TEST_F(StandInMame, TodaysMameAnswersOnceAndIsRememberedByItsFile) {
    const MameProgramAnswer first = ask_mame_program(*ctx, program);
    EXPECT_TRUE(first.answered);
    EXPECT_TRUE(first.knows_switch("window"));
    EXPECT_TRUE(first.knows_value("sound"));
    EXPECT_FALSE(first.knows_switch("sound"));
    EXPECT_FALSE(first.knows("dd"));
    EXPECT_EQ(first.rompath,
              "$HOME/mame/roms;/usr/local/share/games/mame/roms;"
              "/usr/share/games/mame/roms");
    EXPECT_EQ(first.snapshotDirectory, "$HOME/.mame/snap");
    EXPECT_EQ(times_asked(), 1);
    EXPECT_TRUE(platform::file_exists(cache()));
    EXPECT_TRUE(other_files().empty());

    // Asked again: the cache answers.
    const MameProgramAnswer second = ask_mame_program(*ctx, program);
    EXPECT_EQ(times_asked(), 1);
    EXPECT_EQ(second.options, first.options);
    EXPECT_EQ(second.rompath, first.rompath);

    // A new program in the same place is asked again.
    std::ofstream(program, std::ios::binary | std::ios::app) << '\n';
    EXPECT_TRUE(ask_mame_program(*ctx, program).answered);
    EXPECT_EQ(times_asked(), 2);
    ask_mame_program(*ctx, program);
    EXPECT_EQ(times_asked(), 2);
}

TEST_F(StandInMame, AnOldMameDoesNotAnswerAndThatIsRememberedToo) {
    platform::set_env("STANDIN_MAME_OLD", "1");
    EXPECT_FALSE(ask_mame_program(*ctx, program).answered);
    // -showconfig refused, then -showusage.
    EXPECT_EQ(times_asked(), 2);
    EXPECT_FALSE(ask_mame_program(*ctx, program).answered);
    EXPECT_EQ(times_asked(), 2);
}

TEST_F(StandInMame, ADamagedCacheIsAskedAgainAndWrittenAnew) {
    folder.write("TAVCFG/mameprograms.txt",
                 "TAVRIN MAME PROGRAM ANSWERS\r\n1," + program + "\r\n2,garbage\r\n3,N\r\n6,wind");
    EXPECT_TRUE(ask_mame_program(*ctx, program).answered);
    EXPECT_EQ(times_asked(), 1);
    const auto entries = read_mame_programs(folder.read("TAVCFG/mameprograms.txt"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, program);
    EXPECT_TRUE(entries[0].answer.answered);
}

TEST_F(StandInMame, ReadOnlyModeAsksButWritesNothing) {
    ctx->flags.readonlymode = true;
    EXPECT_TRUE(ask_mame_program(*ctx, program).answered);
    EXPECT_TRUE(ask_mame_program(*ctx, program).answered);
    EXPECT_EQ(times_asked(), 2);
    EXPECT_TRUE(platform::list_folder(tavcfg()).empty());
}

TEST_F(StandInMame, WhatCannotBeAskedIsNotRemembered) {
    folder.write("MAME/plain", "not a program");
    EXPECT_FALSE(ask_mame_program(*ctx, folder.path() + "MAME/plain").answered);
    EXPECT_FALSE(ask_mame_program(*ctx, folder.path() + "MAME/missing").answered);
    EXPECT_FALSE(platform::file_exists(cache()));
}

}  // namespace
}  // namespace tav
