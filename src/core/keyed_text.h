// Keyed text files: every line after an optional header holds a key and a
// value. A format is described once, as a table of fields {key, kind,
// member}, and that one table both reads and writes the file: the table's
// order is the order of the lines written, and a key the table does not name
// is skipped on reading (so it is gone after the next save).
//
//     const keyed::Format<Rec> format(keyed::LineShape::comma(),
//                                     {"MY HEADER", keyed::Header::Check::Exact},
//                                     {keyed::text(1, &Rec::name), keyed::flag(2, &Rec::on)});
//     format.read(fileText, rec);         // "1,value" lines into rec
//     std::string text = format.text(rec);  // header and lines, CR LF ends
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/paths.h"
#include "core/text.h"

namespace tav::keyed {

// --- lines ---

// Where a line's key stands.
struct LineShape {
    enum class Key {
        // The text before the first comma, the value after it ("12,value");
        // written left-aligned in `width` characters ("1 ,value" for 2). A
        // line without a comma holds no value.
        BeforeComma,
        // The first `width` characters, written right-aligned; the value
        // starts after `separator` ("  1value", "  1,value").
        Columns,
    };
    Key key = Key::BeforeComma;
    int width = 0;
    std::string_view separator = ",";

    static constexpr LineShape comma(int width = 0) { return {Key::BeforeComma, width, ","}; }
    static constexpr LineShape columns(int width, std::string_view separator = {}) {
        return {Key::Columns, width, separator};
    }
};

// One value line: the key (a damaged key number reads as 0) and the value
// with blanks removed at both ends.
struct Line {
    int key = 0;
    std::string_view value;
};

// The key and value of `line`; nothing for a comma line without a comma.
std::optional<Line> parse_line(const LineShape& shape, std::string_view line);
// Appends the line of `key` and `value` ended by CR LF. A line break inside
// the value becomes a blank: it would start a line of its own and be read
// back as another key.
void append_line(std::string& out, const LineShape& shape, int key, std::string_view value);

// The first line of a file.
struct Header {
    enum class Check {
        None,      // the file has no header line
        Exact,     // the first line must be the text
        Contains,  // the first line must contain the text somewhere
        Skipped,   // the first line is passed over, whatever it holds
    };
    std::string_view text;
    Check check = Check::None;
};

// --- reading and writing state ---

// What the kinds need beyond the record.
struct Environment {
    // Folders and paths are stored relative to it.
    std::string_view programFolder;
    // Find-history lines are taken; otherwise they are skipped and the list
    // is left as it is.
    bool takeFindHistory = false;
};

// One pass of reading: its environment, and how many lines of each key it
// has met (folder slots are numbered by it).
class Reading {
public:
    explicit Reading(Environment environment) : env(environment) {}
    const Environment env;
    // How many earlier lines of `key` this pass met; counts this one.
    int next_index(int key);

private:
    std::vector<int> seen_;
};

// Where one record's lines go: each line is `prefix` and then the line of
// the format's shape.
class Writing {
public:
    Writing(std::string& out, const LineShape& shape, Environment environment,
            std::string_view prefix = {})
        : env(environment), out_(out), shape_(shape), prefix_(prefix) {}
    const Environment env;
    void line(int key, std::string_view value) {
        out_ += prefix_;
        append_line(out_, shape_, key, value);
    }

private:
    std::string& out_;
    const LineShape& shape_;
    std::string_view prefix_;
};

// --- fields ---

// One key of a format and the rules that carry its member to and from the
// file. Made by the kind functions below.
template <class R>
struct Field {
    using Reader = std::function<void(R&, std::string_view value, Reading&)>;
    using Writer = std::function<void(const R&, Writing&)>;
    using Starter = std::function<void(R&, const Environment&)>;

    int key = 0;
    // Stores one line's value.
    Reader read;
    // Writes the member's lines: none, one, or one per entry.
    Writer write;
    // Runs when a file is read, before its header is checked: empties a
    // list that the file's lines replace. Usually none.
    Starter start;

