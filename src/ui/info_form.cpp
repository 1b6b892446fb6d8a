/*
 * Builds the non-modal info window: a black header of four clickable lines, three of them with
 * drawn icons, above a read-only fixed-width guide. Each showing runs fill, which sets the header
 * texts and rebuilds the guide. It also starts a timer that rewrites the age line every
 * kAgeRefreshMs until the window hides. Clicks on a line or its icon are caught by the dialog's
 * event filter and passed on as that row's InfoLink to open_info_link, with the opener set in the
 * constructor or by a test. The clock can be replaced too, so the age line can be computed at a
 * fixed moment.
 */
#include "ui/info_form.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace tav::ui {

namespace {

// Each link's enum value is used as its grid row and as its index into the four-slot lines_ and
// icons_ arrays; fill also writes lines_ by fixed index 0 to 3.
constexpr InfoLink kLinks[] = {InfoLink::Website, InfoLink::Search, InfoLink::Email,
                               InfoLink::Mame};

// The small pictures beside the lines, drawn here: a globe, a letter and a
// MAME badge.
QPixmap icon_for(InfoLink link) {
    // The badge is 48 by 16 pixels and the other pictures are 16 square; each starts black, drawn
    // over in green.
    QPixmap pixmap(link == InfoLink::Mame ? 48 : 16, 16);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::green, 1));
    switch (link) {
        case InfoLink::Website:
            p.drawEllipse(1, 1, 14, 14);
            p.drawEllipse(5, 1, 6, 14);
            p.drawLine(1, 8, 15, 8);
            break;
        case InfoLink::Email:
            p.drawRect(1, 3, 14, 10);
            p.drawLine(1, 3, 8, 9);
            p.drawLine(15, 3, 8, 9);
            break;
        case InfoLink::Mame: {
            p.fillRect(0, 0, 48, 16, QColor(200, 0, 0));
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(12);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, 48, 16), Qt::AlignCenter, "MAME");
            break;
        }
        // Nothing is drawn for search, and the constructor never asks for its icon.
        case InfoLink::Search:
            break;
    }
    return pixmap;
}

// The release moment in the user's own date and time format.
QString release_text() {
    // A fixed local date and time, formatted in the system locale's short form, so the text handed
    // to mame_age_line differs between users' settings.
    const QDateTime release(QDate(1997, 2, 5), QTime(23, 32, 0));
    return QLocale::system().toString(release, QLocale::ShortFormat);
}

}  // namespace

// Qt::Window makes the dialog a top-level window with its own frame; by default the clock reads
// the system time and the opener is the platform's shell open.
Ttavinfoform::Ttavinfoform(Context& ctx, QWidget* parent)
    : QDialog(parent, Qt::Window),
      ctx_(ctx),
      clock_([] { return std::chrono::system_clock::now(); }),
      opener_(platform::shell_open) {
    setWindowTitle(kInfoScreenCaption);
    resize(kWidth, kHeight);
    setModal(false);

    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette black = header->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, QColor(0, 255, 0));
    black.setColor(QPalette::Base, Qt::black);
    black.setColor(QPalette::Text, QColor(0, 255, 0));
    header->setPalette(black);
    auto* grid = new QGridLayout(header);
    // Each line label and each icon gets this dialog as its event filter, which is how clicks
    // reach linkClick; a QLabel has no click signal of its own.
    for (InfoLink link : kLinks) {
        const int row = static_cast<int>(link);
        auto* line = new QLabel(header);
        line->setCursor(Qt::PointingHandCursor);
        line->setWordWrap(true);
        line->installEventFilter(this);
        lines_[row] = line;
        grid->addWidget(line, row, 1);
        if (link != InfoLink::Search) {
            auto* icon = new QLabel(header);
            icon->setPixmap(icon_for(link));
            icon->setCursor(Qt::PointingHandCursor);
            icon->installEventFilter(this);
            icons_[row] = icon;
            grid->addWidget(icon, row, 0);
        }
    }
    // The text column takes all spare width, so the icon column stays as narrow as its pictures.
    grid->setColumnStretch(1, 1);

    guide_ = new QPlainTextEdit(this);
    guide_->setReadOnly(true);
    guide_->setPalette(black);
    guide_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    guide_->setFont(fixed);
    status_ = new QStatusBar(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(guide_, 1);
    layout->addWidget(status_);

    timer_.setInterval(kAgeRefreshMs);
    connect(&timer_, &QTimer::timeout, this, &Ttavinfoform::refresh_age_line);
}

void Ttavinfoform::show_over(QWidget* over) {
    // Centres on the other window's frame using this window's current size; with no window given,
    // the position is left as it is.
    if (over) move(over->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void Ttavinfoform::fill() {
    lines_[0]->setText(to_qstring(website_line()));
    lines_[1]->setText(to_qstring(search_note_line()));
    lines_[2]->setText(to_qstring(email_line()));
    // The age line gets its text now instead of waiting for the first timer tick.
    refresh_age_line();
    guide_->clear();
    QString text;
    // A failure part way leaves the guide as far as it got.
    try {
        for (const std::string& line : user_guide_lines(known_emulators()))
            text += to_qstring(line) + '\n';
    } catch (...) {
    }
    guide_->setPlainText(text);
    // The text was replaced, so the view starts again at the top.
    guide_->moveCursor(QTextCursor::Start);
}

void Ttavinfoform::refresh_age_line() {
    std::string line;
    // If the age line cannot be built, it is blanked rather than left showing an older value.
    try {
        line = mame_age_line(clock_(), from_qstring(release_text()));
    } catch (...) {
        line.clear();
    }
    lines_[3]->setText(to_qstring(line));
}

void Ttavinfoform::linkClick(InfoLink link) {
    open_info_link(ctx_, link, opener_);
}

// Filling before the base handler has the content ready when the window appears; the timer starts
// here and stops in hideEvent, so it only runs while the window shows.
void Ttavinfoform::showEvent(QShowEvent* event) {
    fill();
    guide_->setFocus();
    timer_.start();
    QDialog::showEvent(event);
}

void Ttavinfoform::hideEvent(QHideEvent* event) {
    timer_.stop();
    QDialog::hideEvent(event);
}

bool Ttavinfoform::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on a watched label counts; returning true consumes it.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (InfoLink link : kLinks) {
            const int row = static_cast<int>(link);
            // The search row has no icon, so its icons_ entry is null.
            if (watched == lines_[row] || (icons_[row] && watched == icons_[row])) {
                linkClick(link);
                return true;
            }
        }
    }
    // Every other event goes on to the normal handling.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tav::ui
