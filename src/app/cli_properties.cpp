// tavrin-cli properties: the properties window of one game as text, each
// label and its value, then the information text.
#include <iostream>

#include "access/access.h"
#include "app/cli_commands.h"
#include "info/game_properties.h"

namespace tav::cli {

int cmd_properties(Context& ctx, const Args& args) {
    std::string why;
    const auto game = parse_game_args(args, why);
    if (!game) {
        std::cerr << "tavrin-cli properties: " << why << '\n'
                  << "usage: tavrin-cli properties GAME-FILE [--emulator DESCRIPTION]\n";
        return 2;
    }
    auto session = open_on_game(ctx, "properties", *game);
    if (!session) return 1;
    const auto row = session->frontend.selected_game();
    if (!row) return 1;
    // As a launch does: the adult gate asks the password (--password), and
    // without it the information text withholds the game's entries.
    if (adult_gate(ctx, *row)) ask_play(ctx, row->Mature);
    const auto properties =
        session->frontend.show_selected_game_properties(current_screenshot_folder(ctx, *row));
    if (!properties) return 1;
    for (const PropertyLine& line : properties->lines)
        std::cout << line.label << '\t' << line.value << '\n';
    std::cout << '\n';
    for (const std::string& line : properties->information) std::cout << line << '\n';
    std::cout << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace tav::cli
