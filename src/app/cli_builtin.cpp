// tavrin-cli builtin-list: the built-in MAME game list in the gameinfo.txt
// format, for comparing it with a list made by MAME or using it as one.
#include <iostream>

#include "app/cli_commands.h"
#include "catalogue/builtin_data.h"

namespace tav::cli {

int cmd_builtin_list(Context&, const Args& args) {
    if (!args.empty()) {
        std::cerr << "tavrin-cli builtin-list: unexpected argument: " << args.front() << '\n'
                  << "usage: tavrin-cli builtin-list\n";
        return 2;
    }
    const auto& games = builtin_mame_games();
    std::string out = "Supported MAME Games\r\n";
    out.reserve(games.size() * 96);
    for (const auto& g : games) {
        // Values are stored with backquotes for apostrophes, as the format wants.
        for (std::string_view v :
             {g.setname, g.parent, g.clone, g.description, g.year, g.manufacturer, g.working}) {
            out += '\'';
            out += v;
            out += "',";
        }
        out += "\r\n";
    }
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "tavrin-cli: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace tav::cli
