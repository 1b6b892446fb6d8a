/*
 * Reads and writes the grid layout file. Text is split into lines and the lines into named view
 * blocks; each block is parsed into a GridLayout that starts from the design layout and is
 * completed with the columns it does not list. Loading parses every view and fails when any one is
 * malformed. Saving keeps the other views only when all of them parse, replaces or appends the
 * named view, and rewrites the whole file with CR LF lines. File size is capped before any read.
 */
#include "frontend/grid_layout.h"

#include <array>
#include <charconv>

#include "config/config_files.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// Larger than any layout file this program writes; a bigger file is not one.
constexpr std::uint64_t kMaxFileSize = 1 << 20;

// A view's name with its raw lines, kept unparsed so that a save can rewrite one view and copy the
// others as they are.
struct ViewBlock {
    std::string name;
    std::vector<std::string> lines;  // the block's lines after its View line, trimmed
};

// Splits on LF and drops one trailing CR, so both CR LF and LF files read. A final newline adds no
// empty line, while blank lines inside the text stay as empty entries; empty text gives no lines.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Always returns at least one trimmed part. "Column,a,,Y" gives four parts with an empty third,
// and an empty line gives one empty part.
std::vector<std::string> split_commas(std::string_view line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        parts.push_back(trim(line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// Accepts only a string that is wholly a number in 1..kGridLayoutMaxWidth. "120px" fails because
// parsing stops before the suffix, and "0" or "-5" fail the range.
bool parse_width(const std::string& s, int& width) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), width);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && width > 0 &&
           width <= kGridLayoutMaxWidth;
}

// Matches yes or no, ignoring case. Any other text leaves flag unchanged and returns false.
bool parse_flag(const std::string& s, bool& flag, const char* yes, const char* no) {
    if (equals_ignore_case(s, yes)) {
        flag = true;
        return true;
    }
    if (equals_ignore_case(s, no)) {
        flag = false;
        return true;
    }
    return false;
}

// The file's views; nullopt when any line is malformed.
std::optional<std::vector<ViewBlock>> split_views(std::string_view text) {
    const auto lines = split_lines(text);
    // The first line must equal the header exactly once trimmed; otherwise the text is not a
    // layout file.
    if (lines.empty() || trim(lines[0]) != kGridLayoutHeader) return std::nullopt;
    std::vector<ViewBlock> views;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string line = trim(lines[i]);
        if (line.empty()) continue;
        const std::size_t comma = line.find(',');
        // The key is the text before the first comma, or the whole line when it has no comma.
        const std::string key = trim(std::string_view(line).substr(0, comma));
        if (equals_ignore_case(key, "View")) {
            // A View line needs a comma and a non-empty name. A repeated name rejects the file, so
            // each name maps to exactly one block.
            if (comma == std::string::npos) return std::nullopt;
            std::string name = trim(std::string_view(line).substr(comma + 1));
            if (name.empty()) return std::nullopt;
            for (const ViewBlock& v : views)
                if (v.name == name) return std::nullopt;
            views.push_back({std::move(name), {}});
        } else {
            // A non-View line before the first View line belongs to no view and rejects the file.
            if (views.empty()) return std::nullopt;
            views.back().lines.push_back(std::move(line));
        }
    }
    return views;
}

// The layout of one view's lines; nullopt when a line is malformed.
std::optional<GridLayout> parse_view(const std::vector<std::string>& lines) {
    // Sorting starts from the design sort, so a view without a Sort line sorts by the design
    // column, ascending. Grouping starts empty.
    GridLayout layout;
    const GridLayout design = design_grid_layout();
    layout.sortColumn = design.sortColumn;
    layout.sortDescending = design.sortDescending;
    // Marks the columns already listed. A second Column line for the same column rejects the view,
    // and the unlisted columns can be appended afterwards.
    std::array<bool, kGridColumnCount> listed{};
    bool sortSeen = false, groupSeen = false;
    for (const std::string& line : lines) {
        const auto parts = split_commas(line);
        const std::string& key = parts[0];
        if (equals_ignore_case(key, "Column")) {
            int width = 0;
            bool shown = false;
            // A Column line needs exactly four parts: a non-empty field name, a width parse_width
            // accepts, and Y or N.
            if (parts.size() != 4 || parts[1].empty() || !parse_width(parts[2], width) ||
                !parse_flag(parts[3], shown, "Y", "N"))
                return std::nullopt;
            const auto column = find_grid_column(parts[1]);
            if (!column) continue;  // a column of another version of the program
            bool& seen = listed[static_cast<std::size_t>(*column)];
            if (seen) return std::nullopt;
            seen = true;
            layout.columns.push_back({*column, width, shown});
        } else if (equals_ignore_case(key, "Sort")) {
            bool descending = false;
            // Only one Sort line is allowed per view, and its A or D flag must read even when the
            // field is empty.
            if (sortSeen || parts.size() != 3 || !parse_flag(parts[2], descending, "D", "A"))
                return std::nullopt;
            sortSeen = true;
            // An empty field turns sorting off. A name that finds no column leaves the design sort
            // in place.
            if (parts[1].empty()) {
                layout.sortColumn.reset();
                layout.sortDescending = false;
            } else if (const auto column = find_grid_column(parts[1])) {
                layout.sortColumn = column;
                layout.sortDescending = descending;
            }
        } else if (equals_ignore_case(key, "Group")) {
            // Only one Group line with exactly two parts is allowed. An unknown field name gives
            // no grouping, since find_grid_column then returns nullopt.
            if (groupSeen || parts.size() != 2) return std::nullopt;
            groupSeen = true;
            if (!parts[1].empty()) layout.groupColumn = find_grid_column(parts[1]);
        } else {
            return std::nullopt;
        }
    }
    // Unlisted columns follow in design order with their design width and visibility, so the
    // layout holds each column once. A view listing only year and romname gets those two first,
    // then romdesc, emuname, manufacturer and the rest.
    for (const GridLayoutColumn& c : design.columns)
        if (!listed[static_cast<std::size_t>(c.column)]) layout.columns.push_back(c);
    bool anyShown = false;
    for (const GridLayoutColumn& c : layout.columns) anyShown = anyShown || c.shown;
    // A layout with no visible column is rejected rather than shown empty.
    if (!anyShown) return std::nullopt;
    return layout;
}

