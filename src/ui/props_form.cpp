/*
 * Builds a modal properties dialog from a GameProperties. Each property line becomes a label and a
 * read-only line edit in a form layout; below them come a wrapping note, a read-only information
 * text and a centred OK button. The label and value widgets are kept in the same order as the
 * lines, for the accessors.
 */
#include "ui/props_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace tav::ui {

TpropsForm::TpropsForm(const GameProperties& properties, QWidget* parent)
    : QDialog(parent),
      note_(new QLabel(to_qstring(properties.note), this)),
      information_(new QPlainTextEdit(this)),
      ok_(new QPushButton("OK", this)) {
    // The caption and the name line carry the game table's file names.
    setWindowTitle(game_text(properties.caption));
    setModal(true);
    auto* form = new QFormLayout;
    for (const PropertyLine& line : properties.lines) {
        auto* label = new QLabel(to_qstring(line.label), this);
        auto* value = new QLineEdit(this);
        value->setReadOnly(true);
        // Only the game-name line goes through game_text, like the caption; the other values use
        // to_qstring.
        value->setText(line.label == kGameNameLabel ? game_text(line.value)
                                                    : to_qstring(line.value));
        // setText leaves the cursor at the end, so this moves it back to show the start of a long
        // path.
        value->setCursorPosition(0);
        value->setMinimumWidth(420);
        form->addRow(label, value);
        labels_.push_back(label);
        values_.push_back(value);
    }
    note_->setWordWrap(true);
    information_->setReadOnly(true);
    information_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QStringList text;
    for (const std::string& line : properties.information)
        text << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    information_->setPlainText(text.join('\n'));
    information_->setMinimumHeight(180);

    // As the default button, OK takes Enter; Escape is QDialog's reject.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note_);
    // Stretch 1 gives any extra height to the information text.
    layout->addWidget(information_, 1);
    layout->addLayout(buttons);
}

}  // namespace tav::ui
