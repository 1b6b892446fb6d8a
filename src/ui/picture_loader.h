// Reads a screenshot file into a QImage: PNG, GIF and BMP through Qt's image
// readers, PCX through our own reader. Never throws.
#pragma once

#include <QImage>
#include <string>

#include "info/screenshots.h"

namespace tav::ui {

struct PictureLoad {
    enum class Outcome {
        Loaded,    // image holds the picture
        NoReader,  // Qt has no reader for the type: the stock picture, no message
        Failed     // the file is broken or unreadable; error holds the reader's text
    };
    Outcome outcome = Outcome::Failed;
    QImage image;
    std::string error;
};

// Loads `path` (a real path) with the reader of `type`.
PictureLoad load_picture(const std::string& path, PictureType type);

}  // namespace tav::ui
