/*
 * Holds the options dialog's logic apart from its window. Opening rereads settings.txt and
 * emus.txt and picks the page; each MAME tab loads an option set into ctx.mameOptions; Apply
 * writes every page back and Cancel rereads the registry. Folder fields are stored trimmed and
 * relative to the program folder, and folder lists go into fixed slots and come back without
 * duplicates. Each reload or save of emus.txt that succeeds is followed by writing the registry's
 * gameinfo files.
 */
#include "frontend/options_dialog.h"

#include <algorithm>

#include "catalogue/builtin_data.h"
#include "config/game_files.h"
#include "config/mame_options.h"
#include "config/registry.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/text.h"
#include "discovery/folder_list.h"

namespace tav {

namespace {

// Case and surrounding blanks are ignored, so " default " and "DEFAULT" both name the shared set.
bool is_default_name(std::string_view romName) {
    return upper(trim(romName)) == "DEFAULT";
}

// After any save of emus.txt the built-in gameinfo.dat files follow.
void reload_registry(Context& ctx) {
    // The gameinfo files are written only when the load reports success.
    if (load_other_emu_settings(ctx)) write_registry_gameinfo_files(ctx);
}

// A folder field as stored: trimmed, program-relative, and ending in a
// separator, since the loader keeps only the folder part of the value.
std::string stored_folder(const Context& ctx, std::string_view field) {
    const std::string text = trim(field);
    if (text.empty()) return {};
    return with_separator(program_relative_path(text, ctx.programFolder));
}

// Files get the same trimming and program-relative form as folders, but no trailing separator.
std::string stored_file(const Context& ctx, std::string_view field) {
    const std::string text = trim(field);
    return text.empty() ? std::string() : program_relative_path(text, ctx.programFolder);
}

// A folder list box into slots: trimmed, program-relative, cut to a slot.
void store_folder_list(const Context& ctx, const std::vector<std::string>& list,
                       std::array<std::string, kFolderSlots>& slots) {
    // Blank entries are dropped, and each kept one is cut to kFolderSlotCapacity characters before
    // list_to_slots places it.
    std::vector<std::string> stored;
    for (const std::string& entry : list) {
        const std::string text = trim(entry);
        if (text.empty()) continue;
        stored.push_back(cut(program_relative_path(text, ctx.programFolder), kFolderSlotCapacity));
    }
    list_to_slots(stored, slots);
}

// The non-empty slots, each folder once (ignoring case and blanks).
std::vector<std::string> folder_list(const std::array<std::string, kFolderSlots>& slots) {
    // The first spelling seen is kept. For example, slots "C:\Roms" and " c:\roms " give one
    // entry, "C:\Roms".
    std::vector<std::string> out;
    for (const std::string& slot : slots_to_list(slots)) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& kept) {
            return upper(trim(kept)) == upper(trim(slot));
        });
        if (!seen) out.push_back(slot);
    }
    return out;
}

}  // namespace

// The cache is cleared and both files are reread before the target is matched, so the lookups
// below see the files as they are now.
OptionsOpening open_options_dialog(Context& ctx, const OptionsTarget& target) {
    clear_find_emulator_cache(ctx);
    load_settings(ctx, false);
    reload_registry(ctx);

    OptionsOpening opening;
    std::string description = trim(target.emulator);
    // Emulator number 0 counts as MAME. The last test reads description, not the page chosen, so a
    // MAME game with blank emulator text ends on the Program page with the default key, even after
    // the Mame page was set.
    const bool mame = target.emuNumber == 0 || is_mame_emulator(ctx, target.emuNumber);
    if (mame) {
        apply_mame_record(ctx, target.emuNumber);
        const std::string rom = trim(target.game);
        if (!rom.empty() && !is_default_name(rom)) {
            opening.page = OptionsPage::Mame;
            opening.gameTab = true;
            opening.romName = rom;
        }
    } else if (!description.empty()) {
        // The first record whose description matches, ignoring case and blanks, wins, and its
        // zero-based index is kept. When nothing matches, description is cleared so the Program
        // page is chosen below.
        const auto& records = ctx.registry.emurecarray;
        const auto found = std::find_if(records.begin(), records.end(), [&](const eemurec& rec) {
            return upper(trim(rec.description)) == upper(description);
        });
        if (found != records.end()) {
            opening.page = OptionsPage::Emulator;
            opening.emulatorRecord = static_cast<int>(found - records.begin());
        } else {
            description.clear();
        }
    }
    if (description.empty()) {
        opening.page = OptionsPage::Program;
        opening.gameTab = false;
        opening.romName = kDefaultOptionsKey;
    }
    return opening;
}

