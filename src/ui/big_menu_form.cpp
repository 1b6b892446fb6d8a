/*
 * A second, larger main window that borrows the main window's parts while it is shown. enter()
 * reparents the grid, random-play buttons, find box, picture box and magnifier into its own areas,
 * keeping their old bounds, and hides the main window. leave() saves state, lets return_parts put
 * the parts back and shows the main window in the chosen display mode. Its buttons call the main
 * window's commands and the screenshot panel, whose signals keep the picture controls in step.
 * layoutBusy_ keeps the resize and timer handlers out while parts move.
 */
#include "ui/big_menu_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "config/settings.h"
#include "core/program_names.h"
#include "core/storage.h"
#include "frontend/main_form_rules.h"
#include "platform/platform.h"
#include "ui/game_grid.h"
#include "ui/image_button.h"
#include "ui/magnifier.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/screenshot_panel.h"
#include "ui/skin_art.h"

namespace tav::ui {

namespace {

// Milliseconds between the watcher's checks of the window state.
constexpr int kWatcherMs = 200;

QPixmap logo_picture() {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.setBrush(QColor(250, 210, 90));
    p.drawEllipse(QRectF(1, 1, 16, 16));
    p.setPen(QColor(0, 0, 160));
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, QStringLiteral("T"));
    return pixmap;
}

// The label reads "3" until the screenshot panel's delayChanged sets it; its clicks are handled in
// eventFilter.
QLabel* delay_label(QWidget* parent) {
    auto* label = new QLabel("3", parent);
    label->setToolTip("Change automatic picture switch delay");
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(24, 20);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace

TBigMenuForm::TBigMenuForm(Context& ctx, TmainForm& main)
    : QMainWindow(nullptr), ctx_(ctx), main_(main) {
    setMinimumSize(kBigMenuMinWidth, kBigMenuMinHeight);
    resize(800, 600);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Upper area: the button strip and the information text, the divider,
    // the picture panel.
    splitter_ = new QSplitter(Qt::Horizontal, central);
    // The upper area keeps a fixed height, and the divider may not collapse either side.
    splitter_->setFixedHeight(kBigMenuUpperHeight);
    splitter_->setChildrenCollapsible(false);
    auto* left = new QWidget(splitter_);
    auto* leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(2, 2, 2, 2);
    auto* buttons = new QVBoxLayout;
    const auto button = [&](ButtonGlyph glyph, const char* hint) {
        auto* b = new ImageButton(glyph, QString::fromLatin1(hint), left);
        b->setFixedSize(24, 24);
        buttons->addWidget(b);
        return b;
    };
    refresh_ = button(ButtonGlyph::Refresh, "Refresh games list");
    font_ = button(ButtonGlyph::Font, "Show Font");
    options_ = button(ButtonGlyph::GameOptions, "Show game options");
    help_ = button(ButtonGlyph::Help, "Help");
    standard_ = button(ButtonGlyph::DisplayMode, kStandardButtonHint);
    buttons->addStretch(1);
    leftRow->addLayout(buttons);
    info_ = new QPlainTextEdit(left);
    info_->setReadOnly(true);
    info_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftRow->addWidget(info_, 1);

    picturePanel_ = new QWidget(splitter_);
    picturePanel_->setMinimumWidth(40);
    auto* pictureRow = new QHBoxLayout(picturePanel_);
    // The strip and the 315-pixel picture box fill the panel's 341 pixels.
    pictureRow->setContentsMargins(0, 0, 0, 0);
    pictureRow->setSpacing(0);
    auto* pictureButtons = new QVBoxLayout;
    next_ = new ImageButton(ButtonGlyph::NextPicture, "Switch to next picture", picturePanel_);
    previous_ =
        new ImageButton(ButtonGlyph::PreviousPicture, "Switch to previous picture", picturePanel_);
    auto_ = SwitchImageButton::automatic_switch(picturePanel_);
    delay_ = delay_label(picturePanel_);
    for (QWidget* w : {static_cast<QWidget*>(next_), static_cast<QWidget*>(previous_),
                       static_cast<QWidget*>(auto_)}) {
        w->setFixedSize(24, 24);
        pictureButtons->addWidget(w);
    }
    pictureButtons->addWidget(delay_);
    pictureButtons->addStretch(1);
    pictureRow->addLayout(pictureButtons);
    pictureArea_ = new QWidget(picturePanel_);
    pictureArea_->setCursor(Qt::PointingHandCursor);
    // Clicks on the picture area are caught in eventFilter and play the current game.
    pictureArea_->installEventFilter(this);
    pictureRow->addWidget(pictureArea_, 1);
    splitter_->addWidget(left);
    splitter_->addWidget(picturePanel_);
    // Only the left side grows when the window widens; the picture panel keeps its width, which
    // apply_picture_width sets later.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    column->addWidget(splitter_);

    // Middle strip: the find box (moved in), the logo and the web site.
    strip_ = new QWidget(central);
    strip_->setFixedHeight(kBigMenuStripHeight);
    logo_ = new QLabel(strip_);
    logo_->setPixmap(logo_picture());
    logo_->resize(18, 18);
    logo_->setCursor(Qt::PointingHandCursor);
    logo_->installEventFilter(this);
    web_ = new QLabel(strip_);
    web_->setCursor(Qt::PointingHandCursor);
    web_->installEventFilter(this);
    column->addWidget(strip_);

    // Lower area: the grid fills it.
    gridArea_ = new QWidget(central);
    auto* gridLayout = new QVBoxLayout(gridArea_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(gridArea_, 1);
    setCentralWidget(central);
    // statusBar() creates the window's status bar on its first call, so the bar exists from the
    // start.
    statusBar();

    // Commands: the main window's, with its password checks.
    connect(refresh_, &ImageButton::clicked, &main_, &TmainForm::refreshClick);
    connect(options_, &ImageButton::clicked, &main_, &TmainForm::gameOptionsClick);
    connect(help_, &ImageButton::clicked, &main_, &TmainForm::helpClick);
    connect(font_, &ImageButton::clicked, this, &TBigMenuForm::fontClick);
    connect(standard_, &ImageButton::clicked, this, &TBigMenuForm::standardClick);
    // The mode menu opens on a right click, and only while the button is enabled.
    standard_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(standard_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!standard_->isEnabled()) return;
        auto menu = make_mode_menu();
        menu->exec(standard_->mapToGlobal(pos));
    });
    ScreenshotPanel* panel = main_.screenshots();
    connect(next_, &ImageButton::clicked, panel, &ScreenshotPanel::next_picture);
    connect(previous_, &ImageButton::clicked, panel, &ScreenshotPanel::previous_picture);
    connect(auto_, &ImageButton::clicked, panel, &ScreenshotPanel::toggle_autoswitch);
    delay_->installEventFilter(this);
    connect(panel, &ScreenshotPanel::navigationVisibleChanged, this, [this](bool visible) {
        next_->setVisible(visible);
        previous_->setVisible(visible);
    });
    connect(panel, &ScreenshotPanel::autoswitchChanged, auto_, &SwitchImageButton::set_on);
    connect(panel, &ScreenshotPanel::delayChanged, this,
            [this](int seconds) { delay_->setText(QString::number(seconds)); });
    // Next and previous stay hidden until the panel reports that navigation is visible.
    next_->hide();
    previous_->hide();

    watcher_.setInterval(kWatcherMs);
    connect(&watcher_, &QTimer::timeout, this, &TBigMenuForm::watch_minimised);
}

TBigMenuForm::~TBigMenuForm() = default;

QList<QWidget*> TBigMenuForm::lockable_controls() const {
    return {options_, help_, refresh_, standard_, font_, next_, previous_, auto_, delay_};
}

void TBigMenuForm::update_caption() {
    setWindowTitle(game_text(main_.frontend().big_menu_caption()));
}

void TBigMenuForm::enter() {
    web_->setText(QString::fromLatin1(kWebsiteAddress));
    web_->adjustSize();
    // -1 means no mode has been chosen from the menu; leave() then goes to Console.
    targetMode_ = -1;
    active_ = true;
    watcher_.start();
    // layoutBusy_ stops resizeEvent and the watcher from placing parts while they are being moved.
    layoutBusy_ = true;
    try {
        // The file written by a frame close is what brings a start back to this window; entering
        // removes it, except in read-only mode.
        if (auto recmode = platform::find_existing(storage_folder(ctx_) + kRecModeFile))
            if (!ctx_.flags.readonlymode) platform::remove_file(*recmode);

        GameGrid* grid = main_.grid_;
        // The grid's bounds are kept so that return_parts can put it back where it was.
        gridBounds_ = grid->geometry();
        gridArea_->layout()->addWidget(grid);
        grid->show();
        apply_grid_style(grid->view(), "UserFormat4");
        for (QWidget* b : main_.randomPlayButtons()) {
            // Qt hides a widget when it gets a new parent, so each button's visibility is read
            // first and set again afterwards.
            const bool shown = !b->isHidden();
            b->setParent(gridArea_);
            b->setVisible(shown);
            b->raise();
        }

        QComboBox* find = main_.findBox_;
        // The find box moves to the strip's left edge at the strip's height, and both the box and
        // its edit field are coloured blue.
        findBoxBounds_ = find->geometry();
        find->setParent(strip_);
        find->setGeometry(2, 0, find->width(), kBigMenuStripHeight);
        QPalette blue = find->palette();
        blue.setColor(QPalette::Base, QColor(0, 0, 255));
        blue.setColor(QPalette::Button, QColor(0, 0, 255));
        find->setPalette(blue);
        find->lineEdit()->setPalette(blue);
        find->show();

        // The picture comes back with the next picture shown, at the area's corner.
        PictureBox* picture = main_.picture_;
        pictureBounds_ = picture->geometry();
        picture->hide();
        picture->setParent(pictureArea_);
        picture->set_box_origin(0, 0);
        picture->set_frame_colour(PictureBox::big_menu_frame_colour());
        // The magnifier is not used in this mode.
        main_.magnifier_->setParent(pictureArea_);
        main_.magnifier_->hide();

        main_.hide();
        // Font and geometry are loaded before show so the window appears at its stored place; the
        // divider and strip are placed after show, once the widgets have their real sizes.
        load_font();
        load_geometry();
        main_.enable_form_controls();
        update_caption();
        show();
        apply_picture_width();
        place_strip();
        place_random_buttons(false);
        // The find text is applied again and the selection refreshed, so the moved grid shows the
        // current game.
        main_.findBoxChange(find->currentText());
        main_.refresh_selection_now();
    } catch (...) {
        // The windows stay as far as the steps got.
    }
    layoutBusy_ = false;
}

void TBigMenuForm::return_parts() {
    // When the grid is already back on the background, nothing is moved, so a second call changes
    // nothing.
    if (main_.grid_->parentWidget() == main_.background_) return;
    QWidget* home = main_.background_;
    GameGrid* grid = main_.grid_;
    gridArea_->layout()->removeWidget(grid);
    grid->setParent(home);
    grid->setGeometry(gridBounds_);
    grid->show();
    for (QWidget* b : main_.randomPlayButtons()) {
        const bool shown = !b->isHidden();
        b->setParent(home);
        b->setVisible(shown);
    }
    PictureBox* picture = main_.picture_;
    picture->setParent(home);
    picture->set_box_origin(pictureBounds_.x(), pictureBounds_.y());
    picture->show();
    main_.magnifier_->setParent(home);
    // The magnifier is shown again and raised above the picture box returned before it.
    main_.magnifier_->show();
    main_.magnifier_->raise();
    QComboBox* find = main_.findBox_;
    find->setParent(home);
    find->setGeometry(findBoxBounds_);
    find->show();
}

void TBigMenuForm::standardClick() {
    leave();
}

void TBigMenuForm::leave() {
    // active_ goes false first, so place_random_buttons and closeEvent do nothing from here on.
    active_ = false;
    layoutBusy_ = true;
    try {
        save_font();
        save_geometry();
        // The mode picked from the menu, or Console when the button itself was clicked.
        ctx_.settings.displaymode =
            targetMode_ != -1 ? targetMode_ : static_cast<int>(DisplayMode::Console);
        save_settings(ctx_);
        return_parts();
        // Showing the main window applies the display mode.
        if (main_.isVisible()) {
            main_.switch_to_correct_form();
        } else {
            ctx_.flags.reshow = true;
            main_.show();
        }
        main_.request_selection_refresh();
    } catch (...) {
    }
    layoutBusy_ = false;
    // closeEndsProgram_ is false only around this close, so closeEvent does not end the program;
    // it is set back for a later frame close.
    closeEndsProgram_ = false;
    close();
    closeEndsProgram_ = true;
}

std::unique_ptr<QMenu> TBigMenuForm::make_mode_menu() {
    auto menu = std::make_unique<QMenu>(this);
    // One action per entry of kBigMenuModeMenu, its index being the DisplayMode number it stands
    // for.
    for (int mode = 0; mode < static_cast<int>(kBigMenuModeMenu.size()); ++mode) {
        QAction* action =
            menu->addAction(QString::fromLatin1(kBigMenuModeMenu[static_cast<std::size_t>(mode)]));
        if (mode == static_cast<int>(DisplayMode::Resizeable)) {
            // The mode in force: shown ticked, with nothing to choose.
            action->setCheckable(true);
            action->setChecked(true);
            action->setEnabled(false);
            continue;
        }
        // Any other mode is remembered and the window is left at once, as a click on the button
        // does.
        connect(action, &QAction::triggered, this, [this, mode] {
            targetMode_ = mode;
            standardClick();
        });
    }
    return menu;
}

void TBigMenuForm::closeEvent(QCloseEvent* event) {
    watcher_.stop();
    // Only a frame close while active ends the program; leave() and close_down() clear
    // closeEndsProgram_ first.
    if (closeEndsProgram_ && active_) {
        // Closed by its frame: the program ends, and the next start comes
        // back to this window.
        write_recmode_file(ctx_);
        save_font();
        save_geometry();
        main_.close();
    }
    event->accept();
}

void TBigMenuForm::close_down() {
    // The watcher stops whether or not the window is active.
    watcher_.stop();
    // The font chosen with the main window's font button is kept too.
    save_font();
    // Geometry is saved only while the window is in use; the bounds of a window that is not active
    // are not written.
    if (!active_) return;
    save_geometry();
    active_ = false;
    // Closed rather than hidden: with the main window hidden this is the
    // program's last window, and closing it lets the program end.
    closeEndsProgram_ = false;
    close();
    closeEndsProgram_ = true;
}

void TBigMenuForm::show_information(const std::optional<GameRow>& game) {
    // No game clears the information text.
    if (!game) {
        info_->clear();
        return;
    }
    QStringList text;
    for (const std::string& line : information_.show(ctx_, game_info_query(ctx_, *game)))
        text << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    info_->setPlainText(text.join('\n'));
}

void TBigMenuForm::open_web_site(
    const std::function<platform::ShellOpenResult(const std::string&)>& open) {
    // An exception from the opener counts as Failed, and any result other than Opened tells the
    // user.
    platform::ShellOpenResult result = platform::ShellOpenResult::Failed;
    try {
        result = open(kWebsiteAddress);
    } catch (...) {
    }
    if (result != platform::ShellOpenResult::Opened) ctx_.dialogs.message(kBigMenuWebSiteFailed);
}

// --- the grid font ---

void TBigMenuForm::apply_grid_font(const GridFont& font) {
    // The chosen font goes to the grid view and the information text alike, and its colour becomes
    // the view's text colour.
    QFont f(QString::fromStdString(font.face), font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeout);
    QTreeView* view = main_.grid_->view();
    view->setFont(f);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, QColor(font.colour.red, font.colour.green, font.colour.blue));
    view->setPalette(palette);
    info_->setFont(f);
    // Remembered so that save_font writes it; when no font has been read or chosen, save_font
    // writes nothing.
    gridFont_ = font;
}

