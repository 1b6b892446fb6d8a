// The ROM folder list dialog's rules, without the window: the folder lists a
// user edits by hand (MAME ROM folders, an emulator's game or screenshot
// folders, the emulator scan's non-game folders), the rows on show, adding
// with the duplicate check, deleting, and the list that Apply stores.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/context.h"
#include "records/settings_record.h"

namespace tav {

// Which list the dialog edits; the numbers are the dialog's modes.
enum class FolderListMode {
    MameRomFolders = 0,  // the MAME ROM folder slots of the settings
    EmulatorGameFolders = 1,
    ScreenshotFolders = 2,
    NonGameFolders = 3,  // the emulator scan's excluded folders
};

inline constexpr const char* kAddPathHint = "Select a new ROM folder and add it to the list.";
inline constexpr const char* kDeletePathHint = "Delete the selected ROM folder from the list.";
inline constexpr const char* kApplyHint = "Apply any changes made to the ROM folder list.";
inline constexpr const char* kCancelHint =
    "Cancel any changes made to the ROM folder list and close this form.";

// "Select MAME ROM Folders", "Select EMU Game Folders", ...
std::string folder_list_caption(FolderListMode mode);
// The column heading: "Current MAME ROM Folder List", ...
std::string folder_list_heading(FolderListMode mode);
// "Note: All folders above are relative to <program folder>." for the
// program-relative lists; empty for the non-game folders.
std::string folder_list_note(const Context& ctx, FolderListMode mode);
// The folder the picker opens at: the MAME folder, the emulator's program
// folder (both absolute), or "" (no start folder) for the non-game folders.
std::string folder_picker_start(const Context& ctx, FolderListMode mode,
                                const std::string& emulatorProgramFolder = {});

// The rows of the dialog's one-column grid.
class FolderList {
public:
    // The rows on show: the non-empty entries in order; for the non-game
    // folders only those that exist. There is always at least one row.
    FolderList(const Context& ctx, FolderListMode mode, const std::vector<std::string>& entries);

    FolderListMode mode() const { return mode_; }
    const std::vector<std::string>& rows() const { return rows_; }

    // A folder chosen in the picker. Ignored (false) when a row already holds
    // it, as chosen or in its stored form, ignoring case and blanks.
    // Otherwise it is added at the end (or into the lone empty row) in its
    // stored form: program-relative, or as chosen for the non-game folders.
    bool add(const std::string& chosen);
    // Removes row `index` (the rows below move up); the last row left is
    // only emptied. An index out of range does nothing.
    void remove(int index);
    // What Apply stores: the trimmed non-empty rows in order, upper case for
    // the non-game folders.
    std::vector<std::string> applied_list() const;

    // How a chosen folder is held in this list.
    std::string stored_form(const std::string& chosen) const;

private:
    const Context& ctx_;
    FolderListMode mode_;
    std::vector<std::string> rows_;
};

// The settings' folder slots (romfolders) as a list of the non-empty ones,
// and a list back into the slots (the rest emptied, past the last slot dropped).
std::vector<std::string> slots_to_list(const std::array<std::string, kFolderSlots>& slots);
void list_to_slots(const std::vector<std::string>& list,
                   std::array<std::string, kFolderSlots>& slots);

}  // namespace tav
