/*
 * Each std::string's length is passed explicitly, so bytes after an embedded NUL convert too; the
 * Latin-1 pair maps one byte to one character and back.
 */
#include "ui/qt_text.h"

namespace tav::ui {

QString to_qstring(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string from_qstring(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

QString game_text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string from_game_text(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace tav::ui
