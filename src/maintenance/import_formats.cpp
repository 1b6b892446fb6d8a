#include "maintenance/import_formats.h"

#include <algorithm>
#include <ctime>
#include <deque>
#include <fstream>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "config/config_files.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/text_encoding.h"
#include "maintenance/catver_reader.h"
#include "maintenance/datafile_conversion.h"
#include "maintenance/file_lines.h"
#include "maintenance/logiqx_reader.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kConvertedImportName = "converted_import.tmp";
// The directive wizsort.ini is read with: catver.ini is MAME's too.
constexpr const char* kMameDirective =
    "[emulator=MAME.EXE;DMAME.EXE;MAME32.EXE;MAMEW.EXE;MAMEPP.EXE;DMAMEPP.EXE;MAMEWPP.EXE]";

// Headers of the field format other than the two catver.ini has.
constexpr const char* kOtherFieldHeaders[] = {
    "[DESCRIPTION]", "[DESC]",         "[GAME DESCRIPTION]",
    "[YEAR]",        "[MANUFACTURER]", "[DATE]",
    "[CLONE]",       "[WORKING]",      "[PARENT]",
    "[GENRE]",       "[DRIVER]",       "[RESOLUTION]",
    "[BIOS]",        "[MATURE]",       "[SET]"};

// How many leading bytes decide that a file is no text at all.
constexpr std::size_t kBinaryProbeBytes = 4096;

// The real path of an existing file, found ignoring letter case; "" when none.
std::string existing_file(const std::string& path) {
    if (path.empty()) return {};
    const auto real = platform::find_existing(path);
    return real && platform::file_exists(*real) ? *real : std::string();
}

bool holds_nul_early(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kBinaryProbeBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find('\0') != std::string::npos;
}

bool starts_with_ignore_case(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equals_ignore_case(s.substr(0, prefix.size()), prefix);
}

bool is_emulator_directive(std::string_view trimmed) {
    return starts_with_ignore_case(trimmed, "[emulator=") && trimmed.back() == ']';
}

bool is_catver(const std::string& path) {
    FileLines lines;
    if (!lines.open(path)) return false;
    bool inKnown = false, sawEntry = false;
    std::string raw;
    while (lines.next(raw)) {
        const std::string t = trim(raw);
        if (t.empty() || t.front() == ';') continue;
        if (t.front() == '[') {
            if (is_emulator_directive(t)) return false;
            const std::string u = upper(t);
            for (const char* h : kOtherFieldHeaders)
                if (u == h) return false;
            const std::string section = ini_section_name(t);
            inKnown = section == "CATEGORY" || section == "VERADDED";
            continue;
        }
        if (inKnown && t.find('=') != std::string::npos && t.front() != '=') sawEntry = true;
    }
    return sawEntry;
}

const eemurec* emulator_described(const Context& ctx, const std::string& description) {
    if (description.empty()) return nullptr;
    for (const auto& rec : ctx.registry.emurecarray)
        if (rec.description == description) return &rec;
    return nullptr;
}

std::string datafile_target(const Context& ctx, const eemurec& rec) {
    const std::string folder =
        resolve_path(ctx, program_relative_path(rec.programfolder, ctx.programFolder));
    return with_separator(folder) + "Tavrin_exe_datafile_" +
           strip_short_extension(rec.programfile) + ".dat";
}

// The current date and time as the user's locale writes them briefly.
std::string now_text() {
    const std::time_t t = std::time(nullptr);
    const std::tm* local = std::localtime(&t);
    if (!local) return {};
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale in the environment: the classic one writes it too.
    }
    out << std::put_time(local, "%x %X");
    return out.str();
}

// A converted file: its opening lines, then groups of lines under their
// field header, an empty line between two groups.
struct FieldFile {
    std::vector<std::string> preamble;
    // A deque: the references group() hands out stay valid as groups are added.
    std::deque<std::pair<std::string, std::vector<std::string>>> groups;

    std::vector<std::string>& group(const char* header) {
        for (auto& g : groups)
            if (g.first == header) return g.second;
        return groups.emplace_back(header, std::vector<std::string>{}).second;
    }
    bool empty() const {
        return std::all_of(groups.begin(), groups.end(),
                           [](const auto& g) { return g.second.empty(); });
    }
};

// The opening lines: who the file is for and when it was made, and the
// directive when there is one.
std::vector<std::string> preamble(const std::string& forWhom, const std::string& directive) {
    std::vector<std::string> lines = {"; Additional Gameinfo.dat for " + forWhom,
                                      "; Created by Tavrin.exe " + now_text(), ""};
    if (!directive.empty()) {
        lines.push_back(directive);
        lines.push_back("");
    }
    return lines;
}

