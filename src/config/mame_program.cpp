/*
 * Finds out which command-line options a MAME program accepts, and where it keeps ROMs and
 * snapshots, by running it. ask_mame_program first looks in the cache file in the storage folder,
 * matching the program's path and its size-and-dates stamp. On a miss it runs the program with
 * -showconfig, then with -showusage if that gives no answer, each under a time limit with output
 * sent to a scratch file. It stores the result at the front of the cache, keeping at most 16
 * entries. add_configured_mame_folders expands the answer's configured paths into folders and adds
 * them to an emulator record.
 */
#include "config/mame_program.h"

#include <chrono>

#include "config/config_files.h"
#include "config/registry.h"
#include "core/keyed_text.h"
#include "core/paths.h"
#include "core/storage.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// Must be the cache file's exact first line: read_mame_programs returns no entries for any other
// first line, so every program is asked again.
constexpr const char* kHeader = "TAVRIN MAME PROGRAM ANSWERS";
// -showconfig prints in a fraction of a second; a program that takes longer
// than this is not a MAME that answers.
constexpr auto kAskLimit = std::chrono::seconds(10);
// Entries kept in the cache: the programs asked last.
constexpr std::size_t kKeptPrograms = 16;

// ASCII letters, digits and underscore only, so "rompath" and "snapshot_directory" pass and "a.b"
// or "<<<" do not.
bool is_name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Used by both parsers and the cache reader to drop any word that cannot be an option name; an
// empty name is never one.
bool is_option_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!is_name_character(c)) return false;
    return true;
}

