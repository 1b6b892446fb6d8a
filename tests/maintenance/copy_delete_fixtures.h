// A program folder with a MAME build (two ROM folders, two picture folders
// and its side folders) and a Genesis emulator with a batch folder, their
// games in the list and a real game table, and a front end over them whose
// host answers the copy and delete dialogs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/game_table.h"
#include "config/mame_options.h"
#include "frontend/frontend.h"
#include "support/test_support.h"

namespace tav::test {

// The grid's selection and the dialogs' answers, without windows.
class ToolHost : public HeadlessHost {
public:
    explicit ToolHost(Context& ctx) : HeadlessHost(&ctx) {}
    std::vector<int> selected_games() const override { return selection; }
    std::optional<std::string> ask_copy_folder(const std::string& folder) override {
        copyOffered.push_back(folder);
        return copyAnswer;
    }
    bool ask_delete_games(const DeleteDialogText& text) override {
        deleteAsked.push_back(text);
        return deleteAnswer;
    }
    void catalogue_replaced(int count) override {
        HeadlessHost::catalogue_replaced(count);
        replaced.push_back(count);
    }

    std::vector<int> selection;
    std::optional<std::string> copyAnswer;
    std::vector<std::string> copyOffered;
    bool deleteAnswer = true;
    std::vector<DeleteDialogText> deleteAsked;
    std::vector<int> replaced;
};

class CopyDeleteTest : public ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        folder.write("MAME/mame.exe", "#!/bin/sh\n");
        folder.write("GENS/gens.exe", "gens");
        ctx->desktopFolder = folder.mkdir("Desktop") + "/";
        ctx->registry.emurecarray = {make_emulator("MAME", "MAME/", "mame.exe")
                                         .games({"MAME/ROMS/", "MAME/ROMS2/"}, "*.zip")
                                         .pictures({"MAME/SNAP/", "MAME/TITLES/"})
                                         .record(),
                                     make_emulator("Gens", "GENS/", "gens.exe")
                                         .games({"GENS/ROMS/"}, "*.bin")
                                         .pictures({"GENS/SNAP/"})
                                         .batch_folder("GENS/BATCH/")
                                         .record()};
        ctx->settings.deletecopyfirst = false;
        ctx->settings.deletedgamesfolder = "TAVCFG/Deleted_Games_Folder/";
        ctx->settings.copyscreenshots = false;
    }
    void TearDown() override { frontend.reset(); }

    // A game in the list and its file in its folder (the file is its name).
    GameRow& add(int emulator, const std::string& romname, const std::string& romFolder,
                 const std::string& description, bool withFile = true) {
        GameRow& g = ctx->games.emplace_back();
        g.emurecno = emulator;
        g.emuname = emulator == 1 ? "MAME" : "Gens";
        g.romname = romname;
        g.romdesc = description;
        g.therompath = romFolder;
        if (withFile) folder.write(romFolder + romname, romname);
        return g;
    }
    // The table filled from the list and the front end over it.
    // Again after adding games: the table is filled afresh.
    void open() {
        frontend.reset();
        host = std::make_unique<ToolHost>(*ctx);
        frontend = std::make_unique<Frontend>(*ctx, *host);
        ASSERT_TRUE(frontend->open_game_table());
        frontend->table()->empty_table();
        ctx->lastUniqueNumber = 0;
        fill_table_from_list(*ctx);
    }
    int position(const std::string& romname, const std::string& therompath = {}) const {
        GameTable& t = *frontend->table();
        for (int i = 0; i < t.row_count(); ++i) {
            const GameRow& g = t.row_at(i).game;
            if (g.romname.view() == romname &&
                (therompath.empty() || g.therompath.view() == therompath))
                return i;
        }
        ADD_FAILURE() << "no row " << romname;
        return -1;
    }
    void select(std::initializer_list<const char*> romnames) {
        host->selection.clear();
        for (const char* r : romnames) host->selection.push_back(position(r));
    }
    bool listed(const std::string& romname) const {
        for (const GameRow& g : ctx->games)
            if (g.romname.view() == romname) return true;
        return false;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : dialogs.shown) out.push_back(m.text);
        return out;
    }
    // A MAME option set file for `name` in TAVCFG.
    void write_options(const std::string& name) {
        ooptionsrec rec;
        set_factory_default_game_values(rec);
        folder.write("TAVCFG/" + name + ".txt", mame_options_text(rec));
    }

    std::unique_ptr<ToolHost> host;
    std::unique_ptr<Frontend> frontend;
};

}  // namespace tav::test
