#include "ui/form_style.h"

#include <QApplication>
#include <QString>

namespace tav::ui {

namespace {

// Our rules sit between these marks in the application's style sheet, so a
// change of style replaces only them.
const QString kBegin = "/* tavrin display style */";
const QString kEnd = "/* end of tavrin display style */";

// The kinds behind the three names: "Standard" is Qt's Fusion style as it
// comes (the platform's raised buttons and sunken fields); "Flat" draws the
// dialogs' buttons, fields and lists with a one-pixel frame and no bevel;
// "Ultra Flat" drops the frames of buttons too, showing them as shaded
// areas, and underlines fields.
QString style_rules(int displayStyle) {
    switch (displayStyle) {
        case 1:
            return "QDialog QPushButton { border: 1px solid palette(dark); padding: 3px 10px;"
                   " background: palette(button); }\n"
                   "QDialog QPushButton:pressed { background: palette(midlight); }\n"
                   "QDialog QLineEdit, QDialog QPlainTextEdit, QDialog QListWidget,"
                   " QDialog QSpinBox, QDialog QDoubleSpinBox, QDialog QComboBox"
                   " { border: 1px solid palette(dark); }\n";
        case 2:
            return "QDialog QPushButton { border: none; padding: 4px 11px;"
                   " background: palette(midlight); }\n"
                   "QDialog QPushButton:hover { background: palette(light); }\n"
                   "QDialog QPushButton:pressed { background: palette(mid); }\n"
                   "QDialog QLineEdit, QDialog QSpinBox, QDialog QDoubleSpinBox, QDialog QComboBox"
                   " { border: none; border-bottom: 1px solid palette(dark); }\n"
                   "QDialog QPlainTextEdit, QDialog QListWidget { border: 1px solid"
                   " palette(mid); }\n";
        default:
            return {};
    }
}

}  // namespace

void apply_display_style(int displayStyle) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    QString sheet = app->styleSheet();
    const auto begin = sheet.indexOf(kBegin);
    const auto end = sheet.indexOf(kEnd);
    if (begin >= 0 && end > begin) sheet.remove(begin, end + kEnd.size() - begin);
    const QString rules = style_rules(displayStyle);
    if (!rules.isEmpty()) sheet += kBegin + "\n" + rules + kEnd;
    if (sheet != app->styleSheet()) app->setStyleSheet(sheet);
}

QColor colour_from_setting(int value) {
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int colour_to_setting(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace tav::ui
