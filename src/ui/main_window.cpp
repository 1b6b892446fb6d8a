/*
 * Builds and runs the frameless main window. It creates the skin background, buttons, captions,
 * grid, picture box and Donkey Kong decorations, wires them to Frontend commands, and implements
 * the host calls Frontend makes back: busy state, catalogue detach and replace, dialogs, the
 * splash and timers. state_ moves from Created to Loading on the first show, to Ready or
 * Terminated after run_startup, and to Closed in shut_down; most commands act only in Ready.
 * Selection changes are merged by selectionTimer_ into refresh_selection_now, which feeds the
 * screenshot panel and the big menu.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "catalogue/game_table.h"
#include "config/settings.h"
#include "frontend/startup.h"
#include "info/screenshots.h"
#include "ui/big_menu_form.h"
#include "ui/capture_form.h"
#include "ui/copy_form.h"
#include "ui/delete_form.h"
#include "ui/edit_form.h"
#include "ui/game_grid.h"
#include "ui/game_grid_proxy.h"
#include "ui/image_button.h"
#include "ui/import_form.h"
#include "ui/info_form.h"
#include "ui/launch_qt.h"
#include "ui/magnifier.h"
#include "ui/picture_box.h"
#include "ui/props_form.h"
#include "ui/qt_text.h"
#include "ui/refresh_form.h"
#include "ui/scan_form.h"
#include "ui/screenshot_panel.h"
#include "ui/skin_art.h"
#include "ui/skin_background.h"
#include "ui/startup_form.h"

namespace tav::ui {

namespace {

// The wait between a selection change and the picture update. Because request_selection_refresh
// never restarts a running timer, updates come at most about ten times a second.
constexpr int kSelectionDelayMs = 100;

// A text caption beside a button that runs the button's command when clicked.
class CaptionLabel : public QLabel {
public:
    CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> onClick;

protected:
    // Runs the command only when the left button is released inside the label, so pressing and
    // dragging off cancels it as on a button. The base handler still runs in every case.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick)
            onClick();
        QLabel::mouseReleaseEvent(event);
    }
};

}  // namespace

// frontend_ is made in the initialiser list, before build_controls, whose lambdas and the first
// update_game_count call into it.
TmainForm::TmainForm(Context& ctx, QWidget* parent)
    : QMainWindow(parent),
      ctx_(ctx),
      splash_(new TstartupForm(ctx, this)),
      frontend_(std::make_unique<Frontend>(ctx, *this)) {
    setWindowTitle("Tavrin.exe - Emulator Frontend");
    // The skins draw the whole window: no frame of the window manager's.
    setWindowFlag(Qt::FramelessWindowHint);
    // Parented to the window, so Qt deletes it with the window.
    launchTimers_ = new LaunchTimers(*frontend_, this);
    build_controls();
    // Made after build_controls because the font_ button it connects to is created there.
    bigMenu_ = std::make_unique<TBigMenuForm>(ctx_, *this);
    connect(font_, &ImageButton::clicked, bigMenu_.get(), &TBigMenuForm::fontClick);
    kongTimer_.setInterval(DonkeyKongAnimation::kTickMs);
    connect(&kongTimer_, &QTimer::timeout, this, &TmainForm::kong_tick);
    // Single-shot: after kRecModeDelayMs it runs switchClick once.
    recmodeTimer_.setSingleShot(true);
    recmodeTimer_.setInterval(kRecModeDelayMs);
    connect(&recmodeTimer_, &QTimer::timeout, this, &TmainForm::switchClick);
    selectionTimer_.setSingleShot(true);
    selectionTimer_.setInterval(kSelectionDelayMs);
    connect(&selectionTimer_, &QTimer::timeout, this, &TmainForm::refresh_selection_now);
    update_game_count();
    // Creating the windows opens the game table; when it cannot be opened the
    // user has been told and the program ends. The grid gets the table once
    // the start-up has loaded the catalogue (catalogue_replaced): showing it
    // before would read and sort its rows twice.
    frontend_->open_game_table();
    // The splash's sound check box drives the start-up sounds; the heartbeat timer below gives
    // those sounds their beat.
    splash_->onSoundToggled = [this](bool playSounds) {
        frontend_->startup_sounds().check_box_clicked(playSounds);
    };
    connect(&heartbeat_, &QTimer::timeout, this, [this] { frontend_->startup_sounds().beat(); });
    // Created with the other windows, shown when asked for.
    info_ = new Ttavinfoform(ctx_, this);
    capture_ = new TScreenshotForm(ctx_, this);
    // A saved screenshot of the current game shows at once.
    capture_->onSaved = [this] { request_selection_refresh(); };
}

// Member destructors run after this body, and child widgets go after that in the QMainWindow
// destructor. Resetting frontend_ here ends it first, while the grid, panel and forms still exist.
TmainForm::~TmainForm() {
    // The borrowed parts come home before the windows go.
    if (bigMenu_) bigMenu_->return_parts();
    // The grid must not outlive its table's listener; the panel's timer stops.
    if (grid_) grid_->set_table(nullptr);
    frontend_.reset();
}

// Creates every child of the skin background, gives each button and caption its command, and
// connects the panel's and grid's signals. It ends by placing the elements for the initial display
// mode and centring the window.
void TmainForm::build_controls() {
    auto* background = new SkinBackground(this);
    background->set_colour(colour_from_setting(ctx_.settings.backgroundcolour));
    background_ = background;
    // The window watches its background for mouse presses and releases, which eventFilter turns
    // into window drags.
    background_->installEventFilter(this);

    games_ = new QLabel(background_);
    selectorLabel_ = new QLabel("Game Selector", background_);
    findBox_ = new QComboBox(background_);
    findBox_->setEditable(true);
    // Typed text never adds an entry; the list comes only from rebuild_find_box_items.
    findBox_->setInsertPolicy(QComboBox::NoInsert);
    // Filtered on both the line edit and the combo box, so Return plays the game from either of
    // them.
    findBox_->lineEdit()->installEventFilter(this);
    findBox_->installEventFilter(this);
    connect(findBox_, &QComboBox::currentTextChanged, this, &TmainForm::findBoxChange);

    const auto button = [this](ButtonGlyph glyph, const char* hint) {
        return new ImageButton(glyph, QString::fromLatin1(hint), background_);
    };
    options_ = button(ButtonGlyph::GameOptions, "Set options for selected game");
    refresh_ = button(ButtonGlyph::Refresh, "Refresh the games list");
    help_ = button(ButtonGlyph::Help, "Help");
    switch_ = button(ButtonGlyph::DisplayMode, kInitialSwitchHint);
    minimise_ = button(ButtonGlyph::Minimise, "Minimise");
    close_ = button(ButtonGlyph::Close, "Close");
    font_ = button(ButtonGlyph::Font, "Show Font");
    font_->hide();  // only the Donkey Kong look has it
    next_ = button(ButtonGlyph::NextPicture, "Switch to next picture");
    previous_ = button(ButtonGlyph::PreviousPicture, "Switch to previous picture");
    auto_ = SwitchImageButton::automatic_switch(background_);
    // All ten image buttons share the 24 by 24 size.
    for (QWidget* b : std::initializer_list<QWidget*>{options_, refresh_, help_, switch_, minimise_,
                                                      close_, font_, next_, previous_, auto_})
        b->resize(24, 24);

    const auto caption = [this](const char* text, std::function<void()> command) {
        auto* label = new CaptionLabel(QString::fromLatin1(text), background_);
        label->onClick = std::move(command);
        label->adjustSize();
        return label;
    };
    optionsCaption_ = caption("Options", [this] { gameOptionsClick(); });
    refreshCaption_ = caption("Refresh", [this] { refreshClick(); });
    helpCaption_ = caption("Help", [this] { helpClick(); });
    switchCaption_ = caption("Switch", [this] { switchClick(); });

    // "3" is only the starting text; delayChanged replaces it with the panel's delay in seconds.
    auto* delay = new CaptionLabel("3", background_);
    delay->setToolTip("Change automatic picture switch delay");
    delay->setAlignment(Qt::AlignCenter);
    delay->resize(20, 20);
    delay_ = delay;

    randomAll_ = new QPushButton("R", background_);
    randomAll_->setToolTip("Play random game");
    randomEmulator_ = new QPushButton("E", background_);
    randomEmulator_->setToolTip("Play random game for current emulator");
    randomStop_ = new QPushButton("S", background_);
    randomStop_->setToolTip("Stop random play");
    for (QPushButton* b : {randomAll_, randomEmulator_, randomStop_})
        b->setFixedSize(kRandomButtonSize.width(), kRandomButtonSize.height());

    grid_ = new GameGrid(background_);
    picture_ = new PictureBox(background_);
    // The picture box keeps its design size; pictures are fitted into it.
    picture_->setFixedSize(PictureBox::kDesignWidth, PictureBox::kDesignHeight);
    panel_ = new ScreenshotPanel(ctx_, picture_, this);
    // The panel asks for the selected game through this provider, and gets nothing when Frontend
    // has no selection.
    panel_->set_row_provider([this]() -> std::optional<ScreenshotGame> {
        const auto game = frontend_->selected_game();
        if (!game) return std::nullopt;
        return screenshot_game(*game);
    });
    setCentralWidget(background_);

    // The Donkey Kong decorations, hidden in the other skins.
    const auto decoration = [this](const QImage& image) {
        auto* label = new QLabel(background_);
        label->setPixmap(QPixmap::fromImage(image));
        label->resize(image.size());
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        return label;
    };
    lift_ = decoration(kong_lift());
    leftEye_ = decoration(kong_eye());
    rightEye_ = decoration(kong_eye());
    // Three snore images, kong_snore(1) to kong_snore(3), in slots 0 to 2.
    for (int i = 0; i < 3; ++i)
        snores_[static_cast<std::size_t>(i)] = decoration(kong_snore(i + 1));

    preparing_ = new QLabel("Preparing to Switch Form..", background_);
    preparing_->move(20, 20);
    // The layout dump has no visible button: a developer runs it from code.
    dumpButton_ = new QPushButton("Dump Controls", background_);
    dumpButton_->hide();
    connect(dumpButton_, &QPushButton::clicked, this, &TmainForm::dump_layout);

    // The lens starts over the picture's lower right corner once the
    // window is laid out; the user drags it anywhere.
    magnifier_ = new MagnifierLens(background_);
    magnifier_->hide();

    // Commands.
    connect(options_, &ImageButton::clicked, this, &TmainForm::gameOptionsClick);
    connect(refresh_, &ImageButton::clicked, this, &TmainForm::refreshClick);
    connect(help_, &ImageButton::clicked, this, &TmainForm::helpClick);
    connect(switch_, &ImageButton::clicked, this, &TmainForm::switchClick);
    switch_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(switch_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!switch_->isEnabled()) return;
        auto menu = make_display_mode_menu();
        menu->exec(switch_->mapToGlobal(pos));
    });
    connect(minimise_, &ImageButton::clicked, this, [this] { showMinimized(); });
    connect(close_, &ImageButton::clicked, this, [this] { close(); });
    connect(next_, &ImageButton::clicked, panel_, &ScreenshotPanel::next_picture);
    connect(previous_, &ImageButton::clicked, panel_, &ScreenshotPanel::previous_picture);
    connect(auto_, &ImageButton::clicked, panel_, &ScreenshotPanel::toggle_autoswitch);
    delay->onClick = [this] { panel_->change_delay(); };
    connect(panel_, &ScreenshotPanel::navigationVisibleChanged, this,
            &TmainForm::update_navigation_buttons);
    connect(panel_, &ScreenshotPanel::autoswitchChanged, this,
            &TmainForm::update_autoswitch_button);
    connect(panel_, &ScreenshotPanel::delayChanged, this,
            [this](int seconds) { delay_->setText(QString::number(seconds)); });
    connect(randomAll_, &QPushButton::clicked, this,
            [this] { frontend_->random_play().play_random_game(); });
    connect(randomEmulator_, &QPushButton::clicked, this,
            [this] { frontend_->play_random_game_of_selected_emulator(); });
    connect(randomStop_, &QPushButton::clicked, this, [this] { frontend_->random_play().stop(); });

    connect(grid_, &GameGrid::selectionRefreshRequested, this,
            &TmainForm::request_selection_refresh);
    connect(grid_, &GameGrid::playRequested, this, &TmainForm::play_current_game);
    connect(grid_, &GameGrid::deleteRequested, this, &TmainForm::deleteClick);
    connect(grid_, &GameGrid::contextMenuRequested, this, &TmainForm::show_game_context_menu);
    connect(picture_, &PictureBox::clicked, this, &TmainForm::play_current_game);
    connect(picture_, &PictureBox::contextMenuRequested, this, &TmainForm::show_game_context_menu);

    // The picture arrows stay hidden until the panel reports more than one picture to step
    // through.
    update_navigation_buttons(false);
    // Until the settings are read the window wears the skin of the value in
    // force then (Invader), centred where it will open.
    place_elements(skin_layout(ctx_.settings.displaymode));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The position is centred within the primary screen's area and shifted by that screen's
        // left and top, which matters when the screen does not start at 0,0.
        const SkinPoint at =
            centred_window_position(width(), height(), area.width(), area.height());
        move(area.left() + at.left, area.top() + at.top);
    }
}

QString TmainForm::gameCountText() const {
    return games_->text();
}

void TmainForm::update_game_count() {
    games_->setText(game_text(frontend_->game_count_label()));
}

// The window's own controls plus the big menu's, when it exists. Both disable_form_controls and
// enable_form_controls use this one list.
QList<QWidget*> TmainForm::lockable_controls() const {
    QList<QWidget*> controls = {picture_,  grid_,          options_, optionsCaption_,
                                help_,     helpCaption_,   refresh_, refreshCaption_,
                                switch_,   switchCaption_, findBox_, next_,
                                previous_, auto_,          delay_};
    if (bigMenu_) controls += bigMenu_->lockable_controls();
    return controls;
}

void TmainForm::disable_form_controls() {
    for (QWidget* w : lockable_controls()) w->setEnabled(false);
    // Disabling also stops the panel's automatic switching; enabling does not restart it.
    if (panel_) panel_->stop_autoswitch();
}

void TmainForm::enable_form_controls() {
    // The game count and the big menu's caption are brought up to date before the controls come
    // back.
    update_game_count();
    if (bigMenu_) bigMenu_->update_caption();
    for (QWidget* w : lockable_controls()) w->setEnabled(true);
}

void TmainForm::update_navigation_buttons(bool visible) {
    next_->setVisible(visible);
    previous_->setVisible(visible);
}

void TmainForm::update_autoswitch_button(bool on) {
    auto_->set_on(on);
}

void TmainForm::request_selection_refresh() {
    // A change during the wait does not restart it: the picture follows fast
    // scrolling at most ten times a second and ends on the final row.
    if (!selectionTimer_.isActive()) selectionTimer_.start();
}

void TmainForm::refresh_selection_now() {
    selectionTimer_.stop();
    // selectionBusy_ stops a nested call while one is still running.
    if (selectionBusy_) return;
    selectionBusy_ = true;
    // The catch keeps an exception from leaving selectionBusy_ set, which would stop every later
    // refresh.
    try {
        const auto game = frontend_->selected_game();
        panel_->show_selection(game ? std::optional(screenshot_game(*game)) : std::nullopt);
        if (bigMenu_ && bigMenu_->isVisible()) bigMenu_->show_information(game);
    } catch (...) {
        // A picture that cannot be shown leaves the window as it was.
    }
    selectionBusy_ = false;
}

bool TmainForm::unlocked(Lock lock) {
    return ask_unlock(ctx_, lock);
}

void TmainForm::play_current_game() {
    frontend_->play_selected_game();
}

void TmainForm::gameOptionsClick() {
    frontend_->selected_game_options();
}

void TmainForm::helpClick() {
    info_->show_over(this);
}

void TmainForm::takeScreenshotClick() {
    if (!unlocked(Lock::Screenshot)) return;
    capture_->show();
    capture_->raise();
    capture_->activateWindow();
}

// clear, addItem and setCurrentIndex all emit currentTextChanged; findBusy_ makes findBoxChange
// ignore them. The old value is restored rather than cleared, so a rebuild inside findBoxChange
// leaves the flag set for its caller.
void TmainForm::rebuild_find_box_items() {
    const bool wasBusy = findBusy_;
    findBusy_ = true;
    const FindLists& lists = frontend_->find_lists();
    findBox_->clear();
    for (const std::string& entry : lists.active()) findBox_->addItem(game_text(entry));
    findBox_->setCurrentIndex(lists.selected());
    findBusy_ = wasBusy;
}

void TmainForm::findBoxChange(const QString& text) {
    if (findBusy_) return;
    findBusy_ = true;
    // Exceptions are swallowed so that findBusy_ is always cleared again.
    try {
        frontend_->find_box_change(from_game_text(text));
    } catch (...) {
    }
    findBusy_ = false;
}

std::unique_ptr<QMenu> TmainForm::make_game_context_menu() {
    // A new menu for each showing, owned by the returned pointer and deleted once the caller's
    // exec returns.
    auto menu = std::make_unique<QMenu>(this);
    const auto add = [&](QMenu* m, const char* caption, std::function<void()> command) {
        QAction* action = m->addAction(QString::fromLatin1(caption));
        if (command) connect(action, &QAction::triggered, this, std::move(command));
        return action;
    };
    QAction* play = add(menu.get(), "Play", [this] { play_current_game(); });
    menu->setDefaultAction(play);
    add(menu.get(), "Game Options", [this] { gameOptionsClick(); });
    // The tools without a command here arrive with later work.
    add(menu.get(), "Game Properties", [this] { propertiesClick(); });
    add(menu.get(), "Edit Game Details", [this] { editClick(); });
    add(menu.get(), "Copy Selected Games To Another Folder", [this] { copyClick(); });
    add(menu.get(), "Delete Selected Games", [this] { deleteClick(); });
    add(menu.get(), "Copy Game Screenshot Info to Clipboard", [this] { panel_->copy_location(); });
    add(menu.get(), "Copy game run parameters to Clipboard", [this] {
        if (const auto text = frontend_->selected_game_run_parameters())
            copy_text_to_clipboard(*text);
    });
    add(menu.get(), "View/Edit Currently Displayed Screenshot",
        [this] { panel_->view_current_picture(); });
    add(menu.get(), "Take Screenshot", [this] { takeScreenshotClick(); });
    add(menu.get(), "Refresh Game List", [this] { refreshClick(); });
    add(menu.get(), "Edit Game Display Grid Columns", [this] { gridColumnsClick(); });
    QMenu* exportMenu = menu->addMenu("Export Game Display Grid Data or Game Info Files");
    add(exportMenu, "Export Game Display Grid data to text, csv, Excel, HTML or XML file",
        [this] { exportClick(); });
    add(exportMenu, "Create gameinfo.dat game info file for this emulator",
        [this] { makeGameinfoClick(); });
    add(menu.get(), "Import Additional Game Data", [this] { importClick(); });
    QMenu* explore = menu->addMenu("Explore Tavrin.exe Folders");
    for (ExploreItem item :
         {ExploreItem::GameFolder, ExploreItem::ScreenshotFolder, ExploreItem::EmulatorFolder,
          ExploreItem::CopiedGames, ExploreItem::DeletedGames})
        add(explore, explore_caption(item), [this, item] {
            const auto game = frontend_->selected_game();
            tav::explore(ctx_, item, game ? &*game : nullptr, panel_->current_folder());
        });
    return menu;
}

void TmainForm::show_game_context_menu(const QPoint& globalPos) {
    // No menu while the grid is disabled, that is while the form's controls are locked.
    if (!grid_->isEnabled()) return;
    auto menu = make_game_context_menu();
    menu->exec(globalPos);
}

bool TmainForm::show_emulator_scan_dialog(bool automatic) {
    TScanForm dialog(ctx_, this);
    return dialog.run(automatic);
}

void TmainForm::refreshClick() {
    // Busy flag: the command processes events while it scans.
    if (refreshing_ || state_ != State::Ready || !refresh_->isEnabled()) return;
    refreshing_ = true;
    frontend_->refresh_command();
    refreshing_ = false;
    // The window was closed while the catalogue was rebuilt: end as a
    // cancelled start-up does, without saving the half-built list.
    if (ctx_.flags.loadcancelled) terminate();
}

void TmainForm::importClick() {
    if (state_ != State::Ready) return;
    frontend_->import_game_data();
}

void TmainForm::propertiesClick() {
    if (state_ != State::Ready) return;
    frontend_->show_selected_game_properties();
}

void TmainForm::editClick() {
    if (state_ != State::Ready) return;
    frontend_->edit_selected_game();
}

void TmainForm::exportClick() {
    if (state_ != State::Ready) return;
    frontend_->export_grid();
}

void TmainForm::makeGameinfoClick() {
    if (state_ != State::Ready) return;
    frontend_->create_selected_emulator_gameinfo_file();
}

void TmainForm::copyClick() {
    if (state_ != State::Ready) return;
    frontend_->copy_selected_games();
    // Focus goes back to the grid after the dialog, so keyboard browsing carries on.
    grid_->setFocus();
}

void TmainForm::deleteClick() {
    if (state_ != State::Ready) return;
    frontend_->delete_selected_games();
    grid_->setFocus();
}

bool TmainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == background_) {
        // Dragging the background moves the window, on release.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                const QPoint offset = e->globalPosition().toPoint() - pos();
                drag_.press({offset.x(), offset.y()});
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            // 1024 by 768 stands in for the screen size when the window has no screen.
            const QRect screen =
                this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
            const QPoint cursor = e->globalPosition().toPoint();
            // drag_ is given the cursor, the frame's size and the screen's size; the window moves
            // only when it returns a position.
            if (const auto to =
                    drag_.release({cursor.x(), cursor.y()}, frameGeometry().width(),
                                  frameGeometry().height(), screen.width(), screen.height()))
                move(to->x, to->y);
        }
    } else if (watched == findBox_->lineEdit() || watched == findBox_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return or Enter plays the selected game and is consumed, so the combo box never sees
            // it; other keys pass through.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                play_current_game();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TmainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A restore from the task bar is not a show of the program's own.
    if (event->spontaneous()) return;
    // Each show of the program's own starts with the Donkey Kong animation stopped and reset, and
    // its decorations hidden.
    kongTimer_.stop();
    kong_.reset();
    hide_kong_decorations();
    if (state_ == State::Created) {
        state_ = State::Loading;
        QTimer::singleShot(0, this, &TmainForm::place_magnifier);
        // Run once the window is up and the event loop turns, so the splash
        // paints and the loading loops can see its close.
        QTimer::singleShot(0, this, &TmainForm::run_startup);
    } else if (ctx_.flags.reshow) {
        // Back from the Re-sizeable mode: only the display mode is applied.
        ctx_.flags.reshow = false;
        switch_to_correct_form();
    }
}

// Runs from a zero-delay timer after the first show, when the picture box has its laid-out
// geometry.
void TmainForm::place_magnifier() {
    // In the picture's top right corner: the messages take the lower part,
    // and the lens must neither hide nor magnify them.
    const QRect picture = picture_->geometry();
    // The + 1 is needed because QRect::right() is one pixel left of left() + width(), so the
    // lens's right edge meets the picture's.
    magnifier_->move(picture.right() - magnifier_->width() + 1, picture.top());
    magnifier_->show();
    magnifier_->raise();
}

void TmainForm::run_startup() {
    drag_.reset();
    frontend_->start_up();
    apply_form_settings();
    // Only a load still in progress becomes Ready or Terminated; a terminate during start-up has
    // already set Terminated, and that state is kept.
    if (state_ == State::Loading)
        state_ = ctx_.flags.terminating ? State::Terminated : State::Ready;
}

// Reached from request_exit and from a refresh cancelled by closing the window; the splash is
// finished so it does not outlive the main window.
void TmainForm::terminate() {
    state_ = State::Terminated;
    ctx_.flags.terminating = true;
    splash_->finish();
    // With its last window closed the application's event loop ends.
    QMainWindow::close();
}

void TmainForm::shut_down() {
    // Runs once and only from Ready: timers and automatic switching stop first, then Frontend
    // shuts down, then the big menu.
    if (state_ != State::Ready) return;
    state_ = State::Closed;
    selectionTimer_.stop();
    kongTimer_.stop();
    recmodeTimer_.stop();
    if (panel_) panel_->stop_autoswitch();
    frontend_->shut_down();
    bigMenu_->close_down();
}

void TmainForm::closeEvent(QCloseEvent* event) {
    if (state_ == State::Loading || refreshing_) {
        // Closing the window while the catalogue loads (at start or in a
        // refresh) cancels the load like closing the splash; the program then
        // ends without saving a half-loaded list.
        ctx_.flags.loadcancelled = true;
        event->ignore();
        return;
    }
    // shut_down does nothing outside Ready, so a close from any other state only sets the flags
    // and ends the splash.
    shut_down();
    ctx_.flags.terminating = true;
    splash_->finish();
    event->accept();
}

// --- the front end's host ---

void TmainForm::set_busy(bool busy) {
    if (busy) {
        disable_form_controls();
    } else {
        enable_form_controls();
    }
}

// waitCursor_ keeps a second detach from pushing a second override cursor, so the single restore
// in catalogue_replaced balances it.
void TmainForm::catalogue_detached() {
    if (!waitCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
    // The grid lets go of the table while it is emptied and filled.
    grid_->set_table(nullptr);
    randomAll_->hide();
    randomEmulator_->hide();
    randomStop_->hide();
}

// Hands the new table to the grid and brings back the random-play buttons that catalogue_detached
// hid.
void TmainForm::catalogue_replaced(int) {
    // A closed table is detached and never replaced: the cursor is ours to restore.
    if (waitCursor_) QApplication::restoreOverrideCursor();
    waitCursor_ = false;
    grid_->set_table(frontend_->table());
    update_game_count();
    if (bigMenu_) bigMenu_->update_caption();
    // The picture follows: a game's, or the guidance of an empty catalogue.
    request_selection_refresh();
    randomAll_->show();
    randomEmulator_->show();
    randomStop_->show();
}

void TmainForm::find_list_changed() {
    rebuild_find_box_items();
}

// Unlike a grid click, a game chosen by Frontend shows its picture at once, without the delay
// timer.
void TmainForm::select_game(int position) {
    grid_->set_current_table_position(position);
    refresh_selection_now();
}

std::shared_ptr<const ColumnValues> TmainForm::held_descriptions() const {
    return grid_->proxy()->held_values(static_cast<int>(GridColumn::romdesc));
}

int TmainForm::selected_game() const {
    return grid_->current_table_position();
}

std::vector<int> TmainForm::selected_games() const {
    return grid_->selected_table_positions();
}

void TmainForm::show_splash(bool shown) {
    if (shown)
        splash_->begin();
    else
        splash_->finish();
}

Progress& TmainForm::splash() {
    return *splash_;
}

bool TmainForm::run_emulator_scan(bool automatic) {
    return show_emulator_scan_dialog(automatic);
}

RefreshChoice TmainForm::ask_refresh_choice() {
    TrefreshForm dialog(this);
    return dialog.ask();
}

std::optional<ImportRequest> TmainForm::ask_import_file() {
    TImportForm dialog(ctx_, this);
    return dialog.ask();
}

std::optional<GameEdit> TmainForm::ask_game_edit(const GameRow& game) {
    TeditForm dialog(game, this);
    return dialog.ask();
}

std::optional<ExportRequest> TmainForm::ask_export_file(const std::string& folder) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The type's ending is appended whatever is typed: no default suffix.
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList filters;
    for (const ExportTypeInfo& info : export_types()) filters << QString::fromLatin1(info.filter);
    dialog.setNameFilters(filters);
    dialog.setDirectory(QString::fromStdString(folder));
    dialog.selectFile("Games_List");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The chosen filter's index in the list picks the export type. indexOf gives -1 when nothing
    // matches; cast to size_t it is larger than the list's size, so the type falls back to Text.
    const auto index = static_cast<std::size_t>(filters.indexOf(dialog.selectedNameFilter()));
    ExportRequest request;
    request.file = dialog.selectedFiles().front().toStdString();
    request.type = index < export_types().size() ? export_types()[index].type : ExportType::Text;
    return request;
}

// Columns follow the grid's current order and leave out hidden ones. This host never returns an
// empty result.
std::optional<ExportView> TmainForm::shown_grid_view() {
    ExportView view;
    for (GridColumn column : grid_->column_order()) {
        if (!grid_->column_shown(column)) continue;
        const GridColumnInfo& info = grid_column_info(column);
        view.columns.push_back({info.field, info.caption});
    }
    // The rows the grid shows, in its order, groups expanded.
    view.rows = grid_->proxy()->positions_in_view_order();
    return view;
}

std::optional<std::string> TmainForm::ask_copy_folder(const std::string& folder) {
    TCopyForm dialog(ctx_, folder, this);
    return dialog.ask();
}

bool TmainForm::ask_delete_games(const DeleteDialogText& text) {
    TDeleteForm dialog(ctx_, text, this);
    return dialog.ask();
}

void TmainForm::show_game_properties(const GameProperties& properties) {
    TpropsForm dialog(properties, this);
    dialog.exec();
}

void TmainForm::restore_grid_layout(const std::string& file, const std::string& name) {
    grid_->restore_layout(file, name);
}

void TmainForm::save_grid_layout(const std::string& file, const std::string& name) {
    grid_->save_layout(file, name);
}

void TmainForm::forget_pictures() {
    if (panel_) panel_->clear_folders();
}

void TmainForm::process_events() {
    QCoreApplication::processEvents();
}

void TmainForm::request_exit() {
    terminate();
}

std::string TmainForm::current_picture_folder() {
    return panel_ ? panel_->current_folder() : std::string();
}

void TmainForm::game_starting(const std::string& captureFolder, const std::string& captureName) {
    capture_->prepare(captureFolder, captureName);
}

void TmainForm::game_started(const std::string&) {
    grid_->setFocus();
    capture_->refresh_window_list();
}

SoundEffects* TmainForm::sound_effects() {
    return sounds_;
}

void TmainForm::set_heartbeat(bool running, int intervalMs) {
    if (running)
        heartbeat_.start(intervalMs);
    else
        heartbeat_.stop();
}

void TmainForm::show_sound_check_box(bool shown, bool checked) {
    if (shown)
        splash_->show_sound_check_box(checked);
    else
        splash_->hide_sound_check_box();
}

// aside minimises the visible window. Otherwise the window is restored to its maximised or normal
// state and brought to the front, and the selection's picture is refreshed.
void TmainForm::step_aside(bool aside) {
    // In the Re-sizeable mode the big-menu window is the one on the screen.
    QWidget* window = resizeable_mode() ? static_cast<QWidget*>(bigMenu_.get()) : this;
    if (aside) {
        window->showMinimized();
        return;
    }
    // A minimised window keeps its maximised mark.
    if (window->windowState() & Qt::WindowMaximized)
        window->showMaximized();
    else
        window->showNormal();
    window->raise();
    window->activateWindow();
    request_selection_refresh();
}

void TmainForm::set_timer(LaunchTimer timer, bool running) {
    launchTimers_->set(timer, running);
}

}  // namespace tav::ui
