/*
 * Carries one game's corrected details from the edit dialog into the emulator's game names file,
 * the game table's row and the game's entry in ctx.games. game_edit_of fills the dialog from a
 * row, while cleaned and game_names_values turn the dialog's answer into the file's values.
 * apply_game_edit writes the file first through update_game_names_file and stops with an error
 * when that fails. Only after the file is replaced are the table row and list entry changed and
 * gamelistchanged set.
 */
#include "maintenance/game_edit.h"

#include "catalogue/game_names_file.h"
#include "catalogue/game_table.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// The key two game names are compared by: trimmed, short extension stripped, trimmed again and
// upper-cased, so "pacman " and "PACMAN" give the same key.
std::string game_key(std::string_view name) {
    return upper(trim(strip_short_extension(trim(name))));
}

// Copies only the descriptive values; emurecno, romname and emuname stay as they are, which is
// what lets apply_game_edit match the list entry by emulator and file name.
void put_values(GameRow& g, const GameNamesEntry& v) {
    g.romdesc = v.romdesc;
    g.manufacturer = v.manufacturer;
    g.year = v.year;
    g.clone = v.clone;
    g.parentrom = v.parentrom;
    g.Genre = v.Genre;
    g.Category = v.Category;
    g.Driver = v.Driver;
    g.Resolution = v.Resolution;
    g.VerAdded = v.VerAdded;
    g.BIOS = v.BIOS;
    g.Mature = v.Mature;
    g.ROMSET = v.ROMSET;
}

}  // namespace

// Only 'Y' counts as marked; any other value, blank included, opens the dialog unmarked.
GameEdit game_edit_of(const GameRow& row) {
    GameEdit e;
    e.romdesc = row.romdesc.str();
    e.manufacturer = row.manufacturer.str();
    e.year = row.year.str();
    e.parentrom = row.parentrom.str();
    e.Genre = row.Genre.str();
    e.Category = row.Category.str();
    e.Driver = row.Driver.str();
    e.Resolution = row.Resolution.str();
    e.VerAdded = row.VerAdded.str();
    e.BIOS = row.BIOS.str();
    e.ROMSET = row.ROMSET.str();
    e.clone = row.clone == 'Y';
    e.adult = row.Mature == 'Y';
    return e;
}

// Line breaks are replaced too, so one value can never split the game's line. Trimming happens
// before replacing, so " x, " becomes "x," and then "x " with a trailing space.
std::string clean_edited_text(std::string_view text) {
    std::string out = trim(text);
    for (char& c : out)
        if (c == '"' || c == '\'' || c == ',' || c == '\r' || c == '\n') c = ' ';
    return out;
}

// The two marks pass through unchanged; only the eleven texts are cleaned.
GameEdit cleaned(const GameEdit& edit) {
    GameEdit e = edit;
    for (std::string* s : {&e.romdesc, &e.manufacturer, &e.year, &e.parentrom, &e.Genre,
                           &e.Category, &e.Driver, &e.Resolution, &e.VerAdded, &e.BIOS, &e.ROMSET})
        *s = clean_edited_text(*s);
    return e;
}

// The reverse of game_edit_of for the marks: true becomes 'Y', false becomes 'N'.
GameNamesEntry game_names_values(const GameEdit& e) {
    GameNamesEntry v;
    v.romdesc = e.romdesc;
    v.manufacturer = e.manufacturer;
    v.year = e.year;
    v.parentrom = e.parentrom;
    v.Genre = e.Genre;
    v.Category = e.Category;
    v.Driver = e.Driver;
    v.Resolution = e.Resolution;
    v.VerAdded = e.VerAdded;
    v.BIOS = e.BIOS;
    v.ROMSET = e.ROMSET;
    v.clone = e.clone ? 'Y' : 'N';
    v.Mature = e.adult ? 'Y' : 'N';
    return v;
}

std::string game_names_access_message(const std::string& folder) {
    // An empty short form falls back to the absolute path, so the message always names a folder.
    std::string shown = platform::short_path(folder);
    if (shown.empty()) shown = platform::absolute_path(folder);
    return "Error: Unable to access this emulator's tavrin_exe_gamenames.txt file in folder\n" +
           shown +
           ".\nPlease check that you have full read/write access to that folder and try again.";
}

bool update_game_names_file(Context& ctx, const std::string& folder, const std::string& emulator,
                            const std::string& gameFile, const GameNamesEntry& values) {
    // Read-only mode answers false, which apply_game_edit reports as the access error.
    if (ctx.flags.readonlymode) return false;
    const std::string newLine = game_names_line(gameFile, values);
    const std::string named = with_separator(folder) + kGameNamesFile;
    const auto existing = platform::find_existing(named);
    // With no file yet, a new one holds just the header and this game's line, each ending in CRLF.
    if (!existing || !platform::file_exists(*existing))
        return platform::replace_file_atomically(
            named, game_names_header(emulator) + "\r\n" + newLine + "\r\n");

    const std::string key = game_key(gameFile);
    // An empty key would match nearly every line in the substring test, so it is refused.
    if (key.empty()) return false;
    std::string old;
    // Anything short of a complete read answers false, so the file is never rewritten from a
    // partial copy.
    if (platform::read_file(*existing, old) != platform::ReadResult::Complete) return false;
    std::string text;
    bool replaced = false;
    LineReader lines(old);
    std::string line;
    while (lines.next(line)) {
        // The substring test is only a cheap filter. The first field's own key must match exactly,
        // so key "PAC" does not take over the line of "PACMAN".
        if (upper(line).find(key) != std::string::npos) {
            const auto fields = split_game_names_line(line);
            if (!fields.empty() && game_key(fields.front()) == key) {
                // One line per game: a second line of the same game goes.
                if (!replaced) text += newLine + "\r\n";
                replaced = true;
                continue;
            }
        }
        // Every other line is kept in order, with CRLF appended.
        text += line + "\r\n";
    }
    // No line of the game was found, so its line goes at the end.
    if (!replaced) text += newLine + "\r\n";
    return platform::replace_file_atomically(*existing, text);
}

EditOutcome apply_game_edit(Context& ctx, int position, const GameRow& row, const GameEdit& edit) {
    const int n = row.emurecno.get();
    const GameNamesEntry values = game_names_values(cleaned(edit));
    const std::string folder = game_names_folder(ctx, n);
    bool written = false;
    // An exception while writing counts the same as a false answer: shown as the access error.
    try {
        written = update_game_names_file(ctx, folder, trim(row.emuname.view()), row.romname.str(),
                                         values);
    } catch (...) {
    }
    if (!written) {
        ctx.dialogs.message(game_names_access_message(folder), Icon::Error);
        return EditOutcome::Failed;
    }
    // Once the file is written, the outcome is Applied even if updating the table or list throws;
    // such exceptions are dropped.
    try {
        if (ctx.table && ctx.table->move_to(position)) {
            // The copy keeps every column the edit does not touch.
            GameRow changed = row;
            put_values(changed, values);
            ctx.table->update_current(changed);
        }
        for (GameRow& g : ctx.games) {
            // Only the first entry with the same emulator number and file name is changed.
            if (g.emurecno.get() == n && g.romname.view() == row.romname.view()) {
                put_values(g, values);
                break;
            }
        }
        ctx.flags.gamelistchanged = true;
    } catch (...) {
    }
    return EditOutcome::Applied;
}

}  // namespace tav
