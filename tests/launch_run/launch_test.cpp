// The launch end to end: games of the settings' MAME and of registry
// emulators start the stand-in emulator, which records what it got.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "config/mame_options.h"
#include "config/settings.h"
#include "launch/game_launch.h"
#include "launch_fixture.h"
#include "platform/platform.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class GameLaunchTest : public LaunchTest {
protected:
    // The default option set on disk, so the launch's selection loads it.
    void default_options(bool window, bool minimize = true) {
        // window and minimize take part in deciding supervision. Memory is reset after the save,
        // so the launch must read them from the saved default set.
        set_factory_default_game_values(*ctx);
        ctx->mameOptions.options.window = window;
        ctx->mameOptions.options.minimize = minimize;
        ASSERT_TRUE(save_mame_game_settings(*ctx, "default"));
        set_factory_default_game_values(*ctx);
        ctx->mameOptions.loadedKey = "?";
    }
};

// A case after another installs the stand-in again while the one started
// before may still run from the same path.
TEST_F(GameLaunchTest, TheStandInIsInstalledOverARunningOne) {
    // The path first holds a running copy of /bin/sleep. A second install must then replace it
    // without error, leave the full copy in place and leave no .new file beside it.
    const std::string program = install_standin("MAME/mame");
    // A program that stays running from that path.
    fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
    const std::vector<std::string> args = {program, "30"};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Spawned from the installed path itself, so the running program is that very file.
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    std::string error;
    try {
        install_standin("MAME/mame");
    } catch (const std::exception& e) {
        error = e.what();
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(fs::file_size(program), fs::file_size(TAVRIN_STANDIN_PATH));
    // One entry in MAME/ means the temporary .new copy was renamed, not left behind.
    EXPECT_EQ(platform::list_folder(folder.path() + "MAME/").size(), 1u);
}

TEST_F(GameLaunchTest, AMameGameStartsInTheMameFolderWithItsCommandLine) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    folder.mkdir("MAME/shots");
    folder.mkdir("MAME/Snap");
    // Of the two screenshot folders, the capture tool is expected to get the second one,
    // MAME/Snap/.
    ctx->settings.screenshotfolders[0] = "MAME/shots/";
    ctx->settings.screenshotfolders[1] = "MAME/Snap/";
    ASSERT_TRUE(save_settings(*ctx));
    default_options(true);
    // The catalogue says PacMan.zip while the file is pacman.zip. The launch still finds the file
    // and passes the lower-cased name.
    set_games({game("MAME", "PacMan.zip", "Pac-Man (Midway)")});

    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    const auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->cwd, folder.path() + "MAME");
    ASSERT_GE(rec->args.size(), 3u);
    EXPECT_EQ(rec->args[0], "pacman.zip");  // lower-cased
    EXPECT_EQ(rec->args[1], "-rompath");
    EXPECT_EQ(rec->args[2], folder.path() + "MAME/roms/");
    // The window option from the saved default set reaches the command line.
    EXPECT_TRUE(has(rec->args, "-window"));

    // Windowed standard MAME with minimize set: the supervision starts.
    EXPECT_TRUE(launcher.supervisor().running());
    EXPECT_TRUE(host.supervisionTimer);
    EXPECT_FALSE(launcher.launch_in_progress());
    // The capture tool gets the snapshot folder and the game's name.
    EXPECT_EQ(host.captureFolder, folder.path() + "MAME/Snap/");
    // The capture name is the romname without its extension.
    EXPECT_EQ(host.captureFile, "pacman");
    // The game is remembered and the settings saved.
    EXPECT_EQ(ctx->settings.lastgame, "Pac-Man (Midway)");
    EXPECT_EQ(ctx->settings.findhistory, std::vector<std::string>{"Pac-Man (Midway)"});
    EXPECT_EQ(host.started, std::vector<std::string>{"Pac-Man (Midway)"});
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find("Pac-Man (Midway)"), std::string::npos);
    // A game not marked adult passes no gate.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"game starting", "game started"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