void TBigMenuForm::load_font() {
    if (const auto font = read_grid_font(ctx_)) apply_grid_font(*font);
}

void TBigMenuForm::save_font() {
    if (gridFont_) write_grid_font(ctx_, *gridFont_);
}

void TBigMenuForm::fontClick() {
    QTreeView* view = main_.grid_->view();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, view->font(), this, "Font");
    if (!ok) return;
    GridFont font;
    font.face = chosen.family().toStdString();
    // pointSize is -1 for a font set in pixels; 9 points is used then.
    font.size = chosen.pointSize() > 0 ? chosen.pointSize() : 9;
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeout = chosen.strikeOut();
    // The font dialog gives no colour, so the grid's current text colour is kept.
    const QColor text = view->palette().color(QPalette::Text);
    font.colour = {text.red(), text.green(), text.blue()};
    apply_grid_font(font);
}

// --- geometry ---

void TBigMenuForm::load_geometry() {
    const BigFormGeometry g = read_big_form(ctx_);
    // Position and size are each used only when both of their values are stored; the result is
    // then moved onto the screens' available areas.
    if (g.left && g.top) move(*g.left, *g.top);
    if (g.width && g.height) resize(*g.width, *g.height);
    std::vector<SkinRect> screens;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect r = s->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    const SkinRect onScreen = bring_onto_screen({x(), y(), width(), height()}, screens);
    move(onScreen.left, onScreen.top);
    resize(onScreen.width, onScreen.height);
    // Maximising comes after the normal bounds are set, so un-maximising returns to them.
    if (g.maximised) setWindowState(windowState() | Qt::WindowMaximized);
    wasMaximised_ = g.maximised;
    // A stored width of zero or less keeps the current picture width.
    if (g.pictureWidth && *g.pictureWidth > 0) pictureWidth_ = *g.pictureWidth;
}