    Field(int k, Reader r, Writer w, Starter s = {})
        : key(k), read(std::move(r)), write(std::move(w)), start(std::move(s)) {}
    // A field of a base record serves every record derived from it.
    template <class Base>
    requires(std::derived_from<R, Base> && !std::same_as<R, Base>) Field(Field<Base> f)
        : key(f.key),
          read(std::move(f.read)),
          write(std::move(f.write)),
          start(std::move(f.start)) {}
};

// The header rule on a file's first line, which it reads unless the file
// has no header.
bool read_header(const Header& header, LineReader& lines, std::string& line);

// A keyed text format: line shape, header and fields in writing order. Keys
// are small numbers from 0 up, each in one field.
template <class R>
class Format {
public:
    Format(LineShape shape, Header header, std::vector<Field<R>> fields)
        : shape_(shape), header_(header), fields_(std::move(fields)) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const auto key = static_cast<std::size_t>(fields_[i].key);
            if (key >= index_.size()) index_.resize(key + 1, -1);
            index_[key] = static_cast<int>(i);
        }
    }

    const LineShape& shape() const { return shape_; }
    // The key of the first field: in a file of several records it starts a record.
    int first_key() const { return fields_.front().key; }
    const Field<R>* find(int key) const {
        if (key < 0 || static_cast<std::size_t>(key) >= index_.size()) return nullptr;
        const int at = index_[static_cast<std::size_t>(key)];
        return at < 0 ? nullptr : &fields_[static_cast<std::size_t>(at)];
    }

    // A whole file over `rec`: the start rules, the header, then every line.
    // False, with nothing read after the start rules, when the header does
    // not match.
    bool read(std::string_view text, R& rec, const Environment& env = {}) const {
        for (const Field<R>& f : fields_)
            if (f.start) f.start(rec, env);
        LineReader lines(text);
        std::string line;
        if (!read_header(header_, lines, line)) return false;
        Reading reading(env);
        while (lines.next(line)) read_line(line, rec, reading);
        return true;
    }
    // One value line; a line of another shape or an unknown key is skipped.
    void read_line(std::string_view line, R& rec, Reading& reading) const {
        if (const auto l = parse_line(shape_, line)) read_value(*l, rec, reading);
    }
    void read_value(const Line& line, R& rec, Reading& reading) const {
        if (const Field<R>* f = find(line.key)) f->read(rec, line.value, reading);
    }

    // The whole file: the header line (unless there is none), then the lines.
    std::string text(const R& rec, const Environment& env = {}) const {
        std::string out;
        if (header_.check != Header::Check::None) {
            out += header_.text;
            out += "\r\n";
        }
        write(rec, out, env);
        return out;
    }
    // Appends the record's lines, each after `prefix`.
    void write(const R& rec, std::string& out, const Environment& env = {},
               std::string_view prefix = {}) const {
        Writing writing(out, shape_, env, prefix);
        for (const Field<R>& f : fields_) f.write(rec, writing);
    }

private:
    LineShape shape_;
    Header header_;
    std::vector<Field<R>> fields_;
    std::vector<int> index_;  // key -> position in fields_, -1 for none
};

// --- the rules the kinds share (keyed_text.cpp) ---

// Where a folder-slot line goes.
struct SlotRule {
    int first = 1;               // 1-based slot of the first line; each further line takes the next
    int last = 1;                // lines numbered beyond it are skipped
    std::size_t capacity = 0;    // characters kept of a folder
    bool emptiedOnRead = false;  // a file read empties every slot first
};

std::string relative_path(std::string_view path, const Environment& env);
// The folder part of a value (up to its last separator), made relative.
std::string relative_folder(std::string_view value, const Environment& env);
// The value cut to `capacity` characters; 0 keeps it whole.
std::string cut_to(std::string_view value, std::size_t capacity);
// The first character, a blank for an empty value.
char first_character(std::string_view value);
// An existing folder named by a value that is not empty.
bool names_existing_folder(std::string_view value);
void read_folder_slot(std::span<std::string> slots, const SlotRule& rule, int index,
                      std::string_view value, const Environment& env);
// A line for each entry that is not blank; made relative when `relative`.
void write_entries(int key, std::span<const std::string> entries, Writing& w, bool relative);