// pacman.zip is in no rom folder, but its parent puckman.zip is in the third. That folder goes on
// the rompath, while the argument stays the game's own name.
TEST_F(GameLaunchTest, AMissingMameGameStartsFromItsParentsFolder) {
    setup_mame();
    folder.write("MAME/roms3/puckman.zip", "x");
    const std::string snap = folder.write("MAME/snap/puckman.png", "x");
    const std::string own = folder.write("MAME/snap/pacman.png", "x");
    ctx->settings.screenshotfolders[0] = "MAME/snap/";
    ASSERT_TRUE(save_settings(*ctx));
    platform::set_read_only(snap, true);
    platform::set_read_only(own, true);
    default_options(false);
    set_games({game("MAME", "pacman.zip", "Pac-Man", "puckman.zip")});

    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    const auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    ASSERT_GE(rec->args.size(), 3u);
    EXPECT_EQ(rec->args[0], "pacman.zip");
    EXPECT_EQ(rec->args[2], folder.path() + "MAME/roms3/");
    // Side files of the game and of its parent are writable again.
    EXPECT_FALSE(platform::is_read_only(snap));
    EXPECT_FALSE(platform::is_read_only(own));
    // Full screen: nothing to supervise.
    EXPECT_FALSE(launcher.supervisor().running());
}

TEST_F(GameLaunchTest, ARegistryGameGetsItsTemplateAndTheEnvironmentStaysSet) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    // The setenv token sets a variable and yields no argument. The game path, which contains a
    // space, stays one argument.
    add_snes9x(
        {"<setenv\"TAVRIN_RUN_DISC\"=\"<gamename>\">", "-fullscreen", "<gamedir><gamename>"});
    folder.write("Games/SNES/Mario World.smc", "x");
    set_games({game("Snes9x", "Mario World.smc", "Super Mario World"),
               game("MAME", "pacman.zip", "Pac-Man")});
    select("Mario World.smc");

    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->cwd, folder.path() + "Emus/Snes9x");
    EXPECT_EQ(rec->args, (std::vector<std::string>{"-fullscreen",
                                                   folder.path() + "Games/SNES/Mario World.smc"}));
    EXPECT_EQ(rec->env["TAVRIN_RUN_DISC"], "Mario World.smc");
    EXPECT_EQ(ctx->settings.lastgame, "Super Mario World");

    // Any emulator started later inherits the variable.
    select("pacman.zip");
    // The variable was set in the launcher's own environment, so this MAME start sees it even
    // though its command line has no such token.
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->env["TAVRIN_RUN_DISC"], "Mario World.smc");
    // The find list holds the newest game first.
    EXPECT_EQ(ctx->settings.findhistory,
              (std::vector<std::string>{"Pac-Man", "Super Mario World"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GameLaunchTest, AGameNameWithShellCharactersArrivesAsOneArgument) {
    // The name holds a quote, a command substitution, backticks, double quotes and an ampersand,
    // any of which a shell would split or run.
    const std::string name = "it's $(touch pwned); `x` \"q\" & y.zip";
    setup_mame();
    folder.write("MAME/roms/" + name, "x");
    add_snes9x({"<gamedir><gamename>"});
    folder.write("Games/SNES/" + name, "x");
    set_games({game("MAME", name, "Odd MAME"), game("Snes9x", name, "Odd SNES")});

    select(name);  // the MAME row comes first
    ASSERT_EQ(selected.emuname.view(), "MAME");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    ASSERT_FALSE(rec->args.empty());
    // The MAME road passes the name unchanged as the first argument.
    EXPECT_EQ(rec->args[0], name);

    selected = table->row_at(1).game;
    ASSERT_EQ(selected.emuname.view(), "Snes9x");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->args, std::vector<std::string>{folder.path() + "Games/SNES/" + name});

    // No pwned file in any working directory used means no shell ran the command substitution.
    EXPECT_FALSE(fs::exists(folder.path() + "MAME/pwned"));
    EXPECT_FALSE(fs::exists(folder.path() + "Emus/Snes9x/pwned"));
    EXPECT_FALSE(fs::exists(folder.path() + "pwned"));
}

TEST_F(GameLaunchTest, ABatchFileRunsUnlessTheEmulatorOverridesIt) {
    // Snes9x is added with batch files overridden; the record is changed below to turn that off.
    const int n = add_snes9x({"-t"});
    folder.write("Games/SNES/mario.smc", "x");
    // The batch file, named in upper case, runs the recording program with batch-ran plus any
    // arguments the batch file itself receives.
    folder.write("Batch/MARIO.BAT",
                 "exec '" + std::string(TAVRIN_STANDIN_PATH) + "' batch-ran \"$@\"\n");
    // n is 1-based. No record is added afterwards, so this reference stays valid through both
    // launches.
    auto& rec = ctx->registry.emurecarray[static_cast<std::size_t>(n) - 1];
    rec.batchfolder = "Batch/";
    rec.overridebatchfiles = "N";
    set_games({game("Snes9x", "mario.smc", "Mario")});

    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    auto got = wait_record();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->cwd, folder.path() + "Batch");
    // With overridebatchfiles N the batch file runs from its folder. Only batch-ran arrives, so
    // the batch file was called with no arguments.
    EXPECT_EQ(got->args, std::vector<std::string>{"batch-ran"});

    rec.overridebatchfiles = "Y";
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    got = wait_record();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->cwd, folder.path() + "Emus/Snes9x");
    // With Y, the emulator runs directly with its template.
    EXPECT_EQ(got->args, std::vector<std::string>{"-t"});
}

