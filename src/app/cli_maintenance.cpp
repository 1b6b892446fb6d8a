// tavrin-cli import / edit: the data maintenance commands of the game
// context menu, without their dialogs.
#include <iostream>

#include "app/cli_commands.h"
#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "core/text.h"
#include "maintenance/game_data_import.h"
#include "maintenance/game_edit.h"

namespace tav::cli {

namespace {

constexpr const char* kImportUsage = "FILE [--emulator DESCRIPTION]";
constexpr const char* kEditUsage = "GAME-FILE [--emulator DESCRIPTION] FIELD=VALUE...";

// Reason and usage line to stderr, exit code 2, as in the other command files.
int usage_error(const char* command, const char* usage, const std::string& why) {
    std::cerr << "tavrin-cli " << command << ": " << why << '\n'
              << "usage: tavrin-cli " << command << ' ' << usage << '\n';
    return 2;
}

// As at shutdown: the lists follow the changed catalogue, so the next start
// loads what the command left.
bool save_lists(const char* command, Context& ctx) {
    // A failed save answers 1 even though the change was already made to the catalogue in memory.
    if (const ListSave saved = save_game_lists(ctx); !saved.ok) {
        std::cerr << "tavrin-cli " << command
                  << ": the game list could not be saved: " << saved.reason << '\n';
        return false;
    }
    return true;
}

// Why the front end would not open the command at all, or "".
std::string refusal(const Context& ctx, const Session& session) {
    // Read-only mode is checked first, so it is the reason given even when the catalogue is also
    // empty; an empty string lets the command go on.
    if (ctx.flags.readonlymode) return "read-only mode: nothing is changed";
    if (!session.frontend.table() || session.frontend.table()->is_empty())
        return "the catalogue holds no games";
    return {};
}

// FIELD=VALUE into the edit; false (with the reason) for an unknown field or a mark not Y or N.
bool set_field(GameEdit& edit, const std::string& arg, std::string& why) {
    // Splits at the first '=', so a value may contain '=': 'description=A=B' sets romdesc to
    // 'A=B'. An empty value is accepted and clears a text field.
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
        why = "expected FIELD=VALUE: " + arg;
        return false;
    }
    const std::string field = arg.substr(0, eq);
    const std::string value = arg.substr(eq + 1);
    // Each accepted field name with the GameEdit member it overwrites; names match exactly, so
    // 'Year' is unknown.
    const std::pair<const char*, std::string*> texts[] = {
        {"description", &edit.romdesc}, {"manufacturer", &edit.manufacturer},
        {"year", &edit.year},           {"parent", &edit.parentrom},
        {"genre", &edit.Genre},         {"category", &edit.Category},
        {"driver", &edit.Driver},       {"resolution", &edit.Resolution},
        {"veradded", &edit.VerAdded},   {"bios", &edit.BIOS},
        {"romset", &edit.ROMSET}};
    for (const auto& [name, slot] : texts) {
        if (field == name) {
            *slot = value;
            return true;
        }
    }
    // Only the exact letters Y and N are accepted, so 'y' is refused; Y sets the mark true.
    for (const auto& [name, mark] :
         {std::pair{"clone", &edit.clone}, std::pair{"adult", &edit.adult}}) {
        if (field != name) continue;
        if (value != "Y" && value != "N") {
            why = field + " takes Y or N";
            return false;
        }
        *mark = value == "Y";
        return true;
    }
    // Reached by a name in neither table, including the empty name of '=value'.
    why = "unknown field: " + field;
    return false;
}

}  // namespace

int cmd_import(Context& ctx, const Args& args) {
    ImportRequest request;
    // The first non-empty positional is FILE and --emulator takes the next argument; anything else
    // is a usage error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--emulator") {
            if (i + 1 >= args.size())
                return usage_error("import", kImportUsage, "--emulator needs a description");
            request.emulator = args[++i];
        } else if (request.file.empty() && !args[i].empty()) {
            request.file = args[i];
        } else {
            return usage_error("import", kImportUsage, "unexpected argument: " + args[i]);
        }
    }
    if (request.file.empty()) return usage_error("import", kImportUsage, "missing FILE");
    auto session = start_up(ctx, Frontend::Stage::Catalogue);
    if (!session) return 1;
    // Checked after start_up because refusal reads the loaded table.
    if (const std::string why = refusal(ctx, *session); !why.empty()) {
        std::cerr << "tavrin-cli import: " << why << '\n';
        return 1;
    }
    const ImportOutcome outcome = session->frontend.import_game_data(request);
    // Any kind other than Read answers 1 without saving the lists; only NotRead gets a message
    // here.
    if (outcome.kind == ImportOutcome::Kind::NotRead)
        std::cerr << "tavrin-cli import: cannot read " << request.file << '\n';
    if (outcome.kind != ImportOutcome::Kind::Read) return 1;
    return save_lists("import", ctx) ? 0 : 1;
}

int cmd_edit(Context& ctx, const Args& args) {
    std::string gameFile;
    std::string emulator;
    std::vector<std::string> assignments;
    // Unlike the other parsers, every extra positional becomes an assignment. A misspelt option
    // such as --emu therefore reaches set_field and fails as 'expected FIELD=VALUE'.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--emulator") {
            if (i + 1 >= args.size())
                return usage_error("edit", kEditUsage, "--emulator needs a description");
            emulator = args[++i];
        } else if (gameFile.empty() && !args[i].empty()) {
            gameFile = args[i];
        } else {
            assignments.push_back(args[i]);
        }
    }
    if (gameFile.empty()) return usage_error("edit", kEditUsage, "missing GAME-FILE");
    auto session = start_up(ctx, Frontend::Stage::Catalogue);
    if (!session) return 1;
    if (const std::string why = refusal(ctx, *session); !why.empty()) {
        std::cerr << "tavrin-cli edit: " << why << '\n';
        return 1;
    }
    const auto position = find_game_row(*session->frontend.table(), gameFile, emulator);
    if (!position) {
        std::cerr << "tavrin-cli edit: no game " << gameFile
                  << (emulator.empty() ? "" : " of " + emulator) << " in the catalogue\n";
        return 1;
    }
    session->host.select_game(*position);
    // The fields not named keep the game's values, as the dialog shows them.
    GameEdit edit = game_edit_of(*session->frontend.selected_game());
    // Assignments apply in order, so a field named twice keeps the last value. The first bad one
    // stops the command before edit_selected_game is called.
    for (const std::string& a : assignments) {
        std::string why;
        if (!set_field(edit, a, why)) return usage_error("edit", kEditUsage, why);
    }
    const EditOutcome outcome = session->frontend.edit_selected_game(edit);
    // Only Applied goes on to save the lists; any other outcome answers 1.
    if (outcome != EditOutcome::Applied) return 1;
    return save_lists("edit", ctx) ? 0 : 1;
}

}  // namespace tav::cli