// --- kinds ---
// Each makes the field of one member. Texts may be std::string or any type
// that takes and gives a std::string_view (the game row's fixed texts).

// Text as it stands; cut to `capacity` characters when that is not 0.
template <class C, class T>
Field<C> text(int key, T C::*member, std::size_t capacity = 0) {
    return {key,
            [member, capacity](C& r, std::string_view v, Reading&) {
                if (capacity)
                    r.*member = cut_to(v, capacity);
                else
                    r.*member = v;
            },
            [key, member](const C& r, Writing& w) { w.line(key, std::string_view(r.*member)); }};
}

// A folder: only the value's folder part is taken (up to and including its
// last separator); stored and written relative to the program folder.
template <class C>
Field<C> folder(int key, std::string C::*member) {
    return {
        key,
        [member](C& r, std::string_view v, Reading& in) { r.*member = relative_folder(v, in.env); },
        [key, member](const C& r, Writing& w) { w.line(key, relative_path(r.*member, w.env)); }};
}

// A file or folder path, stored and written relative to the program folder;
// cut to `capacity` characters when that is not 0.
template <class C>
Field<C> path(int key, std::string C::*member, std::size_t capacity = 0) {
    return {
        key,
        [member, capacity](C& r, std::string_view v, Reading& in) {
            r.*member = cut_to(relative_path(v, in.env), capacity);
        },
        [key, member](const C& r, Writing& w) { w.line(key, relative_path(r.*member, w.env)); }};
}

// A file name: only the part after the value's last separator is taken.
template <class C>
Field<C> file_part(int key, std::string C::*member) {
    return {key, [member](C& r, std::string_view v, Reading&) { r.*member = tav::file_part(v); },
            [key, member](const C& r, Writing& w) { w.line(key, r.*member); }};
}

// "Y" or "N"; reads true when the upper-cased value is "Y".
template <class C>
Field<C> flag(int key, bool C::*member) {
    return {key, [member](C& r, std::string_view v, Reading&) { r.*member = yes_no(v); },
            [key, member](const C& r, Writing& w) { w.line(key, yn(r.*member)); }};
}

// "Y" or "N"; reads true only for exactly "Y", and an empty value leaves
// the member as it is.
template <class C>
Field<C> strict_flag(int key, bool C::*member) {
    return {key,
            [member](C& r, std::string_view v, Reading&) {
                if (!v.empty()) r.*member = v == "Y";
            },
            [key, member](const C& r, Writing& w) { w.line(key, yn(r.*member)); }};
}

// "Y" or "N"; reads true for anything but exactly "N".
template <class C>
Field<C> flag_unless_no(int key, bool C::*member) {
    return {key, [member](C& r, std::string_view v, Reading&) { r.*member = v != "N"; },
            [key, member](const C& r, Writing& w) { w.line(key, yn(r.*member)); }};
}

// A whole number in plain decimal; blanks inside are ignored and a value
// that is no number reads as 0. T is int or a fixed 32-bit field.
template <class C, class T>
Field<C> integer(int key, T C::*member) {
    return {key, [member](C& r, std::string_view v, Reading&) { r.*member = text_to_number(v); },
            [key, member](const C& r, Writing& w) {
                const std::int32_t n = r.*member;
                w.line(key, std::to_string(n));
            }};
}

// An integer that reads as 0 when it lies outside low..high.
template <class C>
Field<C> integer_in(int key, int C::*member, int low, int high) {
    return {key,
            [member, low, high](C& r, std::string_view v, Reading&) {
                const int n = text_to_number(v);
                r.*member = n < low || n > high ? 0 : n;
            },
            [key, member](const C& r, Writing& w) { w.line(key, std::to_string(r.*member)); }};
}

// A real, written as the nearest whole number; a value that is no number
// reads as 0.
template <class C>
Field<C> real(int key, double C::*member) {
    return {key, [member](C& r, std::string_view v, Reading&) { r.*member = text_to_real(v); },
            [key, member](const C& r, Writing& w) { w.line(key, whole_number_text(r.*member)); }};
}

