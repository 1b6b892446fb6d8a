// Delete Selected Games: the game files of the selected rows, optionally
// copied into the deleted-games folder first, their pictures and side files,
// and their rows in the catalogue.
//
// Order: the games leave the catalogue (the table rows, the list entries and
// the saved list files, written once) before any of their files is deleted.
// A crash in between leaves files without rows, which the next game scan
// finds again; never a row naming a file that is gone. When the catalogue
// cannot be saved no file is touched and the rows are put back; when a file
// cannot be deleted, its row and those after it are put back.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tav {

struct Context;

inline constexpr const char* kDeletedGamesFolderName = "Deleted_Games_Folder";

// The delete dialog's two question lines and its button caption.
struct DeleteDialogText {
    std::string firstLine;
    std::string secondLine;
    std::string button;
};
DeleteDialogText delete_dialog_text(int count, const std::string& romname);

// A folder chosen for deleted games, with "Deleted_Games_Folder/" appended
// unless its last folder is already named so (any letter case).
std::string deleted_games_folder_for(const std::string& chosen, bool& appended);
// The browse button's rule: the folder with its sub-folder appended and
// made, when it can be written; else the "Unable to use folder" message is
// shown and nullopt answered.
std::optional<std::string> choose_deleted_games_folder(Context& ctx, const std::string& chosen);
std::string unusable_deleted_games_folder_message(const std::string& folder, bool appended);

std::string deleted_games_folder_inaccessible_message(const std::string& folder);
std::string delete_failed_message(const std::string& romname);
std::string delete_copy_failed_message(const std::string& file, const std::string& folder);
std::string delete_confirmation(int count, const std::string& romname);

struct DeleteRun {
    bool refused = false;  // the deleted-games folder cannot be written: nothing done
    bool failed = false;   // a copy, a delete or the catalogue save failed
    bool stopped = false;  // the progress window's Stop
    int removed = 0;       // rows taken out of the catalogue
    // The descriptions of the removed rows, for the find box.
    std::vector<std::string> descriptions;
};

// Deletes the games at the table positions, in that order, under the
// progress window: each row's own file in its own folder (therompath), never
// an emulator's program file or a file outside its folders, with the side
// files of the game. Every failure is shown and ends the run.
DeleteRun delete_games(Context& ctx, const std::vector<int>& positions);

}  // namespace tav