// Written to a temporary file beside `target`, then renamed over it.
bool write_field_file(const std::string& target, const FieldFile& file) {
    platform::AtomicFileWriter out;
    if (!out.open(target)) return false;
    std::string block;
    bool ok = true;
    const auto line = [&](const std::string& text) {
        block += text;
        block += "\r\n";
        if (block.size() >= 64 * 1024) {
            ok = ok && out.write(block.data(), block.size());
            block.clear();
        }
    };
    for (const auto& l : file.preamble) line(l);
    bool first = true;
    for (const auto& [header, lines] : file.groups) {
        if (lines.empty()) continue;
        if (!first) line("");
        first = false;
        line(header);
        for (const auto& l : lines) line(l);
    }
    ok = ok && out.write(block.data(), block.size());
    return ok && out.commit();
}

// A file may be written to `target`: not in read-only mode, and not over
// the very file being converted.
bool may_write(const Context& ctx, const std::string& source, const std::string& target) {
    return !ctx.flags.readonlymode && !platform::same_file(source, target);
}

// The game of a converted line. The import compares games without a short
// extension, so a name that ends like one ("Game v1.1") gets a ".zip" that
// the import takes off again. Names the import could not read back (with
// "=" in them) give "".
std::string game_key(const std::string& name) {
    const std::string n = trim(name);
    if (n.empty() || n.find('=') != std::string::npos) return {};
    return strip_short_extension(n) == n ? n : n + ".zip";
}

// game="value": the import takes one pair of quotes off a value, so a value
// starting or ending with a quote of its own keeps it.
std::string value_line(const std::string& game, const std::string& value) {
    return game + "=\"" + value + "\"";
}

FieldFile logiqx_field_file(const std::string& source) {
    FieldFile file;
    auto& descriptions = file.group("[DESCRIPTION]");
    auto& years = file.group("[YEAR]");
    auto& makers = file.group("[MANUFACTURER]");
    auto& parents = file.group("[PARENT]");
    auto& clones = file.group("[CLONE]");
    // A file broken part way still gives the games read before the break.
    read_logiqx_file(source, [&](const LogiqxGame& g) {
        const std::string key = game_key(g.name);
        if (key.empty()) return true;
        if (!g.description.empty()) descriptions.push_back(value_line(key, g.description));
        if (!g.year.empty()) years.push_back(value_line(key, g.year));
        if (!g.manufacturer.empty()) makers.push_back(value_line(key, g.manufacturer));
        const std::string& parent = g.cloneof.empty() ? g.romof : g.cloneof;
        if (!parent.empty()) parents.push_back(value_line(key, parent));
        if (!g.cloneof.empty()) clones.push_back(key + "=Y");
        return true;
    });
    return file;
}

FieldFile catver_field_file(const std::string& source) {
    FieldFile file;
    auto& categories = file.group("[CATEGORY]");
    auto& versions = file.group("[VERADDED]");
    auto& mature = file.group("[MATURE]");
    FileLines lines;
    if (!lines.open(source)) return file;
    CatVerReader reader;
    CatVerEntry entry;
    std::string raw;
    while (lines.next(raw)) {
        if (!reader.line(raw, entry)) continue;
        const std::string key = game_key(entry.set);
        if (key.empty()) continue;
        if (entry.section == CatVerEntry::Section::VerAdded) {
            versions.push_back(value_line(key, entry.value));
            continue;
        }
        if (!entry.value.empty()) categories.push_back(value_line(key, entry.value));
        if (entry.mature) mature.push_back(key + "=Y");
    }
    return file;
}

enum class Conversion { Converted, NothingConverted, TargetUnusable };

Conversion convert_datafile_into(const Context& ctx, const std::string& source,
                                 const std::string& description, const eemurec& rec,
                                 const std::string& target) {
    if (!may_write(ctx, source, target)) return Conversion::TargetUnusable;
    FileLines lines;
    if (!lines.open(source)) return Conversion::NothingConverted;
    DatafileConversion conversion;
    std::string raw;
    while (lines.next(raw)) conversion.learn(eight_bit_to_latin1(raw));
    if (!lines.rewind()) return Conversion::NothingConverted;
    while (lines.next(raw)) conversion.add(eight_bit_to_latin1(raw));
    // A file that holds no game line converts to nothing: the emulator's
    // earlier converted file stays as it was.
    if (conversion.descriptions().empty()) return Conversion::NothingConverted;
    conversion.finish();
    FieldFile file;
    file.preamble = preamble(description, "[Emulator=" + rec.programfile + "]");
    file.group("[DESCRIPTION]") = conversion.descriptions();
    file.group("[YEAR]") = conversion.years();
    file.group("[MANUFACTURER]") = conversion.manufacturers();
    return write_field_file(target, file) ? Conversion::Converted : Conversion::TargetUnusable;
}

