/*
 * Shows a modal options dialog with three pages: program settings, MAME option settings and
 * emulator settings. Each MAME option control is made by a helper that adds it to a form row and
 * registers a pair of lambdas in fills_ and reads_. fill_options runs every fill to copy
 * ctx_.mameOptions.options into the controls, and read_options runs every read to copy them back.
 * One set of option pages is moved between the default tab and the game tab, and show_mame_tab
 * reloads the record each time. state_.loading keeps fills from counting as edits, and edited_
 * makes tab switches ask before unsaved edits are dropped. applyClick gathers all pages into an
 * OptionsApply for apply_options, reject undoes the live look changes, and either one may end with
 * the host rescanning for games.
 */
#include "ui/options_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "access/access_boxes.h"
#include "config/config_files.h"
#include "config/mame_options.h"
#include "core/paths.h"
#include "core/text.h"
#include "ui/access_widgets.h"
#include "ui/folder_sel_form.h"
#include "ui/form_style.h"
#include "ui/qt_text.h"

namespace tav::ui {

namespace {

// The title set before any page is chosen, and set again when the dialog opens on the program
// page; show_page and show_mame_tab replace it with the title built by options_caption.
constexpr const char* kInitialCaption = "Tavrin : Set Game Options";

// The input devices exclude each other; keyboard is none of the others.
struct InputDevice {
    const char* caption;
    bool ooptionsrec::*field;  // nullptr: the keyboard
    // An entry that is not shown still gets a radio, hidden and without a form row, that stays in
    // the exclusive group: fill can check it when the record's flag is set, and read writes its
    // flag back.
    bool shown;
};
// Index 0 must stay the keyboard, because the fill and read loops start at 1 and dereference
// field, which only the keyboard entry leaves null.
constexpr InputDevice kInputDevices[] = {
    {"Use Keyboard", nullptr, true},
    {"Use Mouse", &ooptionsrec::mouse, true},
    {"Use Standard Joystick(s)", &ooptionsrec::joystick, true},
    {"Use Lightgun", &ooptionsrec::lightgun, true},
    {"Use Hotrod SE Joystick", &ooptionsrec::hotrodse, false},
    {"Use Hotrod Joystick", &ooptionsrec::hotrod, false},
};

// The items offered by the Sample Rate combo; its fill appends any other stored rate as an extra
// item.
constexpr int kSampleRates[] = {11025, 22050, 33075, 44100};
constexpr const char* kSoundCards[] = {"0. Silence",
                                       "1. Sound Blaster",
                                       "3. Pro Audio Spectrum",
                                       "4. Ultrasound Max (CS4231 Codec)",
                                       "5. Ultrasound",
                                       "6. Windows Sound System",
                                       "7. Ensoniq Soundscape"};
// The loader accepts one card number more than the list has; it is shown
// as an entry of its own so that Apply keeps it.
constexpr const char* kOtherSoundCard = "Other sound card";

// Every option group gets a QFormLayout here, and form_of later gets it back by a cast, so the
// row-adding helpers rely on their parent having been made by this function.
QGroupBox* group(const char* title, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    new QFormLayout(box);
    return box;
}

// Precondition: w was made by group, so its layout is a QFormLayout; static_cast does no check at
// run time.
QFormLayout* form_of(QWidget* w) {
    return static_cast<QFormLayout*>(w->layout());
}

// Used for all of the dialog's push buttons, so none of them becomes the default button.
QPushButton* button(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    // Enter in a field must not press a button of the dialog.
    b->setAutoDefault(false);
    return b;
}

// Reads the rows from top to bottom as strings; an empty list gives an empty vector.
std::vector<std::string> list_entries(const QListWidget* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) entries.push_back(from_qstring(list->item(i)->text()));
    return entries;
}

// Clears first, so filling a list twice does not duplicate its rows.
void fill_list(QListWidget* list, const std::vector<std::string>& entries) {
    list->clear();
    for (const std::string& entry : entries) list->addItem(to_qstring(entry));
}

}  // namespace

