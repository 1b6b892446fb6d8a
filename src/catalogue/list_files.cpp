#include "catalogue/list_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "catalogue/game_table.h"
#include "core/context.h"
#include "core/host.h"
#include "core/keyed_text.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// gameslst.txt: 20 lines per game, "code,value" with the code
// left-aligned in two characters. The first code starts a game.
const keyed::Format<GameRow>& games_list_format() {
    using namespace keyed;
    using G = GameRow;
    static const Format<G> format(  //
        LineShape::comma(2), {},
        {
            text(1, &G::emuname),      integer(2, &G::emurecno), text(3, &G::romname),
            text(4, &G::romdesc),      text(5, &G::year),        text(6, &G::manufacturer),
            text(7, &G::date),         character(8, &G::clone),  character(9, &G::working),
            text(10, &G::parentrom),   text(11, &G::therompath), integer(12, &G::thefilesize),
            text(13, &G::Genre),       text(14, &G::Category),   text(15, &G::Driver),
            text(16, &G::Resolution),  text(17, &G::VerAdded),   text(18, &G::BIOS),
            character(19, &G::Mature), text(20, &G::ROMSET),
        });
    return format;
}

std::optional<std::string> read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size > 0) {
        data.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(data.data(), size);
        data.resize(static_cast<std::size_t>(in.gcount()));
    }
    return data;
}

// An existing file of that name in the folder, whatever its letter case.
std::optional<std::string> existing_file(const std::string& path) {
    auto real = platform::find_existing(path);
    if (real && platform::file_exists(*real)) return real;
    return std::nullopt;
}

// The header count of gameslst.txt, from its first line alone.
int text_list_count(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return 0;
    return games_list_header_count(line);
}

// lastgifo1.txt into the list when it holds `expected` whole records (the
// text copy's count, already within kMaxListGames: a file of another save
// does not); false, with the list empty, otherwise.
bool load_binary_list(const std::string& path, std::size_t expected, std::vector<GameRow>& games) {
    games.clear();
    const auto size = platform::file_size(path);
    if (!size || *size == 0 || *size % kGameRowSize != 0) return false;
    if (*size / kGameRowSize != expected) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // GameRow is the record. The file is read a piece at a time into a
    // buffer small enough to stay in the processor's cache, checked there
    // and appended: the list's memory is written once, not blanked first.
    constexpr std::size_t kPieceRows = 1024;
    const std::unique_ptr<char[]> buffer(new char[kPieceRows * kGameRowSize]);
    const auto* rows = reinterpret_cast<const GameRow*>(buffer.get());
    games.reserve(expected);
    bool ok = true;
    for (std::size_t left = expected; ok && left > 0;) {
        const std::size_t count = std::min(left, kPieceRows);
        const auto bytes = static_cast<std::streamsize>(count * kGameRowSize);
        in.read(buffer.get(), bytes);
        ok = in.gcount() == bytes;
        for (std::size_t i = 0; ok && i < count; ++i) ok = rows[i].valid();
        if (ok) games.insert(games.end(), rows, rows + count);
        left -= count;
    }
    if (!ok) {
        games.clear();
        games.shrink_to_fit();
    }
    return ok;
}

// The list taken from the rows of the table, in its order.
void list_from_table(Context& ctx, const GameTable& table) {
    const int rows = table.row_count();
    ctx.games.clear();
    ctx.games.reserve(static_cast<std::size_t>(rows));
    const bool whole = table.for_each_row([&](int, const TableRow& row) {
        ctx.games.push_back(row.game);
        return true;
    });
    if (!whole) {
        // Row by row, as a damaged row reads blank rather than ending the list.
        ctx.games.clear();
        for (int i = 0; i < rows; ++i) ctx.games.push_back(table.row_at(i).game);
    }
    ctx.lastUniqueNumber = rows;
    // The lists on disk are older: they are written again at shutdown.
    ctx.flags.gamelistchanged = true;
}

