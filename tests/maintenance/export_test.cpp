// The grid's export in its five types, read back with real readers: the
// delimited texts by a quoting-aware splitter, the HTML and XML pages by
// expat, the spreadsheet by LibreOffice Calc converting it to CSV.
#include <expat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalogue/game_table.h"
#include "core/storage.h"
#include "frontend/frontend.h"
#include "frontend/grid_export_view.h"
#include "maintenance/grid_export.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using Grid = std::vector<std::vector<std::string>>;

// Latin-1 as UTF-8, as the XML-based types hold the catalogue's text.
std::string utf8(std::string_view latin1) {
    // Bytes below 0x80 are copied unchanged; any other byte becomes two: 0xC0 | (c >> 6) and 0x80
    // | (c & 0x3F). Worked number: 0xE9 gives 0xC3 0xA9. As c is at most 0xFF, the first byte is
    // only ever 0xC2 or 0xC3.
    std::string out;
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Converts every cell and keeps the grid's shape, so it can be compared to a grid read back from
// an XML-based export.
Grid utf8(const Grid& grid) {
    Grid out;
    for (const auto& row : grid) {
        auto& r = out.emplace_back();
        for (const auto& cell : row) r.push_back(utf8(cell));
    }
    return out;
}

// Delimited text as the usual quoting rules read it: a quoted field may hold
// the separator, doubled quotes and line breaks; records end with CR LF.
Grid parse_delimited(const std::string& text, char separator) {
    // quoted is true between a field's opening and closing quote; any is true once the current
    // record holds a character read outside quotes, and feeds the trailing-record check. Worked
    // trace: "\"a \"\"b\"\"\",c\r\n" gives one record {"a \"b\"", "c"}.
    Grid grid;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote character and skips the second; a lone
            // quote ends the quoted part. Every other character, CR LF included, is kept as text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        any = true;
        if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(std::move(field));
            field.clear();
            grid.push_back(std::move(record));
            record.clear();
            any = false;
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "unterminated quote";
    // Text left after the last CR LF means the export did not end its final record; an empty text
    // gives an empty grid and no failure.
    if (any) ADD_FAILURE() << "last record without CR LF";
    return grid;
}

// Every text of the named cell elements in document order, row by row; any
// well-formedness error fails the test.
struct CellCollector {
    // Set by the caller before parse; when cellElements is left empty, every non-row element that
    // opens after the first row has begun counts as a cell.
    std::vector<std::string> rowElements;   // elements that open a row
    std::vector<std::string> cellElements;  // elements whose text is a cell
    Grid grid;
    // Filled in document order from every element, cells and non-cells alike, so the column
    // elements ahead of the rows come first.
    std::vector<std::pair<std::string, std::string>> attributes;  // name, value of every attribute
    std::vector<std::string> cellNames;                           // element name of each cell
    std::string text;
    bool inCell = false;

    static bool contains(const std::vector<std::string>& list, const char* name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    static void start(void* data, const XML_Char* name, const XML_Char** atts) {
        auto* self = static_cast<CellCollector*>(data);
        for (int i = 0; atts[i]; i += 2) self->attributes.emplace_back(atts[i], atts[i + 1]);
        // A row element opens a new grid row; its own end is ignored in end().
        if (contains(self->rowElements, name)) self->grid.emplace_back();
        // With no cell names given, as in the XML test, each child of a row element is a cell.
        if (contains(self->cellElements, name) ||
            (self->cellElements.empty() && !self->grid.empty() &&
             !contains(self->rowElements, name))) {
            self->inCell = true;
            self->text.clear();
            self->cellNames.emplace_back(name);
        }
    }
    static void end(void* data, const XML_Char* name) {
        auto* self = static_cast<CellCollector*>(data);
        // Closing a cell appends its collected text to the current row; a cell seen before any row
        // is dropped.
        if (self->inCell && !contains(self->rowElements, name)) {
            if (!self->grid.empty()) self->grid.back().push_back(self->text);
            self->inCell = false;
        }
    }
    static void characters(void* data, const XML_Char* s, int len) {
        auto* self = static_cast<CellCollector*>(data);
        // expat may deliver one cell's text in several calls, so the pieces are appended rather
        // than assigned.
        if (self->inCell) self->text.append(s, static_cast<std::size_t>(len));
    }
    void parse(const std::string& document) {
        // No encoding is forced, so expat takes the one the document declares; the text it hands
        // to the handlers is UTF-8, which is why the expected grids go through utf8().
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, start, end);
        XML_SetCharacterDataHandler(parser, characters);
        const auto status =
            XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1);
        EXPECT_EQ(status, XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                                         << XML_GetCurrentLineNumber(parser);
        XML_ParserFree(parser);
    }
};

// Two emulators and five games whose texts hold commas, quotes, ampersands, angle brackets, a tab,
// a CR LF and bytes above 0x7F, so each export type's escaping is exercised.
class GridExport : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        ctx->registry.emurecarray = {
            test::make_emulator("MAME", "MAME/", "mame.exe").games({"MAME/ROMS/"}, "*.zip"),
            test::make_emulator("Gens", "GENS/", "gens.exe").games({"GENS/ROMS/"}, "*.bin")};
        // Descriptions that every type must carry through its own escaping.
        add(1, "MAME", "pacman.zip", "Pac-Man, \"Midway\" & <Namco>", "1980", "Namco");
        add(1, "MAME", "boggy84.zip", "Boggy '84", "1983", "bootleg, \"unknown\"");
        add(1, "MAME", "ctribe.zip",
            "Caf\xE9 Tribe \xAB"
            "Deluxe\xBB",
            "1990", "Techn\xF4s Japan");
        add(2, "Gens", "Sonic.bin", "Sonic\tthe <Hedgehog>", "1991", "Sega;\"SoJ\"");
        add(2, "Gens", "Zero.bin", "Line one\r\nline two", "", "");
        // The list is filled before the table is opened; fill_table_from_list then gives the table
        // the same five games.
        table = open_game_table(*ctx);
        ASSERT_TRUE(table);
        fill_table_from_list(*ctx);
    }
    void TearDown() override { close_game_table(*ctx, table); }

    void add(int emulator, const char* emuname, const char* romname, const char* desc,
             const char* year, const char* maker) {
        GameRow& g = ctx->games.emplace_back();
        g.emurecno = emulator;
        g.emuname = emuname;
        g.romname = romname;
        g.romdesc = desc;
        g.year = year;
        g.manufacturer = maker;
    }

    // The design layout's view: five columns, sorted by file name ascending.
    static Grid design_grid() {
        // The order boggy84, ctribe, pacman, Sonic, Zero shows that case is ignored: a plain byte
        // order would put the capitalised names first.
        return {
            {"Game Description", "Emulator", "Game Filename", "Year", "Manufacturer"},
            {"Boggy '84", "MAME", "boggy84.zip", "1983", "bootleg, \"unknown\""},
            {"Caf\xE9 Tribe \xAB"
             "Deluxe\xBB",
             "MAME", "ctribe.zip", "1990", "Techn\xF4s Japan"},
            {"Pac-Man, \"Midway\" & <Namco>", "MAME", "pacman.zip", "1980", "Namco"},
            {"Sonic\tthe <Hedgehog>", "Gens", "Sonic.bin", "1991", "Sega;\"SoJ\""},
            {"Line one\r\nline two", "Gens", "Zero.bin", "", ""},
        };
    }

    // The path given to export_grid already carries the type's ending, and the file is read back
    // from the folder under the same name.
    std::string exported(ExportType type, const GridLayout& layout = design_grid_layout()) {
        const std::string path = folder.path() + "out" + export_type_info(type).ending;
        const ExportResult result =
            export_grid(*table, grid_export_view(*table, layout), type, path);
        EXPECT_TRUE(result.ok) << result.error;
        return folder.read("out" + std::string(export_type_info(type).ending));
    }

    std::unique_ptr<GameTable> table;
};