// The value of a -showconfig line: the rest after the blanks, without the
// quotes MAME puts around a value with blanks.
std::string config_value(std::string_view rest) {
    // Example: the rest `   "C:\My Roms"` becomes C:\My Roms. The quotes are removed only when
    // both ends have one; a single leading quote stays.
    std::string v = trim(rest);
    while (!v.empty() && v.back() == '\t') v.pop_back();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

// The cache entry while it is read: complete once its last line names as
// many options as it held.
struct CacheEntry {
    // The program's path, stamp and answer as rebuilt from the cache lines.
    MameProgramEntry entry;
    // Stays -1 until key 9 is read. read_mame_programs then treats the entry as closed and keeps
    // it only if this count equals the number of options read.
    int declaredOptions = -1;
};

// Gives each option kind its own key. Writing emits one line per option of that kind, in the map's
// name order. Reading drops a name that is not an option name, so the options read fall short of
// the key-9 count and the whole entry is discarded.
keyed::Field<CacheEntry> option_lines(int key, MameOptionKind kind) {
    return {key,
            [kind](CacheEntry& r, std::string_view v, keyed::Reading&) {
                // A name that appears under two keys is counted once (the later kind wins), which
                // also makes the count differ from key 9.
                if (is_option_name(v)) r.entry.answer.options[std::string(v)] = kind;
            },
            [key, kind](const CacheEntry& r, keyed::Writing& w) {
                for (const auto& [name, k] : r.entry.answer.options)
                    if (k == kind) w.line(key, name);
            }};
}

// Plain text fields of the entry (path, stamp), selected by member pointer.
keyed::Field<CacheEntry> entry_text(int key, std::string MameProgramEntry::*member) {
    return {
        key, [member](CacheEntry& r, std::string_view v, keyed::Reading&) { r.entry.*member = v; },
        [key, member](const CacheEntry& r, keyed::Writing& w) { w.line(key, r.entry.*member); }};
}

// The same for the text fields of the answer (rompath, snapshot directory).
keyed::Field<CacheEntry> answer_text(int key, std::string MameProgramAnswer::*member) {
    return {key,
            [member](CacheEntry& r, std::string_view v, keyed::Reading&) {
                r.entry.answer.*member = v;
            },
            [key, member](const CacheEntry& r, keyed::Writing& w) {
                w.line(key, r.entry.answer.*member);
            }};
}

// Keys 1 to 9, written in this order. Key 1 (the path) is the first key, and it starts a new entry
// when read. Key 9 is last and closes the entry. Built once on first use.
const keyed::Format<CacheEntry>& cache_format() {
    static const keyed::Format<CacheEntry> format(
        keyed::LineShape::comma(), {kHeader, keyed::Header::Check::Exact},
        {entry_text(1, &MameProgramEntry::path),
         entry_text(2, &MameProgramEntry::stamp),
         {3,
          [](CacheEntry& r, std::string_view v, keyed::Reading&) {
              // Key 3 holds the answered flag as yes/no text.
              r.entry.answer.answered = yes_no(v);
          },
          [](const CacheEntry& r, keyed::Writing& w) { w.line(3, yn(r.entry.answer.answered)); }},
         answer_text(4, &MameProgramAnswer::rompath),
         answer_text(5, &MameProgramAnswer::snapshotDirectory),
         option_lines(6, MameOptionKind::Switch),
         option_lines(7, MameOptionKind::Value),
         option_lines(8, MameOptionKind::Either),
         {9,
          [](CacheEntry& r, std::string_view v, keyed::Reading&) {
              // Once this is set, read_mame_programs ignores further lines until the next key 1.
              r.declaredOptions = text_to_number(v);
          },
          [](const CacheEntry& r, keyed::Writing& w) {
              // Writes the size of the map. Each option has one kind, so this equals the total
              // number of lines written under keys 6 to 8.
              w.line(9, std::to_string(r.entry.answer.options.size()));
          }}});
    return format;
}

// Size, last write and last change: a program replaced or rebuilt in place
// gets another stamp.
std::optional<std::string> program_stamp(const std::string& path) {
    // nullopt when the file cannot be examined; ask_mame_program then returns a not-answered
    // answer and caches nothing.
    const auto stamp = platform::file_stamp(path);
    if (!stamp) return std::nullopt;
    return std::to_string(stamp->size) + " " + std::to_string(stamp->modifiedNs) + " " +
           std::to_string(stamp->changedNs);
}

// Where the question's output goes for the moment: TAVCFG, or the system's
// temporary folder in read-only mode (nothing is written in TAVCFG then).
std::string scratch_folder(const Context& ctx) {
    // Outside read-only mode the output goes to the storage folder, where a leftover one is
    // cleaned up like an unfinished save.
    if (!ctx.flags.readonlymode) return storage_folder(ctx);
    // An unset or empty TMPDIR falls back to /tmp.
    const auto tmp = platform::get_env("TMPDIR");
    return with_separator(tmp && !tmp->empty() ? *tmp : std::string("/tmp"));
}

// Runs the program with one question; its output, or nullopt when it could
// not be asked or did not end in time. `status` gets its exit status.
std::optional<std::string> ask(const Context& ctx, const std::string& programPath,
                               const std::string& question, int& status) {
    // Named as an unfinished save (".name.XXXXXX"): one left behind by a
    // killed run is removed at the next start. Two copies asking at once
    // (read-only mode shares the temporary folder) get different names.
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Six base-36 digits of the steady clock count, lowest digit first. Example: a count of 37
    // gives "110000" (37 mod 36 is 1, then 1, then zeros).
    auto n = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    std::string suffix;
    for (int i = 0; i < 6; ++i, n /= 36) suffix += kDigits[n % 36];
    // substr(1) drops the dash: "-showconfig" gives "<folder>.showconfig.txt.<suffix>".
    const std::string output = scratch_folder(ctx) + "." + question.substr(1) + ".txt." + suffix;
    platform::ChildOptions options;
    // The program runs in its own folder, the same folder that mame_path_folders later takes
    // relative configured paths from.
    options.folder = folder_part(programPath);
    options.outputFile = output;
    platform::ChildProcess child = platform::ChildProcess::start(programPath, {question}, options);
    if (!child.started()) {
        platform::remove_file(output);
        return std::nullopt;
    }
    // Holds the exit status, or nothing when the limit ran out first.
    const auto ended = child.wait_for(kAskLimit);
    if (!ended) {
        // On a timeout the child is stopped and its partial output removed; `status` is left
        // unchanged.
        child.terminate();
        platform::remove_file(output);
        return std::nullopt;
    }
    status = *ended;
    std::string text;
    const auto read = platform::read_file(output, text);
    // Removed before the read result is checked, so no scratch file is left either way.
    platform::remove_file(output);
    if (read != platform::ReadResult::Complete) return std::nullopt;
    return text;
}

// The answer of the program itself; nullopt when asking failed in a way
// that may go better next time (not started, too slow, unreadable output).
std::optional<MameProgramAnswer> ask_program(const Context& ctx, const std::string& programPath) {
    // The order of the two questions matters. -showconfig is asked first because only it tells a
    // switch from a value and gives rompath and snapshot_directory.
    int status = 0;
    const auto config = ask(ctx, programPath, "-showconfig", status);
    if (!config) return std::nullopt;
    if (status == 0) {
        MameProgramAnswer answer = parse_mame_showconfig(*config);
        // A zero exit with no option line falls through to -showusage, as does a nonzero exit.
        if (answer.answered) return answer;
    }
    // Both questions are asked with the same `status`, which is overwritten by the second run.
    const auto usage = ask(ctx, programPath, "-showusage", status);
    if (!usage) return std::nullopt;
    if (status == 0) return parse_mame_showusage(*usage);
    // The program ran but did not answer either question. This gives a not-answered value (not
    // nullopt), which ask_mame_program caches, so an old build is not asked again until its file
    // changes.
    return MameProgramAnswer{};
}

}  // namespace

