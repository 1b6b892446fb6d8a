// A program folder with a MAME emulator (MAME/, program "mame", ROMs in
// MAME/roms/) and a NES emulator (NES/, "fceu.exe", games in NES/roms/),
// and small real pictures copied from the fixtures folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/paths.h"
#include "core/text.h"
#include "info/screenshots.h"
#include "records/emulator_record.h"
#include "support/test_support.h"

namespace tav::test {

class ScreenshotTest : public ProgramTest {
protected:
    ScreenshotTest() {
        folder.mkdir("TAVCFG");
        // "mame" names MAME.EXE.
        folder.write("MAME/mame", "");
        folder.write("NES/fceu.exe", "");
        ctx->registry.emurecarray = {
            make_emulator("MAME", "MAME/", "MAME.EXE").games({"MAME/roms/"}, "*.zip"),
            make_emulator("NES", "NES/", "fceu.exe").games({"NES/roms/"}, "*.nes")};
    }

    eemurec& mame() { return ctx->registry.emurecarray[0]; }
    eemurec& nes() { return ctx->registry.emurecarray[1]; }

    // Copies the fixture picture whose type is the extension of `rel` (any
    // letter case) to `rel` in the program folder.
    void picture(const std::string& rel) {
        std::string ext = rel.substr(rel.rfind('.') + 1);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::filesystem::path to = std::filesystem::path(folder.path()) / rel;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(std::string(SCREENSHOT_FIXTURES) + "picture." + ext, to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void game_file(const std::string& rel) { folder.write(rel, "game"); }

    static std::optional<ScreenshotGame> row(const std::string& rom, const std::string& emu,
                                             char mature = ' ') {
        return ScreenshotGame{rom, emu, mature};
    }
    // An entry of the in-memory game list.
    void list_game(const std::string& emu, const std::string& rom, const std::string& parent) {
        GameRow g{};
        g.emuname = emu;
        g.romname = rom;
        g.parentrom = parent;
        ctx->games.push_back(g);
    }

    std::string path(const std::string& rel) const { return folder.path() + rel; }

    ScreenshotState state;
};

}  // namespace tav::test
