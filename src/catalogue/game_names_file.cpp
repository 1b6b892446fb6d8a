#include "catalogue/game_names_file.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "config/config_files.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/paths.h"
#include "core/string_index.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kFieldList =
    ". File format is: \"Game Filename\", \"Game Description\", \"Game Manufacturer\", "
    "\"Year of Release\", \"Parent ROM Filename\", \"Genre\", \"Category\", \"Driver\", "
    "\"Resolution\", \"VerAdded\", \"BIOS\", \"ROM Set\", \"Game Is Clone (Y or N)\", "
    "\"Game Contains Adult Content (Y or N)\"";

// A value as one quoted field: the enclosing quote and line breaks would
// end the field or the line early when it is read back.
void append_field(std::string& line, std::string_view value) {
    line += '"';
    for (char c : value) {
        if (c == '"')
            line += '\'';
        else if (c == '\r' || c == '\n')
            line += ' ';
        else
            line += c;
    }
    line += '"';
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

std::string strip_quotes(std::string s) {
    if (!s.empty() && is_quote(s.front())) s.erase(0, 1);
    if (!s.empty() && is_quote(s.back())) s.pop_back();
    return s;
}

std::string game_key(std::string_view name) {
    return upper(without_short_extension(name));
}

// A one-character field never set reads as blank.
char mark(char c) {
    return c == '\0' ? ' ' : c;
}

// The game names file last read: the lookups of one rebuild ask for one
// emulator after the other, so one file at a time is held. Its stamp tells
// when an import or an edit has replaced it since.
struct NamesCache {
    int emulator = -1;
    std::string folder;
    std::string path;
    bool loaded = false;
    std::optional<platform::FileStamp> stamp;
    // The stamp was read under the present hold.
    bool checkedWhileHeld = false;
    // The entries in file order, their keys, and the index of the keys.
    std::vector<std::string> keys;
    std::vector<GameNamesEntry> entries;
    StringIndex index;
    // The key of the name looked up last; its room serves every lookup.
    std::string asked;

    auto key_at() const {
        return [this](int p) { return std::string_view(keys[static_cast<std::size_t>(p)]); };
    }
};

int heldDepth = 0;

NamesCache& names_cache() {
    static NamesCache cache;
    return cache;
}

// Case-insensitive byte order, as of two upper-cased copies.
bool before_ignoring_case(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(a[i])));
        const auto y = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(b[i])));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

void load_names(NamesCache& cache, const std::string& path) {
    cache.keys.clear();
    cache.entries.clear();
    cache.index.clear();
    std::string text;
    if (platform::read_file(path, text) == platform::ReadResult::CannotOpen) return;
    // The first line of each game in case-insensitive sorted order wins.
    // The lines, seen in place, are compared only when a game comes twice.
    std::vector<std::string_view> chosen;
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    cache.keys.reserve(lines);
    cache.entries.reserve(lines);
    cache.index.reserve(lines);
    chosen.reserve(lines);
    LineReader reader(text);
    std::string_view line;
    while (reader.next(line)) {
        const std::string_view t = trimmed(line);
        if (t.empty() || t.starts_with(kGameNamesHeaderStart)) continue;
        auto fields = split_game_names_line(t);
        if (fields.empty()) continue;
        const int at = static_cast<int>(cache.keys.size());
        cache.keys.push_back(game_key(fields.front()));
        const int kept = cache.index.insert(cache.keys.back(), at, cache.key_at());
        if (kept == at) {
            chosen.push_back(t);
            cache.entries.push_back(game_names_entry(std::move(fields)));
            continue;
        }
        cache.keys.pop_back();
        const auto k = static_cast<std::size_t>(kept);
        if (!before_ignoring_case(t, chosen[k])) continue;
        chosen[k] = t;
        cache.entries[k] = game_names_entry(std::move(fields));
    }
}

}  // namespace

std::string game_names_header(std::string_view name) {
    return "Tavrin.exe Gamelist file for " + std::string(name) + kFieldList;
}

namespace {

// The twelve text values of a line after the file name, in file order.
using LineTexts = std::array<std::string_view, 12>;

void append_line(std::string& out, const LineTexts& texts, char clone, char mature) {
    std::string_view separator;
    for (std::string_view value : texts) {
        out += separator;
        separator = ",";
        append_field(out, value);
    }
    for (char c : {clone, mature}) {
        out += ',';
        append_field(out, std::string_view(&c, 1));
    }
}

// The values of a row, seen in place: the game names file is written from
// every game of an emulator, so nothing is copied on the way.
LineTexts row_texts(const GameRow& row) {
    return {row.romname.view(),    row.romdesc.view(),  row.manufacturer.view(), row.year.view(),
            row.parentrom.view(),  row.Genre.view(),    row.Category.view(),     row.Driver.view(),
            row.Resolution.view(), row.VerAdded.view(), row.BIOS.view(),         row.ROMSET.view()};
}

}  // namespace

std::string game_names_line(std::string_view romname, const GameNamesEntry& v) {
    std::string line;
    append_line(line,
                {romname, v.romdesc, v.manufacturer, v.year, v.parentrom, v.Genre, v.Category,
                 v.Driver, v.Resolution, v.VerAdded, v.BIOS, v.ROMSET},
                v.clone, v.Mature);
    return line;
}

GameNamesEntry game_names_values(const GameRow& row) {
    GameNamesEntry v;
    v.romdesc = row.romdesc.str();
    v.manufacturer = row.manufacturer.str();
    v.year = row.year.str();
    v.parentrom = row.parentrom.str();
    v.Genre = row.Genre.str();
    v.Category = row.Category.str();
    v.Driver = row.Driver.str();
    v.Resolution = row.Resolution.str();
    v.VerAdded = row.VerAdded.str();
    v.BIOS = row.BIOS.str();
    v.ROMSET = row.ROMSET.str();
    v.clone = mark(row.clone);
    v.Mature = mark(row.Mature);
    return v;
}