ToptionsForm::ToptionsForm(Context& ctx, OptionsFormHost& host, const OptionsTarget& target,
                           QWidget* parent)
    : QDialog(parent), ctx_(ctx), host_(host), target_(target) {
    setWindowTitle(kInitialCaption);
    // loading stays true to the end of the constructor, so the signals raised by fills during
    // building are ignored by option_changed and transparent_toggled does not call the host.
    state_.loading = true;
    // The stored files first: the security controls read the settings when
    // they are made.
    const OptionsOpening opening = open_options_dialog(ctx_, target_);
    // romName_ has to be set before the game tab and the bottom bar are built, because both of
    // their captions are derived from it.
    romName_ = opening.romName;
    // The look as opened is kept so that reject can undo the program page's live changes;
    // applyClick moves these to the applied values.
    openedTransparent_ = ctx_.settings.transparentforms;
    openedColour_ = ctx_.settings.backgroundcolour;
    openedStyle_ = ctx_.settings.displaystyle;

    // The code casts between tab indexes and OptionsPage, so the order in which these tabs are
    // added has to match that enum's values.
    pages_ = new QTabWidget(this);
    auto* program = new QWidget;
    build_program_page(program);
    pages_->addTab(program, "Tavrin.exe Settings");

    auto* mame = new QWidget;
    mameTabs_ = new QTabWidget(mame);
    auto* mameLayout = new QVBoxLayout(mame);
    mameLayout->addWidget(mameTabs_);
    // Neither tab holds controls of its own; each gets a layout so that show_mame_tab can move the
    // single optionPages_ widget into it.
    defaultTab_ = new QWidget;
    new QVBoxLayout(defaultTab_);
    gameTab_ = new QWidget;
    new QVBoxLayout(gameTab_);
    mameTabs_->addTab(defaultTab_, "Default M.A.M.E Options");
    mameTabs_->addTab(gameTab_, to_qstring(game_tab_caption(romName_)));
    // Built inside defaultTab_; show_mame_tab reparents it when the game tab is the current one.
    build_option_pages();
    pages_->addTab(mame, "M.A.M.E Settings");

    // The emulator page runs its tools through the host and is handed state_ together with these
    // three actions.
    EmulatorPageActions actions;
    actions.makeGameinfo = [this](const std::string& d) { host_.make_gameinfo(d); };
    actions.createMameGameList = [this](int n) { host_.create_mame_game_list(n); };
    actions.verifyMameRoms = [this](int n) { host_.verify_mame_roms(n); };
    emulatorPage_ = new EmulatorPage(ctx_, state_, std::move(actions));
    pages_->addTab(emulatorPage_, "Emulator Settings");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(build_bottom_bar());

    // These fills run while loading is still true; fill_program_page also applies the stored
    // display style.
    fill_program_page();
    fill_folder_page();
    // Record 0 is shown first, and is replaced below when the dialog opens on the emulator page.
    emulatorPage_->show_record(0);

    // The MAME tabs: the game's tab only for a MAME game.
    mameTabs_->setTabVisible(1, opening.gameTab);
    mameTabs_->setCurrentIndex(opening.gameTab ? 1 : 0);
    // shownMameTab_ and shownPage_ are the indexes that the change handlers go back to when the
    // user refuses to leave.
    shownMameTab_ = mameTabs_->currentIndex();
    // Loads the chosen tab's record into the controls and sets the caption, the use-default box
    // and the restore button to match it.
    show_mame_tab(opening.gameTab);

    // switching_ is set around the change so that page_changed ignores it.
    switching_ = true;
    pages_->setCurrentIndex(static_cast<int>(opening.page));
    switching_ = false;
    shownPage_ = pages_->currentIndex();
    // Opening on the emulator page shows the requested record; on the program page the MAME-only
    // buttons are hidden and the first title is kept. The MAME page needs nothing more, since
    // show_mame_tab has already set it up.
    if (opening.page == OptionsPage::Emulator) {
        state_.currentRecord = opening.emulatorRecord;
        show_page(OptionsPage::Emulator);
    } else if (opening.page == OptionsPage::Program) {
        restore_->hide();
        useDefault_->hide();
        setWindowTitle(kInitialCaption);
    }

    // Connected last, so the tab changes made while opening neither ask about edits nor reload
    // anything.
    connect(pages_, &QTabWidget::currentChanged, this, &ToptionsForm::page_changed);
    connect(mameTabs_, &QTabWidget::currentChanged, this, &ToptionsForm::mame_tab_changed);
    // A colour applies only to opaque forms; transparent_toggled keeps this button in step after
    // this point.
    colour_->setEnabled(!transparent_->isChecked());
    cancel_->setFocus();
    state_.loading = false;
}

ToptionsForm::~ToptionsForm() = default;

// --- building ---

void ToptionsForm::build_program_page(QWidget* page) {
    // Three groups side by side: general settings, which take effect as soon as they change;
    // security controls made from ctx_; and the grid column list that applyClick reads.
    auto* general = new QGroupBox("Tavrin.exe General Settings", page);
    auto* g = new QVBoxLayout(general);
    startupSounds_ = new QCheckBox("Play Tavrin.exe startup sound effects?", general);
    showClones_ = new QCheckBox("Show cloned M.A.M.E games?", general);
    showMergedClones_ = new QCheckBox("Show cloned M.A.M.E games within merged ROM sets?", general);
    transparent_ = new QCheckBox("Enable transparent forms?", general);
    colour_ = button("Set background colour", general);
    displayStyle_ = new QComboBox(general);
    // Item indexes are stored as settings.displaystyle, so the order of these items fixes the
    // meaning of the stored numbers.
    displayStyle_->addItems({"Standard", "Flat", "Ultra Flat"});
    for (QWidget* w : {static_cast<QWidget*>(startupSounds_), static_cast<QWidget*>(showClones_),
                       static_cast<QWidget*>(showMergedClones_),
                       static_cast<QWidget*>(transparent_), static_cast<QWidget*>(colour_)})
        g->addWidget(w);
    g->addWidget(new QLabel("Form Display Style", general));
    g->addWidget(displayStyle_);
    g->addStretch(1);
    connect(transparent_, &QCheckBox::toggled, this, &ToptionsForm::transparent_toggled);
    connect(colour_, &QPushButton::clicked, this, &ToptionsForm::colour_click);
    // A style change writes the setting and applies it at once, before Apply, and reject restores
    // the style the dialog opened with; index is negative only when the combo has no selection.
    connect(displayStyle_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        ctx_.settings.displaystyle = index;
        apply_display_style(index);
    });

    auto* security = new QGroupBox("Tavrin.exe Security Settings", page);
    auto* s = new QVBoxLayout(security);
    s->addWidget(new QLabel("Set the Anti-Tamper Password:", security));
    password_ = new PasswordFields(ctx_, security);
    s->addWidget(password_);
    auto* locks = new QGroupBox("Select Password Protected Features", security);
    auto* l = new QVBoxLayout(locks);
    // One check box for each listed Lock value.
    for (Lock lock : {Lock::Startup, Lock::Delete, Lock::Copy, Lock::Edit, Lock::Import,
                      Lock::Screenshot, Lock::Refresh, Lock::Options, Lock::AdultGame})
        l->addWidget(new LockCheckBox(ctx_, lock, locks));
    s->addWidget(locks);
    s->addStretch(1);

    auto* grid = new QGroupBox("Tavrin.exe Game Grid Display Controls", page);
    auto* gl = new QVBoxLayout(grid);
    // Column 0 holds a grid column's caption and column 1 its visibility check; applyClick reads
    // the checks in row order.
    gridColumns_ = new QTreeWidget(grid);
    gridColumns_->setColumnCount(2);
    gridColumns_->setHeaderLabels({"Column", "Visible"});
    gridColumns_->setRootIsDecorated(false);
    gl->addWidget(gridColumns_);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(general);
    layout->addWidget(security);
    layout->addWidget(grid, 1);
}

