// The screenshot of the current game in a front-end window: the picture state
// (folders of the game, current folder, automatic switch, delay), the switch
// timer, and what the picture buttons and the game context menu do. The big-
// menu window's buttons act on the same panel and follow its signals.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "core/context.h"
#include "info/screenshots.h"
#include "platform/platform.h"

namespace tav::ui {

class PictureBox;

class ScreenshotPanel : public QObject {
    Q_OBJECT

public:
    // The current row of the grid; nullopt when the table is empty.
    using RowProvider = std::function<std::optional<ScreenshotGame>()>;
    using Opener = std::function<platform::ShellOpenResult(const std::string&)>;

    // `box` shows the pictures and must outlive the panel.
    ScreenshotPanel(Context& ctx, PictureBox* box, QObject* parent = nullptr);

    // Where the timer and the menu commands read the current row. Without a
    // provider they use the row last given to show_selection or show_current.
    void set_row_provider(RowProvider provider);
    // Opens a picture in the desktop's viewer (default: platform::shell_open).
    void set_opener(Opener opener);

    // A change of current row: the game's folders rebuilt (the remembered
    // folder first) and its picture shown.
    void show_selection(const std::optional<ScreenshotGame>& row);
    // Shows the row's picture again from the current folder.
    void show_current(const std::optional<ScreenshotGame>& row);

    // The picture buttons.
    void next_picture();
    void previous_picture();
    void toggle_autoswitch();
    void change_delay();
    // The window's controls are disabled for a long operation: the switch goes off.
    void stop_autoswitch();

    // The game context menu: "View/Edit Currently Displayed Screenshot" and
    // "Copy Game Screenshot Info to Clipboard", for the current row.
    void view_current_picture();
    void copy_location();

    // Forgets the current game's picture folders (start-up and shutdown).
    void clear_folders();

    std::string current_folder() const;
    const ScreenshotState& state() const { return state_; }
    PictureBox* box() const { return box_; }
    const QTimer& switch_timer() const { return timer_; }

signals:
    // The next and previous picture buttons are shown (more than one folder).
    // Sent after every change of row, and whenever the value changes.
    void navigationVisibleChanged(bool visible);
    void autoswitchChanged(bool on);
    void delayChanged(int seconds);
    // A picture or the stock picture has been put in the box.
    void pictureShown();

private:
    std::optional<ScreenshotGame> current_row() const;
    // Loads and shows the chosen picture, or the stock picture with its labels.
    void display(const ScreenshotChoice& choice);
    // One step of next, previous or the timer; a failure forgets the remembered folder.
    void switch_step(const std::function<bool()>& step);
    void tick();
    // The timer runs exactly while the switch is on; tells the buttons of a change.
    void sync_autoswitch(bool wasOn);
    void sync_navigation(bool wasVisible);

    Context& ctx_;
    PictureBox* box_;
    ScreenshotState state_;
    QTimer timer_;
    RowProvider rowProvider_;
    Opener opener_;
    std::optional<ScreenshotGame> lastRow_;
    bool busy_ = false;  // a picture is being shown
};

}  // namespace tav::ui
