// MAME's history file as it is published today, history.xml:
//   <?xml ...?><history ...><entry><systems><system name="pacman"/>...</systems>
//   <software><item list="a2600" name="pacman"/></software><text>...</text></entry>...
// It carries the same entries as history.dat. An entry is found by the names
// of its systems (software items name software lists' sets, never a MAME
// game), and it reads as the history.dat entry it stands for, so that both
// files give the same information text.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "info/history_dat.h"
#include "info/info_text_file.h"

namespace tav {

// A history file is read as history.xml when its name ends in ".xml" (any case).
bool is_history_xml(std::string_view path);

// The history.dat form of one <entry> element (`element`, its bytes in the
// file) read after the file's `prolog` (the bytes before its root element,
// which carry the declared encoding and any entity declarations):
//   "$info=" + the system names, each followed by a comma;
//   "$" + list + "=" + the item names, each followed by a comma, per
//   software list in the order the lists first appear;
//   "$bio" and the text, its entities decoded and the white space that
//   indents it in the document cut from both ends.
// Text is UTF-8, as today's history.dat is. nullopt when the element is not
// well-formed XML.
std::optional<std::string> history_xml_entry_as_dat(std::string_view prolog,
                                                    std::string_view element);

// The text of an entry that `index` found in the file at `path`, in the
// history.dat form; nullopt when it cannot be read.
std::optional<std::string> read_history_entry(const std::string& path, const HistoryDatIndex& index,
                                              const ByteRange& entry);

}  // namespace tav