// Logiqx and catver.ini: into the emulator's converted datafile when an
// emulator is chosen and it can be written, else into the working file.
std::string convert_other(Context& ctx, const std::string& source, ImportFormat format,
                          const std::string& description) {
    if (ctx.flags.readonlymode) return {};
    FieldFile file =
        format == ImportFormat::Logiqx ? logiqx_field_file(source) : catver_field_file(source);
    if (const eemurec* rec = emulator_described(ctx, description)) {
        file.preamble = preamble(description, "[Emulator=" + rec->programfile + "]");
        const std::string target = datafile_target(ctx, *rec);
        // Nothing read: an earlier converted file of the emulator stays.
        if (!file.empty() && may_write(ctx, source, target) && write_field_file(target, file))
            return target;
    } else {
        // Without an emulator only a directive names the games' emulators:
        // catver.ini's are MAME's, a Logiqx file does not say.
        file.preamble =
            preamble(file_part(source), format == ImportFormat::CatVer ? kMameDirective : "");
    }
    const std::string target = converted_import_path(ctx);
    if (!may_write(ctx, source, target)) return {};
    return write_field_file(target, file) ? target : std::string();
}

}  // namespace

ImportFormat detect_import_format(const std::string& path) {
    const std::string real = existing_file(path);
    if (real.empty() || holds_nul_early(real)) return ImportFormat::Field;
    const std::string root = xml_root_element(real);
    if (root == "datafile") return ImportFormat::Logiqx;
    // Other XML (MAME's own list) is none of the line-based kinds either.
    if (!root.empty()) return ImportFormat::Field;
    if (is_catver(real)) return ImportFormat::CatVer;
    if (is_datafile(real)) return ImportFormat::Datafile;
    return ImportFormat::Field;
}

bool is_datafile(const std::string& path) {
    FileLines lines;
    const std::string real = existing_file(path);
    if (real.empty() || !lines.open(real)) return false;
    int found = 0;
    std::string raw;
    for (int n = 0; n < 20 && lines.next(raw); ++n) {
        const std::string u = upper(trim(raw));
        if (u == "[CREDITS]" || u == "[DAT]" || u == "[EMULATOR]" || u == "[GAMES]") ++found;
    }
    return found >= 2;
}

std::string convert_datafile(Context& ctx, const std::string& datafile,
                             const std::string& emulatorDescription) {
    const eemurec* rec = emulator_described(ctx, emulatorDescription);
    if (!rec) return datafile;
    platform::set_current_folder(ctx.programFolder);
    const std::string source = existing_file(datafile);
    if (source.empty()) return datafile;
    const std::string target = datafile_target(ctx, *rec);
    return convert_datafile_into(ctx, source, emulatorDescription, *rec, target) ==
                   Conversion::Converted
               ? target
               : datafile;
}

std::string field_format_file(Context& ctx, const std::string& path, ImportFormat format,
                              const std::string& emulatorDescription) {
    if (format == ImportFormat::Field) return path;
    platform::set_current_folder(ctx.programFolder);
    const std::string source = existing_file(path);
    if (source.empty()) return {};
    if (format == ImportFormat::Datafile) {
        const eemurec* rec = emulator_described(ctx, emulatorDescription);
        if (!rec) return path;
        switch (convert_datafile_into(ctx, source, emulatorDescription, *rec,
                                      datafile_target(ctx, *rec))) {
            case Conversion::Converted:
                return datafile_target(ctx, *rec);
            case Conversion::NothingConverted:
                return path;
            case Conversion::TargetUnusable:
                // An emulator folder the user may not write (a system folder):
                // the conversion still serves this import from TAVCFG.
                if (ctx.flags.readonlymode) return path;
                return convert_datafile_into(ctx, source, emulatorDescription, *rec,
                                             converted_import_path(ctx)) == Conversion::Converted
                           ? converted_import_path(ctx)
                           : path;
        }
    }
    return convert_other(ctx, source, format, emulatorDescription);
}

std::string converted_datafile_path(const Context& ctx, int emulator) {
    const auto& records = ctx.registry.emurecarray;
    if (emulator < 1 || static_cast<std::size_t>(emulator) > records.size()) return {};
    return datafile_target(ctx, records[static_cast<std::size_t>(emulator) - 1]);
}

std::string converted_import_path(const Context& ctx) {
    return tavcfg_file(ctx, kConvertedImportName);
}

void remove_converted_import(const Context& ctx, const std::string& path) {
    if (!path.empty() && path == converted_import_path(ctx)) platform::remove_file(path);
}

}  // namespace tav
