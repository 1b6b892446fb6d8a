// The main window's display modes: the display mode button and its menu,
// applying a skin (size, picture, places, colours, outline), the
// Re-sizeable mode's big-menu window, the Donkey Kong animation and the
// layout dump.
#include <QBitmap>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include "config/settings.h"
#include "ui/big_menu_form.h"
#include "ui/game_grid.h"
#include "ui/image_button.h"
#include "ui/magnifier.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"
#include "ui/skin_art.h"
#include "ui/skin_background.h"

namespace tav::ui {

namespace {

// QColor(r, g, b) makes the colour fully opaque.
QColor qcolour(const SkinColour& c) {
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

// Values 0 to 3 go through apply_skin, apply_window_shape and save_settings in that order. The
// shape needs the skin_ that apply_skin sets through place_elements. The Re-sizeable step is not
// saved here.
void TmainForm::switchClick() {
    const DisplayModeStep step = next_display_mode(ctx_.settings.displaymode);
    ctx_.settings.displaymode = step.displaymode;
    if (step.resizeable) {
        // Stored as 4 (a start that reopens the mode would otherwise count
        // on from 4); the settings are saved when the program closes.
        ctx_.settings.displaymode = static_cast<int>(DisplayMode::Resizeable);
        enter_resizeable_mode();
        return;
    }
    apply_skin(skin_layout(ctx_.settings.displaymode));
    apply_window_shape();
    save_settings(ctx_);
}

// The menu calls this with the entry's index. Indices below Resizeable must name a skin that
// skin_layout knows.
void TmainForm::set_display_mode(int mode) {
    ctx_.settings.displaymode = mode;
    if (mode == static_cast<int>(DisplayMode::Resizeable)) {
        enter_resizeable_mode();
        return;
    }
    apply_skin(skin_layout(mode));
    apply_window_shape();
    save_settings(ctx_);
}

// The Donkey Kong timer is stopped first, so the animation does not run behind the big-menu
// window. An exception from enter() is swallowed.
void TmainForm::enter_resizeable_mode() {
    kongTimer_.stop();
    try {
        bigMenu_->enter();
    } catch (...) {
        // The main window stays as it was.
    }
}

// Returns false until bigMenu_ exists.
bool TmainForm::resizeable_mode() const {
    return bigMenu_ && bigMenu_->active();
}

// Each entry's index is the mode it sets, so kDisplayModeMenu's order must follow DisplayMode's
// numbering. The returned pointer owns the menu.
std::unique_ptr<QMenu> TmainForm::make_display_mode_menu() {
    auto menu = std::make_unique<QMenu>(this);
    for (int mode = 0; mode < static_cast<int>(kDisplayModeMenu.size()); ++mode) {
        QAction* action =
            menu->addAction(QString::fromLatin1(kDisplayModeMenu[static_cast<std::size_t>(mode)]));
        connect(action, &QAction::triggered, this, [this, mode] { set_display_mode(mode); });
    }
    return menu;
}

void TmainForm::apply_display_mode() {
    switch_to_correct_form();
}

// Only starts recmodeTimer_; nothing else changes here.
void TmainForm::resume_display_mode() {
    recmodeTimer_.start();
}

// The Kong decorations are hidden first; apply_skin shows them again only for the Donkey Kong
// skin. While the recmode file exists no skin is applied, so skin_ may stay null and
// apply_window_shape leaves the window unmasked.
void TmainForm::switch_to_correct_form() {
    preparing_->hide();
    kongTimer_.stop();
    hide_kong_decorations();
    // Closed in the Re-sizeable mode: that mode comes back at the end of
    // the start-up instead of a skin.
    if (!recmode_file_exists(ctx_)) apply_skin(skin_layout(ctx_.settings.displaymode));
    apply_window_shape();
    static_cast<SkinBackground*>(background_)
        ->set_colour(colour_from_setting(ctx_.settings.backgroundcolour));
    // The grid font chosen in the big-menu window holds in every mode.
    bigMenu_->load_font();
}

void TmainForm::apply_skin(const SkinLayout& skin) {
    const bool kong = skin.mode == DisplayMode::DonkeyKong;
    picture_->set_frame_colour(kong ? PictureBox::donkey_kong_frame_colour()
                                    : PictureBox::main_window_frame_colour());
    // The animation starts over on every skin change, even a change to the same Kong skin.
    kong_.reset();
    if (kong) {
        kongTimer_.start();
        show_kong_state();
        lift_->show();
        leftEye_->show();
        rightEye_->show();
        // The snores start hidden; show_kong_state reveals the one the animation picks.
        for (QLabel* snore : snores_) snore->hide();
        font_->show();
    } else {
        kongTimer_.stop();
        hide_kong_decorations();
        font_->hide();
    }
    // Shown again with the next picture, in its new place.
    picture_->hide();

    // Falls back from the window's screen to the primary screen, then to a 1024x768 area. The
    // centred position is offset by the area's origin, so on a second screen whose left edge is
    // 1920 the window is placed on that screen.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const SkinPoint at =
        centred_window_position(skin.width, skin.height, area.width(), area.height());
    place_elements(skin);
    move(area.left() + at.left, area.top() + at.top);
    // The new picture is drawn at the new origin on the next refresh.
    request_selection_refresh();
}

// skin_ keeps the skin's address, so the SkinLayout passed in must outlive its use. The fixed size
// stops the user from resizing the window.
void TmainForm::place_elements(const SkinLayout& skin) {
    skin_ = &skin;
    setFixedSize(skin.width, skin.height);
    const int mode = static_cast<int>(skin.mode);
    static_cast<SkinBackground*>(background_)->set_picture(&skin_background(mode));

    const auto place = [&](QWidget* w, SkinElement element) {
        const SkinPoint p = skin.at(element);
        w->move(p.left, p.top);
    };
    place(options_, SkinElement::Options);
    place(refresh_, SkinElement::Refresh);
    place(help_, SkinElement::Help);
    place(switch_, SkinElement::Switch);
    place(next_, SkinElement::NextPicture);
    place(previous_, SkinElement::PreviousPicture);
    place(auto_, SkinElement::AutoSwitch);
    place(delay_, SkinElement::Delay);
    place(minimise_, SkinElement::Minimise);
    place(close_, SkinElement::Close);
    place(font_, SkinElement::Font);
    place(optionsCaption_, SkinElement::OptionsCaption);
    place(refreshCaption_, SkinElement::RefreshCaption);
    place(helpCaption_, SkinElement::HelpCaption);
    place(switchCaption_, SkinElement::SwitchCaption);
    place(games_, SkinElement::GameCount);
    place(selectorLabel_, SkinElement::SelectorLabel);
    games_->adjustSize();
    // The count label keeps at least 90 pixels of width after fitting its text.
    games_->resize(std::max(games_->width(), 90), games_->height());
    selectorLabel_->adjustSize();

    const ButtonPalette buttons = skin_button_palette(mode);
    for (ImageButton* b : {options_, refresh_, help_, switch_, next_, previous_,
                           static_cast<ImageButton*>(auto_), minimise_, close_, font_})
        b->set_palette(buttons);

    // The labels' colours; the captions take the window text colour.
    QColor countColour = palette().color(QPalette::WindowText);
    // By default both labels use the window text colour. BrightGreen makes both pure green;
    // WhiteAndRed makes the count white and the selector label red.
    QColor selectorColour = countColour;
    if (skin.labelColours == SkinLabelColours::BrightGreen) {
        countColour = selectorColour = QColor(0, 255, 0);
    } else if (skin.labelColours == SkinLabelColours::WhiteAndRed) {
        countColour = Qt::white;
        selectorColour = QColor(255, 0, 0);
    }
    // The delay digit sits on the button set's well, in the buttons' ink.
    for (auto [label, colour] : {std::pair<QLabel*, QColor>{games_, countColour},
                                 {selectorLabel_, selectorColour},
                                 {delay_, buttons.ink}}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
    }

    findBox_->setGeometry(skin.findBox.left, skin.findBox.top, skin.findBoxWidth, 22);
    QPalette find = findBox_->palette();
    find.setColor(QPalette::Base, qcolour(skin.findBoxColour));
    find.setColor(QPalette::Button, qcolour(skin.findBoxColour));
    find.setColor(QPalette::Text, Qt::white);
    find.setColor(QPalette::ButtonText, Qt::white);
    findBox_->setPalette(find);
    // The editable box's line edit is given the same palette; otherwise the typed text would not
    // take the white-on-skin colours.
    findBox_->lineEdit()->setPalette(find);

    picture_->set_box_origin(skin.picture.left, skin.picture.top);
    grid_->setGeometry(skin.grid.left, skin.grid.top, skin.grid.width, skin.grid.height);
    apply_grid_style(grid_->view(), skin.gridStyle);
    if (skin.switchHint) switch_->setToolTip(QString::fromLatin1(skin.switchHint));

    const auto random = random_button_positions(skin.grid, kRandomButtonSize.width());
    const std::array<QPushButton*, 3> buttonsInRow = {randomAll_, randomEmulator_, randomStop_};
    // buttonsInRow has three entries, so random_button_positions must return at most three places.
    // Raising keeps the buttons above the grid.
    for (std::size_t i = 0; i < random.size(); ++i) {
        buttonsInRow[i]->move(random[i].left, random[i].top);
        buttonsInRow[i]->raise();
    }
    // The lens keeps its place over the picture's top right corner.
    const QRect box(skin.picture.left, skin.picture.top, PictureBox::kDesignWidth,
                    PictureBox::kDesignHeight);
    // QRect::right() is left + width - 1, so the +1 lines the lens up with the box's right edge.
    // Example: left 100 and design width 320 give right 419; a 40-pixel lens goes to x 380 and
    // covers 380 to 419.
    magnifier_->move(box.right() - magnifier_->width() + 1, box.top());
    magnifier_->raise();
    // Raised last, the Kong decorations sit above the grid, the buttons and the lens.
    for (QWidget* d : {static_cast<QWidget*>(lift_), static_cast<QWidget*>(leftEye_),
                       static_cast<QWidget*>(rightEye_)})
        d->raise();
    for (QLabel* snore : snores_) snore->raise();
}

QList<QWidget*> TmainForm::randomPlayButtons() const {
    return {randomAll_, randomEmulator_, randomStop_};
}

// The cache is static, so every window shares it, with one region per skin mode built on first use
// from the picture's alpha mask. An empty region means the cache entry has not been built yet.
void TmainForm::apply_window_shape() {
    if (!skin_ || !ctx_.settings.transparentforms) {
        clearMask();
        return;
    }
    // One region per skin picture: the picture's opaque pixels.
    static std::array<QRegion, kSkinCount> shapes;
    const auto index = static_cast<std::size_t>(skin_->mode);
    if (shapes[index].isEmpty()) {
        const QImage& picture = skin_background(static_cast<int>(skin_->mode));
        shapes[index] = QRegion(QBitmap::fromImage(picture.createAlphaMask()));
    }
    setMask(shapes[index]);
}

// An empty mask means no mask is set, which reports as the full window rectangle.
QRegion TmainForm::window_shape() const {
    const QRegion shape = mask();
    return shape.isEmpty() ? QRegion(rect()) : shape;
}

// The setting changes in memory only; it is written out when the settings are next saved.
void TmainForm::set_transparent_forms(bool on) {
    ctx_.settings.transparentforms = on;
    apply_window_shape();
}

void TmainForm::set_background_colour(const QColor& colour) {
    ctx_.settings.backgroundcolour = colour_to_setting(colour);
    static_cast<SkinBackground*>(background_)->set_colour(colour);
}

QColor TmainForm::background_colour() const {
    return static_cast<SkinBackground*>(background_)->colour();
}

void TmainForm::hide_kong_decorations() {
    lift_->hide();
    leftEye_->hide();
    rightEye_->hide();
    for (QLabel* snore : snores_) snore->hide();
}

// All three snores sit in one place and at most one is visible: snore() 2 shows snores_[1], and 0
// hides all three.
void TmainForm::show_kong_state() {
    lift_->move(DonkeyKongAnimation::kLiftLeft, kong_.lift_top());
    leftEye_->move(kong_.left_eye().left, kong_.left_eye().top);
    rightEye_->move(kong_.right_eye().left, kong_.right_eye().top);
    const SkinPoint snoreAt = DonkeyKongAnimation::kSnorePlace;
    for (int i = 0; i < 3; ++i) {
        QLabel* snore = snores_[static_cast<std::size_t>(i)];
        snore->move(snoreAt.left, snoreAt.top);
        snore->setVisible(kong_.snore() == i + 1);
    }
}

// The cursor and the window's top-left are both global coordinates. The labels move only when the
// animation calls show_kong_state back.
void TmainForm::kong_tick() {
    const QPoint mouse = QCursor::pos();
    kong_.tick({mouse.x(), mouse.y()}, {x(), y()}, [this] { show_kong_state(); });
}

// Records 21 widgets, by name, with their geometry relative to the window. The random play buttons
// and the Kong decorations are not included.
void TmainForm::dump_layout() {
    std::vector<std::pair<std::string, SkinRect>> elements;
    const auto add = [&](const char* name, const QWidget* w) {
        const QRect g = w->geometry();
        elements.emplace_back(name, SkinRect{g.x(), g.y(), g.width(), g.height()});
    };
    add("optionsbutton", options_);
    add("refreshbutton", refresh_);
    add("helpbutton", help_);
    add("switchbutton", switch_);
    add("nextbutton", next_);
    add("previousbutton", previous_);
    add("autobutton", auto_);
    add("delaylabel", delay_);
    add("minimisebutton", minimise_);
    add("closebutton", close_);
    add("fontbutton", font_);
    add("optionscaption", optionsCaption_);
    add("refreshcaption", refreshCaption_);
    add("helpcaption", helpCaption_);
    add("switchcaption", switchCaption_);
    add("gamecount", games_);
    add("selectorlabel", selectorLabel_);
    add("findbox", findBox_);
    add("picture", picture_);
    add("grid", grid_);
    add("magnifier", magnifier_);
    write_layout_dump(ctx_, layout_dump_text(width(), height(), elements));
}

}  // namespace tav::ui