// The desktop's opener and type database, stubbed on PATH for one test.
class FileAssociationTest : public GameLaunchTest {
protected:
    // Puts the folder's xdg directory first on PATH, so the stub opener and type database are
    // found before any others. The old PATH is restored in the destructor.
    FileAssociationTest() : oldPath_(platform::get_env("PATH").value_or("")) {
        platform::set_env("PATH", folder.path() + "xdg:/usr/bin:/bin");
        // The stub opener hands its arguments to the recording program, so the record shows what
        // the desktop was asked to open.
        const std::string open = folder.write(
            "xdg/xdg-open", "#!/bin/sh\nexec '" + std::string(TAVRIN_STANDIN_PATH) + "' \"$@\"\n");
        ::chmod(open.c_str(), 0755);
        add_snes9x({"<file association><gamedir><gamename>"});
        folder.write("Games/SNES/zelda.smc", "x");
        set_games({game("Snes9x", "zelda.smc", "Zelda")});
    }
    ~FileAssociationTest() override { platform::set_env("PATH", oldPath_); }

    // Answers an xdg-mime query for the file type with a fixed type, and a query for the default
    // application with defaultApp. When defaultApp is empty, it prints an empty line.
    void stub_mime(const std::string& defaultApp) {
        const std::string mime =
            folder.write("xdg/xdg-mime",
                         "#!/bin/sh\n[ \"$2\" = filetype ] && echo application/x-snes-rom\n"
                         "[ \"$2\" = default ] && echo '" +
                             defaultApp + "'\nexit 0\n");
        ::chmod(mime.c_str(), 0755);
    }

private:
    std::string oldPath_;
};

TEST_F(FileAssociationTest, TheDesktopOpensTheGameFile) {
    stub_mime("snes9x.desktop");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    const auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->args, std::vector<std::string>{folder.path() + "Games/SNES/zelda.smc"});
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(ctx->settings.lastgame, "Zelda");
}

// With no default application, the message appears and the opener is never called.
TEST_F(FileAssociationTest, AFileTypeWithoutApplicationIsReported) {
    stub_mime("");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "This emulator needs to run games via Windows file associations, "
                              "but this file type\nHas no program assiociated with it - unable "
                              "to run."});
    EXPECT_TRUE(no_record_within(200));
    // Whatever the desktop answered, the launch counts as made.
    EXPECT_EQ(ctx->settings.lastgame, "Zelda");
}

// A missing MAME program gives Failed with one message and no supervision. After the program is
// installed again, the next launch adds no message of its own.
TEST_F(GameLaunchTest, AFailedMameStartShowsOneMessageAndTheNextStartNone) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    fs::remove(folder.path() + "MAME/mame");
    default_options(true);
    set_games({game("MAME", "pacman.zip", "Pac-Man")});

    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Failed);
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "Can't run MAME.EXE please check that the file does exist\n"
                  "via the \"Find Files Or Folders\" facility from the \"Start\" button, note "
                  "down\nthe location and then correct your path settings via the \"options\" "
                  "facility\nwithin this program.\nThe error message was: - \"File was not "
                  "found\"."});
    EXPECT_FALSE(launcher.launch_in_progress());
    EXPECT_FALSE(host.supervisionTimer);
    EXPECT_EQ(ctx->settings.lastgame, "");

    install_standin("MAME/mame");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    EXPECT_TRUE(wait_record().has_value());
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(GameLaunchTest, AMameProgramThatIsABrokenLinkIsNotFound) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    // The program named as it is on disk, a link whose build was removed.
    fs::remove(folder.path() + "MAME/mame");
    // The link points at a file that does not exist, so the program path names nothing runnable.
    fs::create_symlink(folder.path() + "MAME/mame-0.250", folder.path() + "MAME/mame");
    // mameprogram is the exact file name here, not MAME.EXE, and the message repeats it as given.
    ctx->settings.mameprogram = "mame";
    ASSERT_TRUE(save_settings(*ctx));
    default_options(true);
    set_games({game("MAME", "pacman.zip", "Pac-Man")});

    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Failed);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("Can't run mame please check"), std::string::npos);
    EXPECT_NE(messages()[0].find("The error message was: - \"File was not found\"."),
              std::string::npos)
        << messages()[0];
}

