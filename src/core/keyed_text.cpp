/*
 * Implements the line-level work and shared helpers behind the keyed formats. parse_line splits
 * one line into key and value by the LineShape, and append_line writes a key and value back out in
 * the same shape. read_header applies the header rule to the first line. Reading::next_index
 * counts the lines met per key so folder slots can be numbered in order, and the remaining helpers
 * serve the field kinds' read and write rules.
 */
#include "core/keyed_text.h"

#include <charconv>

#include "platform/platform.h"

namespace tav::keyed {

namespace {

// Only spaces are stripped, not tabs; the result still points into the caller's line.
std::string_view trim_view(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The folder is in one of the slots before the last (ignoring case and
// surrounding blanks).
bool already_listed(std::span<const std::string> slots, const std::string& folder) {
    const std::string wanted = upper(trim(folder));
    // The last slot is never compared, so a folder held only there can still be taken again.
    for (std::size_t i = 0; i + 1 < slots.size(); ++i)
        if (upper(trim(slots[i])) == wanted) return true;
    return false;
}

}  // namespace

std::optional<Line> parse_line(const LineShape& shape, std::string_view line) {
    if (shape.key == LineShape::Key::Columns) {
        // Example: width 3 and separator "," give start 4, so "  1,value" reads key 1 and value
        // "value"; a line of 4 characters or fewer has an empty value.
        const auto width = static_cast<std::size_t>(shape.width);
        const std::size_t start = width + shape.separator.size();
        return Line{text_to_number(line.substr(0, width)),
                    line.size() > start ? trim_view(line.substr(start)) : std::string_view()};
    }
    // Example: "12, abc" reads key 12 and value "abc".
    const auto comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    return Line{text_to_number(line.substr(0, comma)), trim_view(line.substr(comma + 1))};
}

void append_line(std::string& out, const LineShape& shape, int key, std::string_view value) {
    if (shape.key == LineShape::Key::Columns) {
        out += number_to_text(key, shape.width);
        out += shape.separator;
    } else {
        // Sixteen characters hold any int. Example: key 1 at width 2 writes "1 ,".
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, key).ptr;
        const auto length = static_cast<int>(end - digits);
        out.append(digits, end);
        if (length < shape.width) out.append(static_cast<std::size_t>(shape.width - length), ' ');
        out += ',';
    }
    // Only the value's part is scanned, so the prefix and key already written stay as they are.
    const std::size_t start = out.size();
    out += value;
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    out += "\r\n";
}

bool read_header(const Header& header, LineReader& lines, std::string& line) {
    switch (header.check) {
        case Header::Check::None:
            return true;
        case Header::Check::Exact:
            return lines.next(line) && line == header.text;
        case Header::Check::Contains:
            return lines.next(line) && line.find(header.text) != std::string::npos;
        case Header::Check::Skipped:
            // The file counts as valid even when it has no first line.
            lines.next(line);
            return true;
    }
    return false;
}

int Reading::next_index(int key) {
    // Negative keys always answer 0 and are not counted. Example: the first line of key 2 grows
    // the counts to 3 and gets 0; the next gets 1.
    if (key < 0) return 0;
    const auto k = static_cast<std::size_t>(key);
    if (k >= seen_.size()) seen_.resize(k + 1, 0);
    return seen_[k]++;
}

std::string relative_path(std::string_view path, const Environment& env) {
    return program_relative_path(path, env.programFolder);
}

std::string relative_folder(std::string_view value, const Environment& env) {
    return relative_path(folder_part(value), env);
}

std::string cut_to(std::string_view value, std::size_t capacity) {
    return capacity == 0 ? std::string(value) : cut(value, capacity);
}

char first_character(std::string_view value) {
    return value.empty() ? ' ' : value.front();
}

bool names_existing_folder(std::string_view value) {
    return !value.empty() && platform::folder_exists(std::string(value));
}

void read_folder_slot(std::span<std::string> slots, const SlotRule& rule, int index,
                      std::string_view value, const Environment& env) {
    // Index 0 lands on rule.first. An out-of-range or skipped line still used up its index in
    // next_index.
    const int slot = rule.first + index;
    if (slot < 1 || slot > rule.last || static_cast<std::size_t>(slot) > slots.size()) return;
    const std::string folder = relative_folder(value, env);
    if (folder.empty() || already_listed(slots, folder)) return;
    slots[static_cast<std::size_t>(slot) - 1] = cut_to(folder, rule.capacity);
}

void write_entries(int key, std::span<const std::string> entries, Writing& w, bool relative) {
    for (const std::string& entry : entries) {
        // Entries made only of spaces write no line.
        if (trim(entry).empty()) continue;
        if (relative)
            w.line(key, relative_path(entry, w.env));
        else
            w.line(key, entry);
    }
}

}  // namespace tav::keyed
