/*
 * Tests calculate_mame_parameters, which turns a program name, game file, rom folder, the Settings
 * file names and the ooptionsrec options into one argument text plus a windowed flag. mame_dialect
 * picks Standard, Dos or Mame32 from the program name, and each dialect writes its own items in
 * its own order. The expected texts show the data-file items only for Standard. The fixture
 * creates ROMS/ and the data files, because path items appear only for what exists on disk. The
 * last test splits the result with split_command_line to check that quoting keeps each argument
 * whole.
 */
#include "launch/mame_command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/mame_options.h"
#include "launch/command_line_split.h"
#include "support/test_support.h"

namespace tav {
namespace {

// The standard dialect's items after the paths, for the factory set.
const std::string kFactoryStandardItems =
    "-sound -nowindow -dd -fs 0 -afs -nowaitvsync -notriplebuffer -r auto -refresh 0 -nosl "
    "-switchres -switchbpp -maximize -ka -nomatchrefresh -nosyncrefresh -throttle -fsb 0 "
    "-effect none -screen_aspect 4:3 -nonorotate -noror -norol -noflipx -noflipy -dr 0x0 "
    "-gamma 1 -aa -beam 1 -flicker 0 -tl -nomouse -nojoy -sr 44100 -samples -resamplefilter "
    "-vol 0 -art -noc -nodebug -nolog ";

// A program folder with a MAME installation on disk: ROMS/ and the three
// data files. Which of them exist decides which items are written.
class MameCommandLine : public test::ProgramTest {
protected:
    // Creates the rom folder and empty data files so every path item is written, and names them
    // relative to the program folder; paths() expects them joined onto p().
    MameCommandLine() {
        folder.mkdir("ROMS");
        folder.write("HISTORY.DAT", "");
        folder.write("MAMEINFO.DAT", "");
        folder.write("CHEAT.DAT", "");
        Settings& s = ctx->settings;
        s.rompathcommand = "-rompath";
        s.historyfile = "HISTORY.DAT";
        s.mameinfofile = "MAMEINFO.DAT";
        s.cheatfile = "CHEAT.DAT";
    }
    ooptionsrec& options() { return ctx->mameOptions.options; }
    // The program folder; expected texts append names straight to it, so it ends in a separator.
    const std::string& p() const { return ctx->programFolder; }
    MameParameters build(const std::string& program = "MAME.EXE",
                         const std::string& game = "pacman.zip",
                         const std::string& romFolder = "ROMS/") {
        return calculate_mame_parameters(*ctx, program, game, romFolder);
    }
    // The four path items in the order Standard writes them, each followed by one space.
    std::string paths() const {
        return "-rompath " + p() + "ROMS/ -history_file " + p() + "HISTORY.DAT -mameinfo_file " +
               p() + "MAMEINFO.DAT -cheat_file " + p() + "CHEAT.DAT ";
    }
};

TEST_F(MameCommandLine, DialectFromTheProgramName) {
    struct Case {
        const char* program;
        MameDialect dialect;
    };
    // Per these cases, letter case and the .exe ending do not matter. Names starting with D are
    // Dos even with 32 in them, as dmame32.exe shows, and mame32 names are Mame32.
    for (const Case& c :
         {Case{"MAME.EXE", MameDialect::Standard}, Case{"mamepp.exe", MameDialect::Standard},
          Case{"MAMEW.EXE", MameDialect::Standard}, Case{"mamewpp", MameDialect::Standard},
          Case{"mame", MameDialect::Standard}, Case{"DMAME.EXE", MameDialect::Dos},
          Case{"dmamepp.exe", MameDialect::Dos}, Case{"dmame32.exe", MameDialect::Dos},
          Case{"MAME32.EXE", MameDialect::Mame32}, Case{"mame32k", MameDialect::Mame32}}) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(mame_dialect(c.program), c.dialect);
    }
}

TEST_F(MameCommandLine, FactorySetInEachDialect) {
    const auto standard = build("MAME.EXE");
    EXPECT_EQ(standard.parameters, "pacman.zip " + paths() + kFactoryStandardItems);
    EXPECT_FALSE(standard.windowed);

    // Dos and Mame32 write only -rompath among the paths, then their own short lists; -nomouse
    // comes from the factory mouse setting.
    EXPECT_EQ(build("DMAME.EXE").parameters,
              "pacman.zip -rompath " + p() + "ROMS/ -soundcard 0 -noscanlines -norotate -nomouse ");
    EXPECT_EQ(build("MAME32.EXE").parameters, "pacman.zip -rompath " + p() + "ROMS/ -nomouse ");
}

// Every field changed: the optional items appear, in the order of the dialect.
TEST_F(MameCommandLine, EveryItemInOrder) {
    ooptionsrec& o = options();
    o.sound = false;
    o.window = true;
    o.directdraw = false;
    o.frameskip = 3;
    o.autoframeskip = false;
    o.waitvsync = true;
    o.triplebuffer = true;
    o.resolutionx = 640;
    o.resolutiony = 480;
    o.resolutiondepth = 16;
    o.refresh = 60;
    o.scanlines = true;
    o.switchres = false;
    o.switchbpp = false;
    o.maximize = false;
    o.keepaspect = false;
    o.matchrefresh = true;
    o.syncrefresh = true;
    o.dirty = false;
    o.throttle = false;
    o.fullscreenbrightness = 7;
    // Leading and trailing blanks are trimmed from text fields: effect, ctrlr and the record file
    // come out as scan75, hotrod and rec1.
    o.effect = " scan75 ";
    o.screenaspecth = 16;
    o.screenaspectv = 9;
    o.rotate = true;
    o.ror = o.rol = o.flipx = o.flipy = true;
    o.debugresolutionw = 800;
    o.debugresolutionh = 600;
    // gamma 2.2 is written as 2 and beamrange 2.5 as 3, so both are rounded to the nearest whole
    // number, 2.5 going up.
    o.gamma = 2.2;
    o.antialias = false;
    o.beamrange = 2.5;
    o.flicker = 5;
    o.translucency = false;
    o.hotrodse = o.hotrod = true;  // never written
    o.mouse = o.joystick = o.lightgun = o.steadykey = true;
    o.ctrlr = " hotrod ";
    o.samplerate = 22050;
    o.samples = o.resamplefilter = o.artwork = false;
    o.volume = -12;
    o.cheat = o.debug = o.log = true;
    o.skipdisclaimer = o.skipgameinfo = true;
    // Mode 1 records: only -rec with the record file is written and playbackfile is ignored; mode
    // 2 below plays back instead.
    o.recordplaybackmode = 1;
    o.recordfile = " rec1 ";
    o.playbackfile = "play1";
    o.dossoundcard = 5;
    o.usedefault = o.minimize = false;
    // Each additional line is trimmed, blank ones are dropped, and they come last; "-b c" is
    // written as two words.
    o.additionalparameters = {" -a ", "", "-b c"};

    const auto standard = build("mamepp.exe");
    // rotate set writes -norotate, while the factory clear value writes -nonorotate. The
    // resolution is written with all three parts. dossoundcard, hotrod, hotrodse and dirty appear
    // nowhere.
    EXPECT_EQ(standard.parameters,
              "pacman.zip " + paths() +
                  "-nosound -window -nodd -fs 3 -noafs -waitvsync -triplebuffer -r 640x480x16 "
                  "-refresh 60 -sl -noswitchres -noswitchbpp -nomaximize -noka -matchrefresh "
                  "-syncrefresh -nothrottle -fsb 7 -effect scan75 -screen_aspect 16:9 -norotate "
                  "-ror -rol -flipx -flipy -dr 800x600 -gamma 2 -noaa -beam 3 -flicker 5 -notl "
                  "-mouse -joy -gun -steadykey -ctrlr hotrod -sr 22050 -nosamples "
                  "-noresamplefilter -vol -12 -noart -c -debug -log -skip_disclaimer "
                  "-skip_gameinfo -rec rec1 -a -b c ");
    EXPECT_TRUE(standard.windowed);

    o.recordplaybackmode = 2;
    const auto dos = build("dmame.exe");
    // Dos writes -frameskip, -resolution without depth, -joy auto for a set joystick, -cheat for
    // cheat and -playback in mode 2, and gives windowed false despite window.
    EXPECT_EQ(dos.parameters, "pacman.zip -rompath " + p() +
                                  "ROMS/ -soundcard 5 -frameskip 3 -resolution 640x480 -scanlines "
                                  "-ror -rol -flipx -flipy -mouse -joy auto -cheat -debug -log "
                                  "-playback play1 -a -b c ");
    EXPECT_FALSE(dos.windowed);

    const auto mame32 = build("MAME32.EXE");
    EXPECT_EQ(mame32.parameters, "pacman.zip -rompath " + p() + "ROMS/ -mouse -a -b c ");
    EXPECT_FALSE(mame32.windowed);
}

// One condition at a time: the items that must and must not be written.
TEST_F(MameCommandLine, ItemConditions) {
    struct Case {
        const char* name;
        const char* program;
        std::function<void(ooptionsrec&)> set;
        std::vector<std::string> present;  // " item " somewhere in the text
        std::vector<std::string> absent;
    };
    // Once any part is non-zero, the resolution is written whole: depth 16 alone gives -r 0x0x16.
    // With all parts zero, Standard writes -r auto and Dos writes nothing. Dos drops frameskip at
    // 0 or below, while Standard writes -fs 0.
    const std::vector<Case> cases = {
        {"resolution all 0", "MAME.EXE", [](ooptionsrec&) {}, {"-r auto"}, {"-r 0x0x0"}},
        {"resolution all 0, dos", "DMAME.EXE", [](ooptionsrec&) {}, {}, {"-resolution"}},
        {"depth only",
         "MAME.EXE",
         [](ooptionsrec& o) { o.resolutiondepth = 16; },
         {"-r 0x0x16"},
         {"-r auto"}},
        {"depth only, dos",
         "DMAME.EXE",
         [](ooptionsrec& o) { o.resolutiondepth = 16; },
         {"-resolution 0x0"},
         {}},
        {"y only, dos",
         "DMAME.EXE",
         [](ooptionsrec& o) { o.resolutiony = 240; },
         {"-resolution 0x240"},
         {}},
        {"frameskip 0", "MAME.EXE", [](ooptionsrec& o) { o.frameskip = 0; }, {"-fs 0"}, {}},
        {"frameskip 0, dos",
         "DMAME.EXE",
         [](ooptionsrec& o) { o.frameskip = 0; },
         {},
         {"-frameskip"}},
        {"frameskip negative, dos",
         "DMAME.EXE",
         [](ooptionsrec& o) { o.frameskip = -1; },
         {},
         {"-frameskip"}},
        {"record",
         "MAME.EXE",
         [](ooptionsrec& o) { o.recordplaybackmode = 1; },
         {"-rec MYINPUT"},
         {"-pb"}},
        {"record none",
         "MAME.EXE",
         [](ooptionsrec& o) {
             // The record file is trimmed and compared with none ignoring letter case; a match
             // writes neither -rec nor -pb.
             o.recordplaybackmode = 1;
             o.recordfile = " NoNe ";
         },
         {},
         {"-rec", "-pb"}},
        {"record blank",
         "MAME.EXE",
         [](ooptionsrec& o) {
             // Unlike a blank effect, which still writes -effect with an empty value (hence two
             // blanks in that case), a blank record file drops the item.
             o.recordplaybackmode = 1;
             o.recordfile = "   ";
         },
         {},
         {"-rec", "-pb"}},
        {"playback",
         "MAME.EXE",
         [](ooptionsrec& o) {
             o.recordplaybackmode = 2;
             o.playbackfile = "take2";
         },
         {"-pb take2"},
         {"-rec"}},
        {"playback none",
         "MAME.EXE",
         [](ooptionsrec& o) {
             o.recordplaybackmode = 2;
             o.playbackfile = "none";
         },
         {},
         {"-rec", "-pb"}},
        {"normal mode",
         "MAME.EXE",
         [](ooptionsrec& o) { o.recordplaybackmode = 0; },
         {},
         {"-rec", "-pb"}},
        {"record, dos",
         "DMAME.EXE",
         [](ooptionsrec& o) { o.recordplaybackmode = 1; },
         {"-record MYINPUT"},
         {"-playback"}},
        {"playback none, dos",
         "DMAME.EXE",
         [](ooptionsrec& o) {
             o.recordplaybackmode = 2;
             o.playbackfile = "NONE";
         },
         {},
         {"-record", "-playback"}},
        {"empty effect",
         "MAME.EXE",
         [](ooptionsrec& o) { o.effect = "  "; },
         {"-effect  -screen_aspect 4:3"},
         {}},
        {"dmame32 is dos",
         "dmame32.exe",
         [](ooptionsrec&) {},
         {"-soundcard 0"},
         {"-sound", "-nomouse -nomouse", "-history_file"}},
        {"gamma and beam 1.0", "MAME.EXE", [](ooptionsrec&) {}, {"-gamma 1", "-beam 1"}, {}},
        {"gamma 0.8, beam 1.6",
         "MAME.EXE",
         [](ooptionsrec& o) {
             // 0.8 rounds to 1 and 1.6 to 2, and the 0.4 case below gives 0.
             o.gamma = 0.8;
             o.beamrange = 1.6;
         },
         {"-gamma 1", "-beam 2"},
         {}},
        {"gamma 0.4", "MAME.EXE", [](ooptionsrec& o) { o.gamma = 0.4; }, {"-gamma 0"}, {}},
        {"negative volume", "MAME.EXE", [](ooptionsrec& o) { o.volume = -32; }, {"-vol -32"}, {}},
        {"rotate set",
         "MAME.EXE",
         [](ooptionsrec& o) { o.rotate = true; },
         {"-norotate"},
         {"-nonorotate"}},
        {"rotate set, dos",
         "DMAME.EXE",
         [](ooptionsrec& o) { o.rotate = true; },
         {},
         {"-norotate"}},
        {"gun and steadykey clear",
         "MAME.EXE",
         [](ooptionsrec&) {},
         {},
         {"-gun", "-nogun", "-steadykey", "-nosteadykey"}},
        {"blank ctrlr", "MAME.EXE", [](ooptionsrec& o) { o.ctrlr = "   "; }, {}, {"-ctrlr"}},
        {"skips clear",
         "MAME.EXE",
         [](ooptionsrec&) {},
         {},
         {"-skip_disclaimer", "-skip_gameinfo"}},
        {"joystick, dos",
         "DMAME.EXE",
         [](ooptionsrec& o) { o.joystick = true; },
         {"-joy auto"},
         {}},
        {"unused fields",
         "MAME.EXE",
         [](ooptionsrec& o) {
             // Fields the options record holds but no Standard item reads; none may appear in any
             // form.
             o.dossoundcard = 3;
             o.hotrod = o.hotrodse = true;
             o.dirty = false;
         },
         {},
         {"-soundcard", "-hotrod", "-hotrodse", "-dirty", "-nodirty"}},
        {"additional lines last",
         "MAME.EXE",
         [](ooptionsrec& o) {
             o.additionalparameters = {"  -x 1  ", " ", "-y"};
         },
         {"-nolog -x 1 -y"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Options are reset before each case so values from an earlier case cannot leak in;
        // Settings stay as the fixture set them.
        options() = ooptionsrec{};
        c.set(options());
        // A leading blank lets the first item match the same " item " pattern, and blanks on both
        // sides keep -sound from matching inside -nosound or -soundcard.
        const std::string text = " " + build(c.program).parameters;
        for (const auto& item : c.present)
            EXPECT_NE(text.find(" " + item + " "), std::string::npos) << item << " in" << text;
        for (const auto& item : c.absent)
            EXPECT_EQ(text.find(" " + item + " "), std::string::npos) << item << " in" << text;
        // Every result ends in exactly one space.
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.back(), ' ');
        EXPECT_NE(text[text.size() - 2], ' ');
    }
}

TEST_F(MameCommandLine, DisabledParametersLeaveGameAndAdditionalLines) {
    // With parameters disabled, only the game file and the non-blank additional lines are written,
    // and windowed stays false even though window is set.
    options().disablemameparameters = true;
    options().window = true;
    options().additionalparameters = {"-nosound", "  "};
    const auto r = build();
    EXPECT_EQ(r.parameters, "pacman.zip -nosound ");
    EXPECT_FALSE(r.windowed);

    options().additionalparameters.clear();
    EXPECT_EQ(build("DMAME.EXE").parameters, "pacman.zip ");
}

TEST_F(MameCommandLine, WindowedOnlyWhenTheStandardDialectWritesWindow) {
    options().window = true;
    EXPECT_TRUE(build("MAMEW.EXE").windowed);
    EXPECT_FALSE(build("DMAME.EXE").windowed);
    EXPECT_FALSE(build("MAME32.EXE").windowed);
    options().window = false;
    EXPECT_FALSE(build("MAME.EXE").windowed);
}

// Files and folders that are missing drop their items; what exists is
// found ignoring letter case and written with its real name.
TEST_F(MameCommandLine, PathItemsFollowTheDisk) {
    struct Case {
        const char* name;
        std::function<void(Settings&)> set;
        std::string romFolder;
        std::function<std::string(const std::string& p)> expectedPaths;
    };
    // roms without a separator is found as ROMS and written as ROMS/, and a lowercase history.dat
    // is written with its real name. An empty or blank file name, a missing file, a missing or
    // empty rom folder, or a folder named as a file each drops its item.
    const std::vector<Case> cases = {
        {"all present", [](Settings&) {}, "ROMS/",
         [](const std::string& p) {
             return "-rompath " + p + "ROMS/ -history_file " + p + "HISTORY.DAT -mameinfo_file " +
                    p + "MAMEINFO.DAT -cheat_file " + p + "CHEAT.DAT ";
         }},
        {"other letter case, no trailing separator",
         [](Settings& s) {
             s.historyfile = "history.dat";
             s.mameinfofile.clear();
             s.cheatfile = "  ";
         },
         "roms",
         [](const std::string& p) {
             return "-rompath " + p + "ROMS/ -history_file " + p + "HISTORY.DAT ";
         }},
        {"missing rom folder and files",
         [](Settings& s) {
             s.historyfile = "NOPE.DAT";
             s.mameinfofile = "ROMS";  // a folder is not a file
             s.cheatfile = "CHEAT.DAT";
         },
         "MISSING/", [](const std::string& p) { return "-cheat_file " + p + "CHEAT.DAT "; }},
        {"empty rom folder", [](Settings& s) { s.historyfile = s.mameinfofile = s.cheatfile = ""; },
         "", [](const std::string&) { return std::string(); }},
        {"absolute paths and another rompath switch",
         [](Settings& s) {
             s.rompathcommand = "-rp";
             s.historyfile.clear();
             s.mameinfofile.clear();
         },
         "",  // replaced below by the absolute folder
         [](const std::string& p) { return "-rp " + p + "ROMS/ -cheat_file " + p + "CHEAT.DAT "; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings& s = ctx->settings;
        s.rompathcommand = "-rompath";
        s.historyfile = "HISTORY.DAT";
        s.mameinfofile = "MAMEINFO.DAT";
        // The cheat file is given as an absolute path while the others are relative, and both
        // forms must be found.
        s.cheatfile = p() + "CHEAT.DAT";
        c.set(s);
        // The -rp case passes the rom folder as an absolute path, which must be written unchanged
        // rather than joined to the program folder again.
        const std::string roms =
            c.romFolder.empty() && s.rompathcommand == "-rp" ? p() + "ROMS/" : c.romFolder;
        EXPECT_EQ(build("MAME.EXE", "pacman.zip", roms).parameters,
                  "pacman.zip " + c.expectedPaths(p()) + kFactoryStandardItems);
    }
}

TEST_F(MameCommandLine, GameFileIsWrittenUnchanged) {
    // The game file is written as given, letter case included, although no such file exists in the
    // folder.
    EXPECT_EQ(build("MAME32.EXE", "PacMan.ZIP").parameters,
              "PacMan.ZIP -rompath " + p() + "ROMS/ -nomouse ");
}

// The launch splits the text with the Windows rules: names and paths with
// blanks, quotes or shell characters must come out as one argument each.
TEST_F(MameCommandLine, SplitsIntoTheIntendedArguments) {
    // A folder name with a blank and a data file name with a quote, so their path items must be
    // quoted and escaped to stay one argument each.
    folder.mkdir("My Roms");
    folder.write("data files/his\"tory.dat", "");
    ctx->settings.historyfile = "data files/his\"tory.dat";
    ctx->settings.mameinfofile.clear();
    ctx->settings.cheatfile.clear();
    options().effect = "my effect";
    options().recordplaybackmode = 1;
    options().recordfile = "take 1";
    options().additionalparameters = {"-joy auto"};
    // Shell characters in the game name must stay literal: the split gives the name back whole as
    // the first argument.
    const std::string game = "my game; $(id) 'x'.zip";
    const auto r = build("MAME.EXE", game, "My Roms/");
    const auto args = split_command_line(r.parameters);
    ASSERT_GE(args.size(), 5u);
    EXPECT_EQ(args[0], game);
    EXPECT_EQ(args[1], "-rompath");
    EXPECT_EQ(args[2], p() + "My Roms/");
    EXPECT_EQ(args[3], "-history_file");
    EXPECT_EQ(args[4], p() + "data files/his\"tory.dat");
    // Returns the argument after the first match of a, or "<missing>" when a is absent or last.
    const auto at = [&](const std::string& a) {
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == a) return args[i + 1];
        return std::string("<missing>");
    };
    EXPECT_EQ(at("-effect"), "my effect");
    EXPECT_EQ(at("-rec"), "take 1");
    EXPECT_EQ(at("-screen_aspect"), "4:3");
    // The additional line -joy auto is not quoted as one argument: it splits into two, and they
    // come last.
    EXPECT_EQ(args[args.size() - 2], "-joy");
    EXPECT_EQ(args.back(), "auto");

    // Plain names need no quotes: the text stays as the original wrote it.
    options() = ooptionsrec{};
    ctx->settings.historyfile.clear();
    const auto plain = build("MAME.EXE", "pacman.zip", "ROMS/").parameters;
    EXPECT_EQ(plain.find('"'), std::string::npos);
    // Splitting and rejoining the plain text gives it back apart from the final blank, so the
    // builder puts single spaces between arguments and adds nothing else.
    EXPECT_EQ(join_command_line(split_command_line(plain)) + " ", plain);
}

}  // namespace
}  // namespace tav