// For a game, its own set is read first. When that set asks for the default, the default set
// replaces it in ctx.mameOptions, but the answer still comes from the game's flag.
bool load_options_tab(Context& ctx, const std::string& romName, bool gameTab) {
    if (!gameTab || is_default_name(romName)) {
        load_mame_game_settings(ctx, kDefaultOptionsKey);
        return ctx.mameOptions.options.usedefault;
    }
    load_mame_game_settings(ctx, romName);
    const bool useDefault = ctx.mameOptions.options.usedefault;
    if (useDefault) load_mame_game_settings(ctx, kDefaultOptionsKey);
    return useDefault;
}

// loadedKey is marked unknown before the default set fills ctx.mameOptions. The game's own file
// stays on disk.
void use_default_options(Context& ctx) {
    ctx.mameOptions.loadedKey = kUnknownOptionsKey;
    load_mame_game_settings(ctx, kDefaultOptionsKey);
}

// Any mark other than GameOptions, None included, words the question about the default settings.
std::string abandon_question(OptionsEdited edited, const std::string& romName) {
    const std::string what = edited == OptionsEdited::GameOptions
                                 ? "M.A.M.E Settings for " + romName
                                 : std::string("Default M.A.M.E settings");
    return "Is it OK to abandon the changes that you have just made to the " + what + "?";
}

std::string options_caption(OptionsPage page, bool gameTab, const std::string& romName) {
    switch (page) {
        case OptionsPage::Program:
            return "Tavrin.exe: Program Settings";
        case OptionsPage::Mame:
            return gameTab ? "Tavrin.exe: M.A.M.E Settings For " + romName
                           : "Tavrin.exe: Default M.A.M.E Settings";
        case OptionsPage::Emulator:
            return "Tavrin.exe: Emulator Settings";
    }
    return {};
}

std::string use_default_caption(const std::string& romName) {
    return "Use default settings for " + romName;
}

std::string game_tab_caption(const std::string& romName) {
    return "M.A.M.E Options For " + romName;
}

// Folder lists pass through folder_list, so duplicate slots show once; every other field is copied
// as stored.
OptionsFolderPage folder_page_from_settings(const Settings& s) {
    OptionsFolderPage page;
    page.mameprogram = s.mameprogram;
    page.mamefolder = s.mamefolder;
    page.romfolders = folder_list(s.romfolders);
    page.rompathcommand = s.rompathcommand;
    page.screenshotfolders = folder_list(s.screenshotfolders);
    page.hiscorefolder = s.hiscorefolder;
    page.samplesfolder = s.samplesfolder;
    page.cfgfolder = s.cfgfolder;
    page.nvramfolder = s.nvramfolder;
    page.memcardfolder = s.memcardfolder;
    page.inputfolder = s.inputfolder;
    page.statefolder = s.statefolder;
    page.artworkfolder = s.artworkfolder;
    page.historyfile = s.historyfile;
    page.mameinfofile = s.mameinfofile;
    page.cheatfile = s.cheatfile;
    return page;
}

// Each negative setting is inverted for its box, and a stored displaystyle of 5 shows as 2 after
// clamping.
OptionsProgramPage program_page_from_settings(const Settings& s) {
    OptionsProgramPage page;
    page.startupSounds = !s.nostartupsounds;
    page.showClones = !s.hideclones;
    page.showMergedClones = !s.hidemergedclones;
    page.passwordSounds = s.passwordsounds;
    page.transparentForms = s.transparentforms;
    page.displayStyle = std::clamp(s.displaystyle, 0, 2);
    return page;
}