// Either counts as a switch, so a program that only answered -showusage accepts both "-name" and
// "-noname".
bool MameProgramAnswer::knows_switch(std::string_view name) const {
    const auto it = options.find(std::string(name));
    return it != options.end() && it->second != MameOptionKind::Value;
}

// Any known kind counts, including Switch, because a number option set to 0 or 1 is parsed as a
// switch.
bool MameProgramAnswer::knows_value(std::string_view name) const {
    return knows(name);
}

// Example: "-nowindow" is accepted when "nowindow" is known, or when "window" is a Switch or
// Either. "-no" alone is rejected by the length test, and "-" by the first test.
bool MameProgramAnswer::knows_argument(std::string_view argument) const {
    if (argument.size() < 2 || argument.front() != '-') return false;
    const std::string_view name = argument.substr(1);
    if (knows(name)) return true;
    return name.size() > 2 && name.substr(0, 2) == "no" && knows_switch(name.substr(2));
}

// Each non-comment line whose first word is an option name adds that option; its value decides the
// kind.
MameProgramAnswer parse_mame_showconfig(std::string_view text) {
    MameProgramAnswer answer;
    LineReader lines(text);
    std::string line;
    while (lines.next(line)) {
        const std::string t = trim(line);
        if (t.empty() || t.front() == '#') continue;
        // The name ends at the first blank or tab. A line with no blank is a name with an empty
        // value.
        const auto end = t.find_first_of(" \t");
        const std::string name = t.substr(0, end);
        // Skips lines whose first word contains other characters, such as section banners.
        if (!is_option_name(name)) continue;
        const std::string value = end == std::string::npos
                                      ? std::string()
                                      : config_value(std::string_view(t).substr(end));
        // Example: "window 0" gives a Switch; "rompath roms" and an empty value give a Value.
        answer.options[name] =
            value == "0" || value == "1" ? MameOptionKind::Switch : MameOptionKind::Value;
        if (name == "rompath") answer.rompath = value;
        if (name == "snapshot_directory") answer.snapshotDirectory = value;
    }
    // A text with no option line is not-answered, so ask_program goes on to -showusage.
    answer.answered = !answer.options.empty();
    return answer;
}

MameProgramAnswer parse_mame_showusage(std::string_view text) {
    MameProgramAnswer answer;
    LineReader lines(text);
    std::string line;
    while (lines.next(line)) {
        // Only lines with a dash in the first column count; indented description lines are
        // skipped.
        if (line.size() < 2 || line.front() != '-') continue;
        const auto end = line.find_first_of(" \t");
        // The length is end-1 because the dash is skipped. Example: "-rompath   path to roms"
        // gives "rompath". A line with no blank takes the rest.
        const std::string name = line.substr(1, end == std::string::npos ? end : end - 1);
        if (is_option_name(name)) answer.options[name] = MameOptionKind::Either;
    }
    answer.answered = !answer.options.empty();
    return answer;
}