TEST(ExportTypes, TheTypeEndingIsAppendedAlways) {
    const struct {
        const char* chosen;
        ExportType type;
        const char* written;
    } cases[] = {
        {"/home/u/Desktop/Games_List", ExportType::Csv, "/home/u/Desktop/Games_List.CSV"},
        {"/home/u/games.csv", ExportType::Csv, "/home/u/games.csv.CSV"},
        {"list", ExportType::Text, "list.TXT"},
        {"list.htm", ExportType::Html, "list.htm.HTM"},
        {"list", ExportType::Xml, "list.XML"},
        {"list.XLS", ExportType::Excel, "list.XLS.XLS"},
    };
    // Streaming c.chosen names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(export_target(c.chosen, c.type), c.written) << c.chosen;
    // The save dialog's list, in its order.
    ASSERT_EQ(export_types().size(), 5u);
    EXPECT_STREQ(export_types()[0].filter, "Text File (*.txt)");
    EXPECT_STREQ(export_types()[1].filter, "Comma Separated Values (*.csv)");
    EXPECT_STREQ(export_types()[2].filter, "HTML (*.htm)");
    EXPECT_STREQ(export_types()[3].filter, "XML (*.xml)");
    EXPECT_STREQ(export_types()[4].filter, "Excel Spreadsheet (*.xls)");
    // The lookup accepts "XLS" for Excel and gives no type for "html".
    EXPECT_EQ(export_type_named("XLS"), ExportType::Excel);
    EXPECT_EQ(export_type_named("html"), std::nullopt);
}

