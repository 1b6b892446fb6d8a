/*
 * Expands an emulator's parameter template lines from the registry into one parameter text plus a
 * matching argument list. For each non-blank line, values_for recomputes the game folder, game
 * name, short name and picture folder. The file-association tag is then stripped, which sets a
 * flag. Lines holding the SETENV keyword go through apply_setenv_directive, and on success they
 * add only a space. Other lines are expanded word by word with replace_template_tags. The text is
 * kept only when splitting it yields the same words, and any exception gives an empty result.
 */
#include "launch/non_mame_command_line.h"

#include "config/config_files.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "launch/command_line_split.h"
#include "launch/launcher.h"
#include "platform/platform.h"

namespace tav {

namespace {

// Both the variable's name and its value are cut to this many characters before set_env.
constexpr std::size_t kSetEnvCapacity = 254;

// Worked out again for every line, as the folders may change meanwhile.
TemplateValues values_for(Context& ctx, std::string_view emulatorName, std::string_view gameFile,
                          int emuNumber, std::string_view pictureFolder) {
    TemplateValues v;
    const GameFolder found = find_game_folder(ctx, emulatorName, gameFile, emuNumber);
    // Only a found folder (slot above zero) fills the three game values.
    if (found.slot > 0) {
        v.gamedir = short_form(ctx, found.folder);
        const std::string file = short_form(ctx, found.folder + std::string(gameFile));
        // The name comes from the short form of folder plus file, so a missing game file leaves
        // gamename and shortgamename empty even when gamedir is set.
        if (!file.empty()) v.gamename = disk_name(file);
        if (!v.gamename.empty()) v.shortgamename = strip_short_extension(v.gamename);
    }
    v.picdir = short_form(ctx, trim(pictureFolder));
    return v;
}

// At most one `c` is removed from the chosen end; callers make two calls to strip both ends.
void remove_one(std::string& s, char c, bool atFront) {
    if (s.empty()) return;
    if (atFront && s.front() == c) s.erase(0, 1);
    if (!atFront && s.back() == c) s.pop_back();
}

}  // namespace

std::string replace_template_tags(std::string_view line, const TemplateValues& values) {
    const std::pair<std::string_view, const std::string*> tags[] = {
        {kGameDirTag, &values.gamedir},
        {kGameNameTag, &values.gamename},
        {kShortGameNameTag, &values.shortgamename},
        {kPicDirTag, &values.picdir},
    };
    std::string out;
    std::size_t i = 0;
    // Tags are compared case-sensitively at each '<', in the listed order, and the first full
    // match wins. Inserted text is never rescanned, so a value that holds a tag stays literal.
    while (i < line.size()) {
        bool replaced = false;
        if (line[i] == '<') {
            for (const auto& [tag, value] : tags) {
                if (line.substr(i, tag.size()) == tag) {
                    out += *value;
                    i += tag.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += line[i++];
    }
    return out;
}

std::string apply_setenv_directive(std::string_view line) {
    const std::string text(line);
    const auto keyword = upper(text).find(kSetEnvKeyword);
    if (keyword == std::string::npos) return "The line holds no <SETENV directive.";
    // The name: from the keyword, cut at the length that reaches the first
    // ">" of the whole line, less the keyword, up to the first "=".
    const auto close = text.find('>');
    // Without any '>', reach is 0, so head and name end up empty. Such a line then fails with the
    // empty-name message, provided it has an '='.
    const std::size_t reach = close == std::string::npos ? 0 : close + 1;
    std::string head = text.substr(keyword, reach);
    head = head.size() > kSetEnvKeyword.size() ? head.substr(kSetEnvKeyword.size()) : "";
    const auto headEquals = head.find('=');
    // If the head holds no '=', the name is empty.
    std::string name = headEquals == std::string::npos ? "" : head.substr(0, headEquals);
    remove_one(name, '"', true);
    remove_one(name, '"', false);
    // The value: everything after the first "=" of the whole line.
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return "There is no \"=\" between the variable's name and its value.";
    std::string value = text.substr(equals + 1);
    // The order matters: one leading quote, then one trailing '>', then one trailing quote, so
    // "abc"> becomes abc.
    remove_one(value, '"', true);
    remove_one(value, '>', false);
    remove_one(value, '"', false);
    name = cut(name, kSetEnvCapacity);
    value = cut(value, kSetEnvCapacity);
    if (name.empty()) return "The variable's name is empty.";
    if (!platform::set_env(name, value)) return "The system refused to set the variable.";
    // An empty text means success; callers test failure.empty().
    return {};
}

std::string setenv_failure_message(std::string_view line, std::string_view failure) {
    return "Error, failed to set environment variable \"" + std::string(line) +
           "\", the error is: -\n" + std::string(failure) +
           "\nPlease ensure that you have the correct environment variable settings by"
           "\nre-reading the documentation for this emulator, and testing it first by"
           "\nrunning it from a command prompt.";
}

NonMameParameters calculate_non_mame_parameters(Context& ctx, std::string_view emulatorName,
                                                std::string_view gameFile, int emuNumber,
                                                std::string_view pictureFolder) {
    NonMameParameters result;
    try {
        const auto& records = ctx.registry.emurecarray;
        // emuNumber counts from 1. An out-of-range number returns an empty result without any
        // message.
        if (emuNumber < 1 || static_cast<std::size_t>(emuNumber) > records.size()) return {};
        // A copy: a message box may let other code change the registry.
        const std::vector<std::string> lines =
            records[static_cast<std::size_t>(emuNumber) - 1].parameters;
        std::string buffer;
        for (const std::string& raw : lines) {
            std::string line = trim(raw);
            if (line.empty()) continue;
            const TemplateValues values =
                values_for(ctx, emulatorName, gameFile, emuNumber, pictureFolder);
            // The tags that act are read from the template itself: on this
            // system a file or folder name may hold the same text.
            if (const auto at = upper(line).find(kFileAssociationTag); at != std::string::npos) {
                result.fileassociation = true;
                // Only the first occurrence is erased, at the position found in the upper-cased
                // copy.
                line.erase(at, kFileAssociationTag.size());
            }
            const bool directive = upper(line).find(kSetEnvKeyword) != std::string::npos;
            const std::string expanded = replace_template_tags(line, values);
            if (directive) {
                const std::string failure = apply_setenv_directive(expanded);
                if (failure.empty()) {
                    // A directive that succeeds adds no arguments and only a space to the text.
                    buffer += ' ';
                    continue;
                }
                // After the message, the line goes on to be treated as ordinary parameters.
                ctx.dialogs.message(setenv_failure_message(expanded, failure), Icon::Error);
            }
            // Each template word is one argument, whatever blanks or quotes
            // the replaced values hold.
            std::vector<std::string> words;
            // Words are split from the unexpanded line. A word made only of a tag whose value is
            // empty is dropped, but a word that was already empty is kept.
            for (const std::string& word : split_command_line(line)) {
                std::string value = replace_template_tags(word, values);
                if (value.empty() && !word.empty()) continue;
                words.push_back(std::move(value));
            }
            // If a replaced value holds a blank, the expanded text would split into extra words,
            // so it is rebuilt with join_command_line.
            buffer += split_command_line(expanded) == words ? expanded : join_command_line(words);
            buffer += ' ';
            result.arguments.insert(result.arguments.end(), words.begin(), words.end());
        }
        // Trimming removes the space left after the last line.
        result.parameters = trim(buffer);
        // A quote left open on one line would swallow the next ones.
        if (split_command_line(result.parameters) != result.arguments)
            result.parameters = join_command_line(result.arguments);
    } catch (...) {
        // Flags and arguments gathered before the exception are discarded too.
        return {};
    }
    return result;
}

}  // namespace tav