// Writes the lines parse_view reads back: one Column line per column in order, then Sort, then
// Group. Without a sort column the flag is written as A, matching what parsing an empty Sort field
// sets.
std::vector<std::string> view_lines(const GridLayout& layout) {
    std::vector<std::string> lines;
    for (const GridLayoutColumn& c : layout.columns)
        lines.push_back(std::string("Column,") + grid_column_name(c.column) + "," +
                        std::to_string(c.width) + "," + yn(c.shown));
    lines.push_back(std::string("Sort,") +
                    (layout.sortColumn ? grid_column_name(*layout.sortColumn) : "") + "," +
                    (layout.sortColumn && layout.sortDescending ? "D" : "A"));
    lines.push_back(std::string("Group,") +
                    (layout.groupColumn ? grid_column_name(*layout.groupColumn) : ""));
    return lines;
}

}  // namespace

// Every column in enum order with its table width and visibility, sorted ascending by
// kDefaultSortColumn, and not grouped.
GridLayout design_grid_layout() {
    GridLayout layout;
    for (int c = 0; c < kGridColumnCount; ++c) {
        const auto column = static_cast<GridColumn>(c);
        const GridColumnInfo& info = grid_column_info(column);
        layout.columns.push_back({column, info.width, info.shown});
    }
    layout.sortColumn = kDefaultSortColumn;
    return layout;
}

std::optional<GridLayout> parse_grid_layout(std::string_view text, const std::string& viewName) {
    const auto views = split_views(text);
    if (!views) return std::nullopt;
    // Every view must read, not only the one asked for: a damaged file is
    // not trusted at all.
    const std::string name = trim(one_line(viewName));
    std::optional<GridLayout> wanted;
    for (const ViewBlock& v : *views) {
        auto layout = parse_view(v.lines);
        if (!layout) return std::nullopt;
        // Duplicate names are rejected in split_views, so at most one view matches. A name no view
        // carries yields nullopt even when the file reads.
        if (v.name == name) wanted = std::move(layout);
    }
    return wanted;
}

std::string grid_layout_file_text(std::string_view existing, const std::string& viewName,
                                  const GridLayout& layout) {
    // The name is normalised the same way parse_grid_layout does it, so the saved view is found
    // again under the name given.
    const std::string name = trim(one_line(viewName));
    std::vector<ViewBlock> views;
    // Existing text whose views do not all parse is dropped entirely, leaving a file that holds
    // only this view. Empty existing text gives no views either.
    if (auto old = split_views(existing)) {
        bool valid = true;
        for (const ViewBlock& v : *old) valid = valid && parse_view(v.lines).has_value();
        if (valid) views = std::move(*old);
    }
    bool replaced = false;
    for (ViewBlock& v : views) {
        if (v.name != name) continue;
        v.lines = view_lines(layout);
        replaced = true;
    }
    // A new view goes after the existing ones, which keep their order.
    if (!replaced) views.push_back({name, view_lines(layout)});

    // The whole file is rebuilt with CR LF line ends, header first.
    std::string text = std::string(kGridLayoutHeader) + "\r\n";
    for (const ViewBlock& v : views) {
        text += "View," + v.name + "\r\n";
        for (const std::string& line : v.lines) text += line + "\r\n";
    }
    return text;
}

std::optional<GridLayout> load_grid_layout(const std::string& path, const std::string& viewName) {
    const auto real = platform::find_existing(path);
    // Without an existing file at the path there is no layout.
    if (!real) return std::nullopt;
    const auto size = platform::file_size(*real);
    // A file of unknown size, or one above the cap, is not read.
    if (!size || *size > kMaxFileSize) return std::nullopt;
    const auto text = read_text_file(*real);
    if (!text) return std::nullopt;
    return parse_grid_layout(*text, viewName);
}

bool save_grid_layout(const std::string& path, const std::string& viewName,
                      const GridLayout& layout) {
    // A view without a name could not be read back.
    if (trim(one_line(viewName)).empty()) return false;
    // A missing, oversized or unreadable file leaves this text empty, so the file written holds
    // only this view.
    std::string existing;
    if (const auto real = platform::find_existing(path)) {
        const auto size = platform::file_size(*real);
        if (size && *size <= kMaxFileSize) existing = read_text_file(*real).value_or("");
    }
    return platform::replace_file_atomically(path,
                                             grid_layout_file_text(existing, viewName, layout));
}

}  // namespace tav
