/*
 * Drives a PictureBox from a ScreenshotState. A change of row rebuilds the state and shows a
 * picture, and the next, previous and timer steps move through it. Each change of navigation or
 * automatic switch is reported by signal. The tav:: functions decide which file to show; display()
 * loads it and falls back to stock labels. Errors thrown by those functions are caught here and
 * leave the shown picture in place.
 */
#include "ui/screenshot_panel.h"

#include "ui/launch_qt.h"
#include "ui/picture_box.h"
#include "ui/picture_loader.h"

namespace tav::ui {

ScreenshotPanel::ScreenshotPanel(Context& ctx, PictureBox* box, QObject* parent)
    : QObject(parent), ctx_(ctx), box_(box) {
    // The timer gets its period now but starts only when sync_autoswitch finds the switch on.
    timer_.setInterval(switch_timer_period_ms(state_));
    connect(&timer_, &QTimer::timeout, this, &ScreenshotPanel::tick);
}

void ScreenshotPanel::set_row_provider(RowProvider provider) {
    rowProvider_ = std::move(provider);
}

void ScreenshotPanel::set_opener(Opener opener) {
    opener_ = std::move(opener);
}

std::optional<ScreenshotGame> ScreenshotPanel::current_row() const {
    // A provider that has been set always wins; lastRow_ serves only when none was given.
    return rowProvider_ ? rowProvider_() : lastRow_;
}

void ScreenshotPanel::clear_folders() {
    const bool wasVisible = state_.navigationVisible;
    state_.picturefolders.clear();
    // The picture index restarts at 1, and a signal goes out only if the buttons were visible.
    state_.currentpicture = 1;
    state_.navigationVisible = false;
    sync_navigation(wasVisible);
}

std::string ScreenshotPanel::current_folder() const {
    return current_picture_folder(state_);
}

void ScreenshotPanel::show_selection(const std::optional<ScreenshotGame>& row) {
    lastRow_ = row;
    try {
        display(refresh_screenshot_selection(ctx_, state_, row));
    } catch (...) {
        // The picture area keeps what it shows.
    }
    // Sent even when the value is unchanged, so the buttons follow every new row.
    emit navigationVisibleChanged(state_.navigationVisible);
}

void ScreenshotPanel::show_current(const std::optional<ScreenshotGame>& row) {
    lastRow_ = row;
    // A clone borrowing its parent's pictures rebuilds the folder list.
    const bool wasVisible = state_.navigationVisible;
    try {
        // The lookup cache lives for this one choice only.
        platform::LookupCache cache;
        display(choose_current_screenshot(ctx_, state_, row, cache));
    } catch (...) {
    }
    sync_navigation(wasVisible);
}

void ScreenshotPanel::display(const ScreenshotChoice& choice) {
    // A failure's message box lets the switch timer fire again underneath.
    if (busy_ || !box_) return;
    // busy_ blocks re-entry; the Clear guard resets it when display() leaves, by return or by
    // exception.
    busy_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{busy_};

    // An empty file name means the choice already carries the stock labels to show.
    if (choice.file.empty()) {
        box_->show_stock(choice.labels);
    } else {
        const PictureLoad load = load_picture(choice.file, choice.type);
        switch (load.outcome) {
            case PictureLoad::Outcome::Loaded:
                box_->show_picture(load.image);
                break;
            case PictureLoad::Outcome::NoReader:
                box_->show_stock(no_screenshot_labels(choice.mameGame));
                break;
            case PictureLoad::Outcome::Failed:
                box_->show_stock(report_picture_failure(ctx_, choice, load.error));
                break;
        }
    }
    emit pictureShown();
}

void ScreenshotPanel::next_picture() {
    switch_step([this] { return tav::next_picture(ctx_, state_); });
}

void ScreenshotPanel::previous_picture() {
    switch_step([this] { return tav::previous_picture(ctx_, state_); });
}

void ScreenshotPanel::tick() {
    // The switch may have been turned off elsewhere; the first tick after that stops the timer.
    if (!state_.autoswitch) {
        timer_.stop();
        return;
    }
    // A tick that arrives during display() is dropped rather than queued.
    if (busy_) return;
    switch_step([this] { return autoswitch_tick(state_); });
}

void ScreenshotPanel::switch_step(const std::function<bool()>& step) {
    const bool wasOn = state_.autoswitch;
    try {
        // step() answers true when the state moved to another picture; only then is the row shown
        // again.
        if (step()) show_current(current_row());
    } catch (...) {
        ctx_.settings.lastscreenshotfolder.clear();
    }
    // Synced afterwards because a step can turn the switch off, which stops the timer and notifies
    // the buttons.
    sync_autoswitch(wasOn);
}

void ScreenshotPanel::toggle_autoswitch() {
    const bool wasOn = state_.autoswitch;
    tav::toggle_autoswitch(ctx_, state_);
    sync_autoswitch(wasOn);
}

void ScreenshotPanel::change_delay() {
    change_switch_delay(state_);
    // The new delay takes effect through the timer period, whether or not the switch is on.
    timer_.setInterval(switch_timer_period_ms(state_));
    emit delayChanged(state_.switchdelay);
}

void ScreenshotPanel::stop_autoswitch() {
    const bool wasOn = state_.autoswitch;
    tav::stop_autoswitch(state_);
    sync_autoswitch(wasOn);
}

void ScreenshotPanel::sync_autoswitch(bool wasOn) {
    if (state_.autoswitch) {
        timer_.setInterval(switch_timer_period_ms(state_));
        if (!timer_.isActive()) timer_.start();
    } else {
        timer_.stop();
    }
    if (wasOn != state_.autoswitch) emit autoswitchChanged(state_.autoswitch);
}

void ScreenshotPanel::sync_navigation(bool wasVisible) {
    if (wasVisible != state_.navigationVisible)
        emit navigationVisibleChanged(state_.navigationVisible);
}

void ScreenshotPanel::view_current_picture() {
    try {
        tav::view_current_picture(ctx_, state_, current_row(),
                                  opener_ ? opener_ : Opener(platform::shell_open));
    } catch (...) {
    }
}

void ScreenshotPanel::copy_location() {
    try {
        // Nothing is copied when there is no location text for the row.
        if (const auto text = picture_location_text(ctx_, state_, current_row()))
            copy_text_to_clipboard(*text);
    } catch (...) {
    }
}

}  // namespace tav::ui
