// The big-menu window: the Re-sizeable display mode. An ordinary framed,
// resizable window that takes the main window's grid, picture, find box and
// random play buttons in while it is shown, adds the selected game's
// information text, and gives them back when the user switches to a skin.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "frontend/big_menu_rules.h"
#include "info/game_information.h"
#include "platform/platform.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;

namespace tav::ui {

class ImageButton;
class SwitchImageButton;
class TmainForm;

class TBigMenuForm : public QMainWindow {
    Q_OBJECT

public:
    TBigMenuForm(Context& ctx, TmainForm& main);
    ~TBigMenuForm() override;

    // Enters the Re-sizeable mode: the main window's parts move in, the
    // main window hides, the remembered geometry and font come back.
    void enter();
    // The standard button: back to the target skin (Console when none was
    // chosen from its menu).
    void standardClick();
    // The standard button's menu: "Console" to "Donkey Kong" choose the
    // target skin and leave; "Re-sizable" does nothing.
    std::unique_ptr<QMenu> make_mode_menu();

    // Set while this window is the display mode.
    bool active() const { return active_; }
    // The selected game's information text, shown while the window is visible.
    void show_information(const std::optional<GameRow>& game);
    // The web site label's click: the address opened through `open`, or the
    // message when that fails.
    void open_web_site(const std::function<platform::ShellOpenResult(const std::string&)>& open =
                           platform::shell_open);
    // The font button: the font dialog on the grid's font.
    void fontClick();
    // The grid font chosen with the font button, kept in BIGFONTA.TXT.
    void apply_grid_font(const GridFont& font);
    void load_font();
    void save_font();
    void save_geometry();
    // The caption: "Tavrin.exe: Emulator Frontend  (<n> Games)".
    void update_caption();
    // The borrowed parts back in the main window, at their remembered places.
    void return_parts();
    // The big-menu close-down at program close: the flag file, the font and
    // the geometry when this window is the display mode.
    void close_down();

    // For tests.
    QPlainTextEdit* informationText() const { return info_; }
    QWidget* picturePanel() const { return picturePanel_; }
    QWidget* gridArea() const { return gridArea_; }
    QWidget* middleStrip() const { return strip_; }
    QLabel* webSiteLabel() const { return web_; }
    ImageButton* standardButton() const { return standard_; }
    QList<QWidget*> lockable_controls() const;
    const QTimer& minimiseWatcher() const { return watcher_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave();
    int picture_panel_width() const;
    void apply_picture_width();
    void load_geometry();
    void place_strip();
    void place_random_buttons(bool afterResize);
    void watch_minimised();

    Context& ctx_;
    TmainForm& main_;
    GameInformation information_;

    QSplitter* splitter_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
    QWidget* picturePanel_ = nullptr;
    QWidget* pictureArea_ = nullptr;
    QWidget* strip_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* web_ = nullptr;
    QWidget* gridArea_ = nullptr;
    ImageButton* refresh_ = nullptr;
    ImageButton* font_ = nullptr;
    ImageButton* options_ = nullptr;
    ImageButton* help_ = nullptr;
    ImageButton* standard_ = nullptr;
    ImageButton* next_ = nullptr;
    ImageButton* previous_ = nullptr;
    SwitchImageButton* auto_ = nullptr;
    QLabel* delay_ = nullptr;
    QTimer watcher_;

    bool active_ = false;
    bool closeEndsProgram_ = true;
    int targetMode_ = -1;
    bool layoutBusy_ = false;
    bool wasMaximised_ = false;
    int pictureWidth_ = kBigMenuPicturePanelWidth;
    std::optional<GridFont> gridFont_;  // chosen or loaded; saved when set
    // The main window's places of the parts this window borrows.
    QRect gridBounds_;
    QRect pictureBounds_;
    QRect findBoxBounds_;
};

}  // namespace tav::ui
