// The kinds of file an import reads, told apart by their content, and their
// conversion into the field format the import itself reads.
#pragma once

#include <string>

namespace tav {

struct Context;

enum class ImportFormat {
    Field,     // the field format (also wizsort.ini, which the import reads as it is)
    Datafile,  // a TOSEC, GoodTools or RomCenter datafile ("¬"-separated lines)
    Logiqx,    // a Logiqx XML datafile (<datafile> with <game> or <machine>)
    CatVer,    // catver.ini ([Category] and [VerAdded] sections of set=value lines)
};

// What kind of file `path` is, by its content; Field when it is none of
// the others (or cannot be read).
ImportFormat detect_import_format(const std::string& path);

// A TOSEC, GoodTools or RomCenter datafile: at least two of its first 20
// lines are one of "[CREDITS]", "[DAT]", "[EMULATOR]", "[GAMES]".
bool is_datafile(const std::string& path);

// Converts a datafile into the field format for the emulator described
// `emulatorDescription`: the path of the converted file, or the datafile's
// own path when nothing was converted.
std::string convert_datafile(Context& ctx, const std::string& datafile,
                             const std::string& emulatorDescription);

// The field-format file to import for `path` of kind `format`: the file
// itself for Field, the converted file for the others (a Datafile through
// convert_datafile); "" when it cannot be converted.
std::string field_format_file(Context& ctx, const std::string& path, ImportFormat format,
                              const std::string& emulatorDescription);

}  // namespace tav