TEST_F(GridExport, DelimitedTextsReadBackAsTheGrid) {
    for (const auto& [type, separator] :
         {std::pair{ExportType::Csv, ','}, std::pair{ExportType::Text, '\t'}}) {
        SCOPED_TRACE(export_type_info(type).name);
        const std::string text = exported(type);
        // Both types must parse back to the exact grid, including Sonic's tab and Zero's CR LF
        // inside a cell.
        EXPECT_EQ(parse_delimited(text, separator), design_grid());
    }
    // Only fields that need it are quoted.
    const std::string csv = exported(ExportType::Csv);
    // The manufacturer holds a comma and quotes, so it is quoted with its quotes doubled; "Boggy
    // '84" needs no quoting, as an apostrophe is no special character.
    EXPECT_NE(csv.find("\r\nBoggy '84,MAME,boggy84.zip,1983,\"bootleg, \"\"unknown\"\"\"\r\n"),
              std::string::npos)
        << csv;
    // A tab is the text type's separator only.
    EXPECT_NE(csv.find("\r\nSonic\tthe <Hedgehog>,Gens"), std::string::npos) << csv;
    const std::string txt = exported(ExportType::Text);
    EXPECT_NE(txt.find("\r\n\"Sonic\tthe <Hedgehog>\"\tGens"), std::string::npos) << txt;
    EXPECT_NE(txt.find("\r\nBoggy '84\tMAME\tboggy84.zip\t1983\t\"bootleg, \"\"unknown\"\"\"\r\n"),
              std::string::npos)
        << txt;
}

TEST_F(GridExport, HtmlIsAWellFormedTableOfTheGrid) {
    CellCollector html;
    html.rowElements = {"tr"};
    html.cellElements = {"th", "td"};
    html.parse(exported(ExportType::Html));
    EXPECT_EQ(html.grid, utf8(design_grid()));
    // Five th cells: one header row of the five captions; every other row uses td.
    EXPECT_EQ(std::count(html.cellNames.begin(), html.cellNames.end(), "th"), 5);
}

