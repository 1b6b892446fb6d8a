// A program folder as the front end finds it after a scan: an emulator
// "Gens" with its program, games and pictures, the saved lists of its games
// and the settings of a user who played one of them last. Shared by the
// main window's widget tests and the desktop test.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/list_files.h"
#include "config/registry.h"
#include "config/settings.h"
#include "support/test_support.h"

namespace tav::test {

struct FrontEndGame {
    std::string romname;
    std::string romdesc;
    // The colour of its picture in gens/snap/; invalid: no picture.
    QColor picture;
};

inline GameRow gens_game(const std::string& rom, const std::string& desc) {
    GameRow g;
    g.emuname = "Gens";
    g.emurecno = 1;
    g.romname = rom;
    g.romdesc = desc;
    g.year = "1991";
    g.manufacturer = "Sega";
    g.therompath = "gens/roms/";
    return g;
}

// The registry record of the emulator "Gens" in gens/: games in
// gens/roms/*.zip, pictures in gens/snap/, started as "<gamedir><gamename>".
inline eemurec gens_record(const std::string& programFile) {
    return make_emulator("Gens", "gens/", programFile)
        .games({"gens/roms/"}, "*.zip")
        .pictures({"gens/snap/"})
        .parameters({"<gamedir><gamename>"});
}

// Writes the folder. `program` is copied to gens/gens, the emulator's
// program, started as "<gamedir><gamename>". `history` is the find history,
// whose first entry was played last. Leaves ctx's game list empty.
inline void write_front_end_folder(const TempFolder& folder, Context& ctx,
                                   const std::string& program,
                                   const std::vector<FrontEndGame>& games,
                                   const std::vector<std::string>& history) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.path() + "gens/snap");
    fs::copy_file(program, folder.path() + "gens/gens");
    for (const FrontEndGame& game : games) {
        folder.write("gens/roms/" + game.romname, "zip");
        if (!game.picture.isValid()) continue;
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(game.picture);
        const std::string name = game.romname.substr(0, game.romname.rfind('.')) + ".png";
        ASSERT_TRUE(picture.save(QString::fromStdString(folder.path() + "gens/snap/" + name)));
    }
    ctx.registry.emurecarray = {gens_record("gens")};
    folder.mkdir("TAVCFG");
    ASSERT_TRUE(save_other_emu_settings(ctx));
    ctx.games.clear();
    for (const FrontEndGame& game : games)
        ctx.games.push_back(gens_game(game.romname, game.romdesc));
    ctx.flags.gamelistchanged = true;
    save_game_lists(ctx);
    ctx.games.clear();
    ctx.flags.gamelistchanged = false;
    ctx.settings.lastgame = history.empty() ? std::string() : history.front();
    ctx.settings.findhistory = history;
    ASSERT_TRUE(save_settings(ctx));
}

}  // namespace tav::test
