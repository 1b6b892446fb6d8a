#include "catalogue/gameinfo_txt.h"

#include "core/context.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

std::string rejected_message(const std::string& path) {
    return "Unable to load game list from file: -\n" + path +
           "\nThe file was created using an older version of Tavrin.exe which is no"
           "\nlonger compatible with this version. You should create a new list via"
           "\nthe \"Create New Game List\" facility on the options screen."
           "\nThe program will use it's own internal list in the meantime.";
}

std::string unreadable_message(const std::string& path) {
    return "Unable to load game list from file: -\n" + path +
           "\nThe program will use it's own internal list instead.";
}

// Takes one 'value', from the front of the line. When the line does not
// start with an apostrophe the value is empty and the line stays as it is.
std::string take_value(std::string_view& rest) {
    if (rest.empty() || rest.front() != '\'') return {};
    const auto close = rest.find('\'', 1);
    std::string value;
    if (close == std::string_view::npos) {
        // No closing apostrophe: the rest of the line is the value.
        value = rest.substr(1);
        rest = {};
    } else {
        value = rest.substr(1, close - 1);
        // The value, its closing apostrophe and the comma after it.
        rest.remove_prefix(std::min(rest.size(), close + 2));
    }
    for (char& c : value)
        if (c == '`') c = '\'';
    return value;
}

std::string written_value(std::string_view value) {
    std::string s(value);
    for (char& c : s)
        if (c == '\'') c = '`';
    return s;
}

}  // namespace

MameListEntry parse_gameinfo_line(std::string_view line) {
    MameListEntry e;
    e.name = take_value(line);
    e.parent = take_value(line);
    e.clone = yes_no(take_value(line));
    e.description = take_value(line);
    e.year = take_value(line);
    e.manufacturer = take_value(line);
    e.working = yes_no(take_value(line));
    return e;
}

std::vector<MameListEntry> parse_gameinfo_text(std::string_view text, bool* headerOk) {
    std::vector<MameListEntry> games;
    LineReader reader(text);
    std::string line;
    const bool ok = reader.next(line) && line == kGameInfoTxtHeader;
    if (headerOk) *headerOk = ok;
    if (!ok) return games;
    while (reader.next(line)) {
        MameListEntry e = parse_gameinfo_line(line);
        // A blank or broken line names no set: nothing to look for.
        if (!e.name.empty()) games.push_back(std::move(e));
    }
    return games;
}

std::string format_gameinfo_line(const MameListEntry& e) {
    std::string s;
    for (const std::string& v : {e.name, e.parent, std::string(yn(e.clone)), e.description, e.year,
                                 e.manufacturer, std::string(yn(e.working))})
        s += "'" + written_value(v) + "',";
    return s;
}

GameInfoTxt read_gameinfo_txt(Context& ctx, const std::string& mameFolder) {
    GameInfoTxt result;
    result.path = with_separator(mameFolder) + kGameInfoTxtFile;
    const std::string wanted =
        result.path.starts_with(platform::kSep) ? result.path : ctx.programFolder + result.path;
    const auto real = platform::find_existing(wanted);
    if (!real || !platform::file_exists(*real)) return result;  // Missing

    auto reject = [&](const std::string& message) {
        result.status = GameInfoTxtStatus::Rejected;
        if (!ctx.flags.readonlymode) platform::remove_file(*real);
        if (!ctx.flags.loadcancelled) ctx.dialogs.message(message, Icon::Warning);
        return result;
    };

    std::string text;
    const platform::ReadResult read = platform::read_file(*real, text);
    if (read == platform::ReadResult::CannotOpen) return reject(unreadable_message(result.path));
    const bool readFailed = read == platform::ReadResult::Partial;

    LineReader reader(text);
    std::string header;
    if (!reader.next(header) || header != kGameInfoTxtHeader) {
        // A read failure inside the first line is no proof of an old file.
        if (readFailed && text.find_first_of("\r\n") == std::string::npos) {
            result.status = GameInfoTxtStatus::Partial;
            return result;
        }
        return reject(rejected_message(result.path));
    }
    if (readFailed) {
        // Keep only whole lines of what was read.
        const auto lastBreak = text.find_last_of("\r\n");
        text.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    result.games = parse_gameinfo_text(text);
    result.status = readFailed ? GameInfoTxtStatus::Partial : GameInfoTxtStatus::Complete;
    return result;
}

}  // namespace tav
