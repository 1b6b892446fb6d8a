// The progress window of long operations: caption "Tavrin", on top of the
// other windows, a message line, an optional Stop button, an optional bar
// and the time-remaining line.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "core/host.h"
#include "frontend/time_estimate.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tav::ui {

// Lets pending window events through, at most once every few milliseconds,
// so a tight loop neither freezes the window nor spends its time repainting.
class EventPump {
public:
    EventPump();
    void pump();

private:
    QElapsedTimer last_;
};

class ProgressWindow : public QDialog, public Progress {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void start(int maximum, const std::string& message, bool stoppable) override;
    void show_stoppable_message(const std::string& message) override;
    void step(int n = 1) override;
    void set_position(int position) override;
    void close() override;
    void pump() override;
    bool stop_requested() const override { return stopRequested_; }

    // Read by tests.
    QString messageText() const;
    QString timeText() const;
    bool stopButtonShown() const;
    bool barShown() const;
    int position() const;

private:
    void set_message(const std::string& message);
    void update_time_line();

    QLabel* message_;
    QProgressBar* bar_;
    QLabel* time_;
    QPushButton* stop_;
    bool stopRequested_ = false;
    QElapsedTimer clock_;
    TimeEstimate estimate_;
    EventPump pump_;
};

}  // namespace tav::ui
