/*
 * Shows a shaped, modal password window whose pictures are all painted here into pixmaps and shown
 * as labels over a painted background. The typed text is checked with password_matches; a match
 * smiles and accepts, a miss runs the wrong effect then the sad one. Each effect swaps which face
 * label is visible, may play a sound and may pause in a local event loop, with busy_ keeping
 * effects from nesting. While shown, a timer steps each eye towards the cursor through step_eye.
 * Dragging the background or the "Mute" box moves the window on release, clamped to the screen,
 * and then runs the refusal effects. Every show resets the state through reset_for_show, so one
 * form can be asked more than once.
 */
#include "ui/password_form.h"

#include <QBitmap>
#include <QCheckBox>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <random>

#include "access/access.h"
#include "access/password_window_rules.h"
#include "config/password.h"
#include "ui/qt_text.h"

namespace tav::ui {

namespace {

// Where both face pixmaps are placed; the background's ring around the face is built from this
// rectangle too.
constexpr int kEyeSize = 10;
constexpr QRect kFaceRect(130, 14, 70, 70);
// Pauses in milliseconds, multiplied by pauseScale_ in pause().
constexpr int kHappyPauseMs = 1000;
constexpr int kWrongPauseMs = 1400;

// The window's own pictures, drawn here rather than shipped.

QPixmap draw_background() {
    // Full window size on a transparent fill: the constructor turns the painted pixels into the
    // window mask, so anything left unpainted is cut out of the window.
    QPixmap pm(PasswordForm::kWidth, PasswordForm::kHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The body starts 6 px down; the face ring is kFaceRect grown by 8 px on each side, from x 122
    // to 208 and y 6 to 92.
    shape.addRoundedRect(QRectF(0, 6, PasswordForm::kWidth, PasswordForm::kHeight - 6), 34, 34);
    // The face sits in a bump on the top edge.
    shape.addEllipse(QRectF(kFaceRect.adjusted(-8, -8, 8, 8)));
    QLinearGradient fill(0, 0, 0, PasswordForm::kHeight);
    fill.setColorAt(0, QColor(40, 60, 120));
    fill.setColorAt(1, QColor(10, 15, 40));
    // simplified() merges the two shapes into one outline, so the gold pen traces their union
    // instead of both overlapping outlines.
    p.fillPath(shape.simplified(), fill);
    p.setPen(QPen(QColor(200, 170, 60), 3));
    p.drawPath(shape.simplified());
    return pm;
}

QPixmap draw_face(bool smiling) {
    QPixmap pm(kFaceRect.size());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 210, 60));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(1, 1, kFaceRect.width() - 2, kFaceRect.height() - 2));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles run anticlockwise from three o'clock: 200° to 340° is the lower arc, set
    // higher in the face; 20° to 160° is the upper arc, set lower.
    const QRectF mouth(18, smiling ? 30 : 48, 34, 22);
    // Angles in sixteenths of a degree: the lower arc smiles, the upper frowns.
    if (smiling)
        p.drawArc(mouth, 200 * 16, 140 * 16);
    else
        p.drawArc(mouth, 20 * 16, 140 * 16);
    return pm;
}

QPixmap draw_eye() {
    QPixmap pm(kEyeSize, kEyeSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1));
    // Inset by half a pixel so the 1 px pen is not clipped; the 4 px pupil at 3,3 is centred in
    // the 10 px eye.
    p.drawEllipse(QRectF(0.5, 0.5, kEyeSize - 1, kEyeSize - 1));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(3, 3, 4, 4));
    return pm;
}

