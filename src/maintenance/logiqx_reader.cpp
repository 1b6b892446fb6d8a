/*
 * Reads Logiqx XML datafiles with expat, block by block, and also finds a file's root element
 * name. LogiqxReader::feed strips leading blanks and byte order marks and passes the rest to one
 * parser whose handlers share the State. The handlers count element depth: a game or machine
 * element at depth 2 opens a game and takes its name, cloneof and romof attributes, and
 * description, year or manufacturer text at depth 3 fills its fields. Each finished game goes to
 * the sink, which can stop the read. read_logiqx_file drives feed over a file, and
 * xml_root_element runs a separate parser only until the root is known.
 */
#include "maintenance/logiqx_reader.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/text.h"
#include "core/text_encoding.h"

namespace tav {

namespace {

// No real field comes near this; a hostile file cannot grow memory with one.
constexpr std::size_t kMaxFieldBytes = 4096;
constexpr std::size_t kBlockBytes = 64 * 1024;
// How far into a file its root element is looked for.
constexpr std::size_t kRootSearchBytes = 1024 * 1024;

// Which depth-3 child of a game is having its text gathered; None means character data is ignored.
enum class Field { None, Description, Year, Manufacturer };

const char* attribute(const XML_Char** atts, const char* name) {
    // Expat passes attributes as name, value pairs ending in a null name, so the step is two.
    for (int i = 0; atts[i]; i += 2)
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1];
    return nullptr;
}

std::string latin1_attribute(const XML_Char** atts, const char* name) {
    const char* v = attribute(atts, name);
    // A missing attribute gives "", and expat's UTF-8 value is turned into the Latin-1 the
    // catalogue holds.
    return v ? utf8_to_latin1(v) : std::string();
}

// Expat knows UTF-8, UTF-16, ISO-8859-1 and US-ASCII; datafiles saved on
// Windows may declare its Western code page instead.
int unknown_encoding(void*, const XML_Char* name, XML_Encoding* info) {
    const std::string n = upper(name ? name : "");
    if (n != "WINDOWS-1252" && n != "CP1252") return XML_STATUS_ERROR;
    // Each byte is one character, mapped to its code point, so expat needs no convert callback.
    for (int b = 0; b < 256; ++b)
        info->map[b] = static_cast<int>(windows1252_character(static_cast<unsigned char>(b)));
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

XML_Parser make_parser(void* user) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, user);
    XML_SetUnknownEncodingHandler(parser, &unknown_encoding, nullptr);
    return parser;
}

// Feeds a block in pieces expat's int lengths can take.
XML_Status parse_block(XML_Parser parser, const char* data, std::size_t size, bool last) {
    while (true) {
        // A piece is at most 1 << 30 bytes so the int cast cannot overflow, and only the last
        // piece of the last block is final. A 3 GiB last block goes as three pieces, the third one
        // final.
        const std::size_t piece = std::min<std::size_t>(size, 1 << 30);
        const bool final = last && piece == size;
        const XML_Status r =
            XML_Parse(parser, data, static_cast<int>(piece), final ? XML_TRUE : XML_FALSE);
        if (r != XML_STATUS_OK) return r;
        data += piece;
        size -= piece;
        // An empty last block still makes one zero-length final call, which tells expat the
        // document has ended.
        if (size == 0) return r;
    }
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Blanks and byte order marks before the document's first "<": XML does
// not allow them before its declaration, but a file edited by hand may have
// them, in any order. `started` turns true at the first other byte.
void skip_leading_blanks(const char*& data, std::size_t& size, bool& started) {
    if (started) return;
    while (size > 0) {
        if (*data == ' ' || *data == '\t' || *data == '\r' || *data == '\n') {
            ++data;
            --size;
        } else if (size >= 3 && std::memcmp(data, kByteOrderMark, 3) == 0) {
            data += 3;
            size -= 3;
        } else {
            break;
        }
    }
    // A block of nothing but blanks leaves `started` false, so the next block goes on skipping.
    started = size > 0;
}

}  // namespace

struct LogiqxReader::State {
    // The parser's user data points at this State, so the State must stay where it is; the reader
    // holds it through a unique_ptr.
    explicit State(LogiqxSink s) : sink(std::move(s)), parser(make_parser(this)) {
        XML_SetElementHandler(parser, &State::start, &State::end);
        XML_SetCharacterDataHandler(parser, &State::text);
    }
    ~State() { XML_ParserFree(parser); }

    LogiqxSink sink;
    XML_Parser parser;
    LogiqxStatus status = LogiqxStatus::Complete;
    bool ended = false;
    bool started = false;
    std::string pending;  // the start of a byte order mark cut by a block's end
    // 1 is the root, 2 a game and 3 a field of a game.
    int depth = 0;
    bool inGame = false;
    LogiqxGame game;
    Field field = Field::None;
    std::string fieldText;

    void stop(LogiqxStatus why) {
        status = why;
        XML_StopParser(parser, XML_FALSE);
    }

    static void start(void* data, const XML_Char* name, const XML_Char** atts) {
        auto& s = *static_cast<State*>(data);
        ++s.depth;
        if (s.depth == 1) {
            // A root other than datafile stops the parse as Broken, and the abort makes XML_Parse
            // fail.
            if (std::strcmp(name, "datafile") != 0) s.stop(LogiqxStatus::Broken);
            return;
        }
        if (s.depth == 2 && (std::strcmp(name, "game") == 0 || std::strcmp(name, "machine") == 0)) {
            s.inGame = true;
            // A fresh game, so nothing from the previous game carries over.
            s.game = LogiqxGame{};
            s.game.name = latin1_attribute(atts, "name");
            s.game.cloneof = latin1_attribute(atts, "cloneof");
            s.game.romof = latin1_attribute(atts, "romof");
            return;
        }
        if (!s.inGame || s.depth != 3) return;
        if (std::strcmp(name, "description") == 0) s.field = Field::Description;
        if (std::strcmp(name, "year") == 0) s.field = Field::Year;
        if (std::strcmp(name, "manufacturer") == 0) s.field = Field::Manufacturer;
        s.fieldText.clear();
    }

