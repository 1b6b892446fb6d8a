/*
 * Checks how MAME game-option sets are kept: a record whose default construction is the factory
 * set, a text form of one fixed header line followed by key,value lines ending in CRLF, and one
 * such file per set in TAVCFG. Loading records the held set's name in ctx->mameOptions.loadedKey
 * and skips reading when the requested name matches it, falling back to default.txt and then to
 * factory values. In these tests "?" is a key that matches no set, so it forces a read. Saving,
 * removal, the default-use check and the dialog and launch choices all take game names without a
 * lowercase .zip and match them ignoring case.
 */
#include "config/mame_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

// The whole file a factory-default set is written as, key by key in the
// writing order, with two additional lines in their place after key 52.
const char* const kFactoryFileWithTwoLines =
    "TAVRIN GAME OPTIONS CONFIG FILE\r\n"
    "1,Y\r\n2,N\r\n3,Y\r\n4,0\r\n5,Y\r\n6,N\r\n7,N\r\n8,0\r\n9,0\r\n10,0\r\n"
    "11,0\r\n12,N\r\n13,Y\r\n14,Y\r\n15,Y\r\n16,Y\r\n17,N\r\n18,N\r\n19,Y\r\n20,Y\r\n"
    "21,0\r\n22,none\r\n23,4\r\n24,3\r\n25,N\r\n26,N\r\n27,N\r\n28,N\r\n29,N\r\n30,0\r\n"
    "31,0\r\n32,1\r\n33,Y\r\n34,1\r\n35,0\r\n36,Y\r\n37,N\r\n38,N\r\n39,N\r\n40,N\r\n"
    "56,N\r\n57,N\r\n58,\r\n"
    "41,44100\r\n42,Y\r\n43,Y\r\n44,0\r\n45,Y\r\n46,N\r\n47,N\r\n"
    "50,N\r\n51,Y\r\n48,MYINPUT\r\n49,MYINPUT\r\n52,0\r\n"
    "53,-nosound\r\n53,-joy auto\r\n"
    "54,0\r\n55,N\r\n59,N\r\n60,N\r\n61,Y\r\n";