void ToptionsForm::build_option_pages() {
    // One set of option pages serves both the default tab and the game tab; the fills_ and reads_
    // lists built here move a record into and out of them.
    optionPages_ = new QTabWidget(defaultTab_);
    optionPages_->addTab(build_folder_page(), "Folder Settings");
    // displayPageIndex_ is the page that show_mame_tab selects each time it loads a tab.
    displayPageIndex_ = optionPages_->addTab(build_display_page(), "Display");
    optionPages_->addTab(build_sound_page(), "Sound");
    optionPages_->addTab(build_input_page(), "Input Devices");
    optionPages_->addTab(build_misc_page(), "Miscellaneous");
    // Its fields mirror the settings' MAME folder block, which the MAME
    // emulator record fills: the user edits them on the emulator page.
    optionPages_->setTabVisible(0, false);
    defaultTab_->layout()->addWidget(optionPages_);
}

// Adds a row holding a line edit and a browse button to parent, which must have a form layout.
// When isFile is set the button opens a file picker titled fileTitle, otherwise a folder picker,
// and the choice is written into the edit.
QLineEdit* ToptionsForm::folder_field(QWidget* parent, const char* caption, bool isFile,
                                      const char* fileTitle) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(row);
    auto* browse = button(isFile ? "File..." : "Folder...", row);
    h->addWidget(field, 1);
    h->addWidget(browse);
    form_of(parent)->addRow(QString::fromLatin1(caption), row);
    if (isFile) {
        // Converted here so that the lambda holds its own QString instead of depending on the
        // pointer.
        const QString title = QString::fromLatin1(fileTitle);
        connect(browse, &QPushButton::clicked, this,
                [this, field, title] { pick_file(field, title); });
    } else {
        connect(browse, &QPushButton::clicked, this, [this, field] { pick_folder(field); });
    }
    return field;
}

// These fields are filled and read by fill_folder_page and read_folder_page rather than by fills_,
// so they follow the settings' folder block and not the options record.
QWidget* ToptionsForm::build_folder_page() {
    auto* page = new QWidget;
    auto* box = group("M.A.M.E Folder Settings", page);
    auto* form = form_of(box);
    mameProgram_ = new QLineEdit(box);
    form->addRow("Program Name", mameProgram_);
    mameFolder_ = folder_field(box, "Program Folder", false);

    auto* roms = new QWidget(box);
    auto* rh = new QHBoxLayout(roms);
    rh->setContentsMargins(0, 0, 0, 0);
    // This list is changed only through the dialog opened by the button next to it, in
    // rom_folders_click.
    romFolders_ = new QListWidget(roms);
    romFoldersButton_ = button("...", roms);
    rh->addWidget(romFolders_, 1);
    rh->addWidget(romFoldersButton_);
    form->addRow("ROM Folders", roms);
    connect(romFoldersButton_, &QPushButton::clicked, this, &ToptionsForm::rom_folders_click);
    romPathSwitch_ = new QLineEdit(box);
    form->addRow("ROM Path Switch", romPathSwitch_);
    // The screenshot list has no button and is only shown and read back.
    screenshotFolders_ = new QListWidget(box);
    form->addRow("Screenshot Folders", screenshotFolders_);
    // The order of these captions must match the side arrays in fill_folder_page and
    // read_folder_page, which index sideFolders_ by position.
    for (const char* caption :
         {"High Score Folder", "Samples Folder", "CFG Folder", "NVRAM Folder", "Memory Card Folder",
          "Input Folder", "State Folder", "Artwork Folder"})
        sideFolders_.push_back(folder_field(box, caption, false));
    historyFile_ = folder_field(box, "History File", true, "Select the History File");
    mameinfoFile_ = folder_field(box, "MAME Info File", true, "Select the MAME Info File");
    cheatFile_ = folder_field(box, "Cheat File", true, "Select the Cheat File");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    return page;
}

// Adds a check box row and registers a fill that copies the record's member into the box and a
// read that copies it back, both through the member pointer; a toggle by the user marks the
// options as edited.
QCheckBox* ToptionsForm::flag(QWidget* parent, const char* caption, bool ooptionsrec::*field) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    form_of(parent)->addRow(box);
    fills_.push_back([box, field](const ooptionsrec& r) { box->setChecked(r.*field); });
    reads_.push_back([box, field](ooptionsrec& r) { r.*field = box->isChecked(); });
    connect(box, &QCheckBox::toggled, this, &ToptionsForm::option_changed);
    return box;
}

// A stored value outside lowest..highest is clamped by the spin box when filled, so it is read
// back clamped; for example a stored volume of -40 shows as -32 and Apply writes -32.
QSpinBox* ToptionsForm::number(QWidget* parent, const char* caption, int ooptionsrec::*field,
                               int lowest, int highest) {
    auto* box = new QSpinBox(parent);
    box->setRange(lowest, highest);
    form_of(parent)->addRow(QString::fromLatin1(caption), box);
    fills_.push_back([box, field](const ooptionsrec& r) { box->setValue(r.*field); });
    reads_.push_back([box, field](ooptionsrec& r) { r.*field = box->value(); });
    connect(box, &QSpinBox::valueChanged, this, &ToptionsForm::option_changed);
    return box;
}

// Fixed range 0 to 1000 with two decimals: the spin box rounds and clamps stored values, so a
// gamma of 1.234 is read back as 1.23.
void ToptionsForm::real(QWidget* parent, const char* caption, double ooptionsrec::*field) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, 1000);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    form_of(parent)->addRow(QString::fromLatin1(caption), box);
    fills_.push_back([box, field](const ooptionsrec& r) { box->setValue(r.*field); });
    reads_.push_back([box, field](ooptionsrec& r) { r.*field = box->value(); });
    connect(box, &QDoubleSpinBox::valueChanged, this, &ToptionsForm::option_changed);
}

