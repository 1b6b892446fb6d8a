#include "info/history_xml.h"

#include <expat.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/text.h"

namespace tav {

namespace {

constexpr std::size_t kBlock = 1 << 16;

struct ParserDeleter {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// The value of attribute `name` of a start tag; nullptr when it has none.
const XML_Char* attribute(const XML_Char** attributes, std::string_view name) {
    for (std::size_t i = 0; attributes[i] && attributes[i + 1]; i += 2)
        if (name == attributes[i]) return attributes[i + 1];
    return nullptr;
}

std::uint64_t byte_index(XML_Parser p) {
    const XML_Index at = XML_GetCurrentByteIndex(p);
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

// The index build: where each <entry> lies and the names of its systems.
struct IndexBuild {
    XML_Parser parser = nullptr;
    bool rootSeen = false;
    std::uint64_t rootStart = 0;
    int entryDepth = 0;  // elements open inside the current <entry>; 0: outside
    std::uint64_t entryStart = 0;
    std::vector<std::string> names;
    std::vector<std::pair<ByteRange, std::vector<std::string>>> entries;
};

void XMLCALL index_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& b = *static_cast<IndexBuild*>(data);
    if (!b.rootSeen) {
        b.rootSeen = true;
        b.rootStart = byte_index(b.parser);
    }
    const std::string_view element(name);
    if (b.entryDepth == 0) {
        if (element != "entry") return;
        b.entryDepth = 1;
        b.entryStart = byte_index(b.parser);
        b.names.clear();
        return;
    }
    ++b.entryDepth;
    if (element == "system") {
        if (const XML_Char* n = attribute(attributes, "name")) b.names.push_back(n);
    }
}

void XMLCALL index_end(void* data, const XML_Char* /*name*/) {
    auto& b = *static_cast<IndexBuild*>(data);
    if (b.entryDepth == 0 || --b.entryDepth > 0) return;
    // The end tag's bytes belong to the entry; an empty <entry/> has none
    // and no systems either, so it is never looked up.
    const std::uint64_t end =
        byte_index(b.parser) + static_cast<std::uint64_t>(XML_GetCurrentByteCount(b.parser));
    b.entries.push_back({{b.entryStart, end}, std::move(b.names)});
    b.names.clear();
}

// One entry read alone: its systems, its software items by list, its text.
struct EntryRead {
    int depth = 0;
    bool inText = false;
    std::vector<std::string> systems;
    std::vector<std::pair<std::string, std::string>> lists;  // list -> "name,name,"
    std::string text;
};

void XMLCALL entry_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& e = *static_cast<EntryRead*>(data);
    ++e.depth;
    const std::string_view element(name);
    if (element == "text") {
        // Two text elements read as one text, a line apart.
        if (!e.text.empty()) e.text += '\n';
        e.inText = true;
    } else if (element == "system") {
        if (const XML_Char* n = attribute(attributes, "name")) e.systems.push_back(n);
    } else if (element == "item") {
        const XML_Char* list = attribute(attributes, "list");
        const XML_Char* n = attribute(attributes, "name");
        if (!list || !n) return;
        auto it = e.lists.begin();
        while (it != e.lists.end() && it->first != list) ++it;
        if (it == e.lists.end()) it = e.lists.insert(it, {list, {}});
        it->second += std::string(n) + ",";
    }
}

void XMLCALL entry_end(void* data, const XML_Char* name) {
    auto& e = *static_cast<EntryRead*>(data);
    --e.depth;
    if (std::string_view(name) == "text") e.inText = false;
}

void XMLCALL entry_characters(void* data, const XML_Char* s, int len) {
    auto& e = *static_cast<EntryRead*>(data);
    if (e.inText && len > 0) e.text.append(s, static_cast<std::size_t>(len));
}

}  // namespace

bool is_history_xml(std::string_view path) {
    return path.size() >= 4 && equals_ignore_case(path.substr(path.size() - 4), ".xml");
}

HistoryDatIndex HistoryDatIndex::build_xml(std::istream& in) {
    HistoryDatIndex index;
    // Expat hands out UTF-8 whatever the file declares.
    Parser parser(XML_ParserCreate(nullptr));
    if (!parser) return index;
    IndexBuild b;
    b.parser = parser.get();
    XML_SetUserData(parser.get(), &b);
    XML_SetElementHandler(parser.get(), index_start, index_end);
    std::string block(kBlock, '\0');
    for (;;) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<int>(in.gcount());
        const bool last = got == 0;
        // A file cut short or broken keeps the entries read before the fault.
        if (XML_Parse(parser.get(), block.data(), got, last) != XML_STATUS_OK || last) break;
    }
    if (b.rootSeen) index.xmlProlog_ = ByteRange{0, b.rootStart};
    for (auto& [range, names] : b.entries) {
        const auto entry = static_cast<std::uint32_t>(index.entries_.size());
        index.entries_.push_back(range);
        for (const auto& name : names) {
            std::string key = upper(trim(name));
            if (!key.empty()) index.names_.try_emplace(std::move(key), entry);
        }
    }
    return index;
}

std::optional<std::string> history_xml_entry_as_dat(std::string_view prolog,
                                                    std::string_view element) {
    Parser parser(XML_ParserCreate(nullptr));
    if (!parser) return std::nullopt;
    EntryRead e;
    XML_SetUserData(parser.get(), &e);
    XML_SetElementHandler(parser.get(), entry_start, entry_end);
    XML_SetCharacterDataHandler(parser.get(), entry_characters);
    const auto feed = [&](std::string_view bytes, bool last) {
        return XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), last) ==
               XML_STATUS_OK;
    };
    // The entry's bytes come from the same file, so its size is that of an
    // entry; the prolog is fed apart only to keep each piece within an int.
    if (element.size() > static_cast<std::size_t>(INT32_MAX) ||
        prolog.size() > static_cast<std::size_t>(INT32_MAX))
        return std::nullopt;
    if (!feed(prolog, false) || !feed(element, true)) return std::nullopt;

    std::string dat;
    if (!e.systems.empty()) {
        dat += "$info=";
        for (const auto& s : e.systems) dat += s + ",";
        dat += '\n';
    }
    for (const auto& [list, names] : e.lists) dat += "$" + list + "=" + names + "\n";
    dat += "$bio\n";
    // The text element is indented with the document ("\t\t</text>"); that
    // white space is no line of the entry.
    const std::string_view ws = " \t\r\n";
    const auto first = e.text.find_first_not_of(ws);
    if (first != std::string::npos)
        dat.append(e.text, first, e.text.find_last_not_of(ws) + 1 - first);
    return dat;
}

std::optional<std::string> read_history_entry(const std::string& path, const HistoryDatIndex& index,
                                              const ByteRange& entry) {
    auto text = read_file_range(path, entry);
    if (!text || !index.xml_prolog()) return text;
    const auto prolog = read_file_range(path, *index.xml_prolog());
    if (!prolog) return std::nullopt;
    return history_xml_entry_as_dat(*prolog, *text);
}

}  // namespace tav
