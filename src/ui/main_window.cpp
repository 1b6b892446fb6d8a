#include "ui/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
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
#include "core/startup.h"
#include "discovery/refresh_command.h"
#include "info/screenshots.h"
#include "ui/game_grid.h"
#include "ui/image_button.h"
#include "ui/launch_qt.h"
#include "ui/magnifier.h"
#include "ui/main_window_steps.h"
#include "ui/picture_box.h"
#include "ui/qt_text.h"
#include "ui/refresh_form.h"
#include "ui/scan_form.h"
#include "ui/screenshot_panel.h"
#include "ui/startup_form.h"

namespace tav::ui {

namespace {

constexpr int kSelectionDelayMs = 100;

// A text caption beside a button that runs the button's command when clicked.
class CaptionLabel : public QLabel {
public:
    CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick)
            onClick();
        QLabel::mouseReleaseEvent(event);
    }
};

}  // namespace

namespace {

// The Refresh command's dialogs and game scan, as this window has them.
class WindowRefreshSteps : public RefreshSteps {
public:
    WindowRefreshSteps(TmainForm& form, StartupSteps& steps) : form_(form), steps_(steps) {}
    RefreshChoice show_refresh_dialog() override {
        TrefreshForm dialog(&form_);
        return dialog.ask();
    }
    bool show_emulator_scan_dialog() override { return form_.show_emulator_scan_dialog(false); }
    void scan_for_games() override { steps_.scan_for_games(); }

private:
    TmainForm& form_;
    StartupSteps& steps_;
};

}  // namespace

TmainForm::TmainForm(Context& ctx, QWidget* parent)
    : QMainWindow(parent),
      ctx_(ctx),
      splash_(new TstartupForm(ctx, this)),
      steps_(std::make_unique<WindowSteps>(ctx, *this)),
      findLists_(ctx.settings.findhistory) {
    setWindowTitle("Tavrin.exe - Emulator Frontend");
    launchHost_ = std::make_unique<MainLaunchHost>(ctx, *this);
    build_controls();
    selectionTimer_.setSingleShot(true);
    selectionTimer_.setInterval(kSelectionDelayMs);
    connect(&selectionTimer_, &QTimer::timeout, this, &TmainForm::refresh_selection_now);
    update_game_count();
    // Creating the windows opens the game table; when it cannot be opened the
    // user has been told and the program ends.
    steps_->open_game_table_for_grid();
    splash_->onSoundToggled = [this](bool playSounds) {
        ctx_.settings.nostartupsounds = !playSounds;
        steps_->save_settings();
        if (!playSounds) muted_ = true;
    };
}

TmainForm::~TmainForm() {
    // The grid must not outlive its table's listener; the panel's timer stops.
    if (grid_) grid_->set_table(nullptr);
}