QPixmap draw_area(const QString& text, QColor colour) {
    QPixmap pm(90, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(QPen(Qt::black, 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 89, 27), 12, 12);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return pm;
}

QLabel* picture(QWidget* parent, const QPixmap& pm, const QPoint& at) {
    auto* label = new QLabel(parent);
    label->setPixmap(pm);
    label->setGeometry(QRect(at, pm.size()));
    // Presses on the pictures reach the window: they start a drag.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

// A null effects pointer is replaced by the form's own SilentSounds, so play() never has to check
// for null.
PasswordForm::PasswordForm(std::string password, bool sounds, SoundEffects* effects,
                           QWidget* parent)
    : QDialog(parent),
      password_(std::move(password)),
      soundsAllowed_(sounds),
      effects_(effects ? effects : &silent_),
      background_(draw_background()),
      cursor_([] { return QCursor::pos(); }),
      draw_([] {
          // One engine, seeded once and shared by every form; each draw is 0 to 9, and
          // usual_refusal turns it into the choice of refusal sound.
          static std::mt19937 engine{std::random_device{}()};
          return std::uniform_int_distribution<int>(0, 9)(engine);
      }) {
    setWindowTitle("Tavrin.exe: Enter Anti-Tamper Password");
    setFixedSize(kWidth, kHeight);
    // Clicks outside the painted shape do not reach the window.
    setMask(background_.mask());
    setAttribute(Qt::WA_TranslucentBackground, false);

    sadFace_ = picture(this, draw_face(false), kFaceRect.topLeft());
    smilingFace_ = picture(this, draw_face(true), kFaceRect.topLeft());
    leftEye_ = picture(this, draw_eye(), {kLeftEyeHomeLeft, kEyeHomeTop});
    rightEye_ = picture(this, draw_eye(), {kRightEyeHomeLeft, kEyeHomeTop});

    field_ = new QLineEdit(this);
    field_->setEchoMode(QLineEdit::Password);
    field_->setStyleSheet("lineedit-password-character: 42");
    // As long as the settings file can store: a longer stored password
    // could never be typed.
    field_->setMaxLength(static_cast<int>(kMaxPasswordLength));
    field_->setGeometry(60, 98, 200, 24);
    // Return does what the OK area does.
    connect(field_, &QLineEdit::returnPressed, this, &PasswordForm::okClick);

    mute_ = new QCheckBox("Mute", this);
    mute_->setGeometry(24, 128, 80, 20);
    mute_->setStyleSheet("color: white");
    mute_->installEventFilter(this);
    // clicked is emitted only for user clicks, so unticking the box in code leaves muted_ alone.
    connect(mute_, &QCheckBox::clicked, this, [this](bool on) { muted_ = on; });

    // OK and Cancel are labels, not buttons; their clicks are taken in eventFilter.
    ok_ = new QLabel(this);
    ok_->setPixmap(draw_area("OK", QColor(40, 140, 60)));
    ok_->setGeometry(50, 154, 90, 28);
    cancel_ = new QLabel(this);
    cancel_->setPixmap(draw_area("Cancel", QColor(160, 40, 40)));
    cancel_->setGeometry(180, 154, 90, 28);
    for (QLabel* area : {ok_, cancel_}) {
        area->setCursor(Qt::PointingHandCursor);
        area->installEventFilter(this);
    }

    // The timer runs only while the window is shown: reset_for_show starts it and hideEvent stops
    // it.
    eyeTimer_.setInterval(kEyeTickMs);
    connect(&eyeTimer_, &QTimer::timeout, this, &PasswordForm::eyeTick);
}

bool PasswordForm::ask() {
    try {
        // Centred on the desktop.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        exec();
    } catch (...) {
        return false;
    }
    return given_;
}

// isVisibleTo reads each label's own hidden flag, so this answers even before the window is shown;
// after the wrong effect both faces are hidden and it gives None.
PasswordForm::Face PasswordForm::face() const {
    if (sadFace_->isVisibleTo(this)) return Face::Sad;
    if (smilingFace_->isVisibleTo(this)) return Face::Smiling;
    return Face::None;
}

void PasswordForm::reset_for_show() {
    muted_ = false;
    // soundFailed_ outlives a show while muted_ does not, so a failed sound hides the box on every
    // later show.
    const bool offerMute = soundsAllowed_ && !soundFailed_;
    mute_->blockSignals(true);
    mute_->setChecked(false);
    mute_->blockSignals(false);
    mute_->setVisible(offerMute);
    firstShow_ = true;
    busy_ = false;
    given_ = false;
    pressed_ = false;
    // firstShow_ is true here, so this sad effect is the one that plays the opening sound.
    sad_effect();
    field_->clear();
    field_->setFocus();
    leftEye_->move(kLeftEyeHomeLeft, kEyeHomeTop);
    rightEye_->move(kRightEyeHomeLeft, kEyeHomeTop);
    eyeTimer_.start();
}

void PasswordForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    reset_for_show();
}

void PasswordForm::hideEvent(QHideEvent* event) {
    eyeTimer_.stop();
    QDialog::hideEvent(event);
}

void PasswordForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
}

bool PasswordForm::sounds_play() const {
    return soundsAllowed_ && !soundFailed_ && !muted_;
}

void PasswordForm::play(SoundEffect effect) {
    if (!sounds_play()) return;
    try {
        // A false return and an exception both silence the form for the rest of its life.
        if (!effects_->play(effect)) soundFailed_ = true;
    } catch (...) {
        soundFailed_ = true;
    }
    // A failed sound keeps the window silent but hides nothing already shown.
}

void PasswordForm::pause(int ms) {
    // A local event loop, so the window repaints and handles clicks meanwhile.
    QEventLoop loop;
    // A scale of 0 ends the pause at once.
    QTimer::singleShot(static_cast<int>(ms * pauseScale_), &loop, &QEventLoop::quit);
    loop.exec();
}