TEST_F(GameLaunchTest, ARegistryProgramThatCannotRunIsReported) {
    add_snes9x({"<gamedir><gamename>"});
    folder.write("Games/SNES/mario.smc", "x");
    ::chmod((folder.path() + "Emus/Snes9x/snes9x").c_str(), 0644);
    set_games({game("Snes9x", "mario.smc", "Mario")});

    // The program's execute bits were removed above, so it exists but cannot start. The launch
    // gives Failed and a message quoting the full path.
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Failed);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Can't run \"" + folder.path() +
                              "Emus/Snes9x/snes9x\" - can't run the game.\nPlease check your "
                              "settings for this Emulator."});
    EXPECT_FALSE(launcher.launch_in_progress());
    EXPECT_EQ(ctx->settings.lastgame, "");
}

TEST_F(GameLaunchTest, AGameFileInNoFolderCannotBeLocated) {
    setup_mame();
    set_games({game("MAME", "NoThere.zip", "Missing")});
    // No rom folder has the file and the row has no parent, so the outcome is NotFound rather than
    // Failed.
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::NotFound);
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "Can't locate the file NoThere.zip please check that the file does exist\n"
                  "via the \"Find Files Or Folders\" facility from the \"Start\" button, note "
                  "down\nthe location and then correct your folder settings via the \"options\" "
                  "facility\nwithin this program."});
    EXPECT_FALSE(launcher.launch_in_progress());
}

TEST_F(GameLaunchTest, NothingStartsWithoutAGameOrPastTheGate) {
    EXPECT_EQ(launcher.launch(GameRow{}), LaunchOutcome::Ignored);  // a row with no file
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    GameRow adult = game("MAME", "pacman.zip", "Pac-Man");
    // Mature 'Y', with lockadult on and a password set, brings the adult gate into play, and the
    // host refuses it.
    adult.Mature = 'Y';
    set_games({adult});
    ctx->settings.password = "Abc";
    ctx->settings.lockadult = true;
    host.gate = false;
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Ignored);
    // The gate is the only host call, so the refusal comes before game starting is announced.
    EXPECT_EQ(host.calls, std::vector<std::string>{"adult gate"});
    EXPECT_TRUE(no_record_within(200));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(launcher.launch_in_progress());
}

TEST_F(GameLaunchTest, ASecondLaunchWhileOneIsPreparedIsIgnored) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    set_games({game("MAME", "pacman.zip", "Pac-Man")});
    LaunchOutcome inner = LaunchOutcome::Started;
    // Launches again, once, from inside game_starting, while the outer launch is still being
    // prepared.
    host.duringGameStarting = [&] {
        host.duringGameStarting = nullptr;
        inner = launcher.launch(selected);
    };
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    EXPECT_EQ(inner, LaunchOutcome::Ignored);
    EXPECT_TRUE(wait_record().has_value());
    // wait_record removed the first record, so this shows the inner launch started nothing.
    EXPECT_TRUE(no_record_within(200));
}

TEST_F(GameLaunchTest, SupervisionOnlyForWindowedStandardMameWithMinimize) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    set_games({game("MAME", "pacman.zip", "Pac-Man")});
    struct Case {
        std::string program;
        bool window;
        bool minimize;
        bool supervised;
    };
    const Case cases[] = {
        {"MAME.EXE", true, true, true},    {"MAME.EXE", false, true, false},
        {"MAME.EXE", true, false, false},  {"DMAME.EXE", true, true, false},
        {"MAME32.EXE", true, true, false}, {"mamepp", true, true, true},
    };
    for (const Case& c : cases) {
        // The file name comes from the program setting with .EXE stripped and lower-cased.
        // MAME32.EXE becomes mame32, and mamepp stays mamepp.
        std::string file = c.program;
        if (file.size() > 4 && file.substr(file.size() - 4) == ".EXE") file.resize(file.size() - 4);
        std::transform(file.begin(), file.end(), file.begin(), ::tolower);
        install_standin("MAME/" + file);
        ctx->settings.mameprogram = c.program;
        ASSERT_TRUE(save_settings(*ctx));
        default_options(c.window, c.minimize);
        EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started) << c.program;
        EXPECT_TRUE(wait_record().has_value()) << c.program;
        // Only MAME.EXE and mamepp, with window and minimize both on, are expected to be
        // supervised; DMAME.EXE and MAME32.EXE never are.
        EXPECT_EQ(launcher.supervisor().running(), c.supervised) << c.program << c.window;
        EXPECT_EQ(host.supervisionTimer, c.supervised) << c.program << c.window;
    }
}