// A table on disk that a read found damaged is created again, empty.
void recreate_if_damaged(Context& ctx, GameTable& table) {
    if (table.usable()) return;
    table.recreate();
    ctx.flags.gamelistchanged = true;
}

}  // namespace

bool decode_binary_list(std::string_view bytes, std::vector<GameRow>& games) {
    games.clear();
    if (bytes.empty() || bytes.size() % kGameRowSize != 0) return false;
    games.resize(bytes.size() / kGameRowSize);
    std::memcpy(static_cast<void*>(games.data()), bytes.data(), bytes.size());
    for (const GameRow& g : games) {
        if (!g.valid()) {
            games.clear();
            return false;
        }
    }
    return true;
}

std::string_view binary_list_bytes(const std::vector<GameRow>& games) {
    return {reinterpret_cast<const char*>(games.data()), games.size() * kGameRowSize};
}

std::string games_list_header(std::size_t count) {
    return "Tavrin.exe Games List - " + std::to_string(count) + " games known.";
}

int games_list_header_count(std::string_view line) {
    if (line.find(kGamesListHeaderMark) == std::string_view::npos) return 0;
    const auto dash = line.find('-');
    if (dash == std::string_view::npos || dash + 2 > line.size()) return 0;
    std::string_view rest = line.substr(dash + 2);
    return text_to_number(rest.substr(0, rest.find(' ')));
}

void append_games_list_lines(const GameRow& g, std::string& out) {
    games_list_format().write(g, out);
}

std::string games_list_text(const std::vector<GameRow>& games) {
    std::string out = games_list_header(games.size()) + "\r\n";
    out.reserve(out.size() + games.size() * 400);
    for (const GameRow& g : games) append_games_list_lines(g, out);
    return out;
}

int parse_games_list(std::string_view text, const std::function<void(const GameRow&)>& complete,
                     const std::function<bool()>& afterLine) {
    LineReader reader(text);
    std::string line;
    if (!reader.next(line)) return 0;
    const int count = games_list_header_count(line);
    if (count <= 0) return 0;
    const auto& format = games_list_format();
    keyed::Reading reading({});
    GameRow game;
    bool open = false;  // a line of the first code started a game; lines before it are ignored
    while (reader.next(line)) {
        if (const auto l = keyed::parse_line(format.shape(), line)) {
            if (l->key == format.first_key()) {
                if (open && complete) complete(game);
                game = GameRow{};
                open = true;
            }
            if (open) format.read_value(*l, game, reading);
        }
        if (afterLine && afterLine()) break;
    }
    if (open && complete) complete(game);
    return count;
}

std::string too_many_games_message(const std::string& file) {
    return "The saved game list \"" + file + "\" holds more than " + std::to_string(kMaxListGames) +
           " games, more than the program can load.\nThe games will be scanned again.";
}

std::string list_save_failed_message(const std::string& reason) {
    return "The game list could not be saved:\n" + reason +
           "\nThe next start will show the games as they were last saved.";
}

ListSave save_game_lists(Context& ctx) {
    if (ctx.flags.readonlymode || !ctx.flags.gamelistchanged) return {};
    const std::string textPath = ctx.tavcfg() + kGamesListFile;
    const std::string binaryPath = ctx.tavcfg() + kBinaryListFile;
    platform::AtomicFileWriter text;
    if (!text.open(textPath)) return {false, "Cannot create a file in \"" + ctx.tavcfg() + "\"."};
    Progress& progress = ctx.progress;
    progress.start(static_cast<int>(ctx.games.size()), kSavingGamesMessage, false);
    bool ok = true;
    std::string buffer = games_list_header(ctx.games.size()) + "\r\n";
    constexpr std::size_t kFlushAt = 1 << 20;
    for (const GameRow& g : ctx.games) {
        append_games_list_lines(g, buffer);
        if (buffer.size() >= kFlushAt) {
            ok = ok && text.write(buffer.data(), buffer.size());
            buffer.clear();
        }
        progress.step(1);
        progress.pump();
    }
    ok = ok && text.write(buffer.data(), buffer.size());
    ListSave result;
    if (ok && text.commit()) {
        // The binary copy is preferred at the next start: when it cannot be
        // replaced, the old one must not outlive the new text copy.
        const std::string_view bytes = binary_list_bytes(ctx.games);
        platform::AtomicFileWriter binary;
        const bool binaryOk =
            binary.open(binaryPath) && binary.write(bytes.data(), bytes.size()) && binary.commit();
        if (!binaryOk) {
            if (auto old = existing_file(binaryPath)) platform::remove_file(*old);
            result = {false, "Cannot write \"" + binaryPath + "\"."};
        }
    } else {
        text.discard();
        result = {false, "Cannot write \"" + textPath + "\"."};
    }
    progress.close();
    return result;
}

