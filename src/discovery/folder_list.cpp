/*
 * Backs the folder list dialog without its window: a fixed caption, heading and note for each
 * mode, the picker's start folder, and the FolderList grid model. The constructor filters the
 * given entries into rows, add and remove edit those rows in place, and applied_list turns them
 * back into what Apply stores. stored_form alone decides whether a chosen folder is kept
 * program-relative or as chosen, and add also uses it for its duplicate test. slots_to_list and
 * list_to_slots convert between the settings' fixed slot array and such lists.
 */
#include "discovery/folder_list.h"

#include "config/config_files.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

std::string folder_list_caption(FolderListMode mode) {
    switch (mode) {
        case FolderListMode::MameRomFolders:
            return "Select MAME ROM Folders";
        case FolderListMode::EmulatorGameFolders:
            return "Select EMU Game Folders";
        case FolderListMode::ScreenshotFolders:
            return "Select Screenshot Folders";
        case FolderListMode::NonGameFolders:
            return "Select Non-Game Folders";
    }
    // Reached only for a value outside the four enumerators, such as one cast from a stored
    // number; the caption is then empty.
    return {};
}

std::string folder_list_heading(FolderListMode mode) {
    switch (mode) {
        case FolderListMode::MameRomFolders:
            return "Current MAME ROM Folder List";
        case FolderListMode::EmulatorGameFolders:
            return "Current EMU Game Folder List";
        case FolderListMode::ScreenshotFolders:
            return "Current Screenshot Folder List";
        case FolderListMode::NonGameFolders:
            return "Non-Game Folder List";
    }
    // As above, an out-of-range mode gives an empty heading.
    return {};
}

std::string folder_list_note(const Context& ctx, FolderListMode mode) {
    // Non-game folders are stored as chosen (see stored_form), so the relative-path note would be
    // wrong for them.
    if (mode == FolderListMode::NonGameFolders) return {};
    return "Note: All folders above are relative to " + ctx.programFolder + ".";
}

std::string folder_picker_start(const Context& ctx, FolderListMode mode,
                                const std::string& emulatorProgramFolder) {
    switch (mode) {
        case FolderListMode::MameRomFolders:
            // The MAME folder setting goes through resolve_path and is then made absolute, so a
            // relative setting still opens the picker at a real folder; with_separator adds the
            // trailing separator.
            return with_separator(absolute_path(resolve_path(ctx, ctx.settings.mamefolder)));
        case FolderListMode::EmulatorGameFolders:
        case FolderListMode::ScreenshotFolders:
            return with_separator(absolute_path(resolve_path(ctx, emulatorProgramFolder)));
        case FolderListMode::NonGameFolders:
            // Leaves the switch so the empty answer below is returned, meaning the picker gets no
            // start folder.
            break;
    }
    return {};
}

FolderList::FolderList(const Context& ctx, FolderListMode mode,
                       const std::vector<std::string>& entries)
    : ctx_(ctx), mode_(mode) {
    // Entries are kept as given, untrimmed; only the emptiness and existence tests use the trimmed
    // text.
    for (const auto& entry : entries) {
        if (trim(entry).empty()) continue;
        // A non-game folder that has gone is no longer worth excluding.
        if (mode_ == FolderListMode::NonGameFolders && !platform::folder_exists(trim(entry)))
            continue;
        rows_.push_back(entry);
    }
    // Keeps the at-least-one-row rule: add fills this blank row and remove empties the last row
    // instead of erasing it.
    if (rows_.empty()) rows_.emplace_back();
}

std::string FolderList::stored_form(const std::string& chosen) const {
    if (mode_ == FolderListMode::NonGameFolders) return chosen;
    std::string relative = program_relative_path(chosen, ctx_.programFolder);
    // The program folder itself is "" relative to itself, which an empty
    // slot cannot tell from no folder at all: keep it as "./".
    if (relative.empty() && !trim(chosen).empty()) relative = "./";
    return relative;
}

bool FolderList::add(const std::string& chosen) {
    if (trim(chosen).empty()) return false;
    // Three forms are compared because a row may hold a folder as typed or as stored. A row
    // holding the absolute text matches asChosen, and a row holding the relative text matches
    // asRelative or asStored. Upper-casing makes "Roms" and "ROMS" count as the same folder.
    const std::string asChosen = upper(trim(chosen));
    const std::string asRelative = upper(trim(program_relative_path(chosen, ctx_.programFolder)));
    const std::string asStored = upper(trim(stored_form(chosen)));
    for (const auto& row : rows_) {
        const std::string held = upper(trim(row));
        // Blank rows, such as the lone placeholder, never count as duplicates.
        if (held.empty()) continue;
        if (held == asChosen || held == asRelative || held == asStored) return false;
    }
    // The grid's one blank row is taken rather than left above the new folder.
    if (rows_.size() == 1 && trim(rows_[0]).empty())
        rows_[0] = stored_form(chosen);
    else
        rows_.push_back(stored_form(chosen));
    return true;
}

void FolderList::remove(int index) {
    // Negative or too-large indexes are ignored rather than erasing out of range.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    // The only row left is cleared, not erased, so the grid never ends up with no rows.
    if (rows_.size() == 1) {
        rows_[0].clear();
        return;
    }
    rows_.erase(rows_.begin() + index);
}

std::vector<std::string> FolderList::applied_list() const {
    std::vector<std::string> out;
    for (const auto& row : rows_) {
        std::string entry = trim(row);
        if (entry.empty()) continue;
        // The non-game list is upper-cased to match is_excluded_folder, which compares the folder
        // being listed in upper case.
        if (mode_ == FolderListMode::NonGameFolders) entry = upper(entry);
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<std::string> slots_to_list(const std::array<std::string, kFolderSlots>& slots) {
    std::vector<std::string> out;
    for (const auto& slot : slots)
        if (!trim(slot).empty()) out.push_back(slot);
    return out;
}

void list_to_slots(const std::vector<std::string>& list,
                   std::array<std::string, kFolderSlots>& slots) {
    // Cleared first, so a list shorter than before leaves no stale folders in the later slots.
    slots.fill({});
    std::size_t slot = 0;
    for (const auto& entry : list) {
        // Entries past kFolderSlots are dropped, and blank entries use up no slot. For example,
        // {"a", "", "b"} fills slots 0 and 1 and leaves the rest empty.
        if (slot == slots.size()) break;
        if (trim(entry).empty()) continue;
        slots[slot++] = entry;
    }
}

}  // namespace tav
