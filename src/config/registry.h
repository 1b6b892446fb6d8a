// The emulator registry: TAVCFG/emus.txt, the checks that decide whether an
// emulator may be active, the lookups other subsystems use, the treatment of
// MAME and the file-name functions of the extension list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "records/emulator_record.h"

namespace tav {

inline constexpr const char* kEmusFileName = "emus.txt";

// Field capacities; longer texts are cut when stored.
inline constexpr std::size_t kDescriptionCapacity = 240;
inline constexpr std::size_t kStatusCapacity = 20;
inline constexpr std::size_t kProgramFileCapacity = 100;
inline constexpr std::size_t kProgramFolderCapacity = 240;
inline constexpr std::size_t kFolderEntryCapacity = 250;
inline constexpr std::size_t kExtensionsCapacity = 240;
inline constexpr std::size_t kBatchFolderCapacity = 240;
inline constexpr std::size_t kOverrideCapacity = 1;
inline constexpr std::size_t kParameterCapacity = 200;
inline constexpr std::size_t kExcludedFilesCapacity = 240;
inline constexpr std::size_t kExtensionCapacity = 10;

// --- the file ---

// Replaces the registry with emus.txt (one blank record when it is missing),
// then makes every active record that fails validate_emulator inactive,
// rewrites the file and shows one warning listing them.
// Answers whether it rewrote the file (the caller then writes the built-in
// gameinfo.dat files, as after any save).
bool load_other_emu_settings(Context& ctx);
// Writes the non-blank records, renumbered from 1; nothing in read-only mode.
// After a save the caller writes each record's built-in gameinfo.dat
// (`write_registry_gameinfo_files` of the catalogue).
bool save_other_emu_settings(Context& ctx);
// Where a saved registry wants its built-in gameinfo.dat files: each
// non-blank record's program folder (absolute) and program file.
struct GameInfoTarget {
    std::string folder;
    std::string programFile;
    bool operator==(const GameInfoTarget&) const = default;
};
std::vector<GameInfoTarget> registry_gameinfo_targets(const Context& ctx);
// The exact bytes save_other_emu_settings writes.
std::string emus_file_text(const Context& ctx);

// No texts and no list entries that are non-empty after trimming; status and
// overridebatchfiles do not count.
bool is_blank_record(const eemurec& rec);

// Problem letters of a record, in order: "D" no description, "P" no program
// file, "A" program not found, "G" no game folder, "E" no extension,
// "M" no matching game file. Empty when the record may be active.
std::string validate_emulator(Context& ctx, const eemurec& rec);

// --- lookups ---

// 1-based number of the first record whose trimmed description equals the
// trimmed text (letter case counts); 0 when none or the text is empty.
// Remembers the last question and answer.
int find_emulator(Context& ctx, std::string_view description);
void clear_find_emulator_cache(Context& ctx);

// One of the seven MAME executables, or the same name without ".EXE" (any case).
bool is_mame_program(std::string_view name);
// Record `number` has a description and a MAME program.
bool is_mame_emulator(const Context& ctx, int number);
// Copies a MAME record into the Settings folder block; for number 0 or a
// record without description reloads the settings file instead.
void apply_mame_record(Context& ctx, int number);

struct GameFolder {
    int slot = 0;        // 1-based position in the folder list, 0 when not found
    std::string folder;  // trimmed folder text, empty when not found
};
// The first game folder of the emulator holding `gameFile`. Number 0 or a
// MAME emulator searches the Settings ROM folders.
GameFolder find_game_folder(Context& ctx, std::string_view description, std::string_view gameFile,
                            int emuNumber);
// Absolute path of a non-MAME emulator's per-game batch file, or empty.
std::string find_game_batch_file(Context& ctx, std::string_view description,
                                 std::string_view gameFile, int emuNumber);

// --- file names ---

// "*.rom;*.zip" gives {"rom","zip"}, "" and "*.*" give {"*"}, "rom" gives {}.
std::vector<std::string> parse_extension_list(std::string_view text);
// The file's extension equals one of the list (ignoring case), or the list holds "*".
bool extension_matches(const std::vector<std::string>& extensions, std::string_view fileName);
// Text after the last dot of the trimmed name; the whole name when it has none.
std::string file_extension(std::string_view name);
// Drops an extension of one to three characters ("pacman.zip" -> "pacman");
// longer ones stay ("a.jpeg").
std::string strip_short_extension(std::string_view name);
// The same as a view into `name`.
std::string_view without_short_extension(std::string_view name);

// --- editing (the emulator page of the options dialog) ---

// Appends a blank record and makes it current; refuses with a message when
// the registry is full or its last record is blank. `current` is 1-based.
bool add_emulator_record(Context& ctx, int& current);
// After a Yes to the confirmation clears the current record, saves and
// reloads the registry; `current` stays, limited to the last record.
bool delete_emulator_record(Context& ctx, int& current);

}  // namespace tav
