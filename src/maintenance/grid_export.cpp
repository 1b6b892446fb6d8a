/*
 * Writes the chosen rows and columns of the game table to a file as tab-separated text, CSV,
 * XHTML, XML or an Excel XML workbook. export_grid opens an ExportWriter, then writes the header,
 * each row of view.rows in order, and the footer. The per-type writers only append to the writer's
 * buffer, which is written out whenever it passes kFlushSize. The writer keeps the first error and
 * commits its AtomicFileWriter only when every write succeeded; otherwise it discards it.
 * export_types and its lookups tie each type to its dialog filter, ending and name.
 */
#include "maintenance/grid_export.h"

#include <cerrno>
#include <cstring>

#include "catalogue/game_table.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// Written out whenever the buffer grows past this, so memory stays flat
// however many games there are.
constexpr std::size_t kFlushSize = 1u << 20;

// Buffers the output and keeps only the first error. After that error no more is written, but the
// buffer is still emptied at each flush.
class ExportWriter {
public:
    explicit ExportWriter(const std::string& path) : path_(path) {
        // A failed open is recorded at once, so export_grid returns before writing anything.
        if (!file_.open(path)) fail();
        // The extra 4096 bytes leave room for the row that crosses the threshold, so the buffer
        // usually never reallocates.
        buffer_.reserve(kFlushSize + 4096);
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::string& out() { return buffer_; }
    // Called after each row, so the buffer exceeds kFlushSize by at most one row's text.
    void maybe_flush() {
        if (buffer_.size() >= kFlushSize) flush();
    }
    // Flushes the tail, then commits. A failed write or commit discards the file, so nothing is
    // committed from a run that failed.
    bool finish() {
        flush();
        if (ok() && !file_.commit()) fail();
        if (!ok()) file_.discard();
        return ok();
    }

private:
    void flush() {
        if (ok() && !buffer_.empty() && !file_.write(buffer_.data(), buffer_.size())) fail();
        // Cleared even after a failure, so memory stays flat while the remaining rows are skipped.
        buffer_.clear();
    }
    void fail() {
        if (!error_.empty()) return;
        // errno is read at once, before building the message can change it. export_grid clears
        // errno first, so zero here means no system reason and none is appended, e.g. "Cannot
        // write file \"x.csv\"" rather than "…\". Permission denied".
        const int code = errno;
        error_ = "Cannot write file \"" + path_ + "\"";
        if (code != 0) error_ += std::string(". ") + std::strerror(code);
    }

    std::string path_;
    platform::AtomicFileWriter file_;
    std::string buffer_;
    std::string error_;
};

// --- delimited text ---

void append_delimited(std::string& out, std::string_view text, char separator) {
    // A field is quoted only when it holds the separator, a double quote, CR or LF, and inner
    // quotes are doubled: a"b,c becomes "a""b,c". Leading or trailing spaces alone do not cause
    // quoting.
    const bool quoted =
        text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos;
    if (!quoted) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// --- XML-based types ---

// Latin-1 text as escaped UTF-8 for element content and attribute values.
void append_xml(std::string& out, std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            // References, so parsers keep them as they are in attributes too.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                // Other control characters below 0x20 become spaces.
                if (c < 0x20) {
                    out += ' ';  // no XML text may hold it
                } else if (c < 0x80) {
                    out += ch;
                } else {
                    // Each Latin-1 byte from 0x80 up becomes two UTF-8 bytes. For example, 0xE9
                    // becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
                    out += static_cast<char>(0xC0 | (c >> 6));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                }
        }
    }
}