void TmainForm::build_controls() {
    background_ = new QFrame(this);
    auto* frame = static_cast<QFrame*>(background_);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->installEventFilter(this);

    // Top row: count, find box, commands, window buttons.
    games_ = new QLabel(background_);
    selectorLabel_ = new QLabel("Game Selector", background_);
    findBox_ = new QComboBox(background_);
    findBox_->setEditable(true);
    findBox_->setInsertPolicy(QComboBox::NoInsert);
    findBox_->setMinimumContentsLength(40);
    findBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    findBox_->lineEdit()->installEventFilter(this);
    findBox_->installEventFilter(this);
    connect(findBox_, &QComboBox::currentTextChanged, this, &TmainForm::findBoxChange);

    const auto button = [this](ButtonGlyph glyph, const char* hint) {
        return new ImageButton(glyph, QString::fromLatin1(hint), background_);
    };
    options_ = button(ButtonGlyph::GameOptions, "Set options for selected game");
    refresh_ = button(ButtonGlyph::Refresh, "Refresh the games list");
    help_ = button(ButtonGlyph::Help, "Help");
    switch_ = button(ButtonGlyph::DisplayMode, "Switch display mode");
    minimise_ = button(ButtonGlyph::Minimise, "Minimise");
    close_ = button(ButtonGlyph::Close, "Close");
    font_ = button(ButtonGlyph::Font, "Show Font");
    font_->hide();  // only the Donkey Kong look has it
    next_ = button(ButtonGlyph::NextPicture, "Switch to next picture");
    previous_ = button(ButtonGlyph::PreviousPicture, "Switch to previous picture");
    auto_ = SwitchImageButton::automatic_switch(background_);

    const auto caption = [this](const char* text, std::function<void()> command) {
        auto* label = new CaptionLabel(QString::fromLatin1(text), background_);
        label->onClick = std::move(command);
        return label;
    };
    optionsCaption_ = caption("Options", [this] { gameOptionsClick(); });
    refreshCaption_ = caption("Refresh", [this] { refreshClick(); });
    helpCaption_ = caption("Help", [this] { helpClick(); });
    switchCaption_ = caption("Switch", [this] { switchClick(); });

    auto* delay = new CaptionLabel("3", background_);
    delay->setToolTip("Change automatic picture switch delay");
    delay->setAlignment(Qt::AlignCenter);
    delay->setMinimumWidth(20);
    delay_ = delay;

    randomAll_ = new QPushButton("R", background_);
    randomAll_->setToolTip("Play random game");
    randomEmulator_ = new QPushButton("E", background_);
    randomEmulator_->setToolTip("Play random game for current emulator");
    randomStop_ = new QPushButton("S", background_);
    randomStop_->setToolTip("Stop random play");
    for (QPushButton* b : {randomAll_, randomEmulator_, randomStop_}) b->setFixedSize(28, 22);

    grid_ = new GameGrid(background_);
    picture_ = new PictureBox(background_);
    // The picture box keeps its design size; pictures are fitted into it.
    picture_->setFixedSize(PictureBox::kDesignWidth, PictureBox::kDesignHeight);
    panel_ = new ScreenshotPanel(ctx_, picture_, this);
    panel_->set_row_provider([this] { return current_screenshot_game(ctx_); });

    // Layout: commands on top, the grid at the left, the picture and its
    // buttons at the right.
    auto* top = new QHBoxLayout;
    top->addWidget(games_);
    top->addSpacing(12);
    top->addWidget(selectorLabel_);
    top->addWidget(findBox_, 1);
    for (auto [b, c] : {std::pair<QWidget*, QWidget*>{options_, optionsCaption_},
                        {refresh_, refreshCaption_},
                        {help_, helpCaption_},
                        {switch_, switchCaption_}}) {
        top->addWidget(b);
        top->addWidget(c);
    }
    top->addWidget(font_);
    top->addSpacing(12);
    top->addWidget(minimise_);
    top->addWidget(close_);

    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(previous_);
    pictureButtons->addWidget(auto_);
    pictureButtons->addWidget(delay_);
    pictureButtons->addWidget(next_);
    pictureButtons->addStretch(1);
    pictureButtons->addWidget(randomAll_);
    pictureButtons->addWidget(randomEmulator_);
    pictureButtons->addWidget(randomStop_);

    auto* right = new QVBoxLayout;
    right->addWidget(picture_);
    right->addLayout(pictureButtons);
    right->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    body->addLayout(right);

    auto* layout = new QVBoxLayout(background_);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    setCentralWidget(background_);

    // The lens starts over the picture's lower right corner once the
    // window is laid out; the user drags it anywhere.
    magnifier_ = new MagnifierLens(background_);
    magnifier_->hide();

    // Commands.
    connect(options_, &ImageButton::clicked, this, &TmainForm::gameOptionsClick);
    connect(refresh_, &ImageButton::clicked, this, &TmainForm::refreshClick);
    connect(help_, &ImageButton::clicked, this, &TmainForm::helpClick);
    connect(switch_, &ImageButton::clicked, this, &TmainForm::switchClick);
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
            [this] { launchHost_->random_play().play_random_game(); });
    connect(randomEmulator_, &QPushButton::clicked, this,
            [this] { launchHost_->random_play().play_random_game_of_current_emulator(); });
    connect(randomStop_, &QPushButton::clicked, this, [this] { launchHost_->random_play().stop(); });

    connect(grid_, &GameGrid::selectionRefreshRequested, this, &TmainForm::request_selection_refresh);
    connect(grid_, &GameGrid::playRequested, this, &TmainForm::play_current_game);
    // "Delete Selected Games" arrives with the delete tool.
    connect(grid_, &GameGrid::deleteRequested, this, [] {});
    connect(grid_, &GameGrid::contextMenuRequested, this, &TmainForm::show_game_context_menu);
    connect(picture_, &PictureBox::clicked, this, &TmainForm::play_current_game);
    connect(picture_, &PictureBox::contextMenuRequested, this, &TmainForm::show_game_context_menu);

    update_navigation_buttons(false);
    resize(1100, 640);
}

StartupSteps& TmainForm::steps() {
    return *steps_;
}

QString TmainForm::gameCountText() const {
    return games_->text();
}

void TmainForm::update_game_count() {
    games_->setText(QString::number(ctx_.lastUniqueNumber) + " Games");
}

QList<QWidget*> TmainForm::lockable_controls() const {
    return {picture_,        grid_,          options_,      optionsCaption_, help_,
            helpCaption_,    refresh_,       refreshCaption_, switch_,       switchCaption_,
            findBox_,        next_,          previous_,     auto_,           delay_};
}

void TmainForm::disable_form_controls() {
    for (QWidget* w : lockable_controls()) w->setEnabled(false);
    if (panel_) panel_->stop_autoswitch();
}

void TmainForm::enable_form_controls() {
    update_game_count();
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
    if (selectionBusy_) return;
    selectionBusy_ = true;
    try {
        panel_->show_selection(current_screenshot_game(ctx_));
    } catch (...) {
        // A picture that cannot be shown leaves the window as it was.
    }
    selectionBusy_ = false;
}

void TmainForm::play_current_game() {
    if (!ctx_.table || ctx_.table->is_empty()) return;
    launchHost_->launcher().launch_selected_game();
}

