/*
 * Streams -listxml text through Expat and turns each machine or game element directly under the
 * root into a MameListEntry for the sink. State owns the Expat parser and receives its start, end
 * and text callbacks. start fills the name, parent, clone and working values from attributes and
 * chooses which child's text to collect. text gathers that text up to a cap, and end stores it;
 * when the machine closes, end filters the entry and delivers it. ListXmlParser::feed pushes
 * blocks in order until the last block, a sink refusal or an XML error ends the parse, and
 * parse_listxml_file drives feed from a file.
 */
#include "tools/listxml_parser.h"

#include <expat.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "core/text.h"

namespace tav {

namespace {

// No field of a real list comes near this; a hostile one cannot grow memory.
constexpr std::size_t kMaxFieldBytes = 4096;
// Size of each read in parse_listxml_file, and so the size of its one reusable buffer.
constexpr std::size_t kBlockBytes = 64 * 1024;

enum class Field { None, Description, Year, Manufacturer };

// Expat passes attributes as a null-terminated array of name/value pairs, so names sit at even
// indexes with each value right after its name; null when the name is absent.
const char* attribute(const XML_Char** atts, const char* name) {
    for (int i = 0; atts[i]; i += 2)
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1];
    return nullptr;
}

// Only the exact text "yes" counts; a missing attribute (null) reads as no.
bool is_yes(const char* value) {
    return value && std::strcmp(value, "yes") == 0;
}

}  // namespace

struct ListXmlParser::State {
    // The parser is created here and given this State as user data, which is how the static
    // handlers find it; State therefore has to keep one address, which ListXmlParser's unique_ptr
    // and its deleted copy operations give it.
    explicit State(GameSink s) : sink(std::move(s)), parser(XML_ParserCreate(nullptr)) {
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &State::start, &State::end);
        XML_SetCharacterDataHandler(parser, &State::text);
    }
    ~State() { XML_ParserFree(parser); }

    GameSink sink;
    XML_Parser parser;
    ListXmlStatus status = ListXmlStatus::Complete;
    bool ended = false;
    // Counts open elements: the root is 1, machines are 2 and their fields are 3.
    int depth = 0;
    // The machine being read.
    bool inMachine = false;
    bool skipped = false;  // a device or a BIOS set
    // Set by a driver child; a machine without one is never sent to the sink.
    bool hasDriver = false;
    MameListEntry game;
    Field field = Field::None;
    // Raw UTF-8 of the current field, turned into Latin-1 only when the element closes, so a
    // multibyte character split across text callbacks is converted whole.
    std::string fieldText;

    static void start(void* data, const XML_Char* name, const XML_Char** atts) {
        auto& s = *static_cast<State*>(data);
        ++s.depth;
        // Only direct children of the root count as games. The entry is reset here, so no value of
        // the previous machine carries into this one.
        if (s.depth == 2 && (std::strcmp(name, "machine") == 0 || std::strcmp(name, "game") == 0)) {
            s.inMachine = true;
            // A device or BIOS set is still read to its closing tag so the depth stays right; it
            // is only held back from the sink in end.
            s.skipped = is_yes(attribute(atts, "isdevice")) || is_yes(attribute(atts, "isbios"));
            s.hasDriver = false;
            s.game = MameListEntry{};
            if (const char* v = attribute(atts, "name")) s.game.name = utf8_to_latin1(v);
            if (const char* v = attribute(atts, "romof")) s.game.parent = utf8_to_latin1(v);
            s.game.clone = attribute(atts, "cloneof") != nullptr;
            return;
        }
        // Only direct children of a machine are fields; a depth-3 element with any other name
        // leaves field at None, so its text is ignored.
        if (!s.inMachine || s.depth != 3) return;
        if (std::strcmp(name, "description") == 0) {
            s.field = Field::Description;
        } else if (std::strcmp(name, "year") == 0) {
            s.field = Field::Year;
        } else if (std::strcmp(name, "manufacturer") == 0) {
            s.field = Field::Manufacturer;
        } else if (std::strcmp(name, "driver") == 0) {
            s.hasDriver = true;
            const char* status = attribute(atts, "status");
            // Any status other than "good", or no status at all, leaves working false.
            s.game.working = status && std::strcmp(status, "good") == 0;
        }
        // Cleared for every depth-3 element, so each field starts from empty text.
        s.fieldText.clear();
    }

    static void end(void* data, const XML_Char*) {
        auto& s = *static_cast<State*>(data);
        // A second description, year or manufacturer element in one machine overwrites the first,
        // because each close assigns.
        if (s.inMachine && s.depth == 3 && s.field != Field::None) {
            std::string value = utf8_to_latin1(s.fieldText);
            if (s.field == Field::Description) s.game.description = std::move(value);
            if (s.field == Field::Year) s.game.year = std::move(value);
            if (s.field == Field::Manufacturer) s.game.manufacturer = std::move(value);
            s.field = Field::None;
        } else if (s.inMachine && s.depth == 2) {
            s.inMachine = false;
            if (!s.skipped && s.hasDriver && !s.game.name.empty() && keep_listed_game(s.game) &&
                !s.sink(s.game)) {
                s.status = ListXmlStatus::Stopped;
                // A non-resumable stop. XML_Parse in feed returns after this, and feed sees the
                // Stopped status.
                XML_StopParser(s.parser, XML_FALSE);
            }
        }
        // Decremented last, so the depth checks above see the depth of the element being closed.
        --s.depth;
    }

    static void text(void* data, const XML_Char* chars, int length) {
        auto& s = *static_cast<State*>(data);
        if (s.field == Field::None || length <= 0) return;
        // The room left under the cap is never negative: with 4090 bytes held and 20 arriving, 6
        // are appended; once 4096 are held, nothing more is added.
        const auto room = kMaxFieldBytes - std::min(kMaxFieldBytes, s.fieldText.size());
        s.fieldText.append(chars, std::min(room, static_cast<std::size_t>(length)));
    }
};

