// Edit Game Details: the descriptive values of one game, corrected by the
// user, go into the emulator's game names file (so every later rebuild keeps
// them), the game table's row and the game's list entry.
#pragma once

#include <optional>
#include <string>

#include "catalogue/additional_data.h"
#include "records/game_row.h"

namespace tav {

struct Context;

// What the edit dialog gives: eleven texts and the two marks.
struct GameEdit {
    std::string romdesc;
    std::string manufacturer;
    std::string year;
    std::string parentrom;
    std::string Genre;
    std::string Category;
    std::string Driver;
    std::string Resolution;
    std::string VerAdded;
    std::string BIOS;
    std::string ROMSET;
    bool clone = false;
    bool adult = false;
    bool operator==(const GameEdit&) const = default;
};

// The dialog's values for a game as the list holds it.
GameEdit game_edit_of(const GameRow& row);

// A text as the edit stores it: trimmed, every double quote, single quote
// and comma replaced by a space (the game names file could not hold them).
std::string clean_edited_text(std::string_view text);
// All texts cleaned, as the dialog's Apply leaves them.
GameEdit cleaned(const GameEdit& edit);
// The game names values of an edit (marks "Y" or "N").
GameNamesEntry game_names_values(const GameEdit& edit);

// The error when the game names file in `folder` cannot be written.
std::string game_names_access_message(const std::string& folder);

// Puts the game's new line into the game names file of `folder` (made when
// missing, with a header naming `emulator`), in place of its old line or
// appended. The file is replaced atomically. False when it cannot be read or
// written.
bool update_game_names_file(Context& ctx, const std::string& folder, const std::string& emulator,
                            const std::string& gameFile, const GameNamesEntry& values);

enum class EditOutcome { Ignored, Cancelled, Failed, Applied };

// Applies an edit to the game `row` (as read from the table at `position`):
// the game names file first (its failure is shown and nothing else
// changes), then the table row and the first list entry of the same
// emulator and file name; sets gamelistchanged.
EditOutcome apply_game_edit(Context& ctx, int position, const GameRow& row, const GameEdit& edit);

}  // namespace tav
