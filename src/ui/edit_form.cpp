/*
 * Builds a modal dialog that shows one game's descriptive values in line edits and two check
 * boxes, and returns them cleaned when the user applies. One table of captions, GameEdit member
 * pointers and lengths drives both the filling in the constructor and the reading in values(), so
 * each field and its value stay matched by index. Apply starts disabled and only the user's own
 * edits or clicks enable it. ask() runs the dialog and returns values() only when it was accepted.
 */
#include "ui/edit_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace tav::ui {

namespace {

// One dialog row: its caption, the GameEdit member it reads and writes through a
// pointer-to-member, and the longest text its field accepts.
struct FieldInfo {
    const char* caption;
    std::string GameEdit::*value;
    int capacity;  // of the list entry's field: a longer text would be cut
};

// A row's index here is its index in fields_ and in field(), so reordering rows reorders both. The
// array is sized by kFieldCount, so more rows than kFieldCount do not compile.
constexpr FieldInfo kFields[TeditForm::kFieldCount] = {
    {"Game Description", &GameEdit::romdesc, 65},
    {"Manufacturer", &GameEdit::manufacturer, 40},
    {"Year", &GameEdit::year, 4},
    {"Parent ROM", &GameEdit::parentrom, 40},
    {"Game Genre", &GameEdit::Genre, 40},
    {"Game Category", &GameEdit::Category, 50},
    {"Driver", &GameEdit::Driver, 20},
    {"Resolution", &GameEdit::Resolution, 12},
    {"Version Added", &GameEdit::VerAdded, 10},
    {"BIOS", &GameEdit::BIOS, 20},
    {"ROM Set", &GameEdit::ROMSET, 39},
};

}  // namespace

TeditForm::TeditForm(const GameRow& game, QWidget* parent)
    : QDialog(parent),
      clone_(new QCheckBox("Clone?", this)),
      adult_(new QCheckBox("Adult Content?", this)),
      apply_(new QPushButton("&Apply", this)),
      cancel_(new QPushButton("&Cancel", this)) {
    setWindowTitle("Tavrin.exe: Edit Game Details for " + game_text(game.romname.view()) + " (" +
                   game_text(game.emuname.view()) + ")");
    setModal(true);
    const GameEdit initial = game_edit_of(game);
    auto* form = new QFormLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        auto* edit = new QLineEdit(this);
        // The length is set before the text, so a longer stored value shows cut: a 70-character
        // description keeps its first 65.
        edit->setMaxLength(kFields[i].capacity);
        edit->setText(game_text(initial.*kFields[i].value));
        form->addRow(kFields[i].caption, edit);
        fields_[static_cast<std::size_t>(i)] = edit;
    }
    clone_->setChecked(initial.clone);
    adult_->setChecked(initial.adult);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(clone_);
    boxes->addWidget(adult_);
    boxes->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    // Filled first, then watched: only the user's changes enable Apply.
    apply_->setEnabled(false);
    // textEdited and clicked come only from the user, not from setText or setChecked, so filling
    // the fields never enables Apply.
    const auto changed = [this] { apply_->setEnabled(true); };
    for (QLineEdit* edit : fields_) connect(edit, &QLineEdit::textEdited, this, changed);
    connect(clone_, &QCheckBox::clicked, this, changed);
    connect(adult_, &QCheckBox::clicked, this, changed);
    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

GameEdit TeditForm::values() const {
    GameEdit e;
    for (int i = 0; i < kFieldCount; ++i)
        e.*kFields[i].value = from_game_text(fields_[static_cast<std::size_t>(i)]->text());
    e.clone = clone_->isChecked();
    e.adult = adult_->isChecked();
    return cleaned(e);
}

std::optional<GameEdit> TeditForm::ask() {
    // Only Apply accepts, so Cancel and Escape both drop whatever was typed.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return values();
}

}  // namespace tav::ui
