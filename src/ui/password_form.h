// The anti-tamper password window: a shaped window with a face whose eyes
// follow the mouse, a masked field, OK and Cancel areas and a "Mute" box.
// Shown modally; its answer is whether the password was given.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <functional>
#include <string>

#include "core/sounds.h"

class QCheckBox;
class QLineEdit;

namespace tav::ui {

class PasswordForm : public QDialog {
    Q_OBJECT

public:
    // `password` as stored; `sounds`: the sound effects may play (the
    // setting is on and no sound failed). Null `effects` plays nothing.
    PasswordForm(std::string password, bool sounds, SoundEffects* effects = nullptr,
                 QWidget* parent = nullptr);

    // Shows the window modally; true when the password was given.
    bool ask();

    // OK: the happy effect and close when the text is the password, else
    // the wrong effect then the sad one, the text kept.
    void okClick();
    // Cancel: the sad effect, then close without the password.
    void cancelClick();
    // One tick of the eye timer.
    void eyeTick();

    enum class Face { Sad, Smiling, None };
    Face face() const;
    bool given() const { return given_; }
    bool soundFailed() const { return soundFailed_; }

    // For tests: where the cursor is, the effects' pauses, the random draw.
    void set_cursor_source(std::function<QPoint()> source) { cursor_ = std::move(source); }
    void set_pause_scale(double scale) { pauseScale_ = scale; }
    void set_draw(std::function<int()> draw) { draw_ = std::move(draw); }
    QLineEdit* field() const { return field_; }
    QWidget* leftEye() const { return leftEye_; }
    QWidget* rightEye() const { return rightEye_; }
    QWidget* okArea() const { return ok_; }
    QWidget* cancelArea() const { return cancel_; }
    QCheckBox* muteBox() const { return mute_; }
    const QTimer& eyeTimer() const { return eyeTimer_; }
    const QPixmap& background() const { return background_; }

    // The window's size and the field's longest text.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 190;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void reset_for_show();
    void sad_effect();
    void happy_effect();
    void wrong_effect();
    bool sounds_play() const;
    void play(SoundEffect effect);
    void pause(int ms);
    void press_at(const QPoint& global);
    void release_at(const QPoint& global);

    std::string password_;
    bool soundsAllowed_;
    SoundEffects* effects_;
    SilentSounds silent_;

    QPixmap background_;
    QLabel* sadFace_ = nullptr;
    QLabel* smilingFace_ = nullptr;
    QLabel* leftEye_ = nullptr;
    QLabel* rightEye_ = nullptr;
    QLineEdit* field_ = nullptr;
    QCheckBox* mute_ = nullptr;
    QLabel* ok_ = nullptr;
    QLabel* cancel_ = nullptr;
    QTimer eyeTimer_;

    bool muted_ = false;
    bool firstShow_ = true;
    bool busy_ = false;
    bool given_ = false;
    bool soundFailed_ = false;
    bool pressed_ = false;
    QPoint pressOffset_;
    double pauseScale_ = 1.0;
    std::function<QPoint()> cursor_;
    std::function<int()> draw_;
};

}  // namespace tav::ui
