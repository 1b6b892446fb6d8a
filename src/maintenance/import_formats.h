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
// the others (or cannot be read). In this order: XML whose root is
// <datafile> is Logiqx; a file with a [Category] or [VerAdded] section
// holding set=value lines, and neither another field header nor an emulator
// directive, is CatVer; a datafile (is_datafile) is Datafile.
ImportFormat detect_import_format(const std::string& path);

// A TOSEC, GoodTools or RomCenter datafile: at least two of its first 20
// lines are one of "[CREDITS]", "[DAT]", "[EMULATOR]", "[GAMES]".
bool is_datafile(const std::string& path);

// Converts a datafile into the field format for the emulator described
// `emulatorDescription`: the path of the converted file, or the datafile's
// own path when nothing was converted. The converted file is the
// emulator's converted_datafile_path, which later rebuilds import.
// Lines are read as Windows-1252 ("¬" is the byte 172), or as UTF-8 where
// a line is valid UTF-8 beyond ASCII (a datafile saved as UTF-8).
std::string convert_datafile(Context& ctx, const std::string& datafile,
                             const std::string& emulatorDescription);

// The field-format file to import for `path` of kind `format`: the file
// itself for Field, the converted file for the others (a Datafile through
// convert_datafile); "" when it cannot be converted. A Logiqx file or
// catver.ini for a registry emulator is converted into that emulator's
// converted_datafile_path, as a datafile is; without an emulator (or when
// that file cannot be written) into converted_import_path, which the
// import removes afterwards with remove_converted_import.
std::string field_format_file(Context& ctx, const std::string& path, ImportFormat format,
                              const std::string& emulatorDescription);

// The converted datafile of registry emulator `emulator` (1-based): its
// program folder (absolute) + "Tavrin_exe_datafile_" + its program file
// without extension + ".dat". "" for a number outside the registry.
std::string converted_datafile_path(const Context& ctx, int emulator);

// The working file of a conversion made for no emulator: TAVCFG/converted_import.tmp.
std::string converted_import_path(const Context& ctx);

// Removes `path` when it is converted_import_path (the file an import
// worked from); any other file is left alone.
void remove_converted_import(const Context& ctx, const std::string& path);

}  // namespace tav
