/*
 * Lets the user choose a sound file for each event of the program, in one of two window layouts
 * picked by a setting. User actions go to model_, and refreshFiles and refreshPlay then copy the
 * model's list, selection and button states back to the widgets. The widgets of the layout that
 * was not built stay null, and the shared methods test for that. Playing in the tabbed layout is a
 * chain: startPlay marks the model as playing, playDelay_ starts the sound, and playLength_ or the
 * stop button ends it through stopPlay. OK passes the result to the settings through the model's
 * accept.
 */
#include "gui/frm_sounds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/platform/host.h"
#include "core/prefs/sound_table.h"
#include "gui/dialog_convention.h"
#include "gui/frm_dir.h"
#include "gui/help_window.h"
#include "gui/sound_art.h"
#include "gui/text.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

// Paths are bytes on Linux; Qt holds them as text in the locale's file-name encoding.
QString FromPath(const std::string& p) { return QFile::decodeName(QByteArray::fromStdString(p)); }
std::string ToPath(const QString& p) { return QFile::encodeName(p).toStdString(); }

// The value 1 gives the tabbed style; every other value, known or not, falls back to the list
// style.
SoundSetupModel::Style StyleOf(const Settings& settings)
{
    return settings.WavPro == 1 ? SoundSetupModel::Style::Tabbed : SoundSetupModel::Style::List;
}

// An empty list means that the caller gave no drives, so it cannot be used to ask for none.
std::vector<std::string> DrivesOr(std::vector<std::string> drives)
{
    return drives.empty() ? frmDir::ReadyDrives() : drives;
}