bool has_game_names_values(const GameRow& row) {
    const LineTexts texts = row_texts(row);
    // (The file name is no value.)
    for (std::size_t i = 1; i < texts.size(); ++i)
        if (!texts[i].empty()) return true;
    return mark(row.clone) != ' ' || mark(row.Mature) != ' ';
}

std::vector<std::string> split_game_names_line(std::string_view text) {
    const std::string_view line = trimmed(text);
    std::vector<std::string> fields;
    fields.reserve(14);
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos < line.size() && is_quote(line[pos])) {
            const char q = line[pos];
            const std::size_t close = line.find(q, pos + 1);
            if (close == std::string::npos) {
                fields.push_back(trim(std::string_view(line).substr(pos + 1)));
                break;
            }
            fields.push_back(trim(std::string_view(line).substr(pos + 1, close - pos - 1)));
            // Whatever stands between the closing quote and the comma is not part of it.
            const std::size_t comma = line.find(',', close + 1);
            pos = comma == std::string::npos ? line.size() : comma + 1;
        } else {
            const std::size_t comma = line.find(',', pos);
            const std::size_t end = comma == std::string::npos ? line.size() : comma;
            fields.push_back(strip_quotes(trim(std::string_view(line).substr(pos, end - pos))));
            pos = comma == std::string::npos ? line.size() : comma + 1;
        }
    }
    return fields;
}

GameNamesEntry game_names_entry(const std::vector<std::string>& fields) {
    return game_names_entry(std::vector<std::string>(fields));
}

GameNamesEntry game_names_entry(std::vector<std::string>&& fields) {
    // Moved out: a big game names file is read a line at a time into these.
    const auto field = [&](std::size_t i) -> std::string {
        return i < fields.size() ? std::move(fields[i]) : std::string();
    };
    GameNamesEntry e;
    e.romdesc = field(1);
    e.manufacturer = field(2);
    e.year = field(3);
    e.parentrom = field(4);
    e.Genre = field(5);
    e.Category = field(6);
    e.Driver = field(7);
    e.Resolution = field(8);
    e.VerAdded = field(9);
    e.BIOS = field(10);
    e.ROMSET = field(11);
    e.clone = field(12) == "Y" ? 'Y' : 'N';
    e.Mature = field(13) == "Y" ? 'Y' : 'N';
    return e;
}

std::string game_names_folder(const Context& ctx, int emulator) {
    const auto& records = ctx.registry.emurecarray;
    if (emulator >= 1 && static_cast<std::size_t>(emulator) <= records.size()) {
        const eemurec& rec = records[static_cast<std::size_t>(emulator) - 1];
        if (!trim(rec.description).empty())
            return with_separator(resolve_path(ctx, trim(rec.programfolder)));
    }
    return with_separator(resolve_path(ctx, trim(ctx.settings.mamefolder)));
}

const GameNamesEntry* find_game_names_entry(Context& ctx, int emulator, std::string_view gameFile) {
    NamesCache& cache = names_cache();
    // Under a hold the file of this emulator, once checked, is the one read.
    const bool settled = heldDepth > 0 && cache.checkedWhileHeld && cache.emulator == emulator;
    if (!settled) {
        const std::string folder = game_names_folder(ctx, emulator);
        // The letter-case lookup once per folder; then the stamp tells
        // whether the file was replaced since it was read.
        if (cache.emulator != emulator || cache.folder != folder) {
            cache.emulator = emulator;
            cache.folder = folder;
            cache.path =
                platform::find_existing(folder + kGameNamesFile).value_or(folder + kGameNamesFile);
            cache.stamp.reset();
            cache.loaded = false;
        }
        const auto stamp = platform::file_stamp(cache.path);
        if (!cache.loaded || cache.stamp != stamp) {
            cache.stamp = stamp;
            cache.loaded = true;
            load_names(cache, cache.path);
        }
        cache.checkedWhileHeld = heldDepth > 0;
    }
    assign_upper(cache.asked, without_short_extension(gameFile));
    const int at = cache.index.find(cache.asked, cache.key_at());
    return at < 0 ? nullptr : &cache.entries[static_cast<std::size_t>(at)];
}

GameNamesFilesHeld::GameNamesFilesHeld() {
    // A new hold reads each file's stamp afresh.
    if (heldDepth++ == 0) names_cache().checkedWhileHeld = false;
}

GameNamesFilesHeld::~GameNamesFilesHeld() {
    --heldDepth;
}

bool write_game_names_file(Context& ctx, int emulator) {
    if (ctx.flags.readonlymode) return false;
    const auto& records = ctx.registry.emurecarray;
    std::string program = ctx.settings.mameprogram;
    if (emulator >= 1 && static_cast<std::size_t>(emulator) <= records.size())
        program = records[static_cast<std::size_t>(emulator) - 1].programfile;
    const std::string folder = game_names_folder(ctx, emulator);
    const std::string path =
        platform::find_existing(folder + kGameNamesFile).value_or(folder + kGameNamesFile);
    std::string text = game_names_header(program) + "\r\n";
    for (const GameRow& g : ctx.games) {
        if (g.emurecno.get() != emulator || !has_game_names_values(g)) continue;
        append_line(text, row_texts(g), mark(g.clone), mark(g.Mature));
        text += "\r\n";
    }
    return platform::replace_file_atomically(path, text);
}

AdditionalData& default_additional_data() {
    static AdditionalData data;
    return data;
}

}  // namespace tav
