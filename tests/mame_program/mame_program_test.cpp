// What a MAME program answers about itself (the parsers, the cache, asking
// the stand-in MAME), the command line built for a MAME that answers, and
// the folders a MAME without a ROM folder of its own is registered with.
#include "config/mame_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/mame_options.h"
#include "core/paths.h"
#include "discovery/emulator_scan.h"
#include "discovery/known_emulators.h"
#include "launch/command_line_split.h"
#include "launch/mame_command_line.h"
#include "platform/platform.h"
#include "records/settings_record.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// An EnvLookup that finds no variable, so mame_path_folders can only resolve entries against the
// MAME folder, never through the environment.
std::optional<std::string> no_env(const std::string&) {
    return std::nullopt;
}

// --- the parsers ---

TEST(MameShowconfig, OptionsTheirKindsAndTheTwoFolders) {
    // The text mimics -showconfig output: comment lines, a quoted value holding a blank, values of
    // 0 and 1, "auto", "1.0", an empty value and a name with a hyphen.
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
    // The quotes around the rompath are dropped, but $HOME stays as written; expansion is left to
    // expand_mame_variables.
    EXPECT_EQ(a.rompath, "$HOME/my roms;/usr/share/games/mame/roms");
    EXPECT_EQ(a.snapshotDirectory, "$HOME/.mame/snap");
    // Each argument with whether knows_argument accepts it: "-no" is accepted only before options
    // shown as 0 or 1 (window, throttle), not before "auto" or "1.0"; the empty-valued ctrlr is
    // still known; the hyphenated name, an argument without its dash, and a bare "-" or "-no" are
    // refused.
    struct Case {
        const char* argument;
        bool known;
    } cases[] = {
        {"-window", true},    {"-nowindow", true}, {"-throttle", true}, {"-nothrottle", true},
        {"-sound", true},     {"-nosound", false}, {"-gamma", true},    {"-nogamma", false},
        {"-ctrlr", true},     {"-rompath", true},  {"-dd", false},      {"-nodd", false},
        {"-bad-name", false}, {"window", false},   {"-", false},        {"-no", false},
    };
    // The << puts the failing argument into the failure message.
    for (const auto& c : cases) EXPECT_EQ(a.knows_argument(c.argument), c.known) << c.argument;
    // Only an option shown as 0 or 1 counts as a switch, so "sound" with its value "auto" is not
    // one.
    EXPECT_TRUE(a.knows_switch("window"));
    EXPECT_FALSE(a.knows_switch("sound"));
    EXPECT_TRUE(a.knows_value("sound"));
    // A number shown as 0 or 1 is taken with a value too.
    EXPECT_TRUE(a.knows_value("window"));
}

// Blank text, comment-only text and the error an old MAME prints all hold no option line, and both
// parsers must then report no answer.
TEST(MameShowconfig, TextsThatAreNoAnswer) {
    for (const char* text :
         {"", "\n\n", "# only a comment\n", "Error: unknown option: -showconfig\n", "   \n\t\n"}) {
        // SCOPED_TRACE labels any failure in this pass with the text that caused it.
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_mame_showconfig(text).answered);
        EXPECT_FALSE(parse_mame_showusage(text).answered);
    }
}

TEST(MameShowusage, NamesWithoutTheirKinds) {
    // -showusage lists "-name description" lines without values; the "Usage:" header and the
    // "Options:" line must not be taken as options.
    const MameProgramAnswer a = parse_mame_showusage(
        "Usage:  mame [machine] [media] [software] [options]\n\nOptions:\n\n#\n"
        "-window              enable window mode; otherwise, full screen mode is assumed\n"
        "-sound               sound output method: \n"
        "-joystick_contradictoryenable contradictory direction\n");
    EXPECT_TRUE(a.answered);
    EXPECT_TRUE(a.knows_argument("-window"));
    EXPECT_TRUE(a.knows_argument("-nowindow"));
    // Usage text gives no kind, so "sound" counts as both a switch and a value option.
    EXPECT_TRUE(a.knows_value("sound"));
    EXPECT_TRUE(a.knows_switch("sound"));
    EXPECT_FALSE(a.knows("Usage:"));
    // Usage text shows no values, so no rompath can come from it.
    EXPECT_EQ(a.rompath, "");
}

