// tavrin-cli rebuild / list: the game scan without windows, and the game
// table as the catalogue load leaves it.
#include <iostream>

#include "app/cli_commands.h"
#include "catalogue/catalogue_rebuild.h"
#include "catalogue/game_table.h"
#include "catalogue/list_files.h"

namespace tav::cli {

namespace {

// A value as one tab-separated column: tabs and line breaks would split it.
void append_column(std::string& out, std::string_view value) {
    // Most values hold none of them and are copied whole.
    if (value.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string_view::npos) {
        out += value;
        return;
    }
    for (char c : value) {
        if (c == '\t' || c == '\r' || c == '\n')
            out += ' ';
        else if (c != '\0')
            out += c;
    }
}

bool flush(std::string& out) {
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
    return static_cast<bool>(std::cout);
}

}  // namespace

int cmd_rebuild(Context& ctx, const Args& args) {
    if (!args.empty()) return usage_error("rebuild", args);
    auto session = start_up(ctx, Frontend::Stage::MameOptions);
    if (!session) return 1;
    if (!session->host.unlocked(Lock::Refresh)) return 1;
    session->frontend.scan_for_games();
    // As at shutdown: the lists are written when the catalogue changed.
    if (const ListSave saved = save_game_lists(ctx); !saved.ok) {
        std::cerr << "tavrin-cli: the game list could not be saved: " << saved.reason << '\n';
        return 1;
    }
    std::cout << session->frontend.game_count_label() << '\n' << std::flush;
    return std::cout ? 0 : 1;
}

int cmd_list(Context& ctx, const Args& args) {
    if (!args.empty()) return usage_error("list", args);
    auto session = start_up(ctx, Frontend::Stage::Catalogue);
    if (!session) return 1;
    const GameTable* table = session->frontend.table();

    const std::string zeroDate = date_text(kZeroDate);
    std::string out;
    bool ok = true;
    table->for_each_row([&](int, const TableRow& row) {
        for (int f = 0; f < static_cast<int>(GameField::Count); ++f) {
            const auto field = static_cast<GameField>(f);
            if (f > 0) out += '\t';
            std::string text = field_text(row, field);
            if (field == GameField::date && text == zeroDate) text.clear();
            append_column(out, text);
        }
        out += '\n';
        if (out.size() >= (1u << 20)) ok = flush(out);
        return ok;
    });
    ok = ok && flush(out);
    std::cout.flush();
    if (!ok || !std::cout) {
        std::cerr << "tavrin-cli: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace tav::cli