TEST_F(GameLaunchTest, RunParametersTextOfBothRoads) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    add_snes9x({"-x", "<gamedir><gamename>"});
    folder.write("Games/SNES/mario.smc", "x");
    set_games({game("MAME", "pacman.zip", "Pac-Man"), game("Snes9x", "mario.smc", "Mario"),
               game("Snes9x", "gone.smc", "Gone")});
    // The set in memory is used as it is: no selection first.
    ctx->mameOptions.options.window = true;
    // A loadedKey of galaga with window on shows that the text uses the set in memory as is:
    // -window appears and the key is left untouched.
    ctx->mameOptions.loadedKey = "galaga";

    select("pacman.zip");
    const auto mame = launcher.game_run_parameters_text(selected);
    ASSERT_TRUE(mame.has_value());
    EXPECT_EQ(mame->rfind("MAME.EXE pacman.zip -rompath " + folder.path() + "MAME/roms/ ", 0), 0u)
        << *mame;
    EXPECT_NE(mame->find(" -window "), std::string::npos);
    // The MAME text ends with a space after its last option.
    EXPECT_EQ(mame->back(), ' ');
    EXPECT_EQ(ctx->mameOptions.loadedKey, "galaga");

    select("mario.smc");
    // The registry text is the program file name followed by the expanded template.
    EXPECT_EQ(launcher.game_run_parameters_text(selected),
              "snes9x -x " + folder.path() + "Games/SNES/mario.smc");
    select("gone.smc");
    // A row whose file is in no folder gives no text and, unlike launch, shows no dialog.
    EXPECT_EQ(launcher.game_run_parameters_text(selected), std::nullopt);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(no_record_within(100));  // nothing started
}

TEST_F(GameLaunchTest, GameOptionsOpenOnTheSelectedGame) {
    // With no row, the options open on an empty target, recorded as {"", "", 0}.
    launcher.game_options(nullptr);  // empty catalogue
    setup_mame();
    const int n = add_snes9x({});
    set_games({game("MAME", "PacMan.zip", "Pac-Man"), game("Snes9x", "Mario.smc", "Mario")});
    select("PacMan.zip");
    launcher.game_options(&selected);
    select("Mario.smc");
    launcher.game_options(&selected);
    host.optionsLock = false;
    launcher.game_options(&selected);
    // The MAME target carries the lower-cased romname and number 0; the registry target carries
    // the emulator's number. The call made with the options lock refused opens nothing.
    EXPECT_EQ(host.optionsOpened,
              (std::vector<OptionsTarget>{
                  {"", "", 0}, {"MAME", "pacman.zip", 0}, {"Snes9x", "mario.smc", n}}));
}

// The added game goes first and the others are sorted without regard to letter case, so galaga
// sorts between Asteroids and Zaxxon. An existing entry is replaced only on an exact match.
TEST(FindList, TheStartedGameFirstThenTheOthersAlphabetically) {
    struct Case {
        std::vector<std::string> before;
        std::string added;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{}, "Pac-Man", {"Pac-Man"}},
        {{"Pac-Man"}, "Pac-Man", {"Pac-Man"}},
        {{"Zaxxon", "galaga", "Asteroids"},
         "Pac-Man",
         {"Pac-Man", "Asteroids", "galaga", "Zaxxon"}},
        {{"Galaga", "Zaxxon", "Pac-Man"}, "Zaxxon", {"Zaxxon", "Galaga", "Pac-Man"}},
        // Letter case counts when an entry is replaced.
        {{"pac-man"}, "Pac-Man", {"Pac-Man", "pac-man"}},
    };
    for (const Case& c : cases) {
        auto list = c.before;
        add_to_find_list(list, c.added);
        EXPECT_EQ(list, c.after) << c.added;
    }
    // At most 100 remembered games besides the new one: the entries after the
    // first go, alphabetically first among the rest.
    std::vector<std::string> list{"New 0"};
    for (int i = 0; i < 101; ++i) list.push_back("Game " + std::to_string(100 + i));
    // There are 102 entries before the add. Once sorted, the two alphabetically first, Game 100
    // and Game 101, are dropped, leaving 100 after Newest, with New 0 last.
    add_to_find_list(list, "Newest");
    ASSERT_EQ(list.size(), 101u);
    EXPECT_EQ(list[0], "Newest");
    EXPECT_EQ(list[1], "Game 102");
    EXPECT_EQ(list.back(), "New 0");
}

}  // namespace
}  // namespace tav::test
