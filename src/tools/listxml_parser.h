// MAME's game list of today's releases: the -listxml output, read as a
// stream (it is about 270 MB) into the same seven values as -listinfo.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// utf8_to_latin1: the parser's texts become the catalogue's Latin-1 with it.
#include "core/text_encoding.h"
#include "tools/listinfo_parser.h"

namespace tav {

// How a -listxml read ended.
enum class ListXmlStatus {
    Complete,
    Stopped,  // the sink or the caller stopped it
    Broken,   // not well-formed XML, or cut short
};

// Feeds -listxml text in blocks of any size. Each machine (or "game" of
// older releases) with a driver element that is neither a device nor a BIOS
// set goes to the sink: name, romof as parent, clone when cloneof is
// present, description, year and manufacturer (entities decoded, text as
// Latin-1), and working when the driver's status is "good". The year rules
// of keep_listed_game apply.
class ListXmlParser {
public:
    explicit ListXmlParser(GameSink sink);
    ~ListXmlParser();
    ListXmlParser(const ListXmlParser&) = delete;
    ListXmlParser& operator=(const ListXmlParser&) = delete;

    // The next block; `last` for the final one (it may be empty). False
    // once the parse has ended: see status().
    bool feed(const char* data, std::size_t size, bool last);
    ListXmlStatus status() const;
    // Expat's description of a broken document, with its line.
    std::string error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads a whole file through the parser in 64 KB blocks; `block` hears the
// bytes of each block read and may answer false to stop. A file that
// cannot be opened or read is Broken.
ListXmlStatus parse_listxml_file(const std::string& path, const GameSink& sink,
                                 const std::function<bool(std::size_t bytes)>& block = {});

}  // namespace tav
