// The current game's pictures: discovery of an emulator's screenshot folders,
// the game's picture folder list, which file to show (with a clone's parent
// and MAME "_000.png" snapshots), stepping through the folders by hand or on
// the automatic switch, the texts over the picture, fitting the picture into
// its box, and the view and copy-location commands. The windows load and
// draw the file chosen here and mirror the state on their buttons.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/context.h"
#include "platform/platform.h"

namespace tav {

// Subfolders of an emulator's program folder that may hold pictures, probed in this order.
inline constexpr std::array<std::string_view, 26> kScreenshotFolderNames = {
    "bmp",       "bmps",       "bitmap",      "bitmaps",     "png",          "pcx",      "pic",
    "pics",      "picture",    "pictures",    "snap",        "snaps",        "shots",    "snapshot",
    "snapshots", "screenshot", "screenshots", "screen shot", "screen shots", "cabinets", "cabinet",
    "cabs",      "flyers",     "flyer",       "screens",     "sshots"};

enum class PictureType { None, Png, Pcx, Gif, Bmp };

// The picture state the main window holds; the big-menu window's buttons act on the same one.
struct ScreenshotState {
    // Folders (as the emulator record stores them) holding a picture of the current game.
    std::vector<std::string> picturefolders;
    int currentpicture = 1;          // 1-based into picturefolders
    bool navigationVisible = false;  // the next and previous picture buttons of both windows
    bool autoswitch = false;         // the switch timer runs while this is on
    int switchdelay = 3;             // seconds between automatic switches, 1 to 9
};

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

// --- lock checks (the access controls arrive later: until then never in force) ---

// The adult-content lock hides pictures of games marked adult.
bool adult_lock_in_force(const Context& ctx);
// The screenshot lock: true when the command may go on (asks the password when it holds).
bool screenshot_lock_allows(Context& ctx);

// --- folders ---

// Probes emulator `emuNumber`'s program folder for the screenshot folder
// names and appends each new one that holds a file other than "dir.txt";
// saves the registry when any was added. True when something was added.
bool discover_screenshot_folders(Context& ctx, int emuNumber, platform::LookupCache& cache);

// Runs discovery for the emulator described by `emuDescription` and rebuilds
// picturefolders for `gameFile`; with `restore`, makes the folder of
// lastscreenshotfolder (else the first) current and sets navigationVisible.
// An emulator not in the registry leaves the game without folders.
void setup_dynamic_screenshot_folders_array(Context& ctx, ScreenshotState& state,
                                            std::string_view gameFile,
                                            std::string_view emuDescription, bool restore,
                                            platform::LookupCache& cache);
void setup_dynamic_screenshot_folders_array(Context& ctx, ScreenshotState& state,
                                            std::string_view gameFile,
                                            std::string_view emuDescription, bool restore);

// Entry currentpicture of picturefolders, or "" when it is out of range.
std::string current_picture_folder(const ScreenshotState& state);

// "sf 2" gives "sf2~1" (spaces dropped, then six characters and "~1" when
// any was dropped); a name without spaces stays as it is.
std::string short_picture_name(std::string_view name);

// Emulator `emuNumber` (from find_emulator) runs MAME games: 0 (not in the
// registry) or a MAME emulator. Only these borrow their parent's pictures.
bool is_mame_game(const Context& ctx, int emuNumber);

// The type of a picture file by its extension, ignoring case.
PictureType picture_type(std::string_view path);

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
// current folder: its own, a MAME snapshot "<short name>_000.png" renamed to
// the game's name, or a MAME clone's parent's (picturefolders then becomes
// the parent's). Pictures of adult games are withheld under the adult lock.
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

// --- switching ---

// Next and previous picture buttons: the automatic switch goes off, the
// current folder steps with wrap-around and is remembered in
// lastscreenshotfolder. True when the picture must be shown again.
bool next_picture(Context& ctx, ScreenshotState& state);
bool previous_picture(Context& ctx, ScreenshotState& state);
// The automatic switch button; turning it off remembers the current folder.
void toggle_autoswitch(Context& ctx, ScreenshotState& state);
// One timer tick: steps to the next folder while the switch is on (not
// remembered). True when the picture must be shown again.
bool autoswitch_tick(ScreenshotState& state);
// The delay button: 1 to 9 seconds, after 9 back to 1.
void change_switch_delay(ScreenshotState& state);
// The controls are disabled for a long operation.
void stop_autoswitch(ScreenshotState& state);
// The switch timer runs exactly while autoswitch is on, with this period.
inline int switch_timer_period_ms(const ScreenshotState& state) {
    return state.switchdelay * 1000;
}

// --- placing the picture ---

struct PictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// A picture of width x height scaled down (never up), keeping its shape,
// to fit the box, and centred in it (halves rounded).
PictureRect fit_picture(int width, int height, const PictureRect& box);
// The same size, centred in `panel` with halves truncated (the big-menu window).
PictureRect fit_picture_in_panel(int width, int height, const PictureRect& box,
                                 const PictureRect& panel);

// The pixels painted in the frame colour to round the picture's corners:
// six at each corner, within the picture, each once.
std::vector<std::pair<int, int>> frame_mark_points(int width, int height);

// --- commands of the game context menu ---

// Opens the current picture in the desktop's viewer through `open`, with the
// messages for no picture, no associated program and a failed opener.
void view_current_picture(Context& ctx, const ScreenshotState& state,
                          const std::optional<ScreenshotGame>& row,
                          const std::function<platform::ShellOpenResult(const std::string&)>& open =
                              platform::shell_open);

// The text "Copy Game Screenshot Info to Clipboard" copies: the full path of
// the picture folder + the game's base name; nullopt when the table is empty.
std::optional<std::string> picture_location_text(Context& ctx, const ScreenshotState& state,
                                                 const std::optional<ScreenshotGame>& row);

}  // namespace tav
