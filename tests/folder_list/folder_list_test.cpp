/*
 * Tests FolderList, the editable folder list behind four dialogs picked by FolderListMode, plus
 * the free functions for its texts, picker start and slot arrays. Building a list drops blank rows
 * and, in non-game mode, folders that no longer exist, always leaving at least one row. add
 * compares the chosen folder, ignoring case and surrounding blanks, with every row in both
 * absolute and program-relative form before storing it. remove shifts rows up, and applied_list
 * gives the trimmed non-blank rows that would be saved, upper-cased in non-game mode.
 */
#include "discovery/folder_list.h"

#include <gtest/gtest.h>

#include "core/paths.h"
#include "core/text.h"
#include "support/test_support.h"

namespace tav {
namespace {

using Rows = std::vector<std::string>;

class FolderListTest : public test::ProgramTest {};

TEST_F(FolderListTest, CaptionHeadingAndNoteByMode) {
    struct Case {
        FolderListMode mode;
        const char* caption;
        const char* heading;
        bool note;
    };
    const Case cases[] = {
        {FolderListMode::MameRomFolders, "Select MAME ROM Folders", "Current MAME ROM Folder List",
         true},
        {FolderListMode::EmulatorGameFolders, "Select EMU Game Folders",
         "Current EMU Game Folder List", true},
        {FolderListMode::ScreenshotFolders, "Select Screenshot Folders",
         "Current Screenshot Folder List", true},
        {FolderListMode::NonGameFolders, "Select Non-Game Folders", "Non-Game Folder List", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(folder_list_caption(c.mode), c.caption);
        EXPECT_EQ(folder_list_heading(c.mode), c.heading);
        // Only the three modes whose folders are stored relative to the program folder show the
        // note; non-game mode gets an empty string.
        EXPECT_EQ(
            folder_list_note(*ctx, c.mode),
            c.note ? "Note: All folders above are relative to " + ctx->programFolder + "." : "");
    }
}

TEST_F(FolderListTest, RowsOnShowSkipBlanksAndKeepAtLeastOneRow) {
    // Blank and all-space rows are skipped when the list is built.
    FolderList mame(*ctx, FolderListMode::MameRomFolders, {"ROMS/", "", "  ", "../more/"});
    EXPECT_EQ(mame.rows(), (Rows{"ROMS/", "../more/"}));
    FolderList none(*ctx, FolderListMode::EmulatorGameFolders, {"", " "});
    // Nothing left, so one empty row stays for editing, yet it adds nothing to the applied list.
    EXPECT_EQ(none.rows(), Rows{""});
    EXPECT_TRUE(none.applied_list().empty());
}

TEST_F(FolderListTest, NonGameFoldersThatHaveGoneAreNotShown) {
    const std::string kept = folder.mkdir("junk") + "/";
    folder.mkdir("tools");
    // Stored in upper case by the scan; found ignoring letter case.
    const std::string upperKept = folder.path() + "TOOLS/";
    FolderList list(*ctx, FolderListMode::NonGameFolders,
                    {kept, folder.path() + "gone/", upperKept});
    EXPECT_EQ(list.rows(), (Rows{kept, upperKept}));
}

TEST_F(FolderListTest, AddRefusesAFolderHeldAbsoluteOrRelative) {
    const std::string& p = ctx->programFolder;
    FolderList list(*ctx, FolderListMode::MameRomFolders, {"ROMS/", p + "Games/"});
    struct Case {
        std::string chosen;
        bool added;
    };
    // The cases run in order on one list, so later cases see the folders earlier ones added.
    const Case cases[] = {
        {p + "roms/", false},          // held relative, chosen absolute in another case
        {p + "games/", false},         // held absolute in another case
        {" " + p + "GAMES/ ", false},  // blanks around do not make it new
        {p + "extra/", true},          // new, inside the program folder
        {p + "EXTRA/", false},         // just added
        {"/elsewhere/roms/", true},    // outside the program folder
        {"/ELSEWHERE/ROMS/", false},   // just added
        {"", false},                   // nothing chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(list.add(c.chosen), c.added);
    }
    // A new folder inside the program folder is stored relative ("extra/"); one outside goes
    // through program_relative_path, which gives a "../" path. Existing rows keep their form.
    EXPECT_EQ(list.rows(), (Rows{"ROMS/", p + "Games/", "extra/",
                                 program_relative_path("/elsewhere/roms/", p)}));
    EXPECT_EQ(list.rows().back().substr(0, 3), "../");
}

TEST_F(FolderListTest, NonGameFoldersAreAddedAsChosenAndAppliedInUpperCase) {
    const std::string junk = folder.mkdir("junk");
    FolderList list(*ctx, FolderListMode::NonGameFolders, {});
    ASSERT_EQ(list.rows(), Rows{""});
    // The lone blank row is taken, not left above the new folder.
    EXPECT_TRUE(list.add(with_separator(junk)));
    // An upper-case copy of a held folder is refused.
    EXPECT_FALSE(list.add(upper(with_separator(junk))));
    EXPECT_TRUE(list.add("/opt/Tools/"));
    EXPECT_EQ(list.rows(), (Rows{with_separator(junk), "/opt/Tools/"}));
    // Rows keep the case they were added in; only the applied list is upper-cased.
    EXPECT_EQ(list.applied_list(), (Rows{upper(with_separator(junk)), "/OPT/TOOLS/"}));
}

TEST_F(FolderListTest, TheProgramFolderItselfIsKeptAsDotSlash) {
    // Its relative form is empty, which Apply would drop as a blank row.
    FolderList list(*ctx, FolderListMode::EmulatorGameFolders, {});
    EXPECT_TRUE(list.add(ctx->programFolder));
    // The program folder is held as "./", and adding it again is refused.
    EXPECT_EQ(list.applied_list(), Rows{"./"});
    EXPECT_FALSE(list.add(ctx->programFolder));
}

TEST_F(FolderListTest, DeleteMovesRowsUpAndEmptiesTheLastOne) {
    FolderList list(*ctx, FolderListMode::ScreenshotFolders, {"a/", "b/", "c/"});
    list.remove(1);
    EXPECT_EQ(list.rows(), (Rows{"a/", "c/"}));
    // Indexes past the end or below zero are ignored.
    list.remove(5);
    list.remove(-1);
    EXPECT_EQ(list.rows(), (Rows{"a/", "c/"}));
    list.remove(1);
    list.remove(0);
    // Removing the last two rows leaves the single empty row.
    EXPECT_EQ(list.rows(), Rows{""});
    EXPECT_TRUE(list.applied_list().empty());
}

TEST_F(FolderListTest, ApplyTrimsAndDropsBlankRows) {
    FolderList list(*ctx, FolderListMode::MameRomFolders, {" roms/ ", "snap/"});
    // Only " roms/ " remains, and the applied list trims its blanks.
    list.remove(1);
    EXPECT_EQ(list.applied_list(), Rows{"roms/"});
}

TEST_F(FolderListTest, PickerStartsAtTheListsOwnFolder) {
    ctx->settings.mamefolder = "MAME/";
    // MAME mode starts at settings.mamefolder resolved against the program folder; it ignores any
    // folder passed in.
    EXPECT_EQ(folder_picker_start(*ctx, FolderListMode::MameRomFolders),
              ctx->programFolder + "MAME/");
    // A relative folder is resolved against the program folder, an absolute one is used as is, and
    // non-game mode always gives an empty start.
    EXPECT_EQ(folder_picker_start(*ctx, FolderListMode::EmulatorGameFolders, "../gens/"),
              absolute_path(ctx->programFolder + "../gens/"));
    EXPECT_EQ(folder_picker_start(*ctx, FolderListMode::ScreenshotFolders, "/emu/x/"), "/emu/x/");
    EXPECT_EQ(folder_picker_start(*ctx, FolderListMode::NonGameFolders, "/emu/x/"), "");
}

TEST(FolderSlotsTest, SlotsToListAndBack) {
    std::array<std::string, kFolderSlots> slots{};
    slots[0] = "ROMS/";
    slots[3] = "more/";
    slots[99] = "last/";
    // Empty slots are skipped, and the filled ones keep their order.
    EXPECT_EQ(slots_to_list(slots), (Rows{"ROMS/", "more/", "last/"}));

    Rows many;
    for (int i = 0; i < 120; ++i) many.push_back("f" + std::to_string(i) + "/");
    many.insert(many.begin() + 1, "  ");
    // The blank entry at index 1 is skipped, so the slots hold f0 to f99, and entries past the
    // last slot are dropped.
    list_to_slots(many, slots);
    EXPECT_EQ(slots[0], "f0/");
    EXPECT_EQ(slots[1], "f1/");
    EXPECT_EQ(slots[99], "f99/");  // the rest do not fit
    // Every slot past the new list is cleared.
    list_to_slots({"a/"}, slots);
    EXPECT_EQ(slots[0], "a/");
    EXPECT_EQ(slots[1], "");
    EXPECT_EQ(slots[99], "");
}

}  // namespace
}  // namespace tav
