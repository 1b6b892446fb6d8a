// What a MAME program answers about itself. Today's MAME prints every option
// it knows with -showconfig (or at least lists them with -showusage); older
// builds do not answer. The answer is asked once per program file and kept in
// TAVCFG/mameprograms.txt, keyed by the program's path, size and dates.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "records/emulator_record.h"

namespace tav {

// How an option is given on the command line.
enum class MameOptionKind {
    Switch,  // "-name" and "-noname" (shown as 0 or 1: also a number)
    Value,   // "-name VALUE"
    Either,  // listed by -showusage only, which does not say
};

struct MameProgramAnswer {
    // True when the program answered (today's MAME); false for an old build
    // that does not know the question.
    bool answered = false;
    // Every option it knows, by name without the leading "-".
    std::map<std::string, MameOptionKind> options;
    // The configured values as printed ($VARs not yet expanded).
    std::string rompath;
    std::string snapshotDirectory;

    bool knows(std::string_view name) const { return options.count(std::string(name)) > 0; }
    // "-name" and "-noname" are accepted.
    bool knows_switch(std::string_view name) const;
    // "-name VALUE" is accepted (a number shown as 0 or 1 counts).
    bool knows_value(std::string_view name) const;
    // One command-line word ("-window", "-nowindow", "-sound"): a name it knows.
    bool knows_argument(std::string_view argument) const;
};

// Looks up an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// The output of -showconfig: "name value" lines (a value with blanks is in
// double quotes), "#" comments. Not answered when it holds no option line.
MameProgramAnswer parse_mame_showconfig(std::string_view text);
// The output of -showusage: lines "-name  description". Not answered when it
// names no option.
MameProgramAnswer parse_mame_showusage(std::string_view text);

// A configured path as MAME reads it: "$NAME" and "${NAME}" replaced by the
// variable (empty when unset), a leading "~" by $HOME.
std::string expand_mame_variables(std::string_view value, const EnvLookup& env);
// The ";"-separated folders of a configured path, expanded, each ending in
// the separator; a relative one is taken from `baseFolder` (where MAME runs).
std::vector<std::string> mame_path_folders(std::string_view value, const EnvLookup& env,
                                           std::string_view baseFolder);

// The process environment.
std::optional<std::string> process_env(const std::string& name);

// The cache file's text and its reader. A damaged file, or a damaged entry,
// reads as nothing (the programs are asked again).
struct MameProgramEntry {
    std::string path;
    std::string stamp;  // size, last write and last change of the file
    MameProgramAnswer answer;
};
std::string mame_programs_text(const std::vector<MameProgramEntry>& entries);
std::vector<MameProgramEntry> read_mame_programs(std::string_view text);

// The answer of the MAME program at `programPath` (absolute, as on disk):
// from the cache when the file is unchanged, else asked (-showconfig, then
// -showusage) with a time limit and stored (not in read-only mode). A
// program that cannot be started or asked gives a not-answered answer.
MameProgramAnswer ask_mame_program(const Context& ctx, const std::string& programPath);

// For a MAME record whose folder has no ROM folder of its own (a MAME in
// /usr/games; the caller decides): asks its program and adds the existing
// folders of its configured rompath as game folders and its
// snapshot_directory as a screenshot folder, each unless the record has it
// already. True when the record now holds a configured ROM folder (also one
// it had before). Used when a MAME program is registered: by the emulator
// scan, and by the emulator page when it sets a MAME program.
bool add_configured_mame_folders(const Context& ctx, eemurec& rec);

inline constexpr const char* kMameProgramsFile = "mameprograms.txt";

}  // namespace tav