bool load_saved_list(Context& ctx, Progress& splash) {
    const std::string folder = ctx.tavcfg();
    const auto textPath = existing_file(folder + kGamesListFile);
    if (!textPath) return false;
    ctx.games.clear();
    auto too_many = [&](const std::string& file) {
        ctx.games.clear();
        ctx.lastUniqueNumber = 0;
        ctx.dialogs.message(too_many_games_message(file), Icon::Warning);
        return false;
    };

    GameTable* table = ctx.table;
    const bool onDisk = table && !table->in_memory();
    const int declared = text_list_count(*textPath);
    if (declared > 0 && static_cast<std::size_t>(declared) > kMaxListGames)
        return too_many(*textPath);
    if (onDisk) {
        recreate_if_damaged(ctx, *table);
        // Saved after the table: rows of another count are the newer set.
        if (!table->is_empty() && table->row_count() != declared) {
            list_from_table(ctx, *table);
            return true;
        }
        if (auto binaryPath = existing_file(folder + kBinaryListFile)) {
            if (load_binary_list(*binaryPath, static_cast<std::size_t>(std::max(declared, 0)),
                                 ctx.games)) {
                ctx.lastUniqueNumber = static_cast<int>(ctx.games.size());
                // A table made afresh at start (it was damaged) is filled from
                // the restored list rather than left empty until a rebuild.
                if (table->is_empty() && !ctx.games.empty()) {
                    ctx.lastUniqueNumber = 0;
                    fill_table_from_list(ctx);
                }
                return true;
            }
        }
    }

    ctx.games.clear();
    ctx.flags.gamelistchanged = true;
    if (table) table->empty_table();
    ctx.lastUniqueNumber = 0;

    const auto text = read_whole_file(*textPath);
    if (!text) return false;

    // A header count is only a hint: a damaged one must not reserve the
    // memory of millions of games. Every game takes at least 20 lines.
    if (declared <= 0) return false;
    const std::size_t atMost = text->size() / 80 + 1;
    ctx.games.reserve(std::min({static_cast<std::size_t>(declared), atMost, kMaxListGames}));

    splash.start(100, std::string(), false);
    const int every = std::max(1, static_cast<int>(std::lround(declared / 100.0)));
    int done = 0;
    bool tooMany = false;
    {
        // One transaction for the whole file: a commit per game would take minutes.
        GameTable::Batch batch(onDisk ? table : nullptr);
        parse_games_list(
            *text,
            [&](const GameRow& g) {
                if (ctx.games.size() >= kMaxListGames) {
                    tooMany = true;
                    return;
                }
                append_game(ctx.games) = g;
                if (onDisk) insert_row(ctx, g);
                if (++done % every == 0) splash.step(1);
            },
            [&] {
                splash.pump();
                if (splash.stop_requested()) ctx.flags.loadcancelled = true;
                return ctx.flags.loadcancelled || tooMany;
            });
    }
    if (tooMany) {
        if (table) table->empty_table();
        return too_many(*textPath);
    }
    if (onDisk)
        table->first();
    else
        fill_table_from_list(ctx);
    cut_game_list(ctx.games);
    return true;
}

}  // namespace tav