// Copies `value` character by character, replacing variables along the way. Example: "$HOME/roms"
// with HOME=/h gives "/h/roms".
std::string expand_mame_variables(std::string_view value, const EnvLookup& env) {
    std::string out;
    std::size_t i = 0;
    // "~" is replaced only when it stands alone or before "/"; "~user" is copied as it is. An
    // unset HOME gives an empty text.
    if (!value.empty() && value.front() == '~' && (value.size() == 1 || value[1] == '/')) {
        out += env("HOME").value_or("");
        i = 1;
    }
    while (i < value.size()) {
        const char c = value[i];
        // A "$" as the last character is copied literally.
        if (c != '$' || i + 1 >= value.size()) {
            out += c;
            ++i;
            continue;
        }
        std::string name;
        std::size_t next = i + 1;
        if (value[next] == '{') {
            const auto close = value.find('}', next);
            // "${" with no closing brace: the rest is copied literally and expansion stops.
            if (close == std::string_view::npos) {
                out += value.substr(i);
                break;
            }
            // The name is everything between the braces, so "${}" gives an empty name.
            name = std::string(value.substr(next + 1, close - next - 1));
            next = close + 1;
        } else {
            while (next < value.size() && is_name_character(value[next])) name += value[next++];
        }
        // "$" with no name after it ("$-", "${}") is copied literally, and scanning goes on with
        // the next character.
        if (name.empty()) {
            out += c;
            ++i;
            continue;
        }
        // An unset variable expands to an empty text.
        out += env(name).value_or("");
        i = next;
    }
    return out;
}

std::vector<std::string> mame_path_folders(std::string_view value, const EnvLookup& env,
                                           std::string_view baseFolder) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    // `<=` lets the piece after a trailing ";" be visited too. An empty piece is skipped, so an
    // empty value gives no folders.
    while (start <= value.size()) {
        auto end = value.find(';', start);
        if (end == std::string_view::npos) end = value.size();
        // Each piece is expanded before it is trimmed, so a variable that expands to blanks
        // becomes an empty piece.
        const std::string item = trim(expand_mame_variables(value.substr(start, end - start), env));
        if (!item.empty()) {
            // Example: "roms;/usr/share/roms" with base "/opt/mame" gives "/opt/mame/roms/" (made
            // absolute by platform::absolute_path) and "/usr/share/roms/".
            std::string folder = item.front() == platform::kSep
                                     ? item
                                     : platform::absolute_path(with_separator(baseFolder) + item);
            folders.push_back(with_separator(folder));
        }
        start = end + 1;
    }
    return folders;
}

// The process environment in the EnvLookup shape that the expansion functions take.
std::optional<std::string> process_env(const std::string& name) {
    return platform::get_env(name);
}

std::string mame_programs_text(const std::vector<MameProgramEntry>& entries) {
    std::string out = std::string(kHeader) + "\r\n";
    // Each entry is written with declaredOptions -1; that does not matter, since key 9 is written
    // from the map's size.
    for (const auto& entry : entries) cache_format().write(CacheEntry{entry, -1}, out);
    return out;
}

std::vector<MameProgramEntry> read_mame_programs(std::string_view text) {
    std::vector<MameProgramEntry> entries;
    const auto& format = cache_format();
    LineReader lines(text);
    std::string line;
    // A missing or different first line gives an empty list.
    if (!lines.next(line) || line != kHeader) return entries;
    // One entry at a time; `open` says whether lines belong to one.
    CacheEntry current;
    bool open = false;
    // Reading without base folders: the cache holds absolute paths.
    keyed::Reading reading({});
    // Keeps the entry only when its key 9 was read and matches the option count, and path and
    // stamp are non-empty. A file cut off mid-entry therefore loses only that entry.
    const auto finish = [&] {
        if (open && current.declaredOptions >= 0 &&
            static_cast<std::size_t>(current.declaredOptions) ==
                current.entry.answer.options.size() &&
            !current.entry.path.empty() && !current.entry.stamp.empty())
            entries.push_back(std::move(current.entry));
        current = CacheEntry{};
        open = false;
    };
    while (lines.next(line)) {
        const auto l = keyed::parse_line(format.shape(), line);
        if (!l) continue;
        // Key 1 ends any open entry (keeping or dropping it) and starts the next one.
        if (l->key == format.first_key()) {
            finish();
            open = true;
        }
        // Lines after an entry's last line belong to no entry.
        if (!open || current.declaredOptions >= 0) continue;
        format.read_value(*l, current, reading);
    }
    finish();
    return entries;
}

