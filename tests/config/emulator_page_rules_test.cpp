/*
 * Tests the conversion between the emulator settings page and registry records in both directions,
 * plus the messages and checks that decide whether a page may stay "Active". The fixture puts one
 * emulator program and one matching game on disk, so the fields from nes() pass every check.
 * records() is a reference to ctx->registry.emurecarray, so each test fills the registry directly
 * before calling a check that reads it. Dialogs raised by the checks are collected in
 * dialogs.shown, and the tests compare them there.
 */
#include "config/emulator_page_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/registry.h"
#include "core/text.h"
#include "support/test_support.h"

namespace tav {
namespace {

// A program folder with one working emulator on disk: EMUS/NES/fceu.exe and
// a game in EMUS/NES/ROMS/.
class EmulatorPage : public test::ProgramTest {
protected:
    EmulatorPage() {
        folder.write("EMUS/NES/fceu.exe", "");
        folder.write("EMUS/NES/ROMS/mario.nes", "");
        folder.mkdir("TAVCFG");
    }
    // Fields that pass validate_emulator.
    static EmulatorPageFields nes() {
        // These fields name the fixture's own files, so the program file is found and *.nes
        // matches mario.nes.
        EmulatorPageFields page;
        page.description = "NES";
        page.active = true;
        page.programFile = "fceu.exe";
        page.programFolder = "EMUS/NES/";
        page.gameFolders = {"EMUS/NES/ROMS/"};
        page.extensions = "*.nes";
        return page;
    }
    // Returns a reference, so an assignment such as records() = {...} replaces the registry's
    // records in place.
    std::vector<eemurec>& records() { return ctx->registry.emurecarray; }
};

// --- the fields and the record ---

TEST_F(EmulatorPage, RecordFromPageStoresEachFieldAsTheRegistryHoldsIt) {
    // An absolute path under the program folder, used to show that such folders are stored
    // relative to it.
    const std::string p = ctx->programFolder;
    struct Case {
        const char* name;
        std::function<void(EmulatorPageFields&)> type;
        std::function<void(const eemurec&)> expect;
    };
    // Each case edits a fresh copy of nes() and then inspects the record built from it, so a case
    // only has to set the fields it is about.
    const std::vector<Case> cases = {
        {"texts are trimmed",
         [](auto& f) {
             f.description = "  NES  ";
             f.programFile = " fceu.exe ";
             f.extensions = " *.nes ";
             f.excludedFiles = " bios.nes ";
         },
         [](const eemurec& r) {
             EXPECT_EQ(r.description, "NES");
             EXPECT_EQ(r.programfile, "fceu.exe");
             EXPECT_EQ(r.extensions, "*.nes");
             EXPECT_EQ(r.excludedfiles, "bios.nes");
         }},
        {"texts are cut to their capacities",
         [](auto& f) {
             f.description = std::string(300, 'd');
             f.programFile = std::string(300, 'p');
             f.extensions = std::string(300, 'e');
         },
         [](const eemurec& r) {
             EXPECT_EQ(r.description, std::string(kDescriptionCapacity, 'd'));
             EXPECT_EQ(r.programfile, std::string(kProgramFileCapacity, 'p'));
             EXPECT_EQ(r.extensions, std::string(kExtensionsCapacity, 'e'));
         }},
        {"a pasted line break is a blank",
         [](auto& f) {
             // "\r\n" becomes two blanks, which gives "Nintendo  NES". The trailing "\n" becomes a
             // blank and is then trimmed away.
             f.description = "Nintendo\r\nNES\n";
             f.excludedFiles = "a.nes;\nb.nes";
         },
         [](const eemurec& r) {
             EXPECT_EQ(r.description, "Nintendo  NES");
             EXPECT_EQ(r.excludedfiles, "a.nes; b.nes");
         }},
        {"folders become program-relative with a separator",
         [p](auto& f) {
             // "EMUS/NES" gains its trailing "/", " BAT " is trimmed to "BAT/", and a relative
             // "MORE" stays relative and gets a separator.
             f.programFolder = p + "EMUS/NES";
             f.batchFolder = " BAT ";
             f.gameFolders = {p + "EMUS/NES/ROMS/", "MORE"};
             f.screenshotFolders = {p + "SNAPS/NES/"};
         },
         [](const eemurec& r) {
             EXPECT_EQ(r.programfolder, "EMUS/NES/");
             EXPECT_EQ(r.batchfolder, "BAT/");
             EXPECT_EQ(r.gamefolders, (std::vector<std::string>{"EMUS/NES/ROMS/", "MORE/"}));
             EXPECT_EQ(r.screenshotfolders, std::vector<std::string>{"SNAPS/NES/"});
         }},
        {"empty folders stay empty",
         [](auto& f) {
             f.programFolder = "  ";
             f.batchFolder = "";
         },
         [](const eemurec& r) {
             EXPECT_EQ(r.programfolder, "");
             EXPECT_EQ(r.batchfolder, "");
         }},
        {"list entries blank after trimming are dropped, the rest cut to 200",
         [](auto& f) {
             // The 230 g's plus "/" come back as kPageLineCapacity g's followed by "/". The
             // separator is kept after the cut, so the stored entry is one longer than the
             // capacity.
             f.gameFolders = {"  ", " ROMS/ ", std::string(230, 'g') + "/"};
             f.screenshotFolders = {"", "\n"};
         },
         [](const eemurec& r) {
             EXPECT_EQ(r.gamefolders, (std::vector<std::string>{
                                          "ROMS/", std::string(kPageLineCapacity, 'g') + "/"}));
             EXPECT_TRUE(r.screenshotfolders.empty());
         }},
        {"parameter lines: one per line, blanks dropped, cut to 200",
         [](auto& f) { f.parameters = " -rom <gamename> \r\n\r\n   \n" + std::string(250, 'x'); },
         [](const eemurec& r) {
             EXPECT_EQ(r.parameters, (std::vector<std::string>{
                                         "-rom <gamename>", std::string(kPageLineCapacity, 'x')}));
         }},
        {"status and override flags",
         [](auto& f) {
             f.active = false;
             f.overrideBatchFiles = true;
         },
         [](const eemurec& r) {
             EXPECT_EQ(r.status, "N");
             EXPECT_EQ(r.overridebatchfiles, "Y");
         }},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case name to any failure raised inside c.expect, because those
        // lambdas carry no label of their own.
        SCOPED_TRACE(c.name);
        EmulatorPageFields page = nes();
        c.type(page);
        c.expect(emulator_record_from_page(*ctx, page));
    }
}

// The page shows the absolute program folder as relative, drops the blank "  " game folder and
// joins the parameters with "\n". One more pass back to a record and then to a page gives the same
// page, so the conversion settles after one round.
TEST_F(EmulatorPage, FieldsShowTheRecordAndComeBackUnchanged) {
    eemurec rec;
    rec.description = "NES";
    rec.status = "Y";
    rec.programfile = "fceu.exe";
    rec.programfolder = ctx->programFolder + "EMUS/NES/";
    rec.gamefolders = {"EMUS/NES/ROMS/", "  ", ctx->programFolder + "MORE/"};
    rec.extensions = "*.nes;*.zip";
    rec.screenshotfolders = {"SNAPS/"};
    rec.batchfolder = "BAT/";
    rec.overridebatchfiles = "Y";
    rec.parameters = {"-fs", "<gamename>"};
    rec.excludedfiles = "bios.nes";

    const EmulatorPageFields page = emulator_page_fields(*ctx, rec);
    EXPECT_TRUE(page.active);
    EXPECT_EQ(page.programFolder, "EMUS/NES/");
    EXPECT_EQ(page.gameFolders, (std::vector<std::string>{"EMUS/NES/ROMS/", "MORE/"}));
    EXPECT_EQ(page.parameters, "-fs\n<gamename>");
    EXPECT_TRUE(page.overrideBatchFiles);

    const eemurec back = emulator_record_from_page(*ctx, page);
    EXPECT_EQ(back.programfolder, "EMUS/NES/");
    EXPECT_EQ(back.gamefolders, page.gameFolders);
    EXPECT_EQ(back.parameters, rec.parameters);
    EXPECT_EQ(emulator_page_fields(*ctx, back), page);
}

// Only a capital Y at the start counts as active: "Yes" is active, while "y" and "" are not.
TEST_F(EmulatorPage, StatusShownActiveOnlyWhenItBeginsWithY) {
    for (const auto& [status, active] : std::vector<std::pair<std::string, bool>>{
             {"Y", true}, {"Yes", true}, {"N", false}, {"", false}, {"y", false}}) {
        eemurec rec;
        rec.status = status;
        EXPECT_EQ(emulator_page_fields(*ctx, rec).active, active) << status;
    }
}

// The record number is 1-based: 2 writes records()[1]. find_emulator gives 0 while no record is
// described NES and 2 once record 2 is.
TEST_F(EmulatorPage, TransferReplacesOnlyAnExistingRecord) {
    records() = {eemurec{}, eemurec{}};
    records()[1].description = "Old";
    // A question answered before the copy must not answer after it.
    EXPECT_EQ(find_emulator(*ctx, "NES"), 0);

    transfer_optionsformcontrols_to_emurecarray(*ctx, nes(), 2);
    EXPECT_EQ(records()[1].description, "NES");
    EXPECT_EQ(records()[1].status, "Y");
    EXPECT_EQ(find_emulator(*ctx, "NES"), 2);

    // 0, 3 (past the two records) and -1 are each ignored. The registry keeps its size, and record
    // 1 stays blank.
    for (int number : {0, 3, -1}) transfer_optionsformcontrols_to_emurecarray(*ctx, nes(), number);
    ASSERT_EQ(records().size(), 2U);
    EXPECT_TRUE(is_blank_record(records()[0]));
}

// The page is stored, saved to emus.txt and loaded back. Each line break typed into a single-line
// field comes back as one blank, so no field can spill onto another line.
TEST_F(EmulatorPage, NothingTypedBreaksTheLinesOfEmusTxt) {
    EmulatorPageFields page = nes();
    page.active = false;
    page.description = "Two\nLines";
    page.programFile = "fceu\r.exe";
    page.gameFolders = {"EMUS/NES/\nROMS/"};
    page.parameters = "a\rb";
    records() = {emulator_record_from_page(*ctx, page)};
    // ASSERT stops the test here if the save fails, so the reload never reads a file that was not
    // written.
    ASSERT_TRUE(save_other_emu_settings(*ctx));

    load_other_emu_settings(*ctx);
    ASSERT_EQ(records().size(), 1U);
    EXPECT_EQ(records()[0].description, "Two Lines");
    EXPECT_EQ(records()[0].programfile, "fceu .exe");
    EXPECT_EQ(records()[0].gamefolders, std::vector<std::string>{"EMUS/NES/ ROMS/"});
    // In parameters a "\r" separates lines instead of becoming a blank, so "a\rb" gives two
    // entries.
    EXPECT_EQ(records()[0].parameters, (std::vector<std::string>{"a", "b"}));
}

// --- texts ---

TEST(EmulatorPageLabel, NumbersTheRecordAmongAll) {
    EXPECT_EQ(emulator_record_label(1, 1), "EMU (1 of 1) Description");
    EXPECT_EQ(emulator_record_label(12, 140), "EMU (12 of 140) Description");
}

// The letters stand for these reasons: D a blank description, P a blank program file, G no game
// folders, A the program not found, E bad extensions, M no matching game. One letter gives
// singular wording and several give plural. extensionsEmpty adds the "*.*" note to M.
TEST(ActivationRefusal, ExplainsEachLetterInOrderWithSingularOrPluralWording) {
    struct Case {
        std::string letters;
        bool extensionsEmpty;
        std::string expected;
    };
    const std::string many =
        "Unable to set this Emulator to \"Active\" for the following reasons: -\n\n";
    const std::string one =
        "Unable to set this Emulator to \"Active\" for the following reason: -\n\n";
    const std::string manyEnd = "\n\nPlease correct these errors and try again.";
    const std::string oneEnd = "\n\nPlease correct this error and try again.";
    const std::vector<Case> cases = {
        {"DPG", false,
         many +
             "* EMU Description is blank - this is required for game selection\n"
             "* EMU Program File Name is blank\n"
             "* No Game Folders defined" +
             manyEnd},
        {"A", false,
         one + "* Can't locate the specified EMU Program File in the EMU Program Folder" + oneEnd},
        {"E", false,
         one +
             "* Invalid File Extension(s) - use \";\" to separate extension definitions e.g. "
             "*.rom;*.zip" +
             oneEnd},
        {"M", false,
         one +
             "* No game files found in the specified Game Folder(s) matching the specified\n"
             "  Game File Extensions" +
             oneEnd},
        {"AM", true,
         many + "* Can't locate the specified EMU Program File in the EMU Program Folder\n" +
             "* No game files found in the specified Game Folder(s) matching the specified\n"
             "  Game File Extensions (\"*.*\" was assumed)" +
             manyEnd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(activation_refusal_message(c.letters, c.extensionsEmpty), c.expected)
            << c.letters;
}

// --- checks ---

TEST_F(EmulatorPage, MayActivateShowsWhatPreventsIt) {
    EXPECT_TRUE(may_activate(*ctx, nes()));
    EXPECT_TRUE(dialogs.shown.empty());

    // An empty page fails D, P and G with empty extensions, and all the reasons appear in one
    // dialog.
    EXPECT_FALSE(may_activate(*ctx, EmulatorPageFields{}));
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].text, activation_refusal_message("DPG", true));

    // No matching game: the "*.*" note follows the extension field.
    EmulatorPageFields page = nes();
    // The only game on disk is mario.nes, so *.zip matches nothing and only M is reported. The
    // extension field is not empty, so no "*.*" note is added.
    page.extensions = "*.zip";
    EXPECT_FALSE(may_activate(*ctx, page));
    EXPECT_EQ(dialogs.shown.back().text, activation_refusal_message("M", false));
}

TEST_F(EmulatorPage, DescriptionProblems) {
    // Record 2's description is stored with blanks around it, and record 3 is exactly at capacity.
    // These let the cases below check trimming and cutting on the stored side.
    records() = {emulator_record_from_page(*ctx, nes()), eemurec{}, eemurec{}};
    records()[1].description = " Sega Genesis ";
    records()[2].description = std::string(kDescriptionCapacity, 'x');
    struct Case {
        std::string description;
        int number;
        DescriptionProblem expected;
    };
    // Both "mame" checks ignore case and surrounding blanks, while MAME32 is allowed. A duplicate
    // is found whatever the case, but never against the record's own number. Record 4, past the
    // end, is compared with every record, and a blank description is never a problem.
    const std::vector<Case> cases = {
        {"mame", 1, DescriptionProblem::Reserved},
        {"  MaMe ", 2, DescriptionProblem::Reserved},
        {"MAME32", 1, DescriptionProblem::None},
        {"sega genesis", 1, DescriptionProblem::Duplicate},
        {"SEGA GENESIS  ", 1, DescriptionProblem::Duplicate},
        {"Sega Genesis", 2, DescriptionProblem::None},  // the record's own
        {"NES", 1, DescriptionProblem::None},
        {"nes", 4, DescriptionProblem::Duplicate},  // a new record past the end
        {"   ", 1, DescriptionProblem::None},
        // Compared as it would be stored: cut to its capacity.
        {std::string(kDescriptionCapacity + 5, 'x'), 1, DescriptionProblem::Duplicate},
        {std::string(kDescriptionCapacity + 5, 'x'), 3, DescriptionProblem::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(description_problem(*ctx, c.description, c.number), c.expected)
            << c.description << " as record " << c.number;
}

// emulator_field_check takes the page by reference and clears page.active when it deactivates. The
// steps build on each other: the third step relies on the page left inactive by the second.
TEST_F(EmulatorPage, FieldCheckRefusesTheDescriptionAndDeactivates) {
    records() = {emulator_record_from_page(*ctx, nes()), eemurec{}};

    // The reserved name: the message, the focus back; still valid, so active.
    EmulatorPageFields page = nes();
    page.description = "mame";
    // Checked as record 2, which is blank, so "mame" is refused only as the reserved name. The
    // rest of the page is still valid, so it stays active.
    auto outcome = emulator_field_check(*ctx, page, 2);
    EXPECT_TRUE(outcome.refocusDescription);
    EXPECT_FALSE(outcome.deactivated);
    EXPECT_TRUE(page.active);
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].text, reserved_description_message());

    // A duplicate on a record whose program name was emptied: both messages.
    dialogs.shown.clear();
    page.description = "nes";
    page.programFile = "";
    // With the program file emptied the page can no longer be active. The duplicate message comes
    // first and the deactivation message second.
    outcome = emulator_field_check(*ctx, page, 2);
    EXPECT_TRUE(outcome.refocusDescription);
    EXPECT_TRUE(outcome.deactivated);
    EXPECT_FALSE(page.active);
    ASSERT_EQ(dialogs.shown.size(), 2U);
    EXPECT_EQ(dialogs.shown[0].text, duplicate_description_message());
    EXPECT_EQ(dialogs.shown[1].text, deactivation_message());

    // Already inactive: nothing to say.
    dialogs.shown.clear();
    page.description = "Other";
    outcome = emulator_field_check(*ctx, page, 2);
    EXPECT_FALSE(outcome.refocusDescription);
    EXPECT_FALSE(outcome.deactivated);
    EXPECT_TRUE(dialogs.shown.empty());

    // The record's own description on a valid active page: nothing either.
    page = nes();
    // Record 1 holds "NES", so as number 1 its own description is no duplicate.
    outcome = emulator_field_check(*ctx, page, 1);
    EXPECT_FALSE(outcome.refocusDescription || outcome.deactivated);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The texts are compared byte for byte, wording and line breaks included.
TEST(EmulatorPageMessages, ExactTexts) {
    EXPECT_EQ(reserved_description_message(),
              "The Emulator Description \"MAME\" is reserved by the program for it's own "
              "purposes,\nplease use a different description.");
    EXPECT_EQ(duplicate_description_message(),
              "This Emulator description already exists, please use a different one.");
    EXPECT_EQ(deactivation_message(),
              "The change you have just made has caused this Emulator to become "
              "\"Inactive\",\nif you try to set it back to \"Active\" you will see an explanaton "
              "for this.");
}

}  // namespace
}  // namespace tav
