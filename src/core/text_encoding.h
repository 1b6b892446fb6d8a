// The catalogue's text is 8-bit Latin-1, one character a byte. Files from
// outside come as UTF-8 (XML, files saved by today's editors) or in the
// Windows Western code page (Windows-1252, the old datafiles); these turn
// either into Latin-1.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// UTF-8 text as the catalogue's 8-bit (Latin-1) text: characters up to
// U+00FF as themselves, typographic quotes, dashes and the ellipsis as
// their ASCII forms, anything else as "?"; line breaks and tabs as blanks.
// The result is trimmed.
std::string utf8_to_latin1(std::string_view text);

// The Unicode character of a Windows-1252 byte. The five bytes the code
// page leaves undefined stand for themselves.
char32_t windows1252_character(unsigned char byte);

// True when the text is valid UTF-8 and holds at least one character
// beyond ASCII: a line of a file saved as UTF-8.
bool looks_like_utf8(std::string_view text);

// One line of an 8-bit text file as Latin-1, not trimmed: read as UTF-8
// when looks_like_utf8 says so, otherwise as Windows-1252 (whose quotes,
// dashes and ellipsis become their ASCII forms, as utf8_to_latin1 does);
// tabs as blanks.
std::string eight_bit_to_latin1(std::string_view line);

}  // namespace tav