MameProgramAnswer ask_mame_program(const Context& ctx, const std::string& programPath) {
    const auto stamp = program_stamp(programPath);
    // No stamp gives a not-answered answer and leaves the cache untouched.
    if (!stamp) return {};
    const std::string cacheFile = storage_folder(ctx) + kMameProgramsFile;
    std::string text;
    std::vector<MameProgramEntry> entries;
    // A missing or unreadable cache reads as empty.
    if (platform::read_file(cacheFile, text) == platform::ReadResult::Complete)
        entries = read_mame_programs(text);
    // A hit needs both the same path and the same stamp; a rebuilt program is asked again.
    for (const auto& entry : entries)
        if (entry.path == programPath && entry.stamp == *stamp) return entry.answer;

    const auto answer = ask_program(ctx, programPath);
    // Asking failed (not started, too slow, unreadable output): nothing is cached, so the next
    // call asks again.
    if (!answer) return {};
    if (!ctx.flags.readonlymode) {
        // Any older entry for this path (with an older stamp) is removed. The new one goes first,
        // and truncating to 16 keeps the ones asked most recently.
        std::erase_if(entries, [&](const MameProgramEntry& e) { return e.path == programPath; });
        entries.insert(entries.begin(), MameProgramEntry{programPath, *stamp, *answer});
        if (entries.size() > kKeptPrograms) entries.resize(kKeptPrograms);
        // A cache that cannot be written only means asking again next time.
        platform::replace_file_atomically(cacheFile, mame_programs_text(entries));
    }
    return *answer;
}

namespace {

// Compares with same_path, relative to the program folder, so a stored relative path matches the
// same folder given another way.
bool has_same_path(const Context& ctx, const std::vector<std::string>& list,
                   const std::string& folder) {
    for (const auto& item : list)
        if (same_path(item, folder, ctx.programFolder)) return true;
    return false;
}

}  // namespace

// A record whose program file is not a MAME name, is missing or not executable, or does not answer
// adds nothing and returns false.
bool add_configured_mame_folders(const Context& ctx, eemurec& rec) {
    if (!is_mame_program(rec.programfile)) return false;
    const std::string folder = resolve_path(ctx, trim(rec.programfolder));
    // The program is found by joining the resolved folder and the trimmed file name.
    const auto program = platform::find_existing(with_separator(folder) + trim(rec.programfile));
    if (!program || !platform::is_executable_file(*program)) return false;
    const MameProgramAnswer answer = ask_mame_program(ctx, *program);
    if (!answer.answered) return false;
    bool any = false;
    // Relative rompath items are taken from the program's folder.
    for (const auto& rom : mame_path_folders(answer.rompath, process_env, folder)) {
        const auto real = platform::find_existing(rom);
        // Only existing folders count. `any` becomes true even when the folder was already in the
        // list.
        if (!real || !platform::folder_exists(*real)) continue;
        any = true;
        // Stored relative to the program folder when possible and cut to the entry capacity, as
        // the editor stores folders.
        const std::string stored = program_relative_path(with_separator(*real), ctx.programFolder);
        if (!has_same_path(ctx, rec.gamefolders, stored))
            rec.gamefolders.push_back(cut(stored, kFolderEntryCapacity));
    }
    // Snapshots are stored there once the user takes one: the folder counts
    // before it exists.
    for (const auto& snap : mame_path_folders(answer.snapshotDirectory, process_env, folder)) {
        // No existence check here, unlike the ROM folders above.
        const std::string stored = program_relative_path(snap, ctx.programFolder);
        if (!has_same_path(ctx, rec.screenshotfolders, stored))
            rec.screenshotfolders.push_back(cut(stored, kFolderEntryCapacity));
    }
    return any;
}

}  // namespace tav
