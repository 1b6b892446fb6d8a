// The emulator scan dialog: the scan's options, Start/Stop Scan, the
// progress line, the count and the result lines. In automatic mode (the
// first start) it starts by itself half a second after it shows and closes
// when the scan ends. The dialog is the scan's progress: its pump keeps the
// window alive and Stop Scan ends the walk.
#pragma once

#include <QDialog>
#include <string>

#include "core/context.h"
#include "core/host.h"
#include "discovery/emulator_scan.h"
#include "discovery/scan_data.h"
#include "ui/progress_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tav::ui {

// Delay between showing the dialog and the start of an automatic scan.
inline constexpr int kAutomaticScanDelayMs = 500;

class TScanForm : public QDialog, public Progress {
    Q_OBJECT

public:
    explicit TScanForm(Context& ctx, QWidget* parent = nullptr);

    // Set before showing: the next showing starts and closes by itself.
    void setAutomatic(bool automatic) { automaticRequest_ = automatic; }
    // A scan was started in the last showing (read after it closes).
    bool scanStarted() const { return scanStarted_; }
    bool scanning() const { return scanning_; }
    // What the last scan did.
    const ScanResult& lastResult() const { return lastResult_; }
    // The options as the dialog holds them (controls and non-game folders).
    ScanOptions options() const;

    // Shows the dialog modally; answers scanStarted().
    bool run(bool automatic);

    // The buttons' actions.
    void startScanClick();
    void browseClick();
    void selectNonGameFoldersClick();

    QComboBox* folderBox() const { return folder_; }
    QToolButton* browseButton() const { return browse_; }
    QCheckBox* excludeBox() const { return exclude_; }
    QCheckBox* saveLogBox() const { return saveLog_; }
    QLabel* progressLine() const { return progressLine_; }
    QLabel* foundCount() const { return foundCount_; }
    QListWidget* results() const { return results_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* nonGameButton() const { return nonGame_; }

    // Progress of the walks.
    void start(int, const std::string&, bool) override {}
    void show_stoppable_message(const std::string&) override {}
    void step(int) override {}
    void set_position(int) override {}
    void close() override { QDialog::close(); }
    void pump() override { pump_.pump(); }
    bool stop_requested() const override { return stopRequest_; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare();
    void stop_scan();
    void set_options_enabled(bool enabled);
    void set_initial_folder(const std::string& folder);
    std::string initial_folder() const;

    Context& ctx_;
    ScanOptions options_;
    ScanResult lastResult_;
    bool automaticRequest_ = false;
    bool automaticRun_ = false;
    bool scanStarted_ = false;
    bool scanning_ = false;
    bool stopRequest_ = false;
    int showing_ = 0;  // counts the showings, for the automatic start
    EventPump pump_;

    QComboBox* folder_;
    QToolButton* browse_;
    QCheckBox* exclude_;
    QCheckBox* saveLog_;
    QLabel* progressLine_;
    QLabel* foundCount_;
    QListWidget* results_;
    QPushButton* start_;
    QPushButton* close_;
    QPushButton* nonGame_;
};

}  // namespace tav::ui