    static void end(void* data, const XML_Char*) {
        auto& s = *static_cast<State*>(data);
        // The end handler runs before depth is lowered, so depth is still the closing element's
        // own level.
        if (s.inGame && s.depth == 3 && s.field != Field::None) {
            std::string value = utf8_to_latin1(s.fieldText);
            if (s.field == Field::Description) s.game.description = std::move(value);
            if (s.field == Field::Year) s.game.year = std::move(value);
            if (s.field == Field::Manufacturer) s.game.manufacturer = std::move(value);
            s.field = Field::None;
        } else if (s.inGame && s.depth == 2) {
            s.inGame = false;
            // A sink returning false ends the read with the status Stopped.
            if (!s.sink(s.game)) s.stop(LogiqxStatus::Stopped);
        }
        --s.depth;
    }

    static void text(void* data, const XML_Char* chars, int length) {
        auto& s = *static_cast<State*>(data);
        if (s.field == Field::None || length <= 0) return;
        // Text beyond kMaxFieldBytes is dropped. With 4000 bytes held and 200 arriving, room is 96
        // and only 96 are kept.
        const auto room = kMaxFieldBytes - std::min(kMaxFieldBytes, s.fieldText.size());
        s.fieldText.append(chars, std::min(room, static_cast<std::size_t>(length)));
    }
};

LogiqxReader::LogiqxReader(LogiqxSink sink) : state_(std::make_unique<State>(std::move(sink))) {}

LogiqxReader::~LogiqxReader() = default;

bool LogiqxReader::feed(const char* data, std::size_t size, bool last) {
    State& s = *state_;
    // Once the read has ended, whether by finishing, failing or stopping, further blocks are
    // refused.
    if (s.ended) return false;
    std::string joined;
    if (!s.started) {
        if (!s.pending.empty()) {
            // `joined` outlives the parse below because `data` points into it.
            joined = s.pending + std::string(data, size);
            s.pending.clear();
            data = joined.data();
            size = joined.size();
        }
        skip_leading_blanks(data, size, s.started);
        // A mark cut by the block's end waits for its rest, so the blocks
        // read as the whole file does.
        if (s.started && !last && size < 3 && std::memcmp(data, kByteOrderMark, size) == 0) {
            s.pending.assign(data, size);
            s.started = false;
            return true;
        }
    }
    const XML_Status r = parse_block(s.parser, data, size, last);
    // A stop from a handler has already set the status; any other failure is a parse error and
    // counts as Broken.
    if (s.status != LogiqxStatus::Complete || r != XML_STATUS_OK) {
        if (s.status == LogiqxStatus::Complete) s.status = LogiqxStatus::Broken;
        s.ended = true;
        return false;
    }
    if (last) s.ended = true;
    // True means more input is expected.
    return !last;
}

LogiqxStatus LogiqxReader::status() const {
    return state_->status;
}

LogiqxStatus read_logiqx_file(const std::string& path, const LogiqxSink& sink) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return LogiqxStatus::Broken;
    LogiqxReader reader(sink);
    std::vector<char> block(kBlockBytes);
    while (true) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // A short read means the end of the file. For a file whose size is an exact multiple of
        // the block, the next read returns 0 bytes and that empty last block finishes the parse.
        const bool last = got < block.size();
        if (!reader.feed(block.data(), got, last)) break;
    }
    // Only an I/O error is Broken here; the fail state a short read leaves is normal.
    if (in.bad()) return LogiqxStatus::Broken;
    return reader.status();
}

std::string xml_root_element(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    struct Root {
        XML_Parser parser = nullptr;
        int depth = 0;
        std::string name;
        bool shown = false;  // its first child or its end was reached
    } root;
    root.parser = make_parser(&root);
    XML_SetElementHandler(
        root.parser,
        [](void* data, const XML_Char* name, const XML_Char**) {
            auto& r = *static_cast<Root*>(data);
            if (++r.depth == 1) {
                r.name = name;
                return;
            }
            r.shown = true;
            // The root's name is known once any child starts, so the parse stops there.
            XML_StopParser(r.parser, XML_FALSE);
        },
        [](void* data, const XML_Char*) {
            auto& r = *static_cast<Root*>(data);
            if (--r.depth > 0) return;
            r.shown = true;
            XML_StopParser(r.parser, XML_FALSE);
        });
    std::vector<char> block(kBlockBytes);
    std::size_t read = 0;
    bool started = false;
    // A file whose root is not settled within kRootSearchBytes gives "".
    while (!root.shown && read < kRootSearchBytes) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        read += got;
        const char* data = block.data();
        std::size_t size = got;
        const bool wasStarted = started;
        skip_leading_blanks(data, size, started);
        // Text that does not begin with "<" is no XML worth parsing.
        if (!wasStarted && started && *data != '<') break;
        const bool last = got < block.size();
        if (parse_block(root.parser, data, size, last) != XML_STATUS_OK || last) break;
    }
    XML_ParserFree(root.parser);
    // The name counts only when the root's first child or its end was reached. A file cut inside
    // the root's start tag gives "".
    return root.shown ? root.name : std::string();
}

}  // namespace tav