// Only plain digits count, with no sign, point or spaces, so "3.5" or "-1" stays a String cell. At
// most 15 digits are allowed, which any double holds exactly.
bool is_number_text(std::string_view text) {
    if (text.empty() || text.size() > 15) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool numeric_field(GameField field) {
    const FieldType type = game_field_info(field).type;
    return type == FieldType::Integer || type == FieldType::Real;
}

// Text and CSV get a caption line. XHTML opens the table with a header row, XML lists each
// column's field name and caption, and Excel opens the sheet with a row of String caption cells.
void write_header(std::string& out, const ExportView& view, ExportType type) {
    switch (type) {
        case ExportType::Text:
        case ExportType::Csv: {
            const char separator = type == ExportType::Text ? '\t' : ',';
            for (std::size_t c = 0; c < view.columns.size(); ++c) {
                if (c > 0) out += separator;
                append_delimited(out, view.columns[c].caption, separator);
            }
            out += "\r\n";
            break;
        }
        case ExportType::Html:
            // Valid as HTML and well-formed as XML (XHTML), so either kind of
            // reader takes it.
            out +=
                "<!DOCTYPE html>\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
                "<meta charset=\"utf-8\"/>\r\n<title>Games List</title>\r\n"
                "<style>table{border-collapse:collapse}th,td{border:1px solid #808080;"
                "padding:2px 4px;text-align:left;vertical-align:top}</style>\r\n"
                "</head>\r\n<body>\r\n<table>\r\n<thead>\r\n<tr>";
            for (const ExportColumn& column : view.columns) {
                out += "<th>";
                append_xml(out, column.caption);
                out += "</th>";
            }
            out += "</tr>\r\n</thead>\r\n<tbody>\r\n";
            break;
        case ExportType::Xml:
            out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<games>\r\n<columns>\r\n";
            for (const ExportColumn& column : view.columns) {
                out += "<column field=\"";
                // In XML, each row's elements are named after the field, so this list lets a
                // reader map them back to captions.
                out += game_field_info(column.field).name;
                out += "\" caption=\"";
                append_xml(out, column.caption);
                out += "\"/>\r\n";
            }
            out += "</columns>\r\n";
            break;
        case ExportType::Excel:
            out +=
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
                "<Worksheet ss:Name=\"Games List\">\r\n<Table>\r\n<Row>";
            for (const ExportColumn& column : view.columns) {
                out += "<Cell><Data ss:Type=\"String\">";
                append_xml(out, column.caption);
                out += "</Data></Cell>";
            }
            out += "</Row>\r\n";
            break;
    }
}

// Each row goes in the same column order as the header, with field_text giving every cell's text.
void write_row(std::string& out, const ExportView& view, ExportType type, const TableRow& row) {
    switch (type) {
        case ExportType::Text:
        case ExportType::Csv: {
            const char separator = type == ExportType::Text ? '\t' : ',';
            for (std::size_t c = 0; c < view.columns.size(); ++c) {
                if (c > 0) out += separator;
                append_delimited(out, field_text(row, view.columns[c].field), separator);
            }
            out += "\r\n";
            break;
        }
        case ExportType::Html:
            out += "<tr>";
            for (const ExportColumn& column : view.columns) {
                out += "<td>";
                append_xml(out, field_text(row, column.field));
                out += "</td>";
            }
            out += "</tr>\r\n";
            break;
        case ExportType::Xml:
            out += "<game>";
            for (const ExportColumn& column : view.columns) {
                const char* name = game_field_info(column.field).name;
                out += '<';
                out += name;
                out += '>';
                append_xml(out, field_text(row, column.field));
                out += "</";
                out += name;
                out += '>';
            }
            out += "</game>\r\n";
            break;
        case ExportType::Excel:
            out += "<Row>";
            for (const ExportColumn& column : view.columns) {
                const std::string text = field_text(row, column.field);
                // An empty field is written as an empty cell rather than an empty String.
                if (text.empty()) {
                    out += "<Cell/>";
                    continue;
                }
                // Numbers stay numbers, so the sheet sorts and sums them.
                const bool number = numeric_field(column.field) && is_number_text(text);
                out +=
                    number ? "<Cell><Data ss:Type=\"Number\">" : "<Cell><Data ss:Type=\"String\">";
                append_xml(out, text);
                out += "</Data></Cell>";
            }
            out += "</Row>\r\n";
            break;
    }
}

// Closes whatever write_header opened; delimited text needs no footer.
void write_footer(std::string& out, ExportType type) {
    switch (type) {
        case ExportType::Text:
        case ExportType::Csv:
            break;
        case ExportType::Html:
            out += "</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n";
            break;
        case ExportType::Xml:
            out += "</games>\r\n";
            break;
        case ExportType::Excel:
            out += "</Table>\r\n</Worksheet>\r\n</Workbook>\r\n";
            break;
    }
}

}  // namespace

const std::vector<ExportTypeInfo>& export_types() {
    // Built once, on first use, and shared by the lookups below.
    static const std::vector<ExportTypeInfo> all = {
        {ExportType::Text, "Text File (*.txt)", ".TXT", "txt"},
        {ExportType::Csv, "Comma Separated Values (*.csv)", ".CSV", "csv"},
        {ExportType::Html, "HTML (*.htm)", ".HTM", "htm"},
        {ExportType::Xml, "XML (*.xml)", ".XML", "xml"},
        {ExportType::Excel, "Excel Spreadsheet (*.xls)", ".XLS", "xls"},
    };
    return all;
}

const ExportTypeInfo& export_type_info(ExportType type) {
    for (const ExportTypeInfo& info : export_types())
        if (info.type == type) return info;
    // An unlisted value falls back to the first entry, Text.
    return export_types().front();
}

std::optional<ExportType> export_type_named(std::string_view name) {
    for (const ExportTypeInfo& info : export_types())
        if (equals_ignore_case(name, info.name)) return info.type;
    return std::nullopt;
}

std::string export_target(const std::string& chosen, ExportType type) {
    // The type's ending is appended as it stands, without checking what the chosen name already
    // ends with.
    return chosen + export_type_info(type).ending;
}

ExportResult export_grid(const GameTable& table, const ExportView& view, ExportType type,
                         const std::string& path) {
    // Cleared so that ExportWriter::fail reports only an error code set during this export.
    errno = 0;
    ExportWriter writer(path);
    if (!writer.ok()) return {false, writer.error()};
    write_header(writer.out(), view, type);
    for (const int position : view.rows) {
        write_row(writer.out(), view, type, table.row_at(position));
        writer.maybe_flush();
        // After a write error the loop stops, but the footer and finish still run. finish then
        // discards the file and the first error is returned.
        if (!writer.ok()) break;
    }
    write_footer(writer.out(), type);
    if (!writer.finish()) return {false, writer.error()};
    return {true, {}};
}

std::string export_success_message(const std::string& target) {
    return "Game data successfully dumped to file \"" + target + "\".";
}

std::string export_failure_message(const std::string& error) {
    return "An error occured whilst dumping the games list to file. The error is: -\n" + error;
}

}  // namespace tav