QLineEdit* ToptionsForm::text(QWidget* parent, const char* caption,
                              std::string ooptionsrec::*field) {
    auto* edit = new QLineEdit(parent);
    form_of(parent)->addRow(QString::fromLatin1(caption), edit);
    fills_.push_back([edit, field](const ooptionsrec& r) { edit->setText(to_qstring(r.*field)); });
    reads_.push_back([edit, field](ooptionsrec& r) { r.*field = from_qstring(edit->text()); });
    connect(edit, &QLineEdit::textChanged, this, &ToptionsForm::option_changed);
    return edit;
}

QWidget* ToptionsForm::build_display_page() {
    // kMost bounds every number field on this page; only the full screen brightness also allows
    // negative values.
    constexpr int kMost = 100000;
    auto* page = new QWidget;
    auto* video = group("Windows Video Options", page);
    auto* size = new QComboBox(video);
    size->addItems({"Full screen", "Window"});
    form_of(video)->addRow("Display Size", size);
    // Display Size maps window false to item 0 and window true to item 1.
    fills_.push_back([size](const ooptionsrec& r) { size->setCurrentIndex(r.window ? 1 : 0); });
    reads_.push_back([size](ooptionsrec& r) { r.window = size->currentIndex() == 1; });
    connect(size, &QComboBox::currentIndexChanged, this, &ToptionsForm::option_changed);
    flag(video, "Use Direct Draw", &ooptionsrec::directdraw);
    number(video, "Frameskip", &ooptionsrec::frameskip, 0, kMost);
    flag(video, "Auto Frameskip", &ooptionsrec::autoframeskip);
    flag(video, "Wait For VSync", &ooptionsrec::waitvsync);
    flag(video, "Triple Buffer", &ooptionsrec::triplebuffer);
    number(video, "Resolution X", &ooptionsrec::resolutionx, 0, kMost);
    number(video, "Resolution Y", &ooptionsrec::resolutiony, 0, kMost);
    number(video, "Colour Depth", &ooptionsrec::resolutiondepth, 0, kMost);
    number(video, "Refresh", &ooptionsrec::refresh, 0, kMost);
    flag(video, "Scanlines", &ooptionsrec::scanlines);
    flag(video, "Switch Resolution", &ooptionsrec::switchres);
    flag(video, "Switch Bits Per Pixel", &ooptionsrec::switchbpp);
    flag(video, "Maximize Display", &ooptionsrec::maximize);
    flag(video, "Keep Aspect Ratio", &ooptionsrec::keepaspect);
    flag(video, "Match Refresh Rate", &ooptionsrec::matchrefresh);
    flag(video, "Sync Refresh Rate", &ooptionsrec::syncrefresh);
    number(video, "Full Screen Brightness", &ooptionsrec::fullscreenbrightness, -kMost, kMost);
    text(video, "Apply Effect", &ooptionsrec::effect);

    auto* core = group("MAME Core Video Options", page);
    flag(core, "Dirty", &ooptionsrec::dirty);
    flag(core, "Throttle", &ooptionsrec::throttle);
    number(core, "Aspect Ratio Horizontal", &ooptionsrec::screenaspecth, 0, kMost);
    number(core, "Aspect Ratio Vertical", &ooptionsrec::screenaspectv, 0, kMost);
    flag(core, "Rotate", &ooptionsrec::rotate);
    flag(core, "ROR", &ooptionsrec::ror);
    flag(core, "ROL", &ooptionsrec::rol);
    flag(core, "Flip X", &ooptionsrec::flipx);
    flag(core, "Flip Y", &ooptionsrec::flipy);
    number(core, "Debug Resolution X", &ooptionsrec::debugresolutionw, 0, kMost);
    number(core, "Debug Resolution Y", &ooptionsrec::debugresolutionh, 0, kMost);
    real(core, "Gamma", &ooptionsrec::gamma);

    auto* vector = group("MAME Core Vector Options", page);
    flag(vector, "Anti-Alias", &ooptionsrec::antialias);
    real(vector, "Beam Range", &ooptionsrec::beamrange);
    number(vector, "Flicker", &ooptionsrec::flicker, 0, kMost);
    flag(vector, "Translucency", &ooptionsrec::translucency);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(video);
    auto* right = new QVBoxLayout;
    right->addWidget(core);
    right->addWidget(vector);
    right->addStretch(1);
    layout->addLayout(right);
    return page;
}