// The lookup knows HOME and GAMES_1 only; every other name is unset.
TEST(MamePaths, VariablesAsMameReadsThem) {
    const EnvLookup env = [](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return "/home/ann";
        if (name == "GAMES_1") return "/srv/games";
        return std::nullopt;
    };
    // Each case traces one rule: $NAME and ${NAME} both expand, and names may hold digits and
    // underscores; "~" expands only at the start; an unset name becomes empty ("$UNSET/roms" gives
    // "/roms", "cost $5" gives "cost "); an unclosed brace, a trailing "$" and "$" before a
    // non-name character stay as written.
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

// The list is split on ';', entries are trimmed and empty ones dropped, variables are expanded, a
// relative entry is joined to the MAME folder, and every folder ends in '/'. So " roms " with
// "/usr/games/" gives "/usr/games/roms/", and the order of the list is kept.
TEST(MamePaths, ListsSplitExpandedAndTakenFromTheMameFolder) {
    const EnvLookup env = [](const std::string& name) -> std::optional<std::string> {
        return name == "HOME" ? std::optional<std::string>("/home/ann") : std::nullopt;
    };
    EXPECT_EQ(mame_path_folders("$HOME/mame/roms; roms ;;/usr/share/games/mame/roms/", env,
                                "/usr/games/"),
              (std::vector<std::string>{"/home/ann/mame/roms/", "/usr/games/roms/",
                                        "/usr/share/games/mame/roms/"}));
    EXPECT_TRUE(mame_path_folders("", env, "/usr/games/").empty());
    // A MAME folder without a trailing slash still counts as a folder, and ".." is resolved:
    // "/opt/mame" plus "../roms" gives "/opt/roms/".
    EXPECT_EQ(mame_path_folders("../roms", no_env, "/opt/mame"),
              std::vector<std::string>{"/opt/roms/"});
}

// --- the cache file ---

MameProgramEntry entry(const std::string& path, bool answered) {
    // Builds a cache entry with a fixed stamp; an answered one carries one option of each kind
    // plus both folders, while an unanswered one keeps the default empty answer.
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

// Compares field by field; ASSERT_EQ on the sizes stops the test before the loop could index past
// the shorter list.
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

// The second path holds a blank and a comma, so the written text must keep such a path intact
// through the round trip.
TEST(MameProgramsFile, ReadsBackWhatItWrote) {
    const std::vector<MameProgramEntry> entries = {entry("/usr/games/mame", true),
                                                   entry("/opt/old mame, 0.36/mame", false)};
    const std::string text = mame_programs_text(entries);
    // The header is the first line, taken through its '\n', and ends in CRLF.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "TAVRIN MAME PROGRAM ANSWERS\r\n");
    expect_same(read_mame_programs(text), entries);
}

TEST(MameProgramsFile, DamagedEntriesAreLeftOut) {
    const std::vector<MameProgramEntry> both = {entry("/a/mame", true), entry("/b/mame", true)};
    // The entry lines are tagged: "1," starts an entry with its path, "6," holds an option and
    // "9," the option count, as the edits below rely on.
    const std::string text = mame_programs_text(both);
    // secondStart is everything before the second entry's path line.
    const std::string secondStart = text.substr(0, text.find("1,/b/mame"));
    // Each case damages the text in one place; a damaged entry is dropped while the intact one is
    // still read.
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
             // The edit removes one option line from the first entry, so that entry no longer
             // agrees with its own count and is dropped.
             std::string t = text;
             // 10 is the length of "6,window\r\n": eight characters plus CR and LF.
             t.erase(t.find("6,window\r\n"), 10);
             return t;
         }(),
         {both[1]}},
        {"a count that is no number",
         [&] {
             std::string t = text;
             // 3 is the length of "9,3", so only the first entry's count turns into "x".
             t.replace(t.find("9,3"), 3, "9,x");
             return t;
         }(),
         {both[1]}},
        {"no path",
         [&] {
             std::string t = text;
             // 9 is the length of "1,/a/mame", leaving the first entry with an empty path.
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
    // The fixture creates the TAVCFG folder and installs the program. STANDIN_MAME_ASKED makes
    // every run of the program add one line to asked.txt, which times_asked counts.
    StandInMame() {
        folder.mkdir("TAVCFG");
        program = install("MAME/mame");
        asked = folder.path() + "asked.txt";
        platform::set_env("STANDIN_MAME_ASKED", asked);
    }
    // Empties every variable the tests set, so that no setting carries over into the next test.
    ~StandInMame() override {
        for (const char* name : {"STANDIN_MAME_ASKED", "STANDIN_MAME_OLD", "STANDIN_MAME_ROMPATH",
                                 "STANDIN_MAME_SNAPSHOTS", "STANDIN_MAME_RECORD", "TAVTEST_GAMES"})
            platform::set_env(name, "");
    }
    // Copies the program built as TAVRIN_STAND_IN_MAME to the given relative path and marks it
    // executable (0755). Overwriting lets a test install again over an earlier copy. The full path
    // is returned.
    std::string install(const std::string& rel) {
        const fs::path target = fs::path(folder.path()) / rel;
        fs::create_directories(target.parent_path());
        fs::copy_file(TAVRIN_STAND_IN_MAME, target, fs::copy_options::overwrite_existing);
        ::chmod(target.c_str(), 0755);
        return target.string();
    }
    // Returns one count per line of asked.txt; a missing file reads as 0.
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
    // The first ask runs the program, parses its answer and writes the cache.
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
    // STANDIN_MAME_OLD makes the program refuse both questions.
    platform::set_env("STANDIN_MAME_OLD", "1");
    EXPECT_FALSE(ask_mame_program(*ctx, program).answered);
    // -showconfig refused, then -showusage.
    EXPECT_EQ(times_asked(), 2);
    // A refusal is cached as well, so asking again runs nothing.
    EXPECT_FALSE(ask_mame_program(*ctx, program).answered);
    EXPECT_EQ(times_asked(), 2);
}

TEST_F(StandInMame, ADamagedCacheIsAskedAgainAndWrittenAnew) {
    // The cached entry lacks its count and ends inside an option line, so it is ignored.
    folder.write("TAVCFG/mameprograms.txt",
                 "TAVRIN MAME PROGRAM ANSWERS\r\n1," + program + "\r\n2,garbage\r\n3,N\r\n6,wind");
    EXPECT_TRUE(ask_mame_program(*ctx, program).answered);
    EXPECT_EQ(times_asked(), 1);
    // The rewritten file must hold just the fresh, answered entry for the same path.
    const auto entries = read_mame_programs(folder.read("TAVCFG/mameprograms.txt"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, program);
    EXPECT_TRUE(entries[0].answer.answered);
}

TEST_F(StandInMame, ReadOnlyModeAsksButWritesNothing) {
    // In read-only mode each call runs the program, and TAVCFG must stay empty: no cache and no
    // temporary file.
    ctx->flags.readonlymode = true;
    EXPECT_TRUE(ask_mame_program(*ctx, program).answered);
    EXPECT_TRUE(ask_mame_program(*ctx, program).answered);
    EXPECT_EQ(times_asked(), 2);
    EXPECT_TRUE(platform::list_folder(tavcfg()).empty());
}

TEST_F(StandInMame, WhatCannotBeAskedIsNotRemembered) {
    // Neither a plain text file nor a missing path can be run; no answer results and no cache file
    // is created.
    folder.write("MAME/plain", "not a program");
    EXPECT_FALSE(ask_mame_program(*ctx, folder.path() + "MAME/plain").answered);
    EXPECT_FALSE(ask_mame_program(*ctx, folder.path() + "MAME/missing").answered);
    EXPECT_FALSE(platform::file_exists(cache()));
}

// A run killed while it asks leaves the answer's file behind: it is named as
// an unfinished save, which the next start removes.
TEST_F(StandInMame, TheAnswerGoesToAFileTheNextStartWouldClearAway) {
    // The script replaces the program; it appends the file that its stdout points to (read through
    // /proc) to where.txt and then fails, so each run records where its answer was written.
    const std::string where = folder.path() + "where.txt";
    folder.write("MAME/mame", "#!/bin/sh\nout=$(readlink /proc/$$/fd/1)\necho \"$out\" >> '" +
                                  where + "'\nexit 1\n");
    EXPECT_FALSE(ask_mame_program(*ctx, program).answered);
    std::istringstream lines(folder.read("where.txt"));
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
        // Every answer file must sit in TAVCFG and carry a name that is_unfinished_save_name
        // accepts.
        EXPECT_EQ(folder_part(line), tavcfg()) << line;
        EXPECT_TRUE(platform::is_unfinished_save_name(file_part(line))) << line;
    }
    EXPECT_EQ(n, 2);  // -showconfig, then -showusage
    // Both answer files are gone once the call returns.
    EXPECT_TRUE(other_files().empty());
}

// --- the command line for a MAME that answers ---

// The standard dialect's items after the paths, for the factory set.
const std::string kFactoryStandardItems =
    "-sound -nowindow -dd -fs 0 -afs -nowaitvsync -notriplebuffer -r auto -refresh 0 -nosl "
    "-switchres -switchbpp -maximize -ka -nomatchrefresh -nosyncrefresh -throttle -fsb 0 "
    "-effect none -screen_aspect 4:3 -nonorotate -noror -norol -noflipx -noflipy -dr 0x0 "
    "-gamma 1 -aa -beam 1 -flicker 0 -tl -nomouse -nojoy -sr 44100 -samples -resamplefilter "
    "-vol 0 -art -noc -nodebug -nolog ";

class ModernCommandLine : public StandInMame {
protected:
    // Gives MAME a roms folder and an empty history file, points the settings at them, and then
    // loads the factory option values.
    ModernCommandLine() {
        folder.mkdir("MAME/roms");
        folder.write("MAME/HISTORY.DAT", "");
        Settings& s = ctx->settings;
        s.mamefolder = "MAME/";
        s.mameprogram = "mame";
        s.rompathcommand = "-rompath";
        s.historyfile = "MAME/HISTORY.DAT";
        set_factory_default_game_values(*ctx);
    }
    ooptionsrec& options() { return ctx->mameOptions.options; }
    // Builds the line for pacman.zip from MAME/roms/, for the program "mame" unless told
    // otherwise.
    MameParameters build(const std::string& program = "mame") {
        return calculate_mame_parameters(*ctx, program, "pacman.zip", "MAME/roms/");
    }
    // Every line starts with the game, then -rompath and the absolute ROM folder, followed by a
    // blank.
    std::string roms() const { return "pacman.zip -rompath " + folder.path() + "MAME/roms/ "; }
    // status and err come from the run; args holds each argument the program recorded.
    struct Run {
        int status = -1;
        std::string err;
        std::vector<std::string> args;  // as the game run recorded them
    };
    // Runs the stand-in with the line split as the launch splits it.
    Run run(const std::string& parameters) {
        // The program writes its arguments to this file as "arg=" lines.
        const std::string record = folder.path() + "record.txt";
        platform::set_env("STANDIN_MAME_RECORD", record);
        // Splitting as the launch does means the test sees the same argument boundaries as a real
        // game run.
        const test::CliRun r = test::run_program(program, split_command_line(parameters));
        Run out{r.exitCode, r.err, {}};
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("arg=", 0) == 0) out.args.push_back(line.substr(4));
        // Removing the record keeps one run's arguments out of the next.
        fs::remove(record);
        return out;
    }
};

TEST_F(ModernCommandLine, TheFactorySetAsTodaysMameTakesIt) {
    const MameParameters m = build();
    // The program answered, so the line uses today's names.
    EXPECT_TRUE(m.modern);
    EXPECT_FALSE(m.windowed);
    // Today's forms replace the old ones: -frameskip for -fs, -aspect for -screen_aspect, a beam
    // width as a min and max pair, -rotate for -nonorotate, and no -dd, -triplebuffer or -refresh
    // item at all.
    EXPECT_EQ(m.parameters,
              roms() +
                  "-sound auto -nowindow -frameskip 0 -autoframeskip -nowaitvsync -resolution auto "
                  "-switchres -maximize -keepaspect -nosyncrefresh -throttle -effect none "
                  "-aspect 4:3 -rotate -noror -norol -noflipx -noflipy -gamma 1 "
                  "-beam_width_min 1 -beam_width_max 1 -flicker 0 -nomouse -nojoystick "
                  "-samplerate 44100 -samples -volume 0 -nocheat -nodebug -nolog ");
    const Run r = run(m.parameters);
    EXPECT_EQ(r.status, 0) << r.err;
    // The recorded arguments equal the split line, so no item was lost or merged on the way.
    EXPECT_EQ(r.args, split_command_line(m.parameters));
    // What the standard dialect writes is refused by today's MAME: "-sound"
    // takes "-nowindow" as its value, and "-dd" is gone.
    const Run old = run(roms() + kFactoryStandardItems);
    // The old line fails with status 6 on the first unknown item.
    EXPECT_EQ(old.status, 6);
    EXPECT_EQ(old.err, "Error: unknown option: -dd\n");
}

TEST_F(ModernCommandLine, EveryFieldChangedStillRuns) {
    // Every field leaves its factory value, so each item of the line is checked in its changed
    // form.
    ooptionsrec& o = options();
    o.sound = false;
    o.window = true;
    o.directdraw = false;
    o.frameskip = 2;
    o.autoframeskip = false;
    o.waitvsync = true;
    o.triplebuffer = true;
    o.resolutionx = 640;
    o.resolutiony = 480;
    o.resolutiondepth = 16;
    o.refresh = 60;
    o.scanlines = true;
    o.switchres = false;
    o.maximize = false;
    o.keepaspect = false;
    o.syncrefresh = true;
    o.throttle = false;
    o.effect = "scanlines";
    o.screenaspecth = 16;
    o.screenaspectv = 9;
    o.rotate = true;
    o.ror = true;
    o.flipx = true;
    o.gamma = 2.0;
    o.beamrange = 3.0;
    o.flicker = 5;
    o.mouse = true;
    o.joystick = true;
    o.lightgun = true;
    o.steadykey = true;
    o.ctrlr = "xarcade";
    o.samplerate = 22050;
    o.samples = false;
    o.volume = -12;
    o.cheat = true;
    o.debug = true;
    o.log = true;
    o.skipdisclaimer = true;
    o.skipgameinfo = true;
    o.recordplaybackmode = 1;
    o.recordfile = "myinput";
    o.additionalparameters = {"-video none"};
    const MameParameters m = build();
    EXPECT_TRUE(m.windowed);
    // From the trace: 640x480 with refresh 60 becomes "-resolution 640x480@60" and the depth of 16
    // is dropped; a gamma of 2.0 is written "2"; a beam of 3 fills both min and max; record mode 1
    // writes "-record myinput"; the extra parameters come last.
    EXPECT_EQ(m.parameters,
              roms() +
                  "-sound none -window -frameskip 2 -noautoframeskip -waitvsync "
                  "-resolution 640x480@60 -noswitchres -nomaximize -nokeepaspect -syncrefresh "
                  "-nothrottle -effect scanlines -aspect 16:9 -norotate -ror -norol -flipx "
                  "-noflipy -gamma 2 -beam_width_min 3 -beam_width_max 3 -flicker 5 -mouse "
                  "-joystick -lightgun -steadykey -ctrlr xarcade -samplerate 22050 -nosamples "
                  "-volume -12 -cheat -debug -log -skip_gameinfo -record myinput -video none ");
    const Run r = run(m.parameters);
    EXPECT_EQ(r.status, 0) << r.err;

    // Mode 2 switches from -record to -playback with its own file.
    o.recordplaybackmode = 2;
    o.playbackfile = "theirs";
    o.resolutionx = o.resolutiony = 0;
    const std::string line = build().parameters;
    // A size of 0x0 is still written as a size with the refresh, not as "auto".
    EXPECT_NE(line.find(" -resolution 0x0@60 "), std::string::npos) << line;
    EXPECT_NE(line.find(" -playback theirs "), std::string::npos) << line;
    EXPECT_EQ(run(line).status, 0);
}

// An empty value would take the next item as its value: today's line leaves
// the item out (the old dialects keep their "-effect" and two blanks).
TEST_F(ModernCommandLine, AnEmptyValueLeavesItsItemOut) {
    // A value of only blanks counts as empty.
    options().effect = "  ";
    const std::string line = build().parameters;
    EXPECT_EQ(line.find("-effect"), std::string::npos) << line;
    // -throttle is followed directly by -aspect, so the whole -effect item is gone, not just its
    // value.
    EXPECT_NE(line.find("-throttle -aspect 4:3 "), std::string::npos) << line;
    EXPECT_EQ(line.find("  "), std::string::npos) << line;
}

TEST_F(ModernCommandLine, ProgramsThatDoNotAnswerKeepTheirDialect) {
    // The program refuses to answer, so the line falls back to the standard dialect.
    platform::set_env("STANDIN_MAME_OLD", "1");
    // The standard dialect also adds -history_file with the absolute path of the history file.
    const std::string paths = roms() + "-history_file " + folder.path() + "MAME/HISTORY.DAT ";
    const MameParameters m = build();
    EXPECT_FALSE(m.modern);
    EXPECT_EQ(m.parameters, paths + kFactoryStandardItems);
    EXPECT_EQ(run(m.parameters).status, 0);

    // DOS and MAME32 builds are never asked, whatever is in their place.
    install("MAME/dmame");
    install("MAME/mame32");
    platform::set_env("STANDIN_MAME_OLD", "");
    // Each gets its own short dialect line.
    EXPECT_EQ(build("dmame").parameters, roms() + "-soundcard 0 -noscanlines -norotate -nomouse ");
    EXPECT_EQ(build("mame32").parameters, roms() + "-nomouse ");
    EXPECT_EQ(times_asked(), 2);  // the old mame: -showconfig, then -showusage
}

TEST_F(ModernCommandLine, ItemsAMameKnowsInAnOlderFormStayInThatForm) {
    // A MAME whose answer knows the old names only.
    MameProgramEntry e;
    e.path = program;
    // The stamp is size, modification time and change time in nanoseconds, separated by blanks; it
    // must match the file's current stamp, or the entry would be stale and the program would be
    // run.
    e.stamp = [&] {
        const auto s = platform::file_stamp(program);
        return std::to_string(s->size) + " " + std::to_string(s->modifiedNs) + " " +
               std::to_string(s->changedNs);
    }();
    e.answer.answered = true;
    e.answer.options = {
        {"sound", MameOptionKind::Switch},      {"window", MameOptionKind::Switch},
        {"fs", MameOptionKind::Value},          {"r", MameOptionKind::Value},
        {"refresh", MameOptionKind::Value},     {"norotate", MameOptionKind::Switch},
        {"ka", MameOptionKind::Switch},         {"beam", MameOptionKind::Value},
        {"history_file", MameOptionKind::Value}};
    folder.write("TAVCFG/mameprograms.txt", mame_programs_text({e}));
    options().resolutionx = 640;
    options().resolutiony = 480;
    options().resolutiondepth = 16;
    options().refresh = 60;
    // Known old names are used as they stand: -fs, -r with the depth kept (640x480x16), -refresh,
    // -ka and -nonorotate. Items the answer does not know at all, such as -throttle, are left out.
    EXPECT_EQ(build().parameters, roms() + "-history_file " + folder.path() +
                                      "MAME/HISTORY.DAT -sound -nowindow -fs 0 -r 640x480x16 "
                                      "-refresh 60 -ka -nonorotate -beam 1 ");
    // The entry was trusted, so the program never ran.
    EXPECT_EQ(times_asked(), 0);
}

// --- registering a MAME without a ROM folder of its own ---

class RegisterMame : public StandInMame {
protected:
    // Returns the index of the catalogue entry whose exename is "MAME.EXE", or -1 if there is
    // none.
    int mame_entry() const {
        const auto& catalogue = known_emulators();
        for (std::size_t i = 0; i < catalogue.size(); ++i)
            if (catalogue[i].exename == std::string("MAME.EXE")) return static_cast<int>(i);
        return -1;
    }
    // Registers the program at the given folder as a found MAME. The result n is the 1-based
    // number of the record; on failure the EXPECT fails and an empty record is returned.
    eemurec register_mame(const std::string& rel = "MAME/") {
        std::vector<std::string> lines;
        const int n = register_found_emulator(
            *ctx, FoundEmulator{"mame", folder.path() + rel, mame_entry()}, progress, {}, lines);
        EXPECT_GE(n, 1);
        return n >= 1 ? ctx->registry.emurecarray[static_cast<std::size_t>(n) - 1] : eemurec{};
    }
};

TEST_F(RegisterMame, TakesTheConfiguredRomFoldersThatExistAndTheSnapshotFolder) {
    // Of the configured folders, only these two exist. "missing/roms" does not, and neither does
    // the relative "roms", which resolves to MAME/roms.
    folder.mkdir("home/mame/roms");
    folder.mkdir("share/roms");
    platform::set_env("TAVTEST_GAMES", folder.path() + "home");
    platform::set_env("STANDIN_MAME_ROMPATH", "$TAVTEST_GAMES/mame/roms;" + folder.path() +
                                                  "missing/roms;" + folder.path() +
                                                  "share/roms;roms");
    platform::set_env("STANDIN_MAME_SNAPSHOTS", "$TAVTEST_GAMES/.mame/snap");
    const eemurec rec = register_mame();
    EXPECT_EQ(rec.status, "Y");
    // Only the folders that exist are kept, in rompath order, written relative to the program
    // folder with a trailing '/'.
    EXPECT_EQ(rec.gamefolders, (std::vector<std::string>{"home/mame/roms/", "share/roms/"}));
    EXPECT_EQ(rec.screenshotfolders, std::vector<std::string>{"home/.mame/snap/"});

    // Registered again (a second scan): still active, nothing twice.
    const eemurec again = register_mame();
    EXPECT_EQ(again.status, "Y");
    EXPECT_EQ(again.gamefolders, rec.gamefolders);
    EXPECT_EQ(again.screenshotfolders, rec.screenshotfolders);
}

TEST_F(RegisterMame, AMameWithItsOwnRomFolderKeepsToIt) {
    // A ROM in MAME/roms is enough for registration to keep that folder and never run the program.
    folder.write("MAME/roms/pacman.zip", "x");
    folder.mkdir("share/roms");
    platform::set_env("STANDIN_MAME_ROMPATH", folder.path() + "share/roms");
    const eemurec rec = register_mame();
    EXPECT_EQ(rec.gamefolders, std::vector<std::string>{"MAME/roms/"});
    EXPECT_TRUE(rec.screenshotfolders.empty());
    EXPECT_EQ(times_asked(), 0);
}

TEST_F(RegisterMame, AnOldMameOrNoExistingFolderLeavesItInactive) {
    // None of the configured folders exists, so the MAME stays inactive ("N").
    platform::set_env("STANDIN_MAME_ROMPATH", folder.path() + "missing/roms");
    platform::set_env("STANDIN_MAME_SNAPSHOTS", folder.path() + "snap");
    eemurec rec = register_mame("MAME/");
    EXPECT_EQ(rec.status, "N");
    EXPECT_TRUE(rec.gamefolders.empty());
    // The snapshot folder is kept even though "snap" was never created.
    EXPECT_EQ(rec.screenshotfolders, std::vector<std::string>{"snap/"});

    folder.mkdir("share/roms");
    platform::set_env("STANDIN_MAME_ROMPATH", folder.path() + "share/roms");
    // An old MAME in another folder gives no answer, and so neither ROM nor snapshot folders.
    platform::set_env("STANDIN_MAME_OLD", "1");
    install("OLD/mame");
    rec = register_mame("OLD/");
    EXPECT_EQ(rec.status, "N");
    EXPECT_TRUE(rec.gamefolders.empty());
    EXPECT_TRUE(rec.screenshotfolders.empty());
}

// --- Debian's MAME 0.251, when it is installed ---

class DebianMame : public RegisterMame {
protected:
    // The system-wide MAME; SetUp skips the test when it is absent.
    static constexpr const char* kMame = "/usr/games/mame";
    void SetUp() override {
        if (!fs::exists(kMame)) GTEST_SKIP() << "no " << kMame;
        // MAME reads and writes its own files under $HOME.
        oldHome = platform::get_env("HOME").value_or("");
        // HOME points into the test folder, so MAME's own files are made there.
        platform::set_env("HOME", folder.mkdir("home"));
        fs::remove(folder.path() + "MAME/mame");
        // A link to the real program replaces the copy installed by the fixture.
        fs::create_symlink(kMame, folder.path() + "MAME/mame");
    }
    void TearDown() override {
        // HOME is restored only if it had a value before.
        if (!oldHome.empty()) platform::set_env("HOME", oldHome);
    }
    std::string oldHome;
};

TEST_F(DebianMame, PongRunsWithTheLineBuiltForIt) {
    // An empty zip: Pong has no ROM to read from it.
    folder.write("MAME/roms/pong.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    Settings& s = ctx->settings;
    s.mamefolder = "MAME/";
    s.mameprogram = "mame";
    s.rompathcommand = "-rompath";
    set_factory_default_game_values(*ctx);
    // With no video, no sound and a two-second limit, the run ends by itself.
    ctx->mameOptions.options.additionalparameters = {"-video none", "-sound none",
                                                     "-seconds_to_run 2"};
    const MameParameters m = calculate_mame_parameters(*ctx, "mame", "pong.zip", "MAME/roms/");
    EXPECT_TRUE(m.modern);
    const test::CliRun r = test::run_program(kMame, split_command_line(m.parameters));
    // On failure the message shows the built line together with MAME's error output.
    EXPECT_EQ(r.exitCode, 0) << m.parameters << "\n" << r.err;
    // What the standard dialect writes is refused.
    const test::CliRun old = test::run_program(
        kMame, split_command_line("pong.zip " + kFactoryStandardItems + "-video none"));
    // Status 6 with the -dd error shows the standard dialect is refused by the real program too.
    EXPECT_EQ(old.exitCode, 6);
    EXPECT_NE(old.err.find("Error: unknown option: -dd"), std::string::npos) << old.err;
}

TEST_F(DebianMame, RegisteredWithTheRomFolderOfItsConfiguration) {
    folder.mkdir("home/mame/roms");
    const eemurec rec = register_mame();
    EXPECT_EQ(rec.status, "Y");
    // Debian's rompath: $HOME/mame/roms, then the system's folders that exist.
    std::vector<std::string> expected = {"home/mame/roms/"};
    for (const char* system : {"/usr/local/share/games/mame/roms/", "/usr/share/games/mame/roms/"})
        if (fs::is_directory(system))
            expected.push_back(program_relative_path(system, ctx->programFolder));
    EXPECT_EQ(rec.gamefolders, expected);
    EXPECT_EQ(rec.screenshotfolders, std::vector<std::string>{"home/.mame/snap/"});
}

}  // namespace
}  // namespace tav