// One character: the value's first, a blank for an empty value.
template <class C>
Field<C> character(int key, char C::*member) {
    return {
        key, [member](C& r, std::string_view v, Reading&) { r.*member = first_character(v); },
        [key, member](const C& r, Writing& w) { w.line(key, std::string_view(&(r.*member), 1)); }};
}

// A list, one line per entry: a line appends its value unless it is empty
// (cut to `capacity` characters when that is not 0); entries that are blank
// are not written.
template <class C>
Field<C> text_lines(int key, std::vector<std::string> C::*member, std::size_t capacity = 0) {
    return {key,
            [member, capacity](C& r, std::string_view v, Reading&) {
                if (!v.empty()) (r.*member).push_back(cut_to(v, capacity));
            },
            [key, member](const C& r, Writing& w) { write_entries(key, r.*member, w, false); }};
}

// A list of paths: as text_lines, each entry relative to the program folder.
template <class C>
Field<C> path_lines(int key, std::vector<std::string> C::*member, std::size_t capacity = 0) {
    return {key,
            [member, capacity](C& r, std::string_view v, Reading& in) {
                if (!v.empty()) (r.*member).push_back(cut_to(relative_path(v, in.env), capacity));
            },
            [key, member](const C& r, Writing& w) { write_entries(key, r.*member, w, true); }};
}

// Fixed folder slots, one line per slot that is not blank. On reading, the
// n-th line of the key goes to slot rule.first + n - 1; a line whose folder
// part is empty, or already in a slot before the last, leaves its slot as it
// is but uses it up.
template <class C, std::size_t N>
Field<C> folder_slots(int key, std::array<std::string, N> C::*member, SlotRule rule) {
    return {key,
            [key, member, rule](C& r, std::string_view v, Reading& in) {
                read_folder_slot(r.*member, rule, in.next_index(key), v, in.env);
            },
            [key, member](const C& r, Writing& w) { write_entries(key, r.*member, w, true); },
            [member, rule](C& r, const Environment&) {
                if (rule.emptiedOnRead) (r.*member).fill({});
            }};
}

// The find box's history, one line per entry, empty ones too. Taken only
// when the environment asks for it: the file's lines then replace the list.
template <class C>
Field<C> find_history(int key, std::vector<std::string> C::*member) {
    return {key,
            [member](C& r, std::string_view v, Reading& in) {
                if (in.env.takeFindHistory) (r.*member).emplace_back(v);
            },
            [key, member](const C& r, Writing& w) {
                for (const std::string& entry : r.*member) w.line(key, entry);
            },
            [member](C& r, const Environment& env) {
                if (env.takeFindHistory) (r.*member).clear();
            }};
}

// A text stored in a coded form: `decode` on reading, `encode` on writing;
// no line at all when the text is empty.
template <class C>
Field<C> scrambled(int key, std::string C::*member, std::string (*encode)(std::string_view),
                   std::string (*decode)(std::string_view)) {
    return {key, [member, decode](C& r, std::string_view v, Reading&) { r.*member = decode(v); },
            [key, member, encode](const C& r, Writing& w) {
                if (!(r.*member).empty()) w.line(key, encode(r.*member));
            }};
}

// A folder taken only when it exists, given a trailing separator; written as
// it stands.
template <class C>
Field<C> existing_folder(int key, std::string C::*member) {
    return {key,
            [member](C& r, std::string_view v, Reading&) {
                if (names_existing_folder(v)) r.*member = with_separator(v);
            },
            [key, member](const C& r, Writing& w) { w.line(key, r.*member); }};
}

// A list of folders, one line per entry: a file read replaces the list, and
// a line is taken (as written) only when its folder exists.
template <class C>
Field<C> existing_folder_lines(int key, std::vector<std::string> C::*member) {
    return {key,
            [member](C& r, std::string_view v, Reading&) {
                if (names_existing_folder(v)) (r.*member).emplace_back(v);
            },
            [key, member](const C& r, Writing& w) {
                for (const std::string& entry : r.*member) w.line(key, entry);
            },
            [member](C& r, const Environment&) { (r.*member).clear(); }};
}

}  // namespace tav::keyed
