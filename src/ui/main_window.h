// The main window. For now it shows the number of games; its real content
// (grid, picture, menus) comes with the presentation work. Showing it the
// first time runs the start-up sequence under the splash; closing it runs
// the shutdown sequence.
#pragma once

#include <QMainWindow>
#include <memory>

#include "core/context.h"
#include "ui/program_steps.h"

class QLabel;
class QPushButton;

namespace tav::ui {

class TstartupForm;
class WindowSteps;

class TmainForm : public QMainWindow {
    Q_OBJECT

public:
    enum class State { Created, Loading, Ready, Terminated, Closed };

    // `ctx` is the program's state over its program folder; the window keeps
    // a reference for its whole life.
    explicit TmainForm(Context& ctx, QWidget* parent = nullptr);
    ~TmainForm() override;

    State state() const { return state_; }
    // Runs the shutdown sequence once, when the start-up has completed.
    void shut_down();

    TstartupForm* splash() const { return splash_; }
    StartupSteps& steps();
    QString gameCountText() const;
    QPushButton* refreshButton() const { return refresh_; }

    // The Refresh command: the refresh dialog, the emulator scan when asked
    // for, then the game scan.
    void refreshClick();
    // Shows the emulator scan dialog modally; true when a scan was started.
    bool show_emulator_scan_dialog(bool automatic);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class WindowSteps;
    void run_startup();
    void terminate();
    void update_game_count();

    Context& ctx_;
    State state_ = State::Created;
    TstartupForm* splash_;
    QLabel* games_;
    QPushButton* refresh_;
    std::unique_ptr<WindowSteps> steps_;
    bool muted_ = false;
    bool refreshing_ = false;  // a Refresh command is running
};

}  // namespace tav::ui
