// The splash window shown while the program loads. Its bar follows the
// catalogue load; closing it cancels the load, which ends the program.
#pragma once

#include <QWidget>
#include <functional>

#include "core/context.h"
#include "core/host.h"
#include "ui/progress_window.h"

class QCheckBox;
class QLabel;
class QProgressBar;

namespace tav::ui {

class TstartupForm : public QWidget, public Progress {
    Q_OBJECT

public:
    explicit TstartupForm(Context& ctx, QWidget* parent = nullptr);

    // Shows the splash with its bar at 0 of 5544.
    void begin();
    // Hides the splash without cancelling anything.
    void finish();

    // The sound check box: shown and enabled with the given state, or hidden
    // and disabled. Setting it does not run the click action.
    void show_sound_check_box(bool checked);
    void hide_sound_check_box();
    QCheckBox* soundCheckBox() const { return sound_; }
    // Called with the new state when the user clicks the sound check box.
    std::function<void(bool playSounds)> onSoundToggled;

    // Progress of the catalogue load: the splash's bar, stopped by closing it.
    void start(int maximum, const std::string& message, bool stoppable) override;
    void show_stoppable_message(const std::string& message) override;
    void step(int n = 1) override;
    void set_position(int position) override;
    void close() override { finish(); }
    void pump() override { pump_.pump(); }
    bool stop_requested() const override { return ctx_.flags.loadcancelled; }

    QProgressBar* bar() const { return bar_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Context& ctx_;
    QLabel* title_;
    QProgressBar* bar_;
    QCheckBox* sound_;
    EventPump pump_;
};

}  // namespace tav::ui