// The tabbed style's browse dialog: wave files only, the file must exist.
std::optional<std::string> BrowseForWave(QWidget* parent, const QString& title, const std::string& dir)
{
    QFileDialog dialog(parent, title);
    // Qt wants this option set before the other properties of the dialog, so it stays first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Read-only keeps the user from renaming, deleting or creating files and folders while
    // browsing.
    dialog.setOption(QFileDialog::ReadOnly);
    // The last pair of brackets is the pattern, and the text before it is what the user sees. The
    // letter pairs let names such as a.wav, a.WAV and a.Wav through.
    dialog.setNameFilter(QString::fromUtf8("ｻｳﾝﾄﾞﾌｧｲﾙ(*.WAV) (*.[wW][aA][vV])"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name typed without an extension gets this one, so "bell" is looked up as "bell.wav".
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    // A folder that has gone, or an empty path, would give the dialog no valid start, so the
    // current directory takes its place.
    dialog.setDirectory(QFileInfo(FromPath(dir)).isDir() ? FromPath(dir) : QDir::currentPath());
    BindHelpKey(&dialog, 6);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return ToPath(dialog.selectedFiles().front());
}

// A list of whole rows, as many as the sixteen events, at least `minWidth` wide.
void SizeList(QListWidget* list, int minWidth)
{
    // An empty list has no row to measure, so a temporary item is added; deleting it also takes it
    // out of the list. With rows of 18 pixels and a frame of 1, sixteen events give 16 * 18 + 2 =
    // 290 pixels.
    auto* probe = new QListWidgetItem(QString::fromUtf8("場面"), list);
    const int row = list->sizeHintForRow(list->row(probe));
    delete probe;
    list->setFixedHeight(kSoundEventCount * row + 2 * list->frameWidth());
    list->setMinimumWidth(minWidth);
}

}  // namespace

// The model is built before any widget because its style decides which set of widgets is made. The
// lists are filled from it afterwards, and the focus, size and position come last.
frmSounds::frmSounds(ProgramState& state, QWidget* parent, std::vector<std::string> drives)
    : QDialog(parent), state_(state), model_(StyleOf(state.settings), state.settings, state.paths,
                                             state.session.LastDirectories, DrivesOr(std::move(drives)))
{
    WaitCursor loading;
    setObjectName(QStringLiteral("frmSounds"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The default browser; setBrowser can replace it, which is why browse() calls it through the
    // member and not directly.
    browser_ = [this](const QString& title, const std::string& dir) { return BrowseForWave(this, title, dir); };
    playDelay_.setSingleShot(true);
    playLength_.setSingleShot(true);
    // Runs 100 ms after startPlay. The length of the sound sets the second timer, limited to
    // 600000 ms so that the cast to int cannot overflow. Without a length the timer gets 0 and
    // stopPlay follows as soon as the event loop runs again.
    connect(&playDelay_, &QTimer::timeout, this, [this] {
        const std::optional<long long> ms = model_.play();
        playLength_.start(static_cast<int>(std::min<long long>(ms.value_or(0), 10 * 60 * 1000)));
    });
    connect(&playLength_, &QTimer::timeout, this, &frmSounds::stopPlay);

    if (model_.style() == SoundSetupModel::Style::List) buildListStyle();
    else buildTabbedStyle();

    {
        // The model is not told of this first selection, so row 0 is right as long as the model
        // itself starts on the event with index 0. The rows follow the order of SoundEvents(), and
        // eventChosen passes the row on as the event's index.
        const QSignalBlocker block(events_);
        for (const SoundEventInfo& e : SoundEvents()) events_->addItem(QString::fromUtf8(e.caption));
        events_->setCurrentRow(0);
    }
    connect(events_, &QListWidget::currentRowChanged, this, &frmSounds::eventChosen);
    connect(events_, &QListWidget::itemDoubleClicked, this, &frmSounds::eventActivated);
    events_->installEventFilter(this);
    refreshFiles();
    refreshPlay();
    events_->setFocus();
    // The size is fixed once the contents are in place, since the layout's size hint is worked out
    // from them.
    setFixedSize(sizeHint());
    PlaceOverMain(this);
}

// Makes a button that is found again by its object name. Buttons in a QDialog are auto-default, so
// one with the focus would take Enter from OK; that is switched off here.
QPushButton* frmSounds::addButton(const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The search goes through nested children too, so it also finds buttons that a layout has moved
// into the tab's frame. A name that the current style does not use gives null.
QPushButton* frmSounds::button(const char* name) const { return findChild<QPushButton*>(QString::fromLatin1(name)); }

void frmSounds::buildListStyle()
{
    setWindowTitle(QString::fromUtf8("サウンドの設定"));
    auto* label1 = new QLabel(QString::fromUtf8("音を鳴らす場面(&E):"), this);
    events_ = new QListWidget(this);
    events_->setObjectName(QStringLiteral("List1"));
    label1->setBuddy(events_);
    auto* label2 = new QLabel(QString::fromUtf8("ｻｳﾝﾄﾞ ﾌｧｲﾙの選択(&F):"), this);
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("List2"));
    label2->setBuddy(files_);
    folder_ = new QLabel(this);
    folder_->setObjectName(QStringLiteral("Label3"));
    // Plain text keeps a folder name with characters like < or & from being read as markup.
    folder_->setTextFormat(Qt::PlainText);
    // With the width ignored, a long path does not count in the size hint; showFolder fits the
    // text to the width the layout gives.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    enable_ = new QCheckBox(QString::fromUtf8("設定を有効にする(&N)"), this);
    enable_->setObjectName(QStringLiteral("Check1"));
    // Set before the signal is connected, so the starting value is not sent back to the model as a
    // change.
    enable_->setChecked(model_.soundsOn());
    connect(enable_, &QCheckBox::toggled, this, [this](bool on) { model_.setSoundsOn(on); });

    int widest = 0;
    for (const SoundEventInfo& e : SoundEvents())
        widest = std::max(widest, events_->fontMetrics().horizontalAdvance(QString::fromUtf8(e.caption)));
    SizeList(events_, widest + 30);
    SizeList(files_, events_->fontMetrics().horizontalAdvance(QString(24, QChar('M'))));
    files_->installEventFilter(this);
    // A click, also on the entry already selected, or a move with the keys.
    connect(files_, &QListWidget::currentRowChanged, this, [this](int row) { model_.clickEntry(row); });
    // A click on another row raises both this signal and the row change above, so clickEntry must
    // bear being called twice with the same row.
    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { model_.clickEntry(files_->row(item)); });
    // The row number is taken first because fileOpened may refill the list, which deletes the
    // item.
    connect(files_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { fileOpened(files_->row(item)); });

    QPushButton* ok = addButton("cmdOk", "OK");
    ok->setDefault(true);
    QPushButton* cancel = addButton("cmdCancel", "ｷｬﾝｾﾙ");
    QPushButton* test = addButton("cmdTest", "ﾃｽﾄ(&T)");
    QPushButton* help = addButton("cmdHelp", "ﾍﾙﾌﾟ(&H)");
    connect(ok, &QPushButton::clicked, this, &frmSounds::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(test, &QPushButton::clicked, this, [this] { model_.test(); });
    connect(help, &QPushButton::clicked, this, [] { HelpWindow::instance()->showContext(5); });
    BindHelpKey(this, 5);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ok, cancel, test, help}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(events_, 1, 0);
    grid->addWidget(label2, 0, 1);
    grid->addWidget(files_, 1, 1);
    grid->addWidget(folder_, 2, 1);
    grid->addLayout(buttons, 1, 2, 2, 1);
    grid->addWidget(enable_, 3, 0, 1, 2);
}

void frmSounds::buildTabbedStyle()
{
    setWindowTitle(QString::fromUtf8("ｻｳﾝﾄﾞのﾌﾟﾛﾊﾟﾃｨ"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    auto* page = new QWidget(tabs_);
    tabs_->addTab(page, QString::fromUtf8("ｻｳﾝﾄﾞ"));

    auto* label = new QLabel(QString::fromUtf8("音を鳴らす場面(&V):"), page);
    events_ = new QListWidget(page);
    events_->setObjectName(QStringLiteral("List3"));
    label->setBuddy(events_);
    SizeList(events_, events_->fontMetrics().horizontalAdvance(QString(30, QChar('M'))));

    auto* frame = new QGroupBox(QString::fromUtf8("ｻｳﾝﾄﾞ"), page);
    auto* nameLabel = new QLabel(QString::fromUtf8("ｻｳﾝﾄﾞ名(&N):"), frame);
    combo_ = new QComboBox(frame);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setMinimumContentsLength(20);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    nameLabel->setBuddy(combo_);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // refreshFiles can set the index without ending up here. It is also sent when the same entry
    // is picked again.
    connect(combo_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        model_.clickEntry(index);
        refreshPlay();
    });
    QPushButton* browse = addButton("cmdBrowse", "参照(&B)...");
    QPushButton* details = addButton("cmdDetails", "詳細(&D)...");
    details->setEnabled(false);
    connect(browse, &QPushButton::clicked, this, &frmSounds::browse);

    auto* testLabel = new QLabel(QString::fromUtf8("ﾃｽﾄ:"), frame);
    const qreal ratio = devicePixelRatioF();
    const int side = ToPixels(480);  // 32 pixels at 96 dpi
    preview_ = new QLabel(frame);
    preview_->setObjectName(QStringLiteral("Picture1"));
    preview_->setPixmap(SoundPreviewPicture(side, ratio));
    preview_->setFixedSize(side + 8, side + 8);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    preview_->setCursor(Qt::PointingHandCursor);
    preview_->installEventFilter(this);
    // The picture keeps its place while it is hidden, so that the buttons do not move.
    QSizePolicy keep = preview_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    preview_->setSizePolicy(keep);
    // 240 twips are 16 pixels at 96 dpi, which makes the two buttons 28 pixels square.
    const int face = ToPixels(240);
    play_ = new QToolButton(frame);
    play_->setObjectName(QStringLiteral("cmdPlay"));
    play_->setIcon(PlayIcon(face, ratio));
    // A click toggles the button by itself, before startPlay runs; refreshPlay then sets it to
    // what the model says.
    play_->setCheckable(true);
    stop_ = new QToolButton(frame);
    stop_->setObjectName(QStringLiteral("cmdStop"));
    stop_->setIcon(StopIcon(face, ratio));
    for (QToolButton* b : {play_, stop_}) {
        b->setIconSize(QSize(face, face));
        b->setFixedSize(face + 12, face + 12);
    }
    connect(play_, &QToolButton::clicked, this, [this] { startPlay(); });
    connect(stop_, &QToolButton::clicked, this, &frmSounds::stopPlay);

    auto* frameGrid = new QGridLayout(frame);
    frameGrid->addWidget(nameLabel, 0, 0, 1, 3);
    frameGrid->addWidget(combo_, 1, 0, 1, 3);
    auto* side1 = new QHBoxLayout;
    side1->addWidget(browse);
    side1->addWidget(details);
    frameGrid->addLayout(side1, 1, 3);
    auto* preview = new QHBoxLayout;
    preview->addWidget(testLabel, 0, Qt::AlignTop);
    preview->addWidget(preview_);
    preview->addSpacing(6);
    preview->addWidget(play_, 0, Qt::AlignBottom);
    preview->addWidget(stop_, 0, Qt::AlignBottom);
    preview->addStretch(1);
    frameGrid->addLayout(preview, 2, 0, 1, 4);
    frameGrid->setColumnStretch(2, 1);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(label);
    pageLayout->addWidget(events_, 1);
    pageLayout->addWidget(frame);

    QPushButton* ok = addButton("cmdOk", "OK");
    ok->setDefault(true);
    QPushButton* cancel = addButton("cmdCancel", "ｷｬﾝｾﾙ");
    connect(ok, &QPushButton::clicked, this, &frmSounds::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    BindHelpKey(this, 6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabs_);
    top->addLayout(buttons);
}

// Both timers belong to the event chosen before. A waiting playDelay_ would otherwise play the
// sound of the new event, and a late playLength_ would end a play that is no longer shown, so they
// stop before the model changes.
void frmSounds::eventChosen(int row)
{
    playDelay_.stop();
    playLength_.stop();
    model_.selectEvent(row);
    refreshFiles();
    refreshPlay();
}

void frmSounds::eventActivated()
{
    if (model_.style() == SoundSetupModel::Style::List) model_.test();
    else startPlay();
}

void frmSounds::fileOpened(int row)
{
    // The model's answer tells whether there is something new to list; otherwise the list and its
    // scroll position stay as they are.
    if (model_.openEntry(row)) refreshFiles();
}

void frmSounds::startPlay()
{
    // While a sound is playing, or when the model refuses to start, the click has still toggled
    // the button. The refresh puts its state back.
    if (model_.playPressed() || !model_.beginPlay()) {
        refreshPlay();
        return;
    }
    refreshPlay();
    // The sound is not started here, because the pressed button is painted only after control
    // returns to the event loop.
    playDelay_.start(100);
}

// Reached from the stop button, from the end of the sound and from OK. Stopping playDelay_ as well
// covers a stop within the first 100 ms, when the sound has not begun. In the list style the
// timers are idle and refreshPlay returns at once.
void frmSounds::stopPlay()
{
    playDelay_.stop();
    playLength_.stop();
    model_.endPlay();
    refreshPlay();
}

void frmSounds::browse()
{
    // The event indexes the table without a range check, so the model must hold a valid one when
    // this runs.
    const int event = model_.event();
    const QString title =
        QString::fromUtf8("ﾌｧｲﾙの参照 - ") + QString::fromUtf8(SoundEvents()[static_cast<std::size_t>(event)].caption);
    const std::optional<std::string> chosen = browser_(title, model_.shownDir());
    // Cancelling leaves the model and the widgets as they were.
    if (!chosen) return;
    model_.browsed(*chosen);
    refreshFiles();
    refreshPlay();
}

void frmSounds::refreshFiles()
{
    if (files_) {
        // Without the blocker, setCurrentRow would send a row change, which comes back to the
        // model as a click by the user while its entries are being shown.
        const QSignalBlocker block(files_);
        files_->clear();
        for (const auto& e : model_.entries()) files_->addItem(FromPath(e.text));
        files_->setCurrentRow(model_.selectedEntry());
        // A selection of -1 leaves the list without a current item, hence the test.
        if (QListWidgetItem* item = files_->currentItem()) files_->scrollToItem(item);
        showFolder();
    }
    if (combo_) {
        const QSignalBlocker block(combo_);
        combo_->clear();
        for (const auto& e : model_.entries()) combo_->addItem(FromPath(e.text));
        combo_->setCurrentIndex(model_.selectedEntry());
    }
}

void frmSounds::showFolder()
{
    // A deep folder is shortened in the middle to the label's width instead of widening the dialog.
    const QString dir = FromPath(model_.dirLabel());
    // The tooltip keeps the full path, which the label may show shortened.
    folder_->setToolTip(dir);
    const int width = folder_->contentsRect().width();
    folder_->setText(width > 0 ? folder_->fontMetrics().elidedText(dir, Qt::ElideMiddle, width) : dir);
}

// The label has its final width only when the layout has been applied for showing, so the text
// shortened during construction is worked out again here.
void frmSounds::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (folder_) showFolder();
}

void frmSounds::refreshPlay()
{
    // A null play button means the list style, which has no preview or play controls to update.
    if (!play_) return;
    preview_->setVisible(model_.previewShown());
    play_->setEnabled(model_.playEnabled());
    // setChecked does not send clicked, so this cannot start another play.
    play_->setChecked(model_.playPressed());
    stop_->setEnabled(model_.stopEnabled());
}

// Sees the keys of the lists before they do, and the mouse on the preview picture, which as a
// plain label has no click signal.
bool frmSounds::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == events_ || watched == files_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == events_) eventActivated();
            else fileOpened(files_->currentRow());
            return true;  // not on to the default button
        }
    }
    // In the list style preview_ is null and watched is not, so this branch is skipped there.
    if (watched == preview_ && event->type() == QEvent::MouseButtonRelease) {
        startPlay();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSounds::cmdOk_Click()
{
    // Ends a waiting or running play first, so that no timer fires while the settings are being
    // stored or a message is open.
    stopPlay();
    {
        WaitCursor wait;
        // An error is reported but does not keep the dialog open: it closes as accepted either
        // way, and ShowModal returns true.
        if (const auto error = model_.accept(state_.settings, state_.paths.IniPath)) host().message(*error);
    }
    accept();
}

bool frmSounds::ShowModal(ProgramState& state, QWidget* parent)
{
    frmSounds dialog(state, parent);
    // Loading took place in the constructor, so its error is known here and is shown before the
    // dialog appears.
    if (dialog.model().loadError()) host().message(*dialog.model().loadError());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace trovel::gui
