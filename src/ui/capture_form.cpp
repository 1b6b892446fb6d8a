/*
 * Builds and runs the screenshot capture dialog, a fixed-size, non-modal window whose fields feed
 * a CaptureRequest for capture_window and whose captured ScreenImage is converted to a QImage for
 * the preview and passed to save_capture. The stored image_ and the Save button move together:
 * reset_preview clears both, and only a successful take sets them, so saveClick has something to
 * do only after a capture. The first show applies the defaults, then any stored settings over
 * them, and centres the dialog. Every show reads the window list again, and every non-spontaneous
 * hide writes the settings back.
 */
#include "ui/capture_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/picture_box.h"
#include "ui/qt_text.h"

namespace tav::ui {

namespace {

// Copies pixel by pixel into a 32-bit RGB image and forces the top byte to 0xFF, so each pixel is
// opaque whatever image.at holds in that byte.
QImage to_qimage(const platform::ScreenImage& image) {
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x) line[x] = 0xFF000000u | image.at(x, y);
    }
    return out;
}

}  // namespace

// The fixed-size hint, together with the SetFixedSize layout constraint below, keeps the dialog at
// its laid-out size; the title and close hints give it only a caption and a close button.
TScreenshotForm::TScreenshotForm(Context& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ctx_(ctx) {
    setWindowTitle("Tavrin.exe : Screenshot Capture Tool");
    setModal(false);

    folder_ = new QLineEdit(this);
    folder_->setReadOnly(true);
    browse_ = new QPushButton("...", this);
    browse_->setToolTip("Screenshot Folder");
    name_ = new QLineEdit(this);
    type_ = new QComboBox(this);
    for (const char* type : kCaptureFileTypes) type_->addItem(QString::fromLatin1(type));
    windows_ = new QListWidget(this);
    refresh_ = new QPushButton("Refresh", this);
    refresh_->setToolTip("Refresh list of Active Windows");
    titleBars_ = new QCheckBox("Remove Title Bars", this);
    titleBars_->setChecked(true);
    // Kept in screenshot.txt for older files' sake; it does nothing.
    closeAfterSave_ = new QCheckBox("Close game after save", this);
    closeAfterSave_->hide();
    // Each crop field starts at "0"; the order in crops_ is left, right, top, bottom, which
    // matches sides[] below and the indices read in settings and takeClick.
    for (QLineEdit*& crop : crops_) {
        crop = new QLineEdit("0", this);
        crop->setMaximumWidth(48);
    }
    auto* previewPanel = new QGroupBox("Screenshot Preview", this);
    preview_ = new PictureBox(previewPanel);
    preview_->setFixedSize(PictureBox::kDesignWidth, PictureBox::kDesignHeight);
    take_ = new QPushButton("Take Screenshot", this);
    save_ = new QPushButton("Save Screenshot", this);
    close_ = new QPushButton("Close", this);
    // Save starts disabled because there is no image until a take succeeds.
    save_->setEnabled(false);
    // Enter in a field is no click on a button.
    for (QPushButton* b : {browse_, refresh_, take_, save_, close_}) b->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Screenshot Folder", this), 0, 0);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    fields->addLayout(folderRow, 0, 1);
    fields->addWidget(new QLabel("Screenshot Filename:", this), 1, 0);
    fields->addWidget(name_, 1, 1);
    fields->addWidget(new QLabel("Filetype:", this), 2, 0);
    fields->addWidget(type_, 2, 1);

    auto* listHeader = new QHBoxLayout;
    listHeader->addWidget(new QLabel("Select Active Game Window: -", this), 1);
    listHeader->addWidget(refresh_);

    auto* cropRow = new QHBoxLayout;
    cropRow->addWidget(new QLabel("Crop Pixels:", this));
    const char* sides[] = {"Left", "Right ", "Top", "Bottom"};
    for (int i = 0; i < 4; ++i) {
        cropRow->addWidget(new QLabel(sides[i], this));
        cropRow->addWidget(crops_[i]);
    }
    cropRow->addStretch(1);

    auto* previewLayout = new QVBoxLayout(previewPanel);
    previewLayout->addWidget(preview_, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(take_);
    buttons->addWidget(save_);
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(listHeader);
    left->addWidget(windows_, 1);
    left->addWidget(titleBars_);
    left->addLayout(cropRow);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(previewPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and refuse resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(browse_, &QPushButton::clicked, this, &TScreenshotForm::browseClick);
    connect(refresh_, &QPushButton::clicked, this, &TScreenshotForm::refresh_window_list);
    connect(take_, &QPushButton::clicked, this, &TScreenshotForm::takeClick);
    connect(save_, &QPushButton::clicked, this, &TScreenshotForm::saveClick);
    connect(close_, &QPushButton::clicked, this, &TScreenshotForm::close);
    // Clicking an entry in the list drops the current capture and disables Save until the next
    // take.
    connect(windows_, &QListWidget::itemClicked, this, [this] { reset_preview(); });
    reset_preview();
}

TScreenshotForm::~TScreenshotForm() = default;

// Crop values are passed on as the raw text of the fields, unparsed; the folder is the field's
// text as prepare or browseClick left it.
CaptureSettings TScreenshotForm::settings() const {
    CaptureSettings s;
    s.folder = from_qstring(folder_->text());
    s.fileType = type_->currentIndex();
    s.removeTitleBars = titleBars_->isChecked();
    s.closeAfterSave = closeAfterSave_->isChecked();
    s.cropLeft = from_qstring(crops_[0]->text());
    s.cropRight = from_qstring(crops_[1]->text());
    s.cropTop = from_qstring(crops_[2]->text());
    s.cropBottom = from_qstring(crops_[3]->text());
    return s;
}

// The folder field is not touched here; prepare sets it for each game.
void TScreenshotForm::apply(const CaptureSettings& s) {
    // An index the box does not have leaves the first entry.
    type_->setCurrentIndex(s.fileType >= 0 && s.fileType < type_->count() ? s.fileType : 0);
    titleBars_->setChecked(s.removeTitleBars);
    closeAfterSave_->setChecked(s.closeAfterSave);
    crops_[0]->setText(to_qstring(s.cropLeft));
    crops_[1]->setText(to_qstring(s.cropRight));
    crops_[2]->setText(to_qstring(s.cropTop));
    crops_[3]->setText(to_qstring(s.cropBottom));
}

// Also drops any earlier capture, so a new game never starts with the previous game's picture
// ready to save.
void TScreenshotForm::prepare(const std::string& folder, const std::string& name) {
    folder_->setText(to_qstring(folder));
    name_->setText(to_qstring(name));
    reset_preview();
}

// Keeps the three in step: no image, the stock picture in the preview, Save disabled.
void TScreenshotForm::reset_preview() {
    image_.reset();
    preview_->show_stock({});
    save_->setEnabled(false);
}

// Any exception from the desktop query leaves shown empty, and capture_window_titles still builds
// the rows; row 0 is selected so a take has a current item whenever the list has rows.
void TScreenshotForm::refresh_window_list() {
    std::vector<platform::TopWindow> shown;
    try {
        if (auto list = desktop_.list_top_windows()) shown = std::move(*list);
    } catch (...) {
        // No window system: the list holds its one empty row.
    }
    windows_->clear();
    for (const std::string& title : capture_window_titles(shown))
        windows_->addItem(to_qstring(title));
    windows_->setCurrentRow(0);
}

void TScreenshotForm::takeClick() {
    // capturing_ guards against re-entry, because the settle wait below processes events and could
    // otherwise run a second takeClick inside this one.
    if (capturing_) return;
    capturing_ = true;
    // Resetting first means a failed take leaves no earlier image behind and Save stays disabled.
    reset_preview();
    take_->setEnabled(false);
    // The wait cursor is restored below on both the success and the failure path.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    CaptureRequest request;
    if (QListWidgetItem* item = windows_->currentItem()) request.title = from_qstring(item->text());
    request.removeTitleBars = titleBars_->isChecked();
    request.cropLeft = from_qstring(crops_[0]->text());
    request.cropRight = from_qstring(crops_[1]->text());
    request.cropTop = from_qstring(crops_[2]->text());
    request.cropBottom = from_qstring(crops_[3]->text());
    // The raised window is another program's: it needs a moment to paint
    // what lay under other windows before its area is copied.
    CaptureResult result = capture_window(desktop_, request, [this] {
        // Spins the event loop in slices of up to 20 ms until raiseSettleMs_ milliseconds have
        // passed; the do-while runs at least once, so even a zero settle time processes events
        // once.
        QElapsedTimer waited;
        waited.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (waited.elapsed() < raiseSettleMs_);
    });

    QApplication::restoreOverrideCursor();
    // An image goes to the preview and enables Save; otherwise the failure text from
    // capture_window is shown as an error and the preview keeps its stock picture.
    if (result.image) {
        image_ = std::move(result.image);
        preview_->show_picture(to_qimage(*image_));
        save_->setEnabled(true);
    } else {
        ctx_.dialogs.message(result.failure, Icon::Error);
    }
    take_->setEnabled(true);
    // Focus returns to the window list, ready for another pick or take.
    windows_->setFocus();
    capturing_ = false;
}

// Does nothing without a capture. save_capture decides the outcome from the raw folder, name and
// type text: NoFolder and NoName move focus to the field to fill in, Saved runs onSaved and then
// closes, which hides the dialog and writes the settings, and Kept or Failed leave the dialog open
// with its capture.
void TScreenshotForm::saveClick() {
    if (!image_) return;
    const CaptureSaveResult result =
        save_capture(ctx_, from_qstring(folder_->text()), from_qstring(name_->text()),
                     from_qstring(type_->currentText()), *image_);
    switch (result.outcome) {
        case CaptureSave::NoFolder:
            folder_->setFocus();
            break;
        case CaptureSave::NoName:
            name_->setFocus();
            break;
        case CaptureSave::Saved:
            if (onSaved) onSaved();
            close();
            break;
        case CaptureSave::Kept:
        case CaptureSave::Failed:
            break;
    }
}

// The field changes only when browse_capture_folder returns a folder; nullopt leaves the text as
// it was.
void TScreenshotForm::browseClick() {
    if (auto folder = browse_capture_folder(ctx_, from_qstring(folder_->text())))
        folder_->setText(to_qstring(*folder));
}

void TScreenshotForm::showEvent(QShowEvent* event) {
    // On the first show the defaults go into the controls, stored is read back from them, and it
    // is applied again only when load_capture_settings returns true; otherwise the defaults stay.
    if (firstShow_) {
        firstShow_ = false;
        CaptureSettings defaults;
        apply(defaults);
        save_->setEnabled(false);
        CaptureSettings stored = settings();
        if (load_capture_settings(ctx_, stored)) apply(stored);
        // Centred on the desktop.
        if (QScreen* screen = QApplication::primaryScreen()) {
            // adjustSize runs first so rect() is the final fixed size; the screen centre minus the
            // rect centre gives the top-left corner that centres the dialog.
            adjustSize();
            move(screen->availableGeometry().center() - rect().center());
        }
    }
    // Runs on every show, since windows open and close while the tool is hidden.
    refresh_window_list();
    QDialog::showEvent(event);
}

// Spontaneous hide events come from the window system, for example on minimising, and write
// nothing.
void TScreenshotForm::hideEvent(QHideEvent* event) {
    // Written on every close, whichever way; a failure is not the user's concern.
    if (!event->spontaneous()) save_capture_settings(ctx_, settings());
    QDialog::hideEvent(event);
}

}  // namespace tav::ui
