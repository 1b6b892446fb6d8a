// The screenshot capture tool: pick a shown window, take its picture less
// the frame and a chosen border, preview it and save it as the game's
// screenshot. Not modal; every game start prepares it.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "core/context.h"
#include "frontend/capture_tool.h"
#include "platform/platform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tav::ui {

class PictureBox;

class TScreenshotForm : public QDialog {
    Q_OBJECT

public:
    explicit TScreenshotForm(Context& ctx, QWidget* parent = nullptr);
    ~TScreenshotForm() override;

    // A game is starting: its screenshot folder (absolute) and file name,
    // and the stock picture in the preview.
    void prepare(const std::string& folder, const std::string& name);
    // The list of shown windows, read again.
    void refresh_window_list();
    void takeClick();
    void saveClick();
    void browseClick();

    // Called after a screenshot was saved, before the tool closes.
    std::function<void()> onSaved;

    // For tests.
    QLineEdit* folderField() const { return folder_; }
    QLineEdit* nameField() const { return name_; }
    QComboBox* typeBox() const { return type_; }
    QListWidget* windowList() const { return windows_; }
    QCheckBox* titleBarsBox() const { return titleBars_; }
    QCheckBox* closeAfterSaveBox() const { return closeAfterSave_; }
    QLineEdit* cropField(int side) const { return crops_[side]; }  // left, right, top, bottom
    QPushButton* takeButton() const { return take_; }
    QPushButton* saveButton() const { return save_; }
    PictureBox* preview() const { return preview_; }
    const std::optional<platform::ScreenImage>& captured() const { return image_; }
    CaptureSettings settings() const;
    // How long a raised window is given to paint itself before the copy.
    void set_raise_settle_ms(int ms) { raiseSettleMs_ = ms; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void apply(const CaptureSettings& settings);
    void reset_preview();

    Context& ctx_;
    platform::DesktopWindows desktop_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QLineEdit* name_;
    QComboBox* type_;
    QListWidget* windows_;
    QPushButton* refresh_;
    QCheckBox* titleBars_;
    QCheckBox* closeAfterSave_;
    QLineEdit* crops_[4];
    PictureBox* preview_;
    QPushButton* take_;
    QPushButton* save_;
    QPushButton* close_;
    std::optional<platform::ScreenImage> image_;
    bool firstShow_ = true;
    bool capturing_ = false;
    int raiseSettleMs_ = 150;
};

}  // namespace tav::ui
