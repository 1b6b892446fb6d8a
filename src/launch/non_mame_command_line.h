// The parameter string of an emulator that is not MAME: its template lines
// (`eemurec` parameters) with the tags replaced for one game. Two tags do
// more: <FILE ASSOCIATION> asks for the desktop's open action instead of the
// emulator, and a <SETENV"name"="value"> line sets an environment variable
// of the front end, which every emulator started later inherits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"

namespace tav {

// The tags, exactly as a template writes them.
inline constexpr std::string_view kGameDirTag = "<gamedir>";
inline constexpr std::string_view kGameNameTag = "<gamename>";
inline constexpr std::string_view kShortGameNameTag = "<shortgamename>";
inline constexpr std::string_view kPicDirTag = "<picdir>";
inline constexpr std::string_view kFileAssociationTag = "<FILE ASSOCIATION>";  // any case
inline constexpr std::string_view kSetEnvKeyword = "<SETENV";                  // any case

struct NonMameParameters {
    // The parameter string without leading and trailing spaces. A value that
    // holds blanks or quotes is quoted, so that split_command_line gives
    // `arguments` back; otherwise it is the template text as written.
    std::string parameters;
    // What the emulator receives, one entry per argument: each template
    // word with its tags replaced, never split again at a blank inside a
    // replaced value. A word made of tags only that came out empty is left out.
    std::vector<std::string> arguments;
    // A line held <FILE ASSOCIATION>: the game is opened by the desktop.
    bool fileassociation = false;
};

// Values the tags stand for in one game's lines.
struct TemplateValues {
    std::string gamedir;        // short form of the game folder, trailing separator kept
    std::string gamename;       // file-name part of the short form of the game file
    std::string shortgamename;  // gamename less a short extension
    std::string picdir;         // short form of the current screenshot folder
};

// Replaces the four tags (lower case only) in one left-to-right pass; a value
// that itself holds a tag is not searched again.
std::string replace_template_tags(std::string_view line, const TemplateValues& values);

// Takes a <SETENV ...> line apart (after its tags were replaced) and sets the
// variable in this process. Answers the failure's own text, or "" when the
// variable was set.
std::string apply_setenv_directive(std::string_view line);

// The message shown when a <SETENV> line fails; `line` is the line after tag
// replacement, `failure` what apply_setenv_directive answered.
std::string setenv_failure_message(std::string_view line, std::string_view failure);

// Expands the template of emulator `emuNumber` (1-based) for `gameFile`
// found through find_game_folder under `emulatorName`; `pictureFolder` is
// the screenshot display's current folder ("" when none). Shows the failure
// message of a <SETENV> line that cannot be applied. Never throws: any other
// failure gives an empty result.
NonMameParameters calculate_non_mame_parameters(Context& ctx, std::string_view emulatorName,
                                                std::string_view gameFile, int emuNumber,
                                                std::string_view pictureFolder = {});

}  // namespace tav
