#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/startup.h"
#include "discovery/refresh_command.h"
#include "ui/refresh_form.h"
#include "ui/scan_form.h"
#include "ui/startup_form.h"

namespace tav::ui {

// The steps that belong to the windows; the rest come from ProgramSteps.
class WindowSteps : public ProgramSteps {
public:
    WindowSteps(Context& ctx, TmainForm& form) : ProgramSteps(ctx), form_(form) {}

    void reset_main_form_state() override { form_.muted_ = false; }
    void disable_form_controls() override { form_.centralWidget()->setEnabled(false); }
    Progress& load_progress() override { return *form_.splash_; }
    void show_game_count() override { form_.update_game_count(); }
    void enable_form_controls() override {
        form_.update_game_count();
        form_.centralWidget()->setEnabled(true);
    }
    // There is no sound engine yet: the program starts silent.
    void start_sounds() override { ctx_.flags.soundsavailable = false; }
    void setup_startup_sound_check_box() override {
        if (ctx_.flags.soundsavailable)
            form_.splash_->show_sound_check_box(!ctx_.settings.nostartupsounds);
        else
            form_.splash_->hide_sound_check_box();
    }
    void show_splash() override { form_.splash_->begin(); }
    void close_splash() override { form_.splash_->finish(); }
    bool sounds_muted() override { return form_.muted_; }
    void terminate_application() override { form_.terminate(); }
    void process_pending_messages() override { QCoreApplication::processEvents(); }
    // The welcome scan of the first start.
    void emulator_scan_dialog_automatic() override { form_.show_emulator_scan_dialog(true); }

private:
    TmainForm& form_;
};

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
      games_(new QLabel(this)),
      refresh_(new QPushButton("Refresh", this)),
      steps_(std::make_unique<WindowSteps>(ctx, *this)) {
    setWindowTitle("Tavrin.exe - Emulator Frontend");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    games_->setAlignment(Qt::AlignCenter);
    layout->addWidget(games_);
    layout->addWidget(refresh_, 0, Qt::AlignCenter);
    setCentralWidget(central);
    connect(refresh_, &QPushButton::clicked, this, &TmainForm::refreshClick);
    resize(640, 480);
    update_game_count();
    // Creating the windows opens the game table; when it cannot be opened the
    // user has been told and the program ends.
    steps_->open_game_table();
    splash_->onSoundToggled = [this](bool playSounds) {
        ctx_.settings.nostartupsounds = !playSounds;
        steps_->save_settings();
        if (!playSounds) muted_ = true;
    };
}

TmainForm::~TmainForm() = default;

StartupSteps& TmainForm::steps() {
    return *steps_;
}

QString TmainForm::gameCountText() const {
    return games_->text();
}

void TmainForm::update_game_count() {
    games_->setText(QString::number(ctx_.lastUniqueNumber) + " Games");
}

bool TmainForm::show_emulator_scan_dialog(bool automatic) {
    TScanForm dialog(ctx_, this);
    return dialog.run(automatic);
}

void TmainForm::refreshClick() {
    // Busy flag: the command processes events while it scans.
    if (refreshing_ || state_ != State::Ready) return;
    refreshing_ = true;
    WindowRefreshSteps steps(*this, *steps_);
    refresh_command(ctx_, steps);
    refreshing_ = false;
    // The window was closed while the catalogue was rebuilt: end as a
    // cancelled start-up does, without saving the half-built list.
    if (ctx_.flags.loadcancelled) terminate();
}

void TmainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A restore from the task bar is not a show of the program's own.
    if (event->spontaneous()) return;
    if (state_ == State::Created) {
        state_ = State::Loading;
        // Run once the window is up and the event loop turns, so the splash
        // paints and the loading loops can see its close.
        QTimer::singleShot(0, this, &TmainForm::run_startup);
    } else if (ctx_.flags.reshow) {
        run_startup_sequence(ctx_, *steps_);
    }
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