// Swapping columns 0 and 2 puts the file name first and the description third; showing
// uniquenumber adds a sixth element to each game.
TEST_F(GridExport, XmlHoldsAnElementPerColumnNamedAfterItsField) {
    GridLayout layout = design_grid_layout();
    // A column moved and one more shown: the elements follow the grid.
    std::swap(layout.columns[0], layout.columns[2]);
    for (auto& c : layout.columns)
        if (c.column == GridColumn::uniquenumber) c.shown = true;
    CellCollector xml;
    // cellElements stays empty, so every child of a game element is a cell; the captions are not a
    // grid row here but attributes of the column elements.
    xml.rowElements = {"game"};
    xml.parse(exported(ExportType::Xml, layout));

    ASSERT_EQ(xml.grid.size(), 5u);
    const std::vector<std::string> names = {"romname", "emuname",      "romdesc",
                                            "year",    "manufacturer", "uniquenumber"};
    // cellNames is flat, six names per game, so game r owns names r*6 up to r*6+6.
    for (std::size_t r = 0; r < xml.grid.size(); ++r)
        EXPECT_EQ(std::vector<std::string>(xml.cellNames.begin() + static_cast<long>(r * 6),
                                           xml.cellNames.begin() + static_cast<long>(r * 6 + 6)),
                  names);
    const Grid expected = utf8(design_grid());
    for (std::size_t r = 0; r < xml.grid.size(); ++r) {
        // expected[r + 1] skips the header row; columns 0, 2 and 4 of the export hold design
        // columns 2, 0 and 4, while the record number is not compared.
        EXPECT_EQ(xml.grid[r].at(0), expected[r + 1][2]);
        EXPECT_EQ(xml.grid[r].at(2), expected[r + 1][0]);
        EXPECT_EQ(xml.grid[r].at(4), expected[r + 1][4]);
    }
    // The columns are listed with their captions first.
    ASSERT_GE(xml.attributes.size(), 12u);
    EXPECT_EQ(xml.attributes[0], (std::pair<std::string, std::string>{"field", "romname"}));
    EXPECT_EQ(xml.attributes[1], (std::pair<std::string, std::string>{"caption", "Game Filename"}));
    EXPECT_EQ(xml.attributes[11],
              (std::pair<std::string, std::string>{"caption", "Record Number"}));
}

TEST_F(GridExport, RowsFollowTheSortAndTheGroups) {
    GridLayout layout = design_grid_layout();
    layout.sortColumn = GridColumn::year;
    layout.sortDescending = true;
    layout.groupColumn = GridColumn::emuname;
    // Only the file name is shown, which is enough to see the row order.
    for (auto& c : layout.columns) c.shown = c.column == GridColumn::romname;
    // Groups by emulator name (Gens before MAME), newest first inside each.
    EXPECT_EQ(parse_delimited(exported(ExportType::Csv, layout), ','), (Grid{{"Game Filename"},
                                                                             {"Sonic.bin"},
                                                                             {"Zero.bin"},
                                                                             {"ctribe.zip"},
                                                                             {"boggy84.zip"},
                                                                             {"pacman.zip"}}));
    // Sorted descending by the grouping column itself: the groups turn round,
    // the games of a group keep table order.
    layout.sortColumn = GridColumn::emuname;
    const Grid expected = {{"Game Filename"}, {"boggy84.zip"}, {"ctribe.zip"},
                           {"pacman.zip"},    {"Sonic.bin"},   {"Zero.bin"}};
    EXPECT_EQ(parse_delimited(exported(ExportType::Csv, layout), ','), expected);
}

// LibreOffice Calc reads the spreadsheet as a sheet holding the grid: its
// own CSV of the sheet equals the CSV export.
TEST_F(GridExport, SpreadsheetOpensInCalcAsTheGrid) {
    // Both candidates are checked; if both exist, the later one is used.
    const char* soffice = nullptr;
    for (const char* candidate : {"/usr/bin/soffice", "/usr/bin/libreoffice"})
        if (platform::is_executable_file(candidate)) soffice = candidate;
    if (!soffice)
        GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed: scripts/setup.sh test "
                        "installs libreoffice-calc-nogui";
    exported(ExportType::Excel);
    // A private HOME keeps Calc's user profile inside the test folder.
    const std::string home = folder.mkdir("home");
    const std::string outDir = folder.mkdir("calc");
    // Comma, double quote, UTF-8; text quoted only where needed.
    const test::CliRun run = test::run_program(
        soffice,
        {"--headless", "--norestore", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
         "--outdir", outDir, folder.path() + "out.XLS"},
        {"HOME=" + home});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Calc names its output after the input, out.XLS giving out.csv in the output folder.
    ASSERT_TRUE(folder.exists("calc/out.csv")) << run.out << run.err;
    std::string calc = folder.read("calc/out.csv");
    // Calc ends its lines with LF; in cells it keeps line breaks as LF.
    std::string crlf;
    // parse_delimited needs CR LF, so a CR is added before each LF that lacks one; an LF inside a
    // cell gets one too, which the loop below takes away again.
    for (std::size_t i = 0; i < calc.size(); ++i) {
        if (calc[i] == '\n' && (i == 0 || calc[i - 1] != '\r')) crlf += '\r';
        crlf += calc[i];
    }
    // Calc writes UTF-8, so the CSV export, read back as Latin-1, is converted; row 5 is Zero,
    // whose description Calc holds with a bare LF.
    Grid expected = utf8(parse_delimited(exported(ExportType::Csv), ','));
    expected[5][0] = "Line one\nline two";  // a sheet cell holds one line break
    Grid fromCalc = parse_delimited(crlf, ',');
    for (auto& row : fromCalc)
        for (auto& cell : row)
            if (auto at = cell.find("\r\n"); at != std::string::npos) cell.erase(at, 1);
    EXPECT_EQ(fromCalc, expected) << calc;
}