QWidget* ToptionsForm::build_sound_page() {
    auto* page = new QWidget;
    auto* sound = group("MAME Sound Options", page);
    flag(sound, "Sound Enabled", &ooptionsrec::sound);
    // The same range as the slider below, so the two controls can always show one value.
    volume_ = number(sound, "Volume", &ooptionsrec::volume, -32, 0);
    volumeSlider_ = new QSlider(Qt::Horizontal, sound);
    volumeSlider_->setRange(-32, 0);
    form_of(sound)->addRow(QString(), volumeSlider_);
    // The box and the slider show the same volume; the box is what Apply reads.
    connect(volume_, &QSpinBox::valueChanged, volumeSlider_, &QSlider::setValue);
    connect(volumeSlider_, &QSlider::valueChanged, volume_, &QSpinBox::setValue);
    flag(sound, "Use Re-Sample Filter", &ooptionsrec::resamplefilter);

    auto* samples = group("MAME Sound Sample Options", page);
    auto* rate = new QComboBox(samples);
    for (int r : kSampleRates) rate->addItem(QString::number(r));
    form_of(samples)->addRow("Sample Rate", rate);
    fills_.push_back([rate](const ooptionsrec& r) {
        // A rate from a hand-edited file stays as it is.
        int index = rate->findText(QString::number(r.samplerate));
        // For example a stored 48000 is not listed, so it is appended as a fifth item and
        // selected, and the item stays there for later fills.
        if (index < 0) {
            rate->addItem(QString::number(r.samplerate));
            index = rate->count() - 1;
        }
        rate->setCurrentIndex(index);
    });
    // The read takes the shown text, so an appended rate is written back unchanged.
    reads_.push_back([rate](ooptionsrec& r) { r.samplerate = rate->currentText().toInt(); });
    connect(rate, &QComboBox::currentIndexChanged, this, &ToptionsForm::option_changed);
    flag(samples, "Use Samples", &ooptionsrec::samples);

    auto* dos = group("MAME DOS Sound Options (for DMAME.EXE users)", page);
    auto* card = new QComboBox(dos);
    for (const char* c : kSoundCards) card->addItem(c);
    form_of(dos)->addRow("Sound Card Selection", card);
    // The extra entry is added at most once: with seven listed entries, a stored 7 adds entry 7
    // and selects it, and later fills find the count already at 8. A negative number is clamped to
    // entry 0.
    fills_.push_back([card](const ooptionsrec& r) {
        const int listed = static_cast<int>(std::size(kSoundCards));
        if (r.dossoundcard >= listed && card->count() == listed) card->addItem(kOtherSoundCard);
        card->setCurrentIndex(std::clamp(r.dossoundcard, 0, card->count() - 1));
    });
    // The combo index is stored as the card number, so each entry's position is the number the
    // record holds.
    reads_.push_back([card](ooptionsrec& r) { r.dossoundcard = card->currentIndex(); });
    connect(card, &QComboBox::currentIndexChanged, this, &ToptionsForm::option_changed);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sound);
    layout->addWidget(samples);
    layout->addWidget(dos);
    layout->addStretch(1);
    return page;
}

QWidget* ToptionsForm::build_input_page() {
    auto* page = new QWidget;
    auto* select = group("Select Input Device", page);
    auto* buttons = new QButtonGroup(select);
    buttons->setExclusive(true);
    std::vector<QRadioButton*> radios;
    for (const InputDevice& device : kInputDevices) {
        auto* radio = new QRadioButton(QString::fromLatin1(device.caption), select);
        radio->setVisible(device.shown);
        if (device.shown) form_of(select)->addRow(radio);
        buttons->addButton(radio);
        radios.push_back(radio);
        // Only the radio switched on reports an edit; the radio switched off by the same click
        // emits toggled(false) and is ignored, so one click counts once.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) option_changed();
        });
    }
    // Checks the first non-keyboard device whose flag is set, in table order, or the keyboard when
    // none is set; with both mouse and joystick set, the mouse is chosen.
    fills_.push_back([radios](const ooptionsrec& r) {
        QRadioButton* chosen = radios.front();
        for (std::size_t i = 1; i < radios.size(); ++i)
            if (r.*(kInputDevices[i].field)) {
                chosen = radios[i];
                break;
            }
        chosen->setChecked(true);
    });
    // Writes every non-keyboard flag, so afterwards at most one is true, and choosing the keyboard
    // clears them all.
    reads_.push_back([radios](ooptionsrec& r) {
        for (std::size_t i = 1; i < radios.size(); ++i)
            r.*(kInputDevices[i].field) = radios[i]->isChecked();
    });

    auto* more = group("Additional Input Configuration Options", page);
    flag(more, "Enable SteadyKey support", &ooptionsrec::steadykey);
    text(more, "Preconfigure for specified controller command:", &ooptionsrec::ctrlr);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(select);
    layout->addWidget(more);
    layout->addStretch(1);
    return page;
}

QWidget* ToptionsForm::build_misc_page() {
    auto* page = new QWidget;
    auto* misc = group("Miscellanious Options", page);
    flag(misc, "Use Artwork", &ooptionsrec::artwork);
    flag(misc, "Enable Cheat Mode", &ooptionsrec::cheat);
    flag(misc, "Enable Debug Mode", &ooptionsrec::debug);
    flag(misc, "Create Log File", &ooptionsrec::log);
    flag(misc, "Skip Disclaimer Screen", &ooptionsrec::skipdisclaimer);
    flag(misc, "Skip Game Info Screen", &ooptionsrec::skipgameinfo);
    flag(misc, "Try to minimize Tavrin.exe after game launch ", &ooptionsrec::minimize);

    auto* record = group("Record/Playback Options", page);
    auto* mode = new QComboBox(record);
    mode->addItems({"Normal (don't record or playback to file)", "Record input to file",
                    "Playback input from file"});
    form_of(record)->addRow("Record/Playback Mode", mode);
    // Stored modes outside 0..2 are clamped: a stored 5 shows as playback and is read back as 2.
    fills_.push_back([mode](const ooptionsrec& r) {
        mode->setCurrentIndex(std::clamp(r.recordplaybackmode, 0, 2));
    });
    reads_.push_back([mode](ooptionsrec& r) { r.recordplaybackmode = mode->currentIndex(); });
    connect(mode, &QComboBox::currentIndexChanged, this, &ToptionsForm::option_changed);
    text(record, "Record Input To File:", &ooptionsrec::recordfile);
    text(record, "Playback From File:", &ooptionsrec::playbackfile);

    auto* extra = group("Additional Parameters", page);
    flag(extra,
         "Disable non-essential M.A.M.E parameters (except rom name + those specified below)",
         &ooptionsrec::disablemameparameters);
    parameters_ = new QPlainTextEdit(extra);
    form_of(extra)->addRow(new QLabel("Additional Parameter List", extra));
    form_of(extra)->addRow(parameters_);
    // Each stored parameter becomes one line of the box.
    fills_.push_back([this](const ooptionsrec& r) {
        QStringList lines;
        for (const std::string& line : r.additionalparameters) lines << to_qstring(line);
        parameters_->setPlainText(lines.join('\n'));
    });
    // The box's text as typed; Apply keeps its non-empty lines, trimmed.
    reads_.push_back([this](ooptionsrec& r) {
        r.additionalparameters = {from_qstring(parameters_->toPlainText())};
    });
    connect(parameters_, &QPlainTextEdit::textChanged, this, &ToptionsForm::option_changed);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(misc);
    layout->addWidget(record);
    layout->addWidget(extra, 1);
    return page;
}

