// tavrin-cli copy / delete: Copy Selected Games To Another Folder and Delete
// Selected Games on the games named, with the copy and delete settings of
// settings.txt and without their dialogs.
#include <iostream>

#include "app/cli_commands.h"
#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav::cli {

namespace {

constexpr const char* kCopyUsage = "--to FOLDER GAME-FILE... [--emulator DESCRIPTION]";
constexpr const char* kDeleteUsage = "GAME-FILE... [--emulator DESCRIPTION]";

int usage_error(const char* command, const char* usage, const std::string& why) {
    std::cerr << "tavrin-cli " << command << ": " << why << '\n'
              << "usage: tavrin-cli " << command << ' ' << usage << '\n';
    return 2;
}

struct GamesArgs {
    std::vector<std::string> files;
    std::string emulator;
    std::string to;
};

// The arguments; false (with the reason) when they do not parse.
bool parse(const Args& args, bool withTarget, GamesArgs& out, std::string& why) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--emulator" || (withTarget && a == "--to")) {
            if (i + 1 >= args.size()) {
                why = a + " needs a value";
                return false;
            }
            (a == "--to" ? out.to : out.emulator) = args[++i];
        } else if (!a.empty() && a.rfind("--", 0) != 0) {
            out.files.push_back(a);
        } else {
            why = "unexpected argument: " + a;
            return false;
        }
    }
    if (withTarget && trim(out.to).empty())
        why = "missing --to FOLDER";
    else if (out.files.empty())
        why = "missing GAME-FILE";
    return why.empty();
}

// The first row of each game (and emulator). False (with the game) when one
// is missing.
bool find_games(const GameTable& table, const GamesArgs& games, std::vector<int>& positions,
                std::string& missing) {
    for (const std::string& file : games.files) {
        const std::optional<int> found = find_game_row(table, file, games.emulator);
        if (!found) {
            missing = file;
            return false;
        }
        positions.push_back(*found);
    }
    return true;
}

// The session with the named games selected; null (with the reason on
// stderr) when the catalogue does not hold them all.
std::unique_ptr<Session> select_games(Context& ctx, const char* command, const GamesArgs& games) {
    auto session = start_up(ctx, Frontend::Stage::Catalogue);
    if (!session) return nullptr;
    GameTable* table = session->frontend.table();
    if (!table || table->is_empty()) {
        std::cerr << "tavrin-cli " << command << ": the catalogue holds no games\n";
        return nullptr;
    }
    std::vector<int> positions;
    std::string missing;
    if (!find_games(*table, games, positions, missing)) {
        std::cerr << "tavrin-cli " << command << ": no game " << missing
                  << (games.emulator.empty() ? "" : " of " + games.emulator)
                  << " in the catalogue\n";
        return nullptr;
    }
    session->host.select_games(positions);
    return session;
}

}  // namespace

int cmd_copy(Context& ctx, const Args& args) {
    GamesArgs games;
    std::string why;
    if (!parse(args, true, games, why)) return usage_error("copy", kCopyUsage, why);
    // Relative to the program folder, the working folder of the program.
    const std::string target = with_separator(platform::absolute_path(trim(games.to)));
    if (!platform::folder_exists(target)) {
        std::cerr << "tavrin-cli copy: folder not found: " << games.to << '\n';
        return 1;
    }
    auto session = select_games(ctx, "copy", games);
    if (!session) return 1;
    return session->frontend.copy_selected_games(target) == Frontend::ToolOutcome::Done ? 0 : 1;
}

int cmd_delete(Context& ctx, const Args& args) {
    GamesArgs games;
    std::string why;
    if (!parse(args, false, games, why)) return usage_error("delete", kDeleteUsage, why);
    if (ctx.flags.readonlymode) {
        std::cerr << "tavrin-cli delete: read-only mode: nothing is changed\n";
        return 1;
    }
    auto session = select_games(ctx, "delete", games);
    if (!session) return 1;
    // The command itself is the confirmation.
    const auto outcome = session->frontend.delete_selected_games(true);
    // As at shutdown: the next start loads what the command left.
    if (const ListSave saved = save_game_lists(ctx); !saved.ok) {
        std::cerr << "tavrin-cli delete: the game list could not be saved: " << saved.reason
                  << '\n';
        return 1;
    }
    return outcome == Frontend::ToolOutcome::Done ? 0 : 1;
}

}  // namespace tav::cli