TEST_F(GridExport, FrontendWritesTheSavedLayoutAndTells) {
    // The saved layout: the year first, then the description, by year.
    GridLayout layout = design_grid_layout();
    // Only year and description are shown; swapping columns 0 and 3 moves year, the fourth design
    // column, to the front, which gives the Year, Game Description order in the expected CSV.
    for (auto& c : layout.columns)
        c.shown = c.column == GridColumn::year || c.column == GridColumn::romdesc;
    std::swap(layout.columns[0], layout.columns[3]);
    layout.sortColumn = GridColumn::year;
    // Saved into TAVCFG, where the front end is expected to read the layout when it opens the
    // table.
    ASSERT_TRUE(save_grid_layout(tavcfg() + kGridLayoutFile, kGridLayoutName, layout));

    close_game_table(*ctx, table);  // the front end opens it again
    HeadlessHost host;
    Frontend frontend(*ctx, host);
    ASSERT_TRUE(frontend.open_game_table());
    const std::string chosen = folder.path() + "games.csv";
    EXPECT_EQ(frontend.export_grid(ExportRequest{chosen, ExportType::Csv}),
              Frontend::ExportOutcome::Written);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Game data successfully dumped to file \"" + chosen + ".CSV\".");
    EXPECT_FALSE(folder.exists("games.csv"));
    // Ascending by year, Zero's empty year sorts first.
    EXPECT_EQ(parse_delimited(folder.read("games.csv.CSV"), ','),
              (Grid{{"Year", "Game Description"},
                    {"", "Line one\r\nline two"},
                    {"1980", "Pac-Man, \"Midway\" & <Namco>"},
                    {"1983", "Boggy '84"},
                    {"1990",
                     "Caf\xE9 Tribe \xAB"
                     "Deluxe\xBB"},
                    {"1991", "Sonic\tthe <Hedgehog>"}}));
}

TEST_F(GridExport, AFileThatCannotBeWrittenIsReported) {
    close_game_table(*ctx, table);
    HeadlessHost host;
    Frontend frontend(*ctx, host);
    ASSERT_TRUE(frontend.open_game_table());
    // mkdir returns the folder's path; the trailing separator lets the file name be appended
    // directly.
    const std::string target = folder.mkdir("locked") + "/";
    platform::testing::FaultInjection faults;
    faults.writing_fails(target);
    EXPECT_EQ(frontend.export_grid(ExportRequest{target + "Games_List", ExportType::Xml}),
              Frontend::ExportOutcome::Failed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // rfind from position 0 that returns 0 is a starts-with check on the message prefix; the error
    // text after it is not compared.
    EXPECT_EQ(dialogs.shown[0].text.rfind(
                  "An error occured whilst dumping the games list to file. The error is: -\n", 0),
              0u)
        << dialogs.shown[0].text;
    EXPECT_NE(dialogs.shown[0].text.find(target + "Games_List.XML"), std::string::npos);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
    // The failed export leaves no file behind in the locked folder.
    EXPECT_FALSE(folder.exists("locked/Games_List.XML"));
}

}  // namespace
}  // namespace tav