// CR and LF split separately, so "a\r\nb" gives "a", an empty piece that is dropped, and "b".
// Because the loop allows start equal to the size, a text ending in a break reads one empty final
// piece, which is also dropped.
std::vector<std::string> parameter_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string line = trim(
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
        if (!line.empty()) lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// settings.txt is saved first. The two clone flags are captured before they are overwritten so
// that a changed filter can be detected.
bool apply_options(Context& ctx, const OptionsApply& apply, std::string& romName,
                   bool& emulatorChanged) {
    Settings& s = ctx.settings;
    const OptionsFolderPage& f = apply.folders;
    s.mameprogram = trim(f.mameprogram);
    s.mamefolder = stored_folder(ctx, f.mamefolder);
    store_folder_list(ctx, f.romfolders, s.romfolders);
    s.rompathcommand = trim(f.rompathcommand);
    store_folder_list(ctx, f.screenshotfolders, s.screenshotfolders);
    s.hiscorefolder = stored_folder(ctx, f.hiscorefolder);
    s.samplesfolder = stored_folder(ctx, f.samplesfolder);
    s.cfgfolder = stored_folder(ctx, f.cfgfolder);
    s.nvramfolder = stored_folder(ctx, f.nvramfolder);
    s.memcardfolder = stored_folder(ctx, f.memcardfolder);
    s.inputfolder = stored_folder(ctx, f.inputfolder);
    s.statefolder = stored_folder(ctx, f.statefolder);
    s.artworkfolder = stored_folder(ctx, f.artworkfolder);
    s.historyfile = stored_file(ctx, f.historyfile);
    s.mameinfofile = stored_file(ctx, f.mameinfofile);
    s.cheatfile = stored_file(ctx, f.cheatfile);

    const bool hideclones = s.hideclones;
    const bool hidemergedclones = s.hidemergedclones;
    const OptionsProgramPage& p = apply.program;
    s.nostartupsounds = !p.startupSounds;
    s.hideclones = !p.showClones;
    s.hidemergedclones = !p.showMergedClones;
    s.passwordsounds = p.passwordSounds;
    s.transparentforms = p.transparentForms;
    s.displaystyle = std::clamp(p.displayStyle, 0, 2);
    save_settings(ctx);

    // A changed emulator forces a rescan and has its page copied here, and again before emus.txt
    // is saved. Otherwise a rescan is needed only when either clone filter flipped.
    bool rescan = false;
    if (emulatorChanged) {
        if (apply.copyEmulatorPage) apply.copyEmulatorPage();
        emulatorChanged = false;
        rescan = true;
    } else {
        rescan = hideclones != s.hideclones || hidemergedclones != s.hidemergedclones;
    }

    const OptionsMamePage& m = apply.mame;
    if (m.open) {
        // Off the game tab, the shown set is the default one, so it is saved under the default
        // key.
        if (!m.gameTab) romName = kDefaultOptionsKey;
        const bool useDefault = m.useDefault;
        if (useDefault && !is_default_name(romName)) {
            // Deferred from the box's tick: only an applied choice removes
            // the game's own set.
            remove_mame_game_settings(ctx, romName, "");
            romName = kDefaultOptionsKey;
        }
        remove_readonly_attributes_from_game(ctx, romName, apply.emuNumber);
        ooptionsrec rec = m.options;
        rec.usedefault = useDefault;
        // Texts are trimmed, and each additional-parameter text becomes its non-empty trimmed
        // lines. A volume of 5 clamps to 0 and -40 to -32.
        rec.effect = trim(rec.effect);
        rec.recordfile = trim(rec.recordfile);
        rec.playbackfile = trim(rec.playbackfile);
        rec.ctrlr = trim(rec.ctrlr);
        rec.additionalparameters.clear();
        for (const std::string& text : m.options.additionalparameters)
            for (std::string& line : parameter_lines(text))
                rec.additionalparameters.push_back(std::move(line));
        rec.recordplaybackmode = std::clamp(rec.recordplaybackmode, 0, 2);
        rec.volume = std::clamp(rec.volume, -32, 0);
        ctx.mameOptions.options = rec;
        if (useDefault && !is_default_name(romName)) {
            remove_mame_game_settings(ctx, romName, "");
        } else {
            // loadedKey records the key the set was just saved under, the default key when
            // use-default was applied.
            save_mame_game_settings(ctx, romName);
            ctx.mameOptions.loadedKey = romName;
        }
    }

    // This runs whether or not the MAME page was open; gameinfo files follow only a successful
    // save.
    if (apply.copyEmulatorPage) apply.copyEmulatorPage();
    if (save_other_emu_settings(ctx)) write_registry_gameinfo_files(ctx);
    return rescan;
}

// Rereading emus.txt drops unsaved emulator-page edits. The caller's flag is answered unchanged,
// since only a change already on disk calls for a rescan.
bool cancel_options(Context& ctx, bool emulatorChanged) {
    reload_registry(ctx);
    return emulatorChanged;
}

}  // namespace tav