void TmainForm::gameOptionsClick() {
    launchHost_->launcher().game_options();
}

// The info screen and the display modes arrive with the presentation
// work; until then these commands have nothing to open.
void TmainForm::helpClick() {}
void TmainForm::switchClick() {}

void TmainForm::rebuild_active_find_list() {
    findLists_.rebuild(ctx_.games);
    rebuild_find_box_items();
}

void TmainForm::rebuild_find_box_items() {
    const bool wasBusy = findBusy_;
    findBusy_ = true;
    findBox_->clear();
    for (const std::string& entry : findLists_.active()) findBox_->addItem(game_text(entry));
    findBox_->setCurrentIndex(findLists_.selected());
    findBusy_ = wasBusy;
}

void TmainForm::findBoxChange(const QString& text) {
    if (findBusy_ || !ctx_.table || ctx_.table->is_empty()) return;
    findBusy_ = true;
    try {
        if (const auto position = find_box_target(ctx_, from_game_text(text), descriptions_)) {
            grid_->set_current_table_position(*position);
            refresh_selection_now();
        }
    } catch (...) {
    }
    findBusy_ = false;
}

std::unique_ptr<QMenu> TmainForm::make_game_context_menu() {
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
    add(menu.get(), "Game Properties", nullptr);
    add(menu.get(), "Edit Game Details", nullptr);
    add(menu.get(), "Copy Selected Games To Another Folder", nullptr);
    add(menu.get(), "Delete Selected Games", nullptr);
    add(menu.get(), "Copy Game Screenshot Info to Clipboard", [this] { panel_->copy_location(); });
    add(menu.get(), "Copy game run parameters to Clipboard",
        [this] { launchHost_->copy_game_run_parameters(); });
    add(menu.get(), "View/Edit Currently Displayed Screenshot",
        [this] { panel_->view_current_picture(); });
    add(menu.get(), "Take Screenshot", nullptr);
    add(menu.get(), "Refresh Game List", [this] { refreshClick(); });
    add(menu.get(), "Edit Game Display Grid Columns", nullptr);
    QMenu* exportMenu = menu->addMenu("Export Game Display Grid Data or Game Info Files");
    add(exportMenu, "Export Game Display Grid data to text, csv, Excel, HTML or XML file", nullptr);
    add(exportMenu, "Create gameinfo.dat game info file for this emulator", nullptr);
    add(menu.get(), "Import Additional Game Data", nullptr);
    QMenu* explore = menu->addMenu("Explore Tavrin.exe Folders");
    for (ExploreItem item : {ExploreItem::GameFolder, ExploreItem::ScreenshotFolder,
                             ExploreItem::EmulatorFolder, ExploreItem::CopiedGames,
                             ExploreItem::DeletedGames})
        add(explore, explore_caption(item),
            [this, item] { tav::explore(ctx_, item, panel_->current_folder()); });
    return menu;
}

void TmainForm::show_game_context_menu(const QPoint& globalPos) {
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
    WindowRefreshSteps steps(*this, *steps_);
    refresh_command(ctx_, steps);
    refreshing_ = false;
    // The window was closed while the catalogue was rebuilt: end as a
    // cancelled start-up does, without saving the half-built list.
    if (ctx_.flags.loadcancelled) terminate();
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
            const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
            const QPoint cursor = e->globalPosition().toPoint();
            if (const auto to = drag_.release({cursor.x(), cursor.y()}, frameGeometry().width(),
                                              frameGeometry().height(), screen.width(),
                                              screen.height()))
                move(to->x, to->y);
        }
    } else if (watched == findBox_->lineEdit() || watched == findBox_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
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
    if (state_ == State::Created) {
        state_ = State::Loading;
        QTimer::singleShot(0, this, &TmainForm::place_magnifier);
        // Run once the window is up and the event loop turns, so the splash
        // paints and the loading loops can see its close.
        QTimer::singleShot(0, this, &TmainForm::run_startup);
    } else if (ctx_.flags.reshow) {
        run_startup_sequence(ctx_, *steps_);
    }
}

void TmainForm::place_magnifier() {
    const QRect picture = picture_->geometry();
    magnifier_->move(picture.right() - magnifier_->width() + 1,
                     picture.bottom() - magnifier_->height() + 1);
    magnifier_->show();
    magnifier_->raise();
}

void TmainForm::run_startup() {
    run_startup_sequence(ctx_, *steps_);
    if (state_ == State::Loading)
        state_ = ctx_.flags.terminating ? State::Terminated : State::Ready;
}

void TmainForm::terminate() {
    state_ = State::Terminated;
    ctx_.flags.terminating = true;
    splash_->finish();
    // With its last window closed the application's event loop ends.
    QMainWindow::close();
}

void TmainForm::shut_down() {
    if (state_ != State::Ready) return;
    state_ = State::Closed;
    selectionTimer_.stop();
    run_shutdown_sequence(ctx_, *steps_);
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
    shut_down();
    ctx_.flags.terminating = true;
    splash_->finish();
    event->accept();
}

}  // namespace tav::ui
