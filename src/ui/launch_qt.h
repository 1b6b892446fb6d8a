// The launch as the windows use it: the clipboard, the two timers of window
// supervision (1 s) and random play (100 ms), and the front end stepping
// aside while a windowed game runs.
#pragma once

#include <QObject>
#include <QTimer>
#include <string>

#include "launch/game_launch.h"
#include "launch/random_play.h"

class QWidget;

namespace tav::ui {

// Puts plain text on the desktop's clipboard.
void copy_text_to_clipboard(const std::string& text);

// Owns the launcher and random play for one front-end window. Subclasses
// (the main window's host) override the other LaunchHost calls they have.
class QtLaunchHost : public QObject, public LaunchHost {
    Q_OBJECT
public:
    QtLaunchHost(Context& ctx, QWidget* frontEnd, QObject* parent = nullptr);

    GameLauncher& launcher() { return launcher_; }
    RandomPlay& random_play() { return random_; }
    // "Copy game run parameters to Clipboard".
    void copy_game_run_parameters();

    void minimise_front_end() override;
    void restore_front_end() override;
    void set_supervision_timer(bool running) override;
    void set_random_timer(bool running) override;

    const QTimer& supervision_timer() const { return supervisionTimer_; }
    const QTimer& random_timer() const { return randomTimer_; }

private:
    QWidget* frontEnd_;
    GameLauncher launcher_;
    RandomPlay random_;
    QTimer supervisionTimer_;
    QTimer randomTimer_;
};

}  // namespace tav::ui