void TBigMenuForm::apply_picture_width() {
    // The divider's place once the window is laid out at its size.
    if (QLayout* layout = centralWidget()->layout()) layout->activate();
    const int total = splitter_->width() - splitter_->handleWidth();
    // The picture side gets the stored width and the text side the rest, never below 0: an
    // 800-pixel splitter with a 5-pixel handle and a width of 341 gives 454 and 341.
    splitter_->setSizes({std::max(0, total - pictureWidth_), pictureWidth_});
}

void TBigMenuForm::save_geometry() {
    const bool maximised = isMaximized();
    // When the window is maximised its normal bounds are stored, so the next start restores to
    // them and then maximises again.
    const QRect normal = maximised ? normalGeometry() : QRect(pos(), size());
    pictureWidth_ = picture_panel_width();
    write_big_form(ctx_, normal.x(), normal.y(), normal.width(), normal.height(), maximised,
                   pictureWidth_);
}

int TBigMenuForm::picture_panel_width() const {
    // A hidden panel's width is not its real one, so the remembered width is kept.
    return picturePanel_->isVisible() ? picturePanel_->width() : pictureWidth_;
}

void TBigMenuForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // While parts are being moved, enter() places them itself.
    if (layoutBusy_) return;
    place_strip();
    place_random_buttons(true);
}

