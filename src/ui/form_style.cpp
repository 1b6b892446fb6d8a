#include "ui/form_style.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QString>

namespace tav::ui {

namespace {

// Our rules sit between these marks in a dialog's style sheet, so a change
// of style replaces only them.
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

// The rules of the style chosen last.
QString& current_rules() {
    static QString rules;
    return rules;
}

void set_rules(QWidget* dialog, const QString& rules) {
    QString sheet = dialog->styleSheet();
    const auto begin = sheet.indexOf(kBegin);
    const auto end = sheet.indexOf(kEnd);
    if (begin >= 0 && end > begin) sheet.remove(begin, end + kEnd.size() - begin);
    if (!rules.isEmpty()) sheet += kBegin + "\n" + rules + kEnd;
    if (sheet != dialog->styleSheet()) dialog->setStyleSheet(sheet);
}

// Gives every dialog the rules before it is first shown. The rules go on the
// dialogs, not on the application: there they would put every widget of the
// program, the main window and its grid included, under a style sheet, which
// costs memory for each widget and time on every paint.
class DialogStyler final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Polish comes before a dialog's first showing, when its size is
        // worked out; Show also reaches a dialog that was made and laid out
        // before the style changed.
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched)) set_rules(dialog, current_rules());
        return false;
    }
};

}  // namespace

void apply_display_style(int displayStyle) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    static QPointer<DialogStyler> styler;
    if (!styler) {
        styler = new DialogStyler(app);
        app->installEventFilter(styler);
    }
    current_rules() = style_rules(displayStyle);
    // Hidden dialogs get the rules when they are shown: a style sheet costs
    // each widget under it memory.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            set_rules(dialog, current_rules());
}

QColor colour_from_setting(int value) {
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int colour_to_setting(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace tav::ui
