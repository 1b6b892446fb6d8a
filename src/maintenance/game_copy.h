// Copy Selected Games To Another Folder: the game files of the selected rows,
// a MAME clone's parent with it, and their pictures, copied into one target
// folder.
#pragma once

#include <string>
#include <vector>

namespace tav {

struct Context;

// The folder the copy dialog opens on: the remembered target when it exists,
// else the desktop (with a trailing separator).
std::string copy_dialog_folder(Context& ctx);

// "Error: Unable to copy <file> to folder: -" and the rest of the message.
std::string copy_error_message(const std::string& file, const std::string& target);
// The confirmation after a copy of `count` games (`romname` when one).
std::string copy_confirmation(int count, const std::string& romname, const std::string& target);

struct CopyRun {
    bool failed = false;   // a game file or its folder could not be made
    bool stopped = false;  // the progress window's Stop
    int copied = 0;        // game files copied (a clone's parent counts)
};

// Copies the games at the table positions, in that order, into `target`
// (an existing folder), under the progress window. With copyscreenshots each
// file keeps the name of its game folder and each picture that of its
// screenshot folder. The first failure is shown and ends the run.
CopyRun copy_games(Context& ctx, const std::vector<int>& positions, const std::string& target);

}  // namespace tav
