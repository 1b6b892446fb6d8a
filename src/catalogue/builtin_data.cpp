#include "catalogue/builtin_data.h"

#include <array>
#include <memory>

#include "config/registry.h"
#include "core/paths.h"
#include "core/program_names.h"
#include "core/text.h"
#include "data/builtin_blobs.h"
#include "data/zip_memory.h"
#include "platform/platform.h"

namespace tav {

namespace {

// The unpacked list text and the entries that point into it.
struct BuiltinMameList {
    std::string text;
    std::vector<BuiltinMameGame> games;
};

// Built on the heap and never moved afterwards: the entries point into its text.
std::unique_ptr<const BuiltinMameList> unpack_builtin_list() {
    auto made = std::make_unique<BuiltinMameList>();
    BuiltinMameList& list = *made;
    list.text = data::read_zip_entry(data::builtin_mame_list_zip(), "builtin_mame_list.txt")
                    .value_or(std::string());
    // Walk the text itself (not copies of its lines) so the views point into it.
    std::string_view rest(list.text);
    bool header = true;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            header = false;
            continue;
        }
        std::array<std::string_view, 7> f;
        std::size_t n = 0;
        while (n < f.size()) {
            const std::size_t tab = line.find('\t');
            f[n++] = line.substr(0, tab);
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
        if (n != f.size() || f[0].empty()) continue;  // not a game line
        list.games.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return made;
}

// Which built-in text serves which program. ULTRA.EXE is not a known
// emulator but gets the Nintendo 64 text too.
struct GameInfoFor {
    const char* exeName;
    const char* entry;
};
constexpr std::array<GameInfoFor, 8> kGameInfoTexts = {{
    {"MODELER.EXE", "modeler.dat"},
    {"NEBULAM2.EXE", "nebulam2.dat"},
    {"VIVANONNO.EXE", "vivanonno.dat"},
    {"ZINC.EXE", "zinc.dat"},
    {"X64.EXE", "x64.dat"},
    {"PROJECT64.EXE", "n64.dat"},
    {"ULTRAHLE.EXE", "n64.dat"},
    {"ULTRA.EXE", "n64.dat"},
}};

const char* gameinfo_entry_for(std::string_view programFile) {
    for (const auto& t : kGameInfoTexts)
        if (program_name_matches(programFile, t.exeName)) return t.entry;
    return nullptr;
}

}  // namespace

const std::vector<BuiltinMameGame>& builtin_mame_games() {
    static const std::unique_ptr<const BuiltinMameList> list = unpack_builtin_list();
    return list->games;
}

std::optional<std::string> builtin_gameinfo_text(std::string_view programFile) {
    const char* entry = gameinfo_entry_for(programFile);
    if (!entry) return std::nullopt;
    return data::read_zip_entry(data::builtin_gameinfo_zip(), entry);
}

bool has_builtin_gameinfo(std::string_view programFile) {
    return gameinfo_entry_for(programFile) != nullptr;
}

bool write_builtin_gameinfo(Context& ctx, const std::string& folder, const std::string& programFile,
                            bool overwrite) {
    if (ctx.flags.readonlymode) return false;
    if (!has_builtin_gameinfo(programFile)) return false;

    std::string wanted = trim(folder);
    if (wanted.empty() || wanted.front() != platform::kSep) wanted = ctx.programFolder + wanted;
    const auto realFolder = platform::find_existing(wanted);
    if (!realFolder || !platform::folder_exists(*realFolder)) return false;

    std::string target = with_separator(*realFolder) + "gameinfo.dat";
    // Any existing gameinfo.dat counts, whatever its letter case, and is the
    // one replaced, so the folder never ends up with two of them.
    if (const auto existing = platform::find_existing(target)) {
        if (!overwrite) return false;
        target = *existing;
    }
    const auto text = builtin_gameinfo_text(programFile);
    if (!text) return false;
    return platform::replace_file_atomically(target, *text + "\r\n");
}

void write_registry_gameinfo_files(Context& ctx) {
    for (const auto& target : registry_gameinfo_targets(ctx))
        write_builtin_gameinfo(ctx, target.folder, target.programFile, false);
}

}  // namespace tav
