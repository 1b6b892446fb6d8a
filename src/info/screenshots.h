// The current game's pictures: discovery of an emulator's screenshot folders,
// the game's picture folder list, which file to show (with a clone's parent
// and MAME "_000.png" snapshots), stepping through the folders by hand or on
// the automatic switch, the texts over the picture, fitting the picture into
// its box, and the view and copy-location commands. The windows load and
// draw the file chosen here and mirror the state on their buttons.
//
// One header for all of it; each part has a header of its own.
#pragma once

#include "info/picture_files.h"        // picture types and probes on disk
#include "info/picture_fitting.h"      // placing the picture in its box
#include "info/picture_switching.h"    // next, previous, automatic switch
#include "info/screenshot_choice.h"    // the picture to show, locks, labels
#include "info/screenshot_commands.h"  // view and copy-location commands
#include "info/screenshot_folders.h"   // discovery and the picture folder list
