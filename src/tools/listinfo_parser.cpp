#include "tools/listinfo_parser.h"

#include <optional>

#include "core/text.h"

namespace tav {

namespace {

// The text after the line's first blank; nullopt when it has none.
std::optional<std::string> value_of(const std::string& line) {
    const auto blank = line.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    return line.substr(blank + 1);
}

std::string unquoted(std::string value) {
    if (!value.empty() && value.front() == '"') value.erase(0, 1);
    if (!value.empty() && value.back() == '"') value.pop_back();
    return value;
}

// The game being collected and what has been seen of it.
struct Record {
    MameListEntry game;
    bool nameSeen = false, descriptionSeen = false, yearSeen = false, manufacturerSeen = false;
    bool cloneSeen = false, parentSeen = false, driverSeen = false, resourceSeen = false;
    bool inGame = false;
};

// The first check whose mark is still clear and whose word the line holds
// takes the line; the others do not see it.
void take_value_line(Record& r, const std::string& line, const std::string& up) {
    const auto set_text = [&](bool& seen, std::string& field, bool unquote) {
        if (const auto value = value_of(line)) {
            field = unquote ? unquoted(*value) : *value;
            seen = true;
        }
    };
    if (!r.nameSeen && up.find("NAME") != std::string::npos) {
        set_text(r.nameSeen, r.game.name, false);
    } else if (!r.descriptionSeen && up.find("DESCRIPTION") != std::string::npos) {
        set_text(r.descriptionSeen, r.game.description, true);
    } else if (!r.yearSeen && up.find("YEAR") != std::string::npos) {
        set_text(r.yearSeen, r.game.year, false);
    } else if (!r.manufacturerSeen && up.find("MANUFACTURER") != std::string::npos) {
        set_text(r.manufacturerSeen, r.game.manufacturer, true);
    } else if (!r.cloneSeen && up.find("CLONEOF") != std::string::npos) {
        r.cloneSeen = true;
        r.game.clone = true;
    } else if (!r.parentSeen && up.find("ROMOF") != std::string::npos) {
        set_text(r.parentSeen, r.game.parent, true);
    } else if (!r.driverSeen && up.find("DRIVER") != std::string::npos) {
        r.game.working = up.find("STATUS GOOD") != std::string::npos;
        r.driverSeen = true;
    }
}

}  // namespace

bool keep_listed_game(MameListEntry& game) {
    if (game.year.empty()) game.year = "????";
    return game.year.size() < 12;
}

bool parse_listinfo(const LineSource& next, const GameSink& sink) {
    Record r;
    std::string raw;
    while (next(raw)) {
        std::string line = trim(raw);
        if (line.size() >= 9 && upper(std::string_view(line).substr(0, 9)) == "\tHISTORY ") {
            // The history text runs on until a line ends with its closing
            // quote; the line after it is the next one to look at.
            while (line.empty() || line.back() != '"') {
                if (!next(raw)) return true;
                line = trim(raw);
            }
            if (!next(raw)) return true;
            line = trim(raw);
        }
        const std::string up = upper(line);
        if (!r.inGame && line.find("game") != std::string::npos) {
            r = Record{};
            r.inGame = true;
            continue;
        }
        if (up.find("RESOURCE") != std::string::npos) {
            r.resourceSeen = true;
        } else {
            take_value_line(r, line, up);
        }
        if (r.inGame && r.driverSeen && r.nameSeen && r.descriptionSeen && r.manufacturerSeen &&
            !r.resourceSeen) {
            MameListEntry game = std::move(r.game);
            r = Record{};
            if (keep_listed_game(game) && !sink(game)) return false;
        }
    }
    return true;
}

}  // namespace tav
