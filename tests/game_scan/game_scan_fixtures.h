// Fixtures of the game scan tests: emulator records, ROM folders with real
// zip files and dated files, and recorders for the calls the rebuild makes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalogue/additional_data.h"
#include "catalogue/builtin_data.h"
#include "frontend/frontend.h"
#include "records/emulator_record.h"
#include "records/game_row.h"
#include "support/test_support.h"
#include "zip_fixtures.h"

namespace tav::test {

// Sets a file's last-write time to noon (local time) of the given day.
inline void set_date(const std::string& path, int year, int month, int day) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    struct timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Bytes that deflate cannot shrink, so a stored zip has a known size.
inline std::string noise(std::size_t n, unsigned seed = 1) {
    std::string s(n, '\0');
    for (auto& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// A real zip holding one ROM image; answers its path.
inline std::string write_rom_zip(const TempFolder& folder, const std::string& rel,
                                 std::size_t bytes = 3000) {
    const std::string path = folder.path() + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    make_zip(path,
             {{"rom.bin", noise(bytes, static_cast<unsigned>(rel.size())), ZipItem::File, true}});
    return path;
}

inline int kilobytes_of(const std::string& path) {
    return static_cast<int>(std::filesystem::file_size(path) / 1024);
}

// A MAME emulator record with its ROM folders (program-relative).
inline eemurec mame_record(std::vector<std::string> romFolders, std::string description = "MAME",
                           std::string programFile = "mame") {
    return make_emulator(std::move(description), "MAME/", std::move(programFile))
        .games(std::move(romFolders), "*.zip");
}

// Counts the imports and answers game names entries from a table.
class RecordingData : public AdditionalData {
public:
    const GameNamesEntry* find_game_names_entry(Context&, int emulator,
                                                std::string_view gameFile) override {
        ++lookups;
        auto it = entries.find({emulator, std::string(gameFile)});
        return it == entries.end() ? nullptr : &it->second;
    }
    void import_automatic(Context&, const std::string& file) override { imports.push_back(file); }

    std::map<std::pair<int, std::string>, GameNamesEntry> entries;
    std::vector<std::string> imports;
    int lookups = 0;
};

// Records what the refresh and the game scan ask of the windows; the
// selection moves as the headless host's does.
class RecordingHost : public HeadlessHost {
public:
    void set_busy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
    void catalogue_detached() override { calls.push_back("detached"); }
    void catalogue_replaced(int count) override {
        calls.push_back("replaced " + std::to_string(count));
        HeadlessHost::catalogue_replaced(count);
    }
    void find_list_changed() override { calls.push_back("find list"); }
    void select_game(int position) override {
        calls.push_back("select " + std::to_string(position));
        HeadlessHost::select_game(position);
    }

    std::vector<std::string> calls;
};

// Set names of the built-in list whose entry is a clone of `parent`.
inline std::vector<std::string> builtin_clones_of(std::string_view parent) {
    std::vector<std::string> out;
    for (const auto& g : builtin_mame_games())
        if (g.clone == "Y" && g.parent == parent) out.emplace_back(g.setname);
    return out;
}

// The entry of a game in the list, by emulator and romname; null when absent.
inline const GameRow* find_row(const std::vector<GameRow>& games, std::string_view romname,
                               int emulator = -1) {
    for (const auto& g : games)
        if (g.romname.view() == romname && (emulator < 0 || g.emurecno.get() == emulator))
            return &g;
    return nullptr;
}

inline std::vector<std::string> romnames(const std::vector<GameRow>& games) {
    std::vector<std::string> out;
    for (const auto& g : games) out.push_back(g.romname.str());
    return out;
}

}  // namespace tav::test
