// The program's texts in Qt. Paths and messages are in the system's 8-bit
// encoding; the game table's texts (descriptions, makers, file names as
// stored) are Latin-1, one character a byte, so any byte shows and comes
// back unchanged.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tav::ui {

QString to_qstring(const std::string& text);
std::string from_qstring(const QString& text);

QString game_text(std::string_view text);
std::string from_game_text(const QString& text);

}  // namespace tav::ui
