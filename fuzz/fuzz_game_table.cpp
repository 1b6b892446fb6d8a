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
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

// Rows read one by one; the columns are read whole.
constexpr int kRowsRead = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = tav::fuzz::scratch_folder("table");
    tav::NullDialogs dialogs;
    tav::NullProgress progress;
    const fs::path program = root / "prog";
    const fs::path tavcfg = program / "TAVCFG";
    std::error_code ec;
    fs::remove_all(program, ec);
    fs::create_directories(tavcfg, ec);
    tav::fuzz::write_input(tavcfg / tav::kGameTableFile, data, size);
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