// Apply passes closing true so the dialog closes, while rom_folders_click calls applyClick(false)
// to stay open. Cancel, Escape and closing the window all end in reject.
QWidget* ToptionsForm::build_bottom_bar() {
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    apply_ = button("&Apply", bar);
    cancel_ = button("&Cancel", bar);
    restore_ = button("&Restore Original Default Settings", bar);
    // The caption is built from romName_ and reset by show_mame_tab each time a tab is loaded.
    useDefault_ = new QCheckBox(to_qstring(use_default_caption(romName_)), bar);
    h->addWidget(useDefault_);
    h->addStretch(1);
    h->addWidget(restore_);
    h->addWidget(apply_);
    h->addWidget(cancel_);
    connect(apply_, &QPushButton::clicked, this, [this] { applyClick(true); });
    connect(cancel_, &QPushButton::clicked, this, &ToptionsForm::reject);
    connect(restore_, &QPushButton::clicked, this, &ToptionsForm::restore_defaults_click);
    // Connected to clicked rather than toggled, so only a click by the user runs
    // use_default_clicked and the setChecked calls elsewhere do not.
    connect(useDefault_, &QCheckBox::clicked, this, &ToptionsForm::use_default_clicked);
    return bar;
}

// --- filling and reading ---

void ToptionsForm::fill_program_page() {
    // The program page is read from the settings held in ctx_, which some of its handlers also
    // write while the dialog is open.
    const OptionsProgramPage page = program_page_from_settings(ctx_.settings);
    startupSounds_->setChecked(page.startupSounds);
    showClones_->setChecked(page.showClones);
    showMergedClones_->setChecked(page.showMergedClones);
    transparent_->setChecked(page.transparentForms);
    // Selecting the style applies it, also when it is the one selected.
    displayStyle_->setCurrentIndex(page.displayStyle);
    apply_display_style(page.displayStyle);

    // The host supplies the grid's columns on each fill, and applyClick sends back one visibility
    // flag per row in this same order.
    gridColumns_->clear();
    for (const OptionsFormHost::GridColumnRow& row : host_.grid_columns()) {
        auto* item = new QTreeWidgetItem(gridColumns_, {to_qstring(row.caption), QString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(1, row.shown ? Qt::Checked : Qt::Unchecked);
    }
}

// The display style and transparency read here are already in ctx_.settings, written by their
// handlers as they changed.
OptionsProgramPage ToptionsForm::read_program_page() const {
    OptionsProgramPage page;
    page.startupSounds = startupSounds_->isChecked();
    page.showClones = showClones_->isChecked();
    page.showMergedClones = showMergedClones_->isChecked();
    page.passwordSounds = password_->soundsBox()->isChecked();
    page.transparentForms = transparent_->isChecked();
    page.displayStyle = displayStyle_->currentIndex();
    return page;
}

void ToptionsForm::fill_folder_page() {
    const OptionsFolderPage page = folder_page_from_settings(ctx_.settings);
    mameProgram_->setText(to_qstring(page.mameprogram));
    mameFolder_->setText(to_qstring(page.mamefolder));
    fill_list(romFolders_, page.romfolders);
    romPathSwitch_->setText(to_qstring(page.rompathcommand));
    fill_list(screenshotFolders_, page.screenshotfolders);
    // Pointers in the same order as the side folder captions in build_folder_page, so field i gets
    // folder i.
    const std::string* side[] = {&page.hiscorefolder, &page.samplesfolder, &page.cfgfolder,
                                 &page.nvramfolder,   &page.memcardfolder, &page.inputfolder,
                                 &page.statefolder,   &page.artworkfolder};
    for (std::size_t i = 0; i < sideFolders_.size(); ++i)
        sideFolders_[i]->setText(to_qstring(*side[i]));
    historyFile_->setText(to_qstring(page.historyfile));
    mameinfoFile_->setText(to_qstring(page.mameinfofile));
    cheatFile_->setText(to_qstring(page.cheatfile));
}

OptionsFolderPage ToptionsForm::read_folder_page() const {
    OptionsFolderPage page;
    page.mameprogram = from_qstring(mameProgram_->text());
    page.mamefolder = from_qstring(mameFolder_->text());
    page.romfolders = list_entries(romFolders_);
    page.rompathcommand = from_qstring(romPathSwitch_->text());
    page.screenshotfolders = list_entries(screenshotFolders_);
    std::string* side[] = {&page.hiscorefolder, &page.samplesfolder, &page.cfgfolder,
                           &page.nvramfolder,   &page.memcardfolder, &page.inputfolder,
                           &page.statefolder,   &page.artworkfolder};
    for (std::size_t i = 0; i < sideFolders_.size(); ++i)
        *side[i] = from_qstring(sideFolders_[i]->text());
    page.historyfile = from_qstring(historyFile_->text());
    page.mameinfofile = from_qstring(mameinfoFile_->text());
    page.cheatfile = from_qstring(cheatFile_->text());
    return page;
}

// Restores the caller's loading flag instead of clearing it, so a fill made from the constructor
// or from show_mame_tab leaves that caller still loading.
void ToptionsForm::fill_options() {
    const bool wasLoading = state_.loading;
    state_.loading = true;
    for (const auto& fill : fills_) fill(ctx_.mameOptions.options);
    state_.loading = wasLoading;
}

ooptionsrec ToptionsForm::read_options() const {
    // Fields without a control keep the values of the set loaded.
    ooptionsrec rec = ctx_.mameOptions.options;
    // Each read overwrites only its own member, so the order of the reads does not matter.
    for (const auto& read : reads_) read(rec);
    return rec;
}

// --- the MAME option pages ---

bool ToptionsForm::on_game_tab() const {
    // A hidden game tab never counts, even if index 1 is current.
    return mameTabs_->isTabVisible(1) && mameTabs_->currentIndex() == 1;
}

// Records which set has unsaved edits, for may_leave_options to ask about; it is ignored while
// loading, so fills do not count as edits.
void ToptionsForm::option_changed() {
    if (state_.loading) return;
    const bool game = on_game_tab();
    edited_ = game ? OptionsEdited::GameOptions : OptionsEdited::DefaultOptions;
    if (game) {
        // The game now has options of its own; the box's action does not run.
        const QSignalBlocker blocker(useDefault_);
        useDefault_->setChecked(false);
        // read_options starts from this loaded set and usedefault has no control, so the cleared
        // flag is carried into Apply.
        ctx_.mameOptions.options.usedefault = false;
    }
}

// Only ticking the box on the game tab does anything; unticking just leaves it clear, and
// option_changed also clears it once any field is edited.
void ToptionsForm::use_default_clicked(bool ticked) {
    if (state_.loading || !ticked || !on_game_tab()) return;
    // The game's own file is removed by Apply, not here: Cancel keeps it.
    use_default_options(ctx_);
    // fill_options sets loading, so filling the default values does not run option_changed and
    // clear the box again.
    fill_options();
    useDefault_->setChecked(true);
    // Leaving the tab now drops the choice, so it is asked about.
    edited_ = OptionsEdited::GameOptions;
}

// Puts the factory values into the loaded set and shows them; the box is ticked under a blocker,
// so use_default_clicked does not run.
void ToptionsForm::restore_defaults_click() {
    set_factory_default_game_values(ctx_);
    fill_options();
    const QSignalBlocker blocker(useDefault_);
    useDefault_->setChecked(true);
}

// Starts in the field's folder, or in the MAME program folder when the field is empty, resolved
// through resolve_path. A cancelled or blank choice leaves the field as it was; otherwise the
// choice is stored as made relative by program_relative_path, with a separator added.
void ToptionsForm::pick_folder(QLineEdit* field) {
    std::string start = trim(from_qstring(field->text()));
    if (start.empty()) start = trim(from_qstring(mameFolder_->text()));
    const std::string folder = resolve_path(ctx_, start);
    const auto chosen = ctx_.dialogs.pick_folder("Select Folder", folder);
    if (!chosen || trim(*chosen).empty()) return;
    field->setText(to_qstring(with_separator(program_relative_path(*chosen, ctx_.programFolder))));
}

// Opens in the folder of the current path with its file already selected; the chosen path is
// stored as the dialog returns it.
void ToptionsForm::pick_file(QLineEdit* field, const QString& title) {
    const std::string current = resolve_path(ctx_, trim(from_qstring(field->text())));
    QFileDialog dialog(this, title, to_qstring(folder_part(current)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(to_qstring(file_part(current)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    field->setText(dialog.selectedFiles().front());
}

void ToptionsForm::rom_folders_click() {
    // The folder dialog works on a copy of the list's entries; an empty result means it was not
    // applied.
    TfolderselForm form(ctx_, FolderListMode::MameRomFolders, list_entries(romFolders_), {}, this);
    const auto applied = form.edit();
    // Called whether or not the list was applied, because the closing key may arrive either way.
    ignore_next_key();
    if (!applied) return;
    fill_list(romFolders_, *applied);
    // The flag is handed to apply_options and cancel_options, which return whether a rescan is
    // needed.
    state_.emulatorChanged = true;
    // Applied at once, the dialog staying open; the rescan rebuilds the catalogue.
    applyClick(false);
}

// The key that closed the folder list dialog may repeat into this window.
void ToptionsForm::ignore_next_key() {
    // A second call while the filter is armed installs no second filter.
    if (ignoreNextKey_) return;
    ignoreNextKey_ = true;
    // The filter is set on the whole application so that the key is caught whichever widget of
    // this dialog receives it.
    qApp->installEventFilter(this);
}

void ToptionsForm::stop_ignoring_keys() {
    if (!ignoreNextKey_) return;
    ignoreNextKey_ = false;
    qApp->removeEventFilter(this);
}

// Swallows one key press aimed at a widget of this dialog, then removes the filter; key presses
// for other windows pass through and leave the filter armed.
bool ToptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (ignoreNextKey_ && event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            stop_ignoring_keys();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A key typed after the dialog closed belongs to another window.
void ToptionsForm::hideEvent(QHideEvent* event) {
    stop_ignoring_keys();
    QDialog::hideEvent(event);
}

// --- the program page's actions ---

void ToptionsForm::transparent_toggled(bool on) {
    colour_->setEnabled(!on);
    ctx_.settings.transparentforms = on;
    if (!state_.loading) host_.show_form_look(on, ctx_.settings.backgroundcolour);
}

// A cancelled picker changes nothing; an accepted colour is stored and shown at once, and reject
// restores openedColour_.
void ToptionsForm::colour_click() {
    QColorDialog dialog(colour_from_setting(ctx_.settings.backgroundcolour), this);
    if (dialog.exec() != QDialog::Accepted) return;
    ctx_.settings.backgroundcolour = colour_to_setting(dialog.selectedColor());
    host_.show_form_look(ctx_.settings.transparentforms, ctx_.settings.backgroundcolour);
}

// --- pages ---

void ToptionsForm::set_caption(const std::string& caption) {
    setWindowTitle(to_qstring(caption));
}

// Asks only when edited_ marks unsaved option edits, with No as the default answer. Yes drops the
// edits by clearing edited_, and the controls are reloaded when a MAME tab is next shown.
bool ToptionsForm::may_leave_options() {
    if (edited_ == OptionsEdited::None) return true;
    const Answer answer = ctx_.dialogs.message(abandon_question(edited_, romName_), Icon::Warning,
                                               Buttons::YesNo, Answer::No);
    if (answer != Answer::Yes) return false;
    edited_ = OptionsEdited::None;
    return true;
}

// When leaving is refused the previous page is put back; switching_ stops that setCurrentIndex
// from re-entering here and asking again.
void ToptionsForm::page_changed(int index) {
    if (switching_) return;
    if (!may_leave_options()) {
        switching_ = true;
        pages_->setCurrentIndex(shownPage_);
        switching_ = false;
        return;
    }
    shownPage_ = index;
    show_page(static_cast<OptionsPage>(index));
}

// The same guard as page_changed, for the default and game tabs inside the MAME page.
void ToptionsForm::mame_tab_changed(int index) {
    if (switching_) return;
    if (!may_leave_options()) {
        switching_ = true;
        mameTabs_->setCurrentIndex(shownMameTab_);
        switching_ = false;
        return;
    }
    shownMameTab_ = index;
    show_mame_tab(on_game_tab());
}

// The program and emulator pages hide the restore button and the use-default box, which belong to
// the MAME tabs. Showing the MAME page reloads whichever MAME tab is current, so coming back to it
// shows the stored record.
void ToptionsForm::show_page(OptionsPage page) {
    switch (page) {
        case OptionsPage::Program:
            restore_->hide();
            useDefault_->hide();
            set_caption(options_caption(page, false, romName_));
            break;
        case OptionsPage::Mame:
            show_mame_tab(on_game_tab());
            break;
        case OptionsPage::Emulator:
            restore_->hide();
            useDefault_->hide();
            set_caption(options_caption(page, false, romName_));
            emulatorPage_->show_record(state_.currentRecord);
            // Set each time the emulator page is shown; applyClick and reject clear it.
            state_.emulatorPageLive = true;
            break;
    }
}

// Moves the one set of option pages into the tab being shown, then loads that tab's record through
// load_options_tab, which also reports whether the game uses the defaults.
void ToptionsForm::show_mame_tab(bool gameTab) {
    QWidget* tab = gameTab ? gameTab_ : defaultTab_;
    if (optionPages_->parentWidget() != tab) {
        optionPages_->setParent(tab);
        tab->layout()->addWidget(optionPages_);
        // Needed because setParent hides the widget.
        optionPages_->show();
    }
    const bool wasLoading = state_.loading;
    state_.loading = true;
    const bool useDefault = load_options_tab(ctx_, romName_, gameTab);
    fill_options();
    useDefault_->setChecked(useDefault);
    state_.loading = wasLoading;
    // A fresh load has no edits, so leaving right away asks nothing.
    edited_ = OptionsEdited::None;
    optionPages_->setCurrentIndex(displayPageIndex_);
    useDefault_->setText(to_qstring(use_default_caption(romName_)));
    // The use-default box belongs to the game tab and the restore button to the default tab.
    useDefault_->setVisible(gameTab);
    restore_->setVisible(!gameTab);
    set_caption(options_caption(OptionsPage::Mame, gameTab, romName_));
}

// --- Apply and Cancel ---

void ToptionsForm::applyClick(bool closing) {
    // closed_ makes Apply do nothing once Apply or Cancel has closed the dialog.
    if (closed_) return;
    // The grid columns go to the host first, one flag per row in row order.
    std::vector<bool> shown;
    for (int i = 0; i < gridColumns_->topLevelItemCount(); ++i)
        shown.push_back(gridColumns_->topLevelItem(i)->checkState(1) == Qt::Checked);
    host_.set_grid_columns(shown);
    state_.emulatorPageLive = false;

    OptionsApply apply;
    apply.folders = read_folder_page();
    apply.program = read_program_page();
    // open tells apply_options whether the MAME page is the current page.
    apply.mame.open = pages_->currentIndex() == static_cast<int>(OptionsPage::Mame);
    apply.mame.gameTab = on_game_tab();
    apply.mame.useDefault = useDefault_->isChecked();
    apply.mame.options = read_options();
    apply.emuNumber = target_.emuNumber;
    // The emulator page copies its fields into the current record only when apply_options calls
    // this.
    apply.copyEmulatorPage = [this] { emulatorPage_->copy_into_record(state_.currentRecord); };
    const bool rescan = apply_options(ctx_, apply, romName_, state_.emulatorChanged);
    edited_ = OptionsEdited::None;
    // The applied look becomes the one that reject would restore, so a Cancel after
    // applyClick(false) keeps it.
    openedTransparent_ = ctx_.settings.transparentforms;
    openedColour_ = ctx_.settings.backgroundcolour;
    openedStyle_ = ctx_.settings.displaystyle;
    // With closing false, as rom_folders_click calls it, the dialog stays open.
    if (closing) {
        closed_ = true;
        QDialog::accept();
    }
    // The rescan runs after accept, so after Apply the dialog is already closed while it runs.
    if (rescan) host_.scan_for_games();
}

void ToptionsForm::reject() {
    // Runs once; any later call, or a call after Apply has closed the dialog, does nothing.
    if (closed_) return;
    closed_ = true;
    state_.emulatorPageLive = false;
    // The program page's look took effect at once; unapplied, it goes.
    ctx_.settings.transparentforms = openedTransparent_;
    ctx_.settings.backgroundcolour = openedColour_;
    ctx_.settings.displaystyle = openedStyle_;
    // The style is re-applied as well as stored, because the live handler had already applied the
    // unapplied one.
    apply_display_style(openedStyle_);
    host_.show_form_look(openedTransparent_, openedColour_);
    // cancel_options is told whether the emulator record changed during this dialog, for example
    // by ROM folders applied through applyClick(false), and returns whether to rescan.
    const bool rescan = cancel_options(ctx_, state_.emulatorChanged);
    QDialog::reject();
    if (rescan) host_.scan_for_games();
}

}  // namespace tav::ui
