// Feeds arbitrary bytes to the game table's open and schema check as the
// file GAMESTBL2.DAT of a scratch folder: opening must never crash and must
// always give a table (the file's own, or a new empty one in its place), and
// every row and column of the table opened must read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/game_table.h"
#include "core/context.h"
#include "core/host.h"

namespace fs = std::filesystem;

namespace {

// Rows read one by one; the columns are read whole.
constexpr int kRowsRead = 200;

struct Scratch {
    fs::path root;
    Scratch() {
        root = fs::temp_directory_path() / ("tavrin-fuzz-table-" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    tav::NullDialogs dialogs;
    tav::NullProgress progress;
    const fs::path program = scratch.root / "prog";
    const fs::path tavcfg = program / "TAVCFG";
    std::error_code ec;
    fs::remove_all(program, ec);
    fs::create_directories(tavcfg, ec);
    {
        std::ofstream f(tavcfg / tav::kGameTableFile, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    tav::Context ctx(program.string() + "/", dialogs, progress);
    auto table = tav::open_game_table(ctx);
    if (!table || table->in_memory() || ctx.table != table.get()) std::abort();

    const int rows = table->row_count();
    if (rows < 0 || table->is_empty() != (rows == 0)) std::abort();
    for (int i = 0; i < rows && i < kRowsRead; ++i) (void)table->row_at(i);
    for (int f = 0; f < static_cast<int>(tav::GameField::Count); ++f) {
        const auto field = static_cast<tav::GameField>(f);
        (void)table->column_texts(field);
        (void)table->column_numbers(field);
    }
    if (table->first()) {
        (void)table->current_row();
        (void)table->field_text("romname");
        (void)table->field_date("date");
        (void)table->locate(tav::GameField::romname, table->field_text("romname"));
    }
    tav::close_game_table(ctx, table);
    return 0;
}
