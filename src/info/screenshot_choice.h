// Which picture of the current game to show from the current folder: its
// own, a MAME snapshot given the game's name, or a MAME clone's parent's;
// the texts over the picture when there is none; and the messages of a
// picture that fails to load.
#pragma once

#include <optional>
#include <string>

#include "core/context.h"
#include "info/picture_files.h"
#include "info/screenshot_folders.h"
#include "platform/platform.h"

namespace tav {

// What the picture rules need of the current row.
struct ScreenshotGame {
    std::string romname;
    std::string emuname;
    char Mature = ' ';
};

// The two one-line labels laid over the picture; hidden while both are empty.
struct MessageLabels {
    std::string first;
    std::string second;
    bool visible() const { return !first.empty() || !second.empty(); }
    friend bool operator==(const MessageLabels&, const MessageLabels&) = default;
};

// --- lock checks ---

// The adult-content lock hides pictures of games marked adult.
bool adult_lock_in_force(const Context& ctx);
// The screenshot lock: true when the command may go on (asks the password when it holds).
bool screenshot_lock_allows(Context& ctx);

// Emulator `emuNumber` (from find_emulator) runs MAME games: 0 (not in the
// registry) or a MAME emulator. Only these borrow their parent's pictures.
bool is_mame_game(const Context& ctx, int emuNumber);

// --- the picture to show ---

MessageLabels no_games_labels();
MessageLabels no_screenshot_labels(bool mameGame);

struct ScreenshotChoice {
    std::string file;  // real path of the picture to load; empty: the stock picture
    PictureType type = PictureType::None;
    MessageLabels labels;   // the labels over the picture (empty when a picture is chosen)
    bool mameGame = false;  // which no-screenshot text follows a failed load
};

// Which picture of `row` (nullopt: the table is empty) to show from the
// current folder: its own (by its name, or today's MAME snapshot
// "<game>/0000.png"); else a MAME clone's parent's (picturefolders then
// becomes the parent's, unless the parent has no picture at all); else its
// MAME snapshot "<short name>_000.png", renamed to the game's name. Pictures
// of adult games are withheld under the adult lock.
ScreenshotChoice choose_current_screenshot(Context& ctx, ScreenshotState& state,
                                           const std::optional<ScreenshotGame>& row,
                                           platform::LookupCache& cache);

// A change of current row: the folder list rebuilt with restore, then the
// picture chosen, with one folder listing cache for both.
ScreenshotChoice refresh_screenshot_selection(Context& ctx, ScreenshotState& state,
                                              const std::optional<ScreenshotGame>& row);

inline constexpr const char* kInvalidPcxMessage =
    "Invalid PCX file format.\nProbably 24 bit or higher image.";
// "Failed to load <path>", "Error message is: -", the error's text, as lines.
std::string picture_load_failure_message(const std::string& path, const std::string& error);
// After the chosen file failed to load: shows the message of its type and
// gives the labels to show with the stock picture.
MessageLabels report_picture_failure(Context& ctx, const ScreenshotChoice& choice,
                                     const std::string& error);

}  // namespace tav