// Builds a file from the real header constant and the given lines, each ending in CRLF:
// file({"4,5"}) is the header, CRLF, then "4,5" and CRLF.
std::string file(std::initializer_list<std::string> lines) {
    std::string text = std::string(kGameOptionsHeader) + "\r\n";
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

// A set in which every field differs from its factory default.
ooptionsrec every_field_changed() {
    // gamma and beamrange are whole so they survive whole-number storage, and of the two
    // additional lines one has an inner blank to show it stays one line; a field lost or written
    // under a wrong key then shows as inequality after a round trip.
    ooptionsrec r;
    r.sound = false;
    r.window = true;
    r.directdraw = false;
    r.frameskip = 3;
    r.autoframeskip = false;
    r.waitvsync = true;
    r.triplebuffer = true;
    r.resolutionx = 640;
    r.resolutiony = 480;
    r.resolutiondepth = 16;
    r.refresh = 60;
    r.scanlines = true;
    r.switchres = false;
    r.switchbpp = false;
    r.maximize = false;
    r.keepaspect = false;
    r.matchrefresh = true;
    r.syncrefresh = true;
    r.dirty = false;
    r.throttle = false;
    r.fullscreenbrightness = 7;
    r.effect = "scan75";
    r.screenaspecth = 16;
    r.screenaspectv = 9;
    r.rotate = true;
    r.ror = true;
    r.rol = true;
    r.flipx = true;
    r.flipy = true;
    r.debugresolutionw = 800;
    r.debugresolutionh = 600;
    r.gamma = 2;
    r.antialias = false;
    r.beamrange = 3;
    r.flicker = 5;
    r.translucency = false;
    r.hotrodse = true;
    r.hotrod = true;
    r.mouse = true;
    r.joystick = true;
    r.samplerate = 22050;
    r.samples = false;
    r.resamplefilter = false;
    r.volume = -12;
    r.artwork = false;
    r.cheat = true;
    r.debug = true;
    r.recordfile = "rec1";
    r.playbackfile = "play1";
    r.log = true;
    r.usedefault = false;
    r.recordplaybackmode = 2;
    r.additionalparameters = {"-a", "-b c"};
    r.dossoundcard = 7;
    r.disablemameparameters = true;
    r.lightgun = true;
    r.steadykey = true;
    r.ctrlr = "hotrod";
    r.skipdisclaimer = true;
    r.skipgameinfo = true;
    r.minimize = false;
    return r;
}

class MameOptions : public test::ProgramTest {
protected:
    // options() and key() return references into the shared context, so a test can set the held
    // set and key before a call and read them afterwards.
    MameOptions() { folder.mkdir("TAVCFG"); }
    ooptionsrec& options() { return ctx->mameOptions.options; }
    std::string& key() { return ctx->mameOptions.loadedKey; }
    void write_options(const std::string& name, const std::string& text) {
        folder.write("TAVCFG/" + name, text);
    }
    // A file whose only setting is the frameskip, to tell sets apart.
    void write_frameskip(const std::string& name, int frameskip, const char* usedefault = "N") {
        write_options(name,
                      file({"4," + std::to_string(frameskip), std::string("51,") + usedefault}));
    }
};

// --- factory defaults and the file format ---

TEST_F(MameOptions, FactorySetIsWrittenInTheWritingOrder) {
    options() = every_field_changed();
    // The reset restores every field, additional lines included, so the changed set compares equal
    // to a default-constructed one.
    set_factory_default_game_values(*ctx);
    EXPECT_TRUE(options().additionalparameters.empty());
    EXPECT_EQ(options(), ooptionsrec{});

    // Empty and all-blank additional lines are dropped on writing; the other two become two key 53
    // lines at their place in the expected file.
    options().additionalparameters = {"-nosound", "", "   ", "-joy auto"};
    EXPECT_EQ(mame_options_text(options()), kFactoryFileWithTwoLines);
}

TEST_F(MameOptions, SaveAndLoadRoundTripEveryField) {
    options() = every_field_changed();
    ASSERT_TRUE(save_mame_game_settings(*ctx, "pacman"));
    // A key naming no set, so the load reads the file instead of treating pacman as already held.
    key() = "?";
    set_factory_default_game_values(*ctx);
    load_mame_game_settings(*ctx, "pacman");
    EXPECT_EQ(options(), every_field_changed());
    EXPECT_EQ(key(), "pacman");
}

TEST_F(MameOptions, RealsAreStoredAsWholeNumbers) {
    struct Case {
        double value;
        const char* written;
    };
    // Halves round away from zero (2.5 gives 3, -1.5 gives -2) and -0.2 gives "0", never "-0".
    for (const Case& c : {Case{1.6, "2"}, Case{0.8, "1"}, Case{0.4, "0"}, Case{2.5, "3"},
                          Case{-1.5, "-2"}, Case{-0.2, "0"}, Case{1.0, "1"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(whole_number_text(c.value), c.written);
    }
    options().gamma = 1.6;
    options().beamrange = 0.8;
    ASSERT_TRUE(save_mame_game_settings(*ctx, "default"));
    const std::string text = folder.read("TAVCFG/default.txt");
    // 1.6 is written as 2 and 0.8 as 1, so the fraction is gone when the file is read back.
    EXPECT_NE(text.find("\r\n32,2\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n34,1\r\n"), std::string::npos);
    set_factory_default_game_values(*ctx);
    key() = "?";
    load_mame_game_settings(*ctx, "default");
    EXPECT_EQ(options().gamma, 2.0);
    EXPECT_EQ(options().beamrange, 1.0);
}

// How one line of a file is read into a factory-default set.
TEST_F(MameOptions, ValueFormsOnReading) {
    struct Case {
        const char* line;
        std::function<bool(const ooptionsrec&)> holds;
    };
    const std::vector<Case> cases = {
        // strict flags: exactly "Y" after trimming; an empty value keeps the field
        {"1,", [](const ooptionsrec& r) { return r.sound; }},
        {"1,y", [](const ooptionsrec& r) { return !r.sound; }},
        {"1,N", [](const ooptionsrec& r) { return !r.sound; }},
        {"2, Y ", [](const ooptionsrec& r) { return r.window; }},
        {"2,yes", [](const ooptionsrec& r) { return !r.window; }},
        {"55,Y", [](const ooptionsrec& r) { return r.disablemameparameters; }},
        {"3,   ", [](const ooptionsrec& r) { return r.directdraw; }},
        // other flags: upper-cased "Y"; anything else is false
        {"51,y", [](const ooptionsrec& r) { return r.usedefault; }},
        {"12, y ", [](const ooptionsrec& r) { return r.scanlines; }},
        {"13,", [](const ooptionsrec& r) { return !r.switchres; }},
        {"13,yes", [](const ooptionsrec& r) { return !r.switchres; }},
        // integers: blanks removed, not a number gives 0
        {"4, 1 2 ", [](const ooptionsrec& r) { return r.frameskip == 12; }},
        {"41,fast", [](const ooptionsrec& r) { return r.samplerate == 0; }},
        {"44,-12", [](const ooptionsrec& r) { return r.volume == -12; }},
        // reals
        {"32,1.6", [](const ooptionsrec& r) { return r.gamma == 1.6; }},
        {"34,x", [](const ooptionsrec& r) { return r.beamrange == 0; }},
        // texts: trimmed, the value is everything after the first comma
        {"22,  a,b  ", [](const ooptionsrec& r) { return r.effect == "a,b"; }},
        {"48,", [](const ooptionsrec& r) { return r.recordfile.empty(); }},
        {"58, hotrod", [](const ooptionsrec& r) { return r.ctrlr == "hotrod"; }},
        // ranges of the mode and the sound card
        {"52,2", [](const ooptionsrec& r) { return r.recordplaybackmode == 2; }},
        {"52,3", [](const ooptionsrec& r) { return r.recordplaybackmode == 0; }},
        {"52,-1", [](const ooptionsrec& r) { return r.recordplaybackmode == 0; }},
        {"54,7", [](const ooptionsrec& r) { return r.dossoundcard == 7; }},
        {"54,8", [](const ooptionsrec& r) { return r.dossoundcard == 0; }},
        // the key is a number too; unknown keys and lines without a comma are skipped
        {" 4 ,5", [](const ooptionsrec& r) { return r.frameskip == 5; }},
        {"99,Y", [](const ooptionsrec& r) { return r == ooptionsrec{}; }},
        {"4", [](const ooptionsrec& r) { return r == ooptionsrec{}; }},
        {"", [](const ooptionsrec& r) { return r == ooptionsrec{}; }},
        {"53,   ", [](const ooptionsrec& r) { return r.additionalparameters.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each line is read into a fresh factory set, so a case that leaves a field alone sees its
        // default: "1," keeps sound true because the factory value of key 1 is Y.
        ooptionsrec r;
        // The header is right in every case, so reading succeeds even for lines it skips.
        ASSERT_TRUE(read_mame_options_text(file({c.line}), r));
        EXPECT_TRUE(c.holds(r));
    }
}

TEST_F(MameOptions, AdditionalLinesKeepTheirOrderAndDuplicates) {
    ooptionsrec r;
    // LF-only line ends are accepted; "53," adds nothing, " -b " is trimmed, and repeated lines
    // stay in file order.
    ASSERT_TRUE(read_mame_options_text(
        "TAVRIN GAME OPTIONS CONFIG FILE\n53, -b \n4,1\n53,\n53,-a\n53,-b\n", r));
    EXPECT_EQ(r.additionalparameters, (std::vector<std::string>{"-b", "-a", "-b"}));
    EXPECT_EQ(r.frameskip, 1);
}

TEST_F(MameOptions, WrongHeaderLeavesTheFactoryDefaults) {
    // A trailing blank, lower case, an empty line or a data line in place of the header all fail
    // the exact comparison.
    for (const std::string header :
         {"TAVRIN GAME OPTIONS CONFIG FILE ", "tavrin game options config file", "", "4,5"}) {
        SCOPED_TRACE(header);
        write_options("pacman.txt", header + "\r\n4,5\r\n1,N\r\n");
        options().frameskip = 9;
        key() = "?";
        load_mame_game_settings(*ctx, "pacman");
        // A rejected file still resets to factory values and records the key, so a later load of
        // pacman would be skipped.
        EXPECT_EQ(options(), ooptionsrec{});
        EXPECT_EQ(key(), "pacman");
    }
}

TEST_F(MameOptions, LineBreaksInsideTextsDoNotStartLinesOfTheirOwn) {
    // Each CR and LF in a text is written as a blank, so "a\r\n1,N" becomes "a  1,N" with two
    // blanks and its "1,N" is never read as key 1.
    options().effect = "a\r\n1,N";
    options().additionalparameters = {"-x\n55,Y"};
    ooptionsrec back;
    ASSERT_TRUE(read_mame_options_text(mame_options_text(options()), back));
    EXPECT_TRUE(back.sound);
    EXPECT_FALSE(back.disablemameparameters);
    EXPECT_EQ(back.effect, "a  1,N");
    EXPECT_EQ(back.additionalparameters, (std::vector<std::string>{"-x 55,Y"}));
}

// --- the loaded-options key ---

TEST_F(MameOptions, ZipNameReadsTheFileWithoutZipAndTheBareNameReadsNothing) {
    write_frameskip("pacman.txt", 4);
    // The lowercase .zip is dropped: the key becomes pacman and pacman.txt is read.
    load_mame_game_settings(*ctx, "pacman.zip");
    EXPECT_EQ(options().frameskip, 4);
    EXPECT_EQ(key(), "pacman");

    write_frameskip("pacman.txt", 5);  // not read again: the key names the set
    // These three names all match the held key pacman, ignoring case and a lowercase .zip, so the
    // frameskip 5 file is not read.
    load_mame_game_settings(*ctx, "pacman");
    load_mame_game_settings(*ctx, "PACMAN");
    load_mame_game_settings(*ctx, "Pacman.zip");
    EXPECT_EQ(options().frameskip, 4);

    // Only a key that differs makes the next load read the file.
    key() = "?";
    load_mame_game_settings(*ctx, "pacman");
    EXPECT_EQ(options().frameskip, 5);
}

TEST_F(MameOptions, KeyNamedWithZipStopsTheLoad) {
    write_frameskip("pacman.txt", 4);
    key() = "pacman.zip";
    // The held key pacman.zip counts as the pacman set, so nothing is read and the factory
    // frameskip 0 stays.
    load_mame_game_settings(*ctx, "PACMAN");
    EXPECT_EQ(options().frameskip, 0);
    EXPECT_EQ(key(), "pacman.zip");
}

TEST_F(MameOptions, NameIsCutAtTheFirstBlankAndZipCaseCounts) {
    write_frameskip("pacman.txt", 4);
    write_frameskip("default.txt", 2, "Y");
    // Only the text before the first blank is used as the name.
    load_mame_game_settings(*ctx, "pacman.zip extra words");
    EXPECT_EQ(options().frameskip, 4);
    // ".ZIP" is not cut: pacman.ZIP.txt does not exist, so the default set
    load_mame_game_settings(*ctx, "pacman.ZIP");
    EXPECT_EQ(options().frameskip, 2);
    EXPECT_EQ(key(), "default");
}

TEST_F(MameOptions, GameWithoutFileGetsDefaultTxt) {
    write_frameskip("default.txt", 2, "Y");
    load_mame_game_settings(*ctx, "galaga.zip");
    EXPECT_EQ(options().frameskip, 2);
    EXPECT_EQ(key(), "default");
}

TEST_F(MameOptions, MissingDefaultTxtGivesTheFactoryDefaults) {
    options().frameskip = 9;
    // With neither a game file nor default.txt the set is reset to factory values; the key still
    // becomes default.
    load_mame_game_settings(*ctx, "galaga");
    EXPECT_EQ(options(), ooptionsrec{});
    EXPECT_EQ(key(), "default");
}

TEST_F(MameOptions, EmptyKeyMeansDefaultsAreAlreadyHeld) {
    write_frameskip("default.txt", 2, "Y");
    options().frameskip = 9;
    key() = "";
    // An empty key counts as holding the default set: both a request for default and a game that
    // falls back to it leave the in-memory frameskip 9 alone.
    load_mame_game_settings(*ctx, "default");
    load_mame_game_settings(*ctx, "galaga");  // no file of its own: the default set
    EXPECT_EQ(options().frameskip, 9);
    EXPECT_EQ(key(), "");

    key() = "?";
    load_mame_game_settings(*ctx, "default");
    EXPECT_EQ(options().frameskip, 2);
}

TEST_F(MameOptions, GameFileIsFoundIgnoringCase) {
    write_frameskip("PacMan.TXT", 6);
    load_mame_game_settings(*ctx, "pacman.zip");
    EXPECT_EQ(options().frameskip, 6);
    EXPECT_EQ(key(), "pacman");
}

TEST_F(MameOptions, NameWithSeparatorReadsNothingOutsideTavcfg) {
    folder.write("pacman.txt", file({"4,7"}));
    write_frameskip("default.txt", 2, "Y");
    // A name containing a separator is not looked up as a file, so the program folder's pacman.txt
    // is not read and default.txt is used.
    load_mame_game_settings(*ctx, "../pacman");
    EXPECT_EQ(options().frameskip, 2);
    EXPECT_EQ(key(), "default");
}

// --- saving ---

TEST_F(MameOptions, SaveUsesTheTrimmedNameWithoutShortExtension) {
    options().frameskip = 3;
    // Leading and trailing blanks are trimmed and .zip dropped before the file name is formed.
    ASSERT_TRUE(save_mame_game_settings(*ctx, "  pacman.zip  "));
    EXPECT_TRUE(folder.exists("TAVCFG/pacman.txt"));
    ooptionsrec back;
    ASSERT_TRUE(read_mame_options_text(folder.read("TAVCFG/pacman.txt"), back));
    EXPECT_EQ(back.frameskip, 3);
}

TEST_F(MameOptions, SaveReplacesAFileOfOtherLetterCase) {
    write_frameskip("PACMAN.TXT", 6);
    options().frameskip = 3;
    // The existing file is found ignoring case and overwritten under its own name; no second,
    // lowercase file appears.
    ASSERT_TRUE(save_mame_game_settings(*ctx, "pacman"));
    EXPECT_FALSE(folder.exists("TAVCFG/pacman.txt"));
    ooptionsrec back;
    ASSERT_TRUE(read_mame_options_text(folder.read("TAVCFG/PACMAN.TXT"), back));
    EXPECT_EQ(back.frameskip, 3);
}

TEST_F(MameOptions, SaveWritesNothingWhenItMayNot) {
    // A blank name and a name with a separator are refused before anything is written.
    EXPECT_FALSE(save_mame_game_settings(*ctx, "   "));
    EXPECT_FALSE(save_mame_game_settings(*ctx, "../escape"));
    EXPECT_FALSE(folder.exists("escape.txt"));
    ctx->flags.readonlymode = true;
    EXPECT_FALSE(save_mame_game_settings(*ctx, "pacman"));
    EXPECT_FALSE(folder.exists("TAVCFG/pacman.txt"));
    // None of the refused saves left any file in TAVCFG.
    EXPECT_EQ(platform::list_folder(tavcfg()).size(), 0u);
}

// --- does the game use the default set ---

TEST_F(MameOptions, UsesDefaultSettings) {
    struct Case {
        const char* name;
        const char* fileText;  // TAVCFG/pacman.txt, nullptr for none
        bool expected;
    };
    const std::string header = std::string(kGameOptionsHeader) + "\r\n";
    // Without a file of its own, with a wrong header or with no key 51, a game counts as using the
    // default set. Unlike the loader, this check needs an exact trimmed Y, so "y" reads as no, and
    // with two key 51 lines the first one decides. A name is cut at its first blank and matched
    // ignoring case, and LF-only files are read too.
    const std::vector<Case> cases = {
        {"", nullptr, true},
        {"default", nullptr, true},
        {"pacman.zip", nullptr, true},
        {"pacman.zip", "WRONG\r\n51,N\r\n", true},
        {"pacman.zip", "TAVRIN GAME OPTIONS CONFIG FILE\r\n4,1\r\n", true},
        {"pacman.zip", "TAVRIN GAME OPTIONS CONFIG FILE\r\n51, Y \r\n", true},
        {"pacman.zip", "TAVRIN GAME OPTIONS CONFIG FILE\r\n51,y\r\n", false},
        {"pacman.zip", "TAVRIN GAME OPTIONS CONFIG FILE\r\n51,N\r\n", false},
        {"pacman", "TAVRIN GAME OPTIONS CONFIG FILE\r\n4,1\r\n51,N\r\n51,Y\r\n", false},
        {"PACMAN.zip and more", "TAVRIN GAME OPTIONS CONFIG FILE\n51,N\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + (c.fileText ? c.fileText : "no file"));
        // Each case starts without pacman.txt so one case's file does not carry into the next.
        platform::remove_file(tavcfg() + "pacman.txt");
        if (c.fileText) write_options("pacman.txt", c.fileText);
        EXPECT_EQ(does_mame_game_use_default_settings(*ctx, c.name), c.expected);
    }
}

TEST_F(MameOptions, LowerCaseYesIsUsedDefaultForTheLoaderOnly) {
    write_options("pacman.txt", file({"51,y"}));
    load_mame_game_settings(*ctx, "pacman");
    // The loader upper-cases key 51 and takes y as yes while the check does not, so the two
    // disagree on this file.
    EXPECT_TRUE(options().usedefault);
    EXPECT_FALSE(does_mame_game_use_default_settings(*ctx, "pacman"));
}

// --- removing a game's set ---

TEST_F(MameOptions, RemoveDeletesTheGamesFileAndSetsTheKey) {
    write_frameskip("PacMan.txt", 6);
    key() = "pacman";
    // The name is trimmed, .zip dropped and the file found ignoring case; after removal the key
    // takes the value passed as the third argument.
    EXPECT_TRUE(remove_mame_game_settings(*ctx, " pacman.zip ", "?"));
    EXPECT_FALSE(folder.exists("TAVCFG/PacMan.txt"));
    EXPECT_EQ(key(), "?");

    // With no file left to remove the call returns false, yet the key is still set to the given
    // value.
    EXPECT_FALSE(remove_mame_game_settings(*ctx, "pacman.zip", ""));
    EXPECT_EQ(key(), "");
}

TEST_F(MameOptions, RemoveNeverDeletesTheDefaultSetOrInReadOnlyMode) {
    write_frameskip("default.txt", 2, "Y");
    write_frameskip("pacman.txt", 6);
    EXPECT_FALSE(remove_mame_game_settings(*ctx, "default", ""));
    // The default set is refused by its bare name and also as DEFAULT.zip, matched ignoring case
    // once .zip is dropped.
    EXPECT_FALSE(remove_mame_game_settings(*ctx, "DEFAULT.zip", ""));
    ctx->flags.readonlymode = true;
    EXPECT_FALSE(remove_mame_game_settings(*ctx, "pacman", "?"));
    EXPECT_EQ(key(), "?");
    EXPECT_TRUE(folder.exists("TAVCFG/default.txt"));
    EXPECT_TRUE(folder.exists("TAVCFG/pacman.txt"));
}

// --- choosing the set ---

TEST_F(MameOptions, DialogSelectionFallsBackToDefaultWhenTheGameSaysSo) {
    write_frameskip("default.txt", 2, "Y");
    write_frameskip("pacman.txt", 6, "y");
    write_frameskip("galaga.txt", 7, "N");
    // pacman.txt says y, which the loader takes as yes, so the dialog gets default.txt (frameskip
    // 2) instead; galaga's N keeps its own set.
    select_mame_game_settings(*ctx, "pacman.zip");
    EXPECT_EQ(options().frameskip, 2);
    EXPECT_EQ(key(), "default");
    select_mame_game_settings(*ctx, "galaga.zip");
    EXPECT_EQ(options().frameskip, 7);
    EXPECT_EQ(key(), "galaga");
}

TEST_F(MameOptions, LaunchSelection) {
    struct Case {
        const char* name;
        const char* keyBefore;
        const char* game;
        int frameskip;  // after the choice; 9 = the set in memory (usedefault N) was kept
        const char* keyAfter;
    };
    // With key default and no galaga file the held set stays (9); key "?" matches nothing, so
    // default.txt is read (2). Both MSPACMAN.ZIP and mspacman match mspacman.zip, so nothing is
    // read. pacman.txt with y and digdug.txt with Y both send the launch to default.txt, whatever
    // key was held.
    const std::vector<Case> cases = {
        {"default set kept for a game without a file", "default", "galaga.zip", 9, "default"},
        {"empty key kept for a game without a file", "", "galaga.zip", 9, ""},
        {"unknown key loads the default set", "?", "galaga.zip", 2, "default"},
        {"own set loaded", "default", "mspacman.zip", 6, "mspacman"},
        {"own set already held", "MSPACMAN.ZIP", "mspacman.zip", 9, "MSPACMAN.ZIP"},
        {"own set already held under the bare name", "mspacman", "mspacman.zip", 9, "mspacman"},
        {"own file with y: the default set", "default", "pacman.zip", 2, "default"},
        {"own file with Y: the default set", "galaga", "digdug.zip", 2, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the files and resets the set in memory to frameskip 9 with
        // use-default off, so no case depends on an earlier one.
        write_frameskip("default.txt", 2, "Y");
        write_frameskip("mspacman.txt", 6, "N");
        write_frameskip("pacman.txt", 5, "y");
        write_frameskip("digdug.txt", 4, "Y");
        set_factory_default_game_values(*ctx);
        options().frameskip = 9;
        options().usedefault = false;
        key() = c.keyBefore;
        choose_mame_options_for_launch(*ctx, c.game);
        EXPECT_EQ(options().frameskip, c.frameskip);
        EXPECT_EQ(key(), c.keyAfter);
    }
}

}  // namespace
}  // namespace tav
