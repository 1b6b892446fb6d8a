// The info screen: where to find the program, how long ago MAME first came
// out (kept current every 10 s while it shows), and the user guide. Opened
// by every help button; filled anew on every showing.
#pragma once

#include <QDialog>
#include <QTimer>
#include <chrono>
#include <functional>

#include "core/context.h"
#include "frontend/info_screen.h"

class QLabel;
class QPlainTextEdit;
class QStatusBar;

namespace tav::ui {

class Ttavinfoform : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 565;
    static constexpr int kAgeRefreshMs = 10000;

    explicit Ttavinfoform(Context& ctx, QWidget* parent = nullptr);

    // Shown centred on `over` (the window whose help button opened it).
    void show_over(QWidget* over);
    // A click on a header line or its icon.
    void linkClick(InfoLink link);
    // The timer's work: the MAME age line again.
    void refresh_age_line();

    // For tests: the clock and the desktop's opener.
    void set_clock(std::function<std::chrono::system_clock::time_point()> clock) {
        clock_ = std::move(clock);
    }
    void set_opener(ShellOpener opener) { opener_ = std::move(opener); }
    QLabel* headerLine(InfoLink link) const { return lines_[static_cast<int>(link)]; }
    QPlainTextEdit* guide() const { return guide_; }
    const QTimer& ageTimer() const { return timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    Context& ctx_;
    QLabel* lines_[4] = {};
    QLabel* icons_[4] = {};
    QPlainTextEdit* guide_;
    QStatusBar* status_;
    QTimer timer_;
    std::function<std::chrono::system_clock::time_point()> clock_;
    ShellOpener opener_;
};

}  // namespace tav::ui