ListXmlParser::ListXmlParser(GameSink sink) : state_(std::make_unique<State>(std::move(sink))) {}

ListXmlParser::~ListXmlParser() = default;

bool ListXmlParser::feed(const char* data, std::size_t size, bool last) {
    State& s = *state_;
    // Once the parse has ended, every later feed does nothing and returns false.
    if (s.ended) return false;
    // Expat takes int lengths; big blocks go in pieces.
    while (true) {
        // Each XML_Parse call takes at most 1 GiB (1 << 30) because of its int length; 2.5 GiB
        // goes in as 1, 1 and 0.5 GiB, and only the last piece is marked final.
        const std::size_t piece = std::min<std::size_t>(size, 1 << 30);
        const bool final = last && piece == size;
        const XML_Status result =
            XML_Parse(s.parser, data, static_cast<int>(piece), final ? XML_TRUE : XML_FALSE);
        // Checked before the result, because a stop from the sink also makes XML_Parse return an
        // error status, and that must read as Stopped, not Broken.
        if (s.status == ListXmlStatus::Stopped) {
            s.ended = true;
            return false;
        }
        if (result != XML_STATUS_OK) {
            s.status = ListXmlStatus::Broken;
            s.ended = true;
            return false;
        }
        data += piece;
        size -= piece;
        // A zero-size block still makes one XML_Parse call first, so an empty last block still
        // finalises the document.
        if (size == 0) break;
    }
    // A last block that parsed leaves the status Complete, but feed returns false because the
    // parse has ended.
    if (last) {
        s.ended = true;
        return false;
    }
    return true;
}

ListXmlStatus ListXmlParser::status() const {
    return state_->status;
}

std::string ListXmlParser::error() const {
    const XML_Error code = XML_GetErrorCode(state_->parser);
    // Empty when Expat recorded no error, as after a complete parse.
    if (code == XML_ERROR_NONE) return {};
    return std::string(XML_ErrorString(code)) + " at line " +
           std::to_string(XML_GetCurrentLineNumber(state_->parser));
}

ListXmlStatus parse_listxml_file(const std::string& path, const GameSink& sink,
                                 const std::function<bool(std::size_t)>& block) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is Broken before any parser is made.
    if (!in) return ListXmlStatus::Broken;
    ListXmlParser parser(sink);
    std::vector<char> buffer(kBlockBytes);
    for (;;) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.bad()) return ListXmlStatus::Broken;
        const auto n = static_cast<std::size_t>(in.gcount());
        // The callback hears each block before it is parsed, so a false answer leaves that block
        // unparsed.
        if (block && !block(n)) return ListXmlStatus::Stopped;
        // eof marks the block last. A file whose size is an exact multiple of 64 KB ends with an
        // empty read that has eof set, and that empty block finalises the parse. feed returns
        // false for every ending, and the status tells which one.
        if (!parser.feed(buffer.data(), n, in.eof())) return parser.status();
    }
}

}  // namespace tav
