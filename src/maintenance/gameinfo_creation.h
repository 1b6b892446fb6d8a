// "Create gameinfo.dat game info file for this emulator": the emulator's
// gameinfo.dat written from the built-in game texts, after asking before an
// existing one is replaced. No Qt here.
#pragma once

#include <string>

#include "core/context.h"

namespace tav {

enum class GameinfoCreation {
    Created,
    Cancelled,      // the overwrite question was answered Cancel
    NoBuiltinText,  // no built-in text for the emulator's program (or no emulator)
    Failed,
};

// Whether an existing gameinfo.dat is replaced after asking, or at once.
enum class GameinfoOverwrite { Ask, Yes };

// Creates the gameinfo.dat of the registered emulator described `description`
// and tells the user how it went through ctx.dialogs. A description that no
// record has (emulator number 0) reads nothing outside the registry: the
// user is told that there is no built-in list for it.
GameinfoCreation create_gameinfo_file(Context& ctx, const std::string& description,
                                      GameinfoOverwrite overwrite = GameinfoOverwrite::Ask);

// The messages of the creation; `folder` ends with a separator.
std::string gameinfo_overwrite_question();
std::string gameinfo_no_builtin_message();
std::string gameinfo_created_message(const std::string& folder);
std::string gameinfo_write_failed_message(const std::string& folder);
std::string gameinfo_unexpected_failure_message(const std::string& folder);

}  // namespace tav
