// The options dialog's rules without its window: where it opens for a game,
// the option set each MAME tab shows, the abandon question, and what Apply
// and Cancel store. The window (src/ui/options_form) fills its controls from
// these and hands their values back as plain records.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "launch/launch_host.h"
#include "records/mame_options_record.h"

namespace tav {

// The dialog's three pages, in their order.
enum class OptionsPage { Program = 0, Mame = 1, Emulator = 2 };

// Which options were edited since they were loaded: the mark the abandon
// question reads.
enum class OptionsEdited { None = 0, DefaultOptions = 1, GameOptions = 2 };

// Where the dialog opens, worked out from the game it was opened for.
struct OptionsOpening {
    OptionsPage page = OptionsPage::Program;
    // The MAME page has the game's tab (a MAME game was given).
    bool gameTab = false;
    // The MAME game's ROM name; "default" when there is none.
    std::string romName = kDefaultOptionsKey;
    // The emulator page's record (0 is record 1).
    int emulatorRecord = 0;
};

// The opening's work before any control is filled: the lookup cache
// cleared, settings.txt and emus.txt read again (the registry's own
// deactivation warning may show), the MAME record copied into the folder
// block for a MAME game, and the page that fits `target`.
OptionsOpening open_options_dialog(Context& ctx, const OptionsTarget& target);

// Loads the option set a MAME tab shows into ctx.mameOptions: the default
// set, or on the game tab the game's set (the default set when the game's
// set says to use it). Answers whether the use-default box is ticked.
bool load_options_tab(Context& ctx, const std::string& romName, bool gameTab);

// The use-default box ticked on the game tab: the default set is shown. The
// game's own file stays until Apply, so Cancel keeps the user's options.
void use_default_options(Context& ctx);

// "Is it OK to abandon the changes that you have just made to the ...?"
// for an edit mark other than None.
std::string abandon_question(OptionsEdited edited, const std::string& romName);

// The window captions: "Tavrin.exe: Default M.A.M.E Settings", ...
std::string options_caption(OptionsPage page, bool gameTab, const std::string& romName);
// "Use default settings for <rom>" and "M.A.M.E Options For <rom>".
std::string use_default_caption(const std::string& romName);
std::string game_tab_caption(const std::string& romName);

// The hidden "Folder Settings" page: the settings' MAME folder block as the
// page's fields hold it.
struct OptionsFolderPage {
    std::string mameprogram;
    std::string mamefolder;
    std::vector<std::string> romfolders;
    std::string rompathcommand;
    std::vector<std::string> screenshotfolders;
    std::string hiscorefolder;
    std::string samplesfolder;
    std::string cfgfolder;
    std::string nvramfolder;
    std::string memcardfolder;
    std::string inputfolder;
    std::string statefolder;
    std::string artworkfolder;
    std::string historyfile;
    std::string mameinfofile;
    std::string cheatfile;
    bool operator==(const OptionsFolderPage&) const = default;
};
// The page filled from the settings: each folder list once, in slot order.
OptionsFolderPage folder_page_from_settings(const Settings& settings);

// The general part of the program page, as its boxes show the settings.
struct OptionsProgramPage {
    bool startupSounds = true;      // inverse of nostartupsounds
    bool showClones = true;         // inverse of hideclones
    bool showMergedClones = false;  // inverse of hidemergedclones
    bool passwordSounds = true;
    bool transparentForms = true;
    int displayStyle = 2;  // 0 Standard, 1 Flat, 2 Ultra Flat
    bool operator==(const OptionsProgramPage&) const = default;
};
OptionsProgramPage program_page_from_settings(const Settings& settings);

// The MAME page as Apply finds it.
struct OptionsMamePage {
    bool open = false;        // the MAME page is the page shown
    bool gameTab = false;     // on the game's tab
    bool useDefault = false;  // the use-default box
    // Every option control; texts and additional lines as typed.
    ooptionsrec options;
};

// The additional parameter box's text as stored: the lines that are not
// empty after trimming, trimmed.
std::vector<std::string> parameter_lines(std::string_view text);

// What Apply is given.
struct OptionsApply {
    OptionsFolderPage folders;
    OptionsProgramPage program;
    OptionsMamePage mame;
    // The emulator number the dialog was opened for (0 for none).
    int emuNumber = 0;
    // Copies the emulator page into its current record.
    std::function<void()> copyEmulatorPage;
};

// Apply's steps after the grid columns: the folder block and the program
// page into settings.txt, the option set shown into its file (a ticked
// use-default box on the game tab removes the game's file now), the
// emulator page into emus.txt. `romName` becomes "default" when the game
// now uses the default set; `emulatorChanged` is cleared. Answers whether
// the games must be scanned again: an emulator changed, or a clone filter.
bool apply_options(Context& ctx, const OptionsApply& apply, std::string& romName,
                   bool& emulatorChanged);

// Cancel: emus.txt read again (dropping the page's unsaved edits). Answers
// whether the games must be scanned again (an emulator was changed on disk,
// by a deletion, while the dialog was open).
bool cancel_options(Context& ctx, bool emulatorChanged);

}  // namespace tav
