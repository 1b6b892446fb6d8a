// Image buttons of the skinned windows: a picture with a normal look and a
// look under the mouse, a hint, and a click. The automatic picture switch
// button has a second pair of looks for "on". Until skins supply the
// pictures, plain glyphs drawn in code serve (button_look).
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <optional>

namespace tav::ui {

enum class ButtonGlyph {
    Refresh,
    GameOptions,
    Help,
    DisplayMode,
    NextPicture,
    PreviousPicture,
    Minimise,
    Close,
    AutoSwitchOff,
    AutoSwitchOn,
    Font
};

// The colours a button set is drawn in, normal and under the mouse.
struct ButtonPalette {
    QColor face{30, 36, 58};
    QColor faceHover{58, 70, 110};
    QColor rim{110, 120, 150};
    QColor rimHover{250, 210, 90};
    QColor rimOn{80, 200, 110};  // the automatic switch while on
    QColor ink{205, 212, 230};
    QColor inkHover{255, 255, 255};
};

// The drawn look of a button, `size` pixels square; brighter under the mouse.
QIcon button_look(ButtonGlyph glyph, bool hovered, int size = 24,
                  const ButtonPalette& palette = ButtonPalette());

class ImageButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ImageButton(QWidget* parent = nullptr);
    // A button with the drawn looks of `glyph` and the hint `hint`.
    ImageButton(ButtonGlyph glyph, const QString& hint, QWidget* parent = nullptr);

    // The drawn looks of the button's glyph in another button set (buttons
    // made with a glyph only).
    virtual void set_palette(const ButtonPalette& palette);

    void set_looks(const QIcon& normal, const QIcon& hover);
    // Under the mouse (between an enter and a leave event).
    bool hovered() const { return hovered_; }
    // The look painted now.
    virtual QIcon shown_look() const;

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QIcon normal_;
    QIcon hover_;
    bool hovered_ = false;
    std::optional<ButtonGlyph> glyph_;
};

// Four looks: off and on, each normal and under the mouse.
class SwitchImageButton : public ImageButton {
    Q_OBJECT

public:
    explicit SwitchImageButton(QWidget* parent = nullptr);
    // The automatic picture switch button with its drawn looks and hint.
    static SwitchImageButton* automatic_switch(QWidget* parent = nullptr);

    void set_on_looks(const QIcon& normal, const QIcon& hover);
    void set_palette(const ButtonPalette& palette) override;
    // On or off look; the click does not change it by itself.
    void set_on(bool on);
    bool is_on() const { return on_; }
    QIcon shown_look() const override;

private:
    QIcon onNormal_;
    QIcon onHover_;
    bool on_ = false;
};

}  // namespace tav::ui
