// Path rules. Folders the program stores end with the separator and are
// relative to the program folder where possible.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// Appends the separator when the text does not end with one (empty stays empty).
std::string with_separator(std::string_view folder);
// Everything up to and including the last separator or colon ("" when none).
std::string folder_part(std::string_view path);
// Everything after the last separator or colon.
std::string file_part(std::string_view path);

// The stored form of a path: relative to the program folder, with "../"
// where needed; a relative path comes back unchanged; the program folder
// itself gives "". Every absolute path is on the program's drive here.
std::string program_relative_path(std::string_view path, std::string_view programFolder);

// Full path resolved against the working folder; "" on error.
std::string absolute_path(std::string_view path);

// Both upper-cased, trimmed and made program-relative, then compared.
bool same_path(std::string_view a, std::string_view b, std::string_view programFolder);

// Upper-cased, trimmed, one trailing separator removed, then the text after
// the last remaining separator ("/MAME/ROMS/" gives "ROMS").
std::string last_folder_name(std::string_view path);

// True when the folder exists or one level was created (no parents).
bool make_folder(std::string_view path);

}  // namespace tav