void TBigMenuForm::place_strip() {
    const BigMenuStrip places = big_menu_strip(info_->width(), logo_->width());
    // The find box is sized only while it sits in the strip of an active window; the logo and the
    // web label are placed in every case.
    if (active_ && main_.findBox_->parentWidget() == strip_)
        main_.findBox_->setGeometry(2, 0, places.findBoxWidth, kBigMenuStripHeight);
    logo_->move(places.logoLeft, 2);
    web_->move(places.webLabelLeft, 3);
}

void TBigMenuForm::place_random_buttons(bool afterResize) {
    if (!active_) return;
    const QRect g = main_.grid_->geometry();
    const QList<QWidget*> buttons = main_.randomPlayButtons();
    // The first button's width stands for all of them, so the list must hold at least one button;
    // each button gets the place with its index.
    const auto places = big_menu_random_positions({g.x(), g.y(), g.width(), g.height()},
                                                  buttons[0]->width(), afterResize);
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->move(places[static_cast<std::size_t>(i)].left,
                         places[static_cast<std::size_t>(i)].top);
        buttons[i]->raise();
    }
}

void TBigMenuForm::watch_minimised() {
    // The state is not recorded while parts are moving.
    if (layoutBusy_) return;
    // On this desktop the window is the program's only one, so its own
    // minimise is the program's; the watcher keeps the state to come back
    // to, which Qt restores.
    if (!isMinimized()) wasMaximised_ = isMaximized();
}

bool TBigMenuForm::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release counts as a click; the clicks handled here return true so the target
    // handles them no further.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == pictureArea_) {
            main_.play_current_game();
            return true;
        }
        if (watched == web_ || watched == logo_) {
            open_web_site();
            return true;
        }
        // The delay label changes the delay only while it is enabled; a release on a disabled
        // label passes on.
        if (watched == delay_ && delay_->isEnabled()) {
            main_.screenshots()->change_delay();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tav::ui