void PasswordForm::sad_effect() {
    // Clicks handled inside another effect's pause arrive here while busy_ is set and are skipped,
    // not nested.
    if (busy_) return;
    busy_ = true;
    sadFace_->show();
    smilingFace_->hide();
    if (firstShow_) play(SoundEffect::PasswordOpening);
    firstShow_ = false;
    // Lets the face change be drawn before the caller goes on.
    QCoreApplication::processEvents();
    busy_ = false;
}

void PasswordForm::happy_effect() {
    if (busy_) return;
    busy_ = true;
    smilingFace_->show();
    sadFace_->hide();
    play(SoundEffect::PasswordAccepted);
    QCoreApplication::processEvents();
    pause(kHappyPauseMs);
    busy_ = false;
}

void PasswordForm::wrong_effect() {
    if (busy_) return;
    // Without sounds the sad face simply stays.
    if (!sounds_play()) return;
    busy_ = true;
    sadFace_->hide();
    smilingFace_->hide();
    // draw_ is replaceable through set_draw, so the rare refusal sound can be forced.
    play(usual_refusal(draw_()) ? SoundEffect::PasswordRefused : SoundEffect::PasswordRefusedRare);
    QCoreApplication::processEvents();
    pause(kWrongPauseMs);
    busy_ = false;
}

void PasswordForm::okClick() {
    if (password_matches(from_qstring(field_->text()), password_)) {
        happy_effect();
        given_ = true;
        QDialog::accept();
        return;
    }
    wrong_effect();
    // The wrong effect leaves both faces hidden; the sad effect brings the sad face back, the
    // typed text untouched.
    sad_effect();
}

void PasswordForm::cancelClick() {
    reject();
}

void PasswordForm::reject() {
    // Escape, Cancel and the frame's close all end here.
    sad_effect();
    given_ = false;
    QDialog::reject();
}

void PasswordForm::eyeTick() {
    const QPoint cursor = cursor_();
    for (auto [eye, box] :
         {std::pair<QWidget*, const EyeBox*>{leftEye_, &kLeftEyeBox}, {rightEye_, &kRightEyeBox}}) {
        // A 10 px eye at 40,20 has its centre at 45,25 in window coordinates, mapped to the screen
        // to compare with the cursor.
        const QPoint centre =
            mapToGlobal(QPoint(eye->x() + eye->width() / 2, eye->y() + eye->height() / 2));
        const EyePosition to =
            step_eye({eye->x(), eye->y()}, centre.x(), centre.y(), cursor.x(), cursor.y(), *box);
        // Each tick moves an eye once, to the top-left step_eye returned for it within its box.
        eye->move(to.left, to.top);
    }
}

void PasswordForm::press_at(const QPoint& global) {
    pressed_ = true;
    // Cursor minus window corner: a press at 500,300 on a window at 400,250 keeps 100,50, so a
    // release at 700,400 puts the corner at 600,350 before clamping.
    pressOffset_ = global - pos();
}

void PasswordForm::release_at(const QPoint& global) {
    if (!pressed_) return;
    pressed_ = false;
    // 1024 by 768 is used when the window has no screen.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    const QPoint corner = global - pressOffset_;
    const EyePosition to =
        clamp_password_window(corner.x(), corner.y(), frameGeometry().width(),
                              frameGeometry().height(), screen.width(), screen.height());
    move(to.left, to.top);
    // A finished drag runs the same refusal effects as a wrong password.
    wrong_effect();
    sad_effect();
}

void PasswordForm::mousePressEvent(QMouseEvent* event) {
    // The window moves only when the button is released, not while dragging.
    if (event->button() == Qt::LeftButton) press_at(event->globalPosition().toPoint());
    QDialog::mousePressEvent(event);
}

void PasswordForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) release_at(event->globalPosition().toPoint());
    QDialog::mouseReleaseEvent(event);
}

bool PasswordForm::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((watched == ok_ || watched == cancel_) && type == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        // A release outside the area's rectangle does nothing, so pressing OK and sliding off
        // cancels the click.
        if (e->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(e->position().toPoint())) {
            if (watched == ok_)
                okClick();
            else
                cancelClick();
            // Handled: the label gets no release of its own.
            return true;
        }
    } else if (watched == mute_) {
        // The "Mute" box moves the window too, as the background does.
        if (type == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) press_at(e->globalPosition().toPoint());
        } else if (type == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                const QPoint global = e->globalPosition().toPoint();
                // Let the box take its click first.
                QTimer::singleShot(0, this, [this, global] { release_at(global); });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tav::ui
