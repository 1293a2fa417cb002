/*
 * Builds the main window and routes user actions to their handlers. Menu entries, recent files and
 * toolbar buttons arrive at runCommand(), which marks the program busy and looks the handler up in
 * commands_. Document windows are kept in children_ by slot, and the current slot in the shared
 * ProgramState follows the active window. Start-up runs in stages: Form_Load prepares the window,
 * startTimer_Timer reopens documents with or without the logo, and FinishStartup enables menus and
 * drops. A one-second poll opens files handed over by another start, but waits while the program
 * is busy.
 */
#include "gui/frm_main.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QVBoxLayout>

#include "core/app/command_states.h"
#include "core/app/settings.h"
#include "core/app/startup.h"
#include "core/app/status_text.h"
#include "core/app/toolbar_table.h"
#include "core/app/window_layout.h"
#include "core/app/file_commands.h"
#include "core/data/child_view.h"
#include "core/data/doc_table.h"
#include "core/import/dropped_files.h"
#include "core/import/import_run.h"
#include "core/platform/profile.h"
#include "core/search/search_criteria.h"
#include "gui/convert_commands.h"
#include "gui/font_commands.h"
#include "gui/frm_about.h"
#include "gui/frm_child.h"
#include "gui/frm_net_add.h"
#include "gui/frm_net_set.h"
#include "gui/frm_others.h"
#include "gui/frm_sounds.h"
#include "gui/frm_start.h"
#include "gui/frm_toolbar_s.h"
#include "gui/help_window.h"
#include "gui/mark_commands.h"
#include "gui/overwrite_line_edit.h"
#include "gui/print_commands.h"
#include "gui/search_commands.h"
#include "gui/status_bar.h"
#include "gui/text.h"
#include "gui/tool_bar.h"
#include "gui/toolbar_art.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

// The local files a drag carries.
std::vector<std::string> DroppedPaths(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data) return paths;
    // Other URLs, such as web links, are skipped. A drag of nothing but those gives an empty list,
    // which the drag and drop handlers do not accept.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

// One line of the menu table. A separator also carries a command, only to fill the field. It must
// not be Cmd::Exit, because buildMenus inserts the recent files at an Exit entry before it looks
// at the caption.
struct MenuItem {
    int menu;  // 0 File .. 5 Help
    Cmd command;
    const char* caption;  // nullptr: a separator
    QKeySequence shortcut;
    bool checkable = false;
};

// The order inside each menu is the order on the screen, since buildMenus appends the entries as
// it meets them.
const std::vector<MenuItem>& MenuItems()
{
    static const std::vector<MenuItem> items = {
        {0, Cmd::FileOpen, "開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {0, Cmd::FileClose, "閉じる(&C)", {}},
        {0, Cmd::FileCloseAll, "すべて閉じる(&L)", {}},
        {0, Cmd::FileSave, "上書き保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {0, Cmd::FileSaveAs, "名前を付けて保存(&A)...", {}},
        {0, Cmd::FileSaveAll, "すべて保存(&V)", {}},
        {0, Cmd::FileOpen, nullptr, {}},
        {0, Cmd::Print, "印刷(&P)...", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {0, Cmd::PrintSet, "プリンタの設定(&R)...", {}},
        {0, Cmd::PrintFont, "印刷フォントの選択(&F)...", {}},
        // the recent files and their separators are added by buildMenus
        {0, Cmd::Exit, "終了(&X)", {}},
        {1, Cmd::EditCopy, "コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {1, Cmd::EditCopy, nullptr, {}},
        {1, Cmd::SearchID, "ＩＤ検索(&I)...", QKeySequence(Qt::CTRL | Qt::Key_F1)},
        {1, Cmd::SearchDate, "日付検索(&D)...", QKeySequence(Qt::CTRL | Qt::Key_F2)},
        {1, Cmd::SearchSize, "サイズ検索(&S)...", QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {1, Cmd::SearchAbout, "参照数検索(&A)...", QKeySequence(Qt::CTRL | Qt::Key_F4)},
        {1, Cmd::SearchData, "データ名検索(&R)...", QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {1, Cmd::SearchFile, "ファイル名検索(&F)...", QKeySequence(Qt::CTRL | Qt::Key_F6)},
        {2, Cmd::SetToolC, "ツールバー(&T)", {}, true},
        {2, Cmd::SetStatasC, "ステータスバー(&S)", {}, true},
        {2, Cmd::SetWavC, "サウンド(&W)", {}, true},
        {2, Cmd::SetToolC, nullptr, {}},
        {2, Cmd::SetTool, "ツールバー(&T)...", {}},
        {2, Cmd::SetWav, "サウンド(&W)...", {}},
        {2, Cmd::SetFont, "フォント(&F)...", {}},
        {2, Cmd::SetOther, "その他の設定(&O)...", {}},
        {2, Cmd::SetToolC, nullptr, {}},
        {2, Cmd::SetNet, "使用ネット追加(&N)", {}},
        {2, Cmd::SetLib, "ライブラリ情報変更(&L)", {}},
        {3, Cmd::OptLog, "データ追加＆更新(&A)", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {3, Cmd::OptMacro, "ダウンロードリスト作成(&D)", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {3, Cmd::OptMark, "マーク変更(&C)", {}},
        {3, Cmd::OptMark, nullptr, {}},
        {3, Cmd::OptYui, "データ変更(ゆいNETの999)(&Y)", {}},
        {3, Cmd::OptPack, "データ変更(PACK13000)(&P)", {}},
        {4, Cmd::WinCas, "重ねて表示(&C)", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {4, Cmd::WinHor, "上下に並べて表示(&T)", QKeySequence(Qt::SHIFT | Qt::Key_F6)},
        {4, Cmd::WinVer, "左右に並べて表示(&V)", {}},
        {4, Cmd::WinArr, "アイコンの整列(&A)", {}},
        {4, Cmd::WinIcon, "すべてアイコン化(&I)", {}},
        {5, Cmd::HelpTop, "目次(&C)", QKeySequence(Qt::Key_F1)},
        {5, Cmd::HelpKey, "キーワードで検索(&S)...", QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        {5, Cmd::HelpBeginer, "ヘルプの使い方(&H)", {}},
        {5, Cmd::HelpBeginer, nullptr, {}},
        {5, Cmd::HelpAbout, "バージョン情報(&A)...", QKeySequence(Qt::Key_F2)},
    };
    return items;
}

Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

// The height of a child window's title bar: how far its document lies below its top edge.
int TitleBarHeight(const QMdiSubWindow* w) { return w->widget() ? std::max(1, w->widget()->y()) : 1; }

// The index is the value of MenuItem::menu and the number given to MenuOpenHelp. The window menu
// is addressed as 4 in buildMenus and rebuildWindowMenu, so a change of order must be followed
// there.
const char* const kTopMenus[6] = {"ﾌｧｲﾙ(&F)", "編集(&E)", "設定(&S)", "ｵﾌﾟｼｮﾝ(&O)", "ｳｨﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)"};

}  // namespace

frmMain::frmMain(ProgramState& state)
    : state_(state), mdi_(new QMdiArea(this)), toolbar_(new ToolBar(state, this)), status_(new StatusBar(state, this)),
      print_(std::make_unique<PrintCommands>())
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(mdi_, 1);
    layout->addWidget(status_);
    setCentralWidget(central);
    mdi_->setBackground(QApplication::palette().color(QPalette::Dark));
    // Without tracking, moves arrive only while a button is held, and eventFilter could not clear
    // the help text as the pointer passes over the empty area.
    mdi_->viewport()->setMouseTracking(true);
    mdi_->viewport()->installEventFilter(this);
    setWindowIcon(QIcon(ProgramIcon(32)));
    setAcceptDrops(true);
    buildMenus();

    // n is an index into state_.toolButtons. The command is looked up at the press, so a changed
    // button table takes effect without a new connection.
    connect(toolbar_, &ToolBar::commandRequested, this,
            [this](int n) { runCommand(state_.toolButtons[static_cast<std::size_t>(n)].command); });
    connect(toolbar_, &ToolBar::helpText, this, [this](const QString& t) {
        if (t.isEmpty()) ClearHelpText();
        else status_->setHelpText(t);
    });
    connect(status_, &StatusBar::helpCleared, toolbar_, &ToolBar::hideTip);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        // Null means that the area has no active window any more; the current slot then stays as
        // it was.
        if (!w) return;
        if (auto* c = qobject_cast<frmChild*>(w->widget())) {
            state_.docs.setCurrentSlot(c->slot());
            showCounters();
        }
    });
    state_.session.onInsertModeChanged = [this] { status_->refreshIndicator(); };
    connect(&handOver_, &QTimer::timeout, this, &frmMain::handOverTimer_Timer);

    // A reference to the caller's object, so the handlers that capture it remain valid after the
    // constructor has returned.
    ProgramState& st = state_;
    // The one table from command to handler. A new command needs an entry here besides its line in
    // MenuItems, because runCommand passes over a command it cannot find.
    commands_ = {
        {Cmd::FileOpen, [&st] { OpenFilesCommand(st); }},
        {Cmd::FileClose, [&st] { CloseCurrentDocument(st); }},
        {Cmd::FileCloseAll, [&st] { CloseAllDocuments(st); }},
        {Cmd::FileSave, [&st] { SaveCurrentDocument(st); }},
        {Cmd::FileSaveAs, [&st] { SaveCurrentDocumentAs(st); }},
        {Cmd::FileSaveAll, [&st] { SaveAllDocuments(st); }},
        {Cmd::Print, [this] { print_->mnuPrint_Click(state_, this); }},
        {Cmd::PrintSet, [this] { print_->mnuPrintSet_Click(this); }},
        {Cmd::PrintFont, [this] { mnuPrintFont_Click(state_, this); }},
        {Cmd::FileOpen1, [&st] { OpenRecentFile(st, 1); }},
        {Cmd::FileOpen2, [&st] { OpenRecentFile(st, 2); }},
        {Cmd::FileOpen3, [&st] { OpenRecentFile(st, 3); }},
        {Cmd::FileOpen4, [&st] { OpenRecentFile(st, 4); }},
        {Cmd::FileOpen5, [&st] { OpenRecentFile(st, 5); }},
        {Cmd::Exit, [this] { close(); }},
        {Cmd::EditCopy, [this] { mnuEditCopy_Click(); }},
        {Cmd::SearchData, [this] { mnuSearch_Click(kSearchData); }},
        {Cmd::SearchID, [this] { mnuSearch_Click(kSearchId); }},
        {Cmd::SearchDate, [this] { mnuSearch_Click(kSearchDate); }},
        {Cmd::SearchSize, [this] { mnuSearch_Click(kSearchSize); }},
        {Cmd::SearchAbout, [this] { mnuSearch_Click(kSearchRefs); }},
        {Cmd::SearchFile, [this] { mnuSearch_Click(kSearchFile); }},
        {Cmd::SetToolC, [this] { mnuSetToolC_Click(); }},
        {Cmd::SetStatasC, [this] { mnuSetStatasC_Click(); }},
        {Cmd::SetWavC, [this] { mnuSetWavC_Click(); }},
        {Cmd::SetFont, [this] { mnuSetFont_Click(state_, *this); }},
        {Cmd::SetTool, [this] { frmToolBarS::ShowModal(state_, this, [this] { relayoutToolbar(); }); }},
        {Cmd::SetWav, [this] { mnuSetWav_Click(); }},
        {Cmd::SetOther, [this] { mnuSetOther_Click(); }},
        {Cmd::SetNet, [this] { frmNetAdd::ShowModal(state_, this); }},
        {Cmd::SetLib, [this] { mnuSetLib_Click(); }},
        {Cmd::OptLog, [&st] { ImportLogsCommand(st); }},
        {Cmd::OptMacro, [this] { ShowDownloadList(state_, this); }},
        {Cmd::OptMark, [this] { ShowMarkChange(state_, this); }},
        {Cmd::OptYui, [&st] { mnuOptYui_Click(st); }},
        {Cmd::OptPack, [&st] { mnuOptPack_Click(st); }},
        {Cmd::WinCas, [this] { cascade(); }},
        {Cmd::WinHor, [this] { tile(Qt::Vertical); }},
        {Cmd::WinVer, [this] { tile(Qt::Horizontal); }},
        {Cmd::WinArr, [this] { arrangeIcons(); }},
        {Cmd::WinIcon, [this] { mnuWinIcon_Click(); }},
        {Cmd::HelpTop, [] { HelpWindow::instance()->showContents(); }},
        {Cmd::HelpKey, [] { HelpWindow::instance()->showKeywordSearch(); }},
        {Cmd::HelpBeginer, [] { HelpWindow::instance()->showHelpOnHelp(); }},
        {Cmd::HelpAbout, [this] { frmAbout::ShowModal(this); }},
    };
    // A hand-over that had to wait is taken as soon as the program is idle again.
    busy_.onIdle = [this] {
        // Queued instead of called, so the poll runs from the event loop after the code that ended
        // the busy scope has returned.
        if (handOverDeferred_) QTimer::singleShot(0, this, &frmMain::handOverTimer_Timer);
    };
}

// The callback holds this window's pointer but lives in the caller's session, so it has to be
// taken out before the window is gone.
frmMain::~frmMain() { state_.session.onInsertModeChanged = {}; }

// Creates the six top menus, then fills them from the table. The actions are also filed by command
// in actions_, where applyCommandStates finds them to enable or disable them.
void frmMain::buildMenus()
{
    for (int i = 0; i < 6; ++i) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(kTopMenus[i]));
        menus_.push_back(m);
        connect(m, &QMenu::aboutToShow, this, [this, i] {
            ClearHelpText();
            status_->setHelpText(FromUtf8(MenuOpenHelp(state_.toolButtons, i)));
            // The window list is made anew at each opening, because titles, the active window and
            // the set of windows change in between.
            if (i == 4) rebuildWindowMenu();
        });
    }
    for (const MenuItem& item : MenuItems()) {
        QMenu* m = menus_[static_cast<std::size_t>(item.menu)];
        // The Exit entry is the cue for placing the recent files in front of it. Their texts and
        // visibility are set later by refreshRecent().
        if (item.command == Cmd::Exit) {
            // The recent files: a separator shown only with entries, five items, a separator.
            recentSeparator_ = m->addSeparator();
            // The cast below needs Cmd::FileOpen1 to Cmd::FileOpen5 to be consecutive: n = 2 gives
            // FileOpen3.
            for (int n = 0; n < 5; ++n) {
                recent_[n] = m->addAction(QString());
                connect(recent_[n], &QAction::triggered, this,
                        [this, n] { runCommand(static_cast<Cmd>(static_cast<int>(Cmd::FileOpen1) + n)); });
            }
            m->addSeparator();
        }
        if (!item.caption) {
            m->addSeparator();
            continue;
        }
        QAction* a = m->addAction(QString::fromUtf8(item.caption));
        a->setShortcut(item.shortcut);
        // The key then works whichever window of the program has the focus, not just the main
        // window.
        a->setShortcutContext(Qt::ApplicationShortcut);
        a->setCheckable(item.checkable);
        // Ticked only for the time being; Form_Load sets the ticks from the settings.
        if (item.checkable) a->setChecked(true);
        const Cmd cmd = item.command;
        connect(a, &QAction::triggered, this, [this, cmd] { runCommand(cmd); });
        // Separators have left the loop body by now, so the command they carry cannot replace the
        // real action under the same key.
        actions_.insert(static_cast<int>(cmd), a);
    }
    windowListSeparator_ = menus_[4]->addSeparator();
    windowListSeparator_->setVisible(false);
}

void frmMain::rebuildWindowMenu()
{
    for (QAction* a : windowList_) {
        // removeAction() only takes the entry out of the menu. The action remains a child of the
        // menu, so it is deleted separately, or each opening would add to the memory held.
        menus_[4]->removeAction(a);
        a->deleteLater();
    }
    windowList_.clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    windowListSeparator_->setVisible(!windows.isEmpty());
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        QString title = w->windowTitle();
        // A single ampersand would become an access key mark; doubled, it is shown as itself: R&D
        // becomes R&&D.
        title.replace('&', "&&");
        // The first nine windows get their digit as access key, later ones show the title alone.
        // The title is filled in last, so a "%1" inside it is not taken for a place marker.
        QAction* a = menus_[4]->addAction(n <= 9 ? QString("&%1 %2").arg(n).arg(title) : title);
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        // A minimised window is restored first, as activating it alone would leave it an icon.
        connect(a, &QAction::triggered, this, [this, w] {
            if (w->isMinimized()) w->showNormal();
            mdi_->setActiveSubWindow(w);
        });
        windowList_.push_back(a);
    }
}

void frmMain::ClearHelpText()
{
    status_->clearHelpText();
    toolbar_->hideTip();
}

void frmMain::showHelpText(const QString& text) { status_->setHelpText(text); }

// Switches the menu titles only. The state of each entry, set by applyCommandStates, is kept for
// the time the menus can be opened again.
void frmMain::setTopMenusEnabled(bool enabled)
{
    for (QMenu* m : menus_) m->menuAction()->setEnabled(enabled);
}

// Returns false when this start gives way to a copy already running; otherwise the window is
// prepared and start-up goes on from startTimer_Timer. The settings are loaded before the lock is
// tested, because SecondStart decides what a lock held elsewhere means.
bool frmMain::Form_Load(const std::vector<std::string>& args)
{
    host().beginWait();  // until FinishStartup
    Settings& settings = state_.settings;
    LoadSettings(state_.paths, settings, state_.networks);
    commandLine_ = CommandLineSpec(args);

    lock_ = std::make_unique<InstanceLock>(state_.paths.ProgramDir + "trovel.lock");
    // With SecondStart other than 0 this copy goes on even though another one holds the lock.
    if (!lock_->held() && settings.SecondStart == 0) {
        // FinishStartup is not reached on this path, so the wait begun above is ended here.
        host().endWait();
        HandleSecondInstance(state_.paths, state_.sounds, commandLine_);
        return false;
    }
    // Past the test above, SecondStart 0 implies that this copy holds the lock, so it is the one
    // that polls for files of later starts, once a second.
    if (settings.SecondStart == 0) handOver_.start(1000);
    WriteProfileString(state_.paths.IniPath, "Settei", "Command", "");
    // The menus stay closed until FinishStartup, so no menu command can be chosen while the
    // documents are being reopened.
    setTopMenusEnabled(false);
    EnsureDefaultWaves(state_.paths);
    setWindowTitle(QStringLiteral("Trovel for Windows"));

    RefreshRecentMenu(state_);
    toolbar_->layoutButtons();
    applyCommandStates();
    status_->applyColours();

    // The stored position is that of the window's frame, so that its title bar stays on the
    // screen at the top-left; the size is that of the window inside its frame.
    resize(ToPixels(settings.MainWidth), ToPixels(settings.MainHeight));
    move(ToPixels(settings.MainLeft), ToPixels(settings.MainTop));
    // The size and position were set first, so a maximised window goes back to the stored
    // rectangle when it is restored.
    if (settings.MainWindowState == 2) setWindowState(Qt::WindowMaximized);
    else if (settings.MainWindowState == 1) setWindowState(Qt::WindowMinimized);
    toolbar_->setVisible(settings.ToolVis);
    status_->setVisible(settings.StatasVis);
    action(Cmd::SetToolC)->setChecked(settings.ToolVis);
    action(Cmd::SetStatasC)->setChecked(settings.StatasVis);
    action(Cmd::SetWavC)->setChecked(settings.SoundVis);

    state_.session.BatchMode = 0;
    // Reopening is left to the event loop, so that Form_Load returns before any document is
    // loaded.
    QTimer::singleShot(1, this, &frmMain::startTimer_Timer);
    return true;
}

// Both branches take the same two steps in the same order. With TitleLogo 0 the logo window
// receives them as callbacks, otherwise they are called directly.
void frmMain::startTimer_Timer()
{
    if (state_.settings.TitleLogo == 0) {
        auto* logo = new frmStart(
            this, [this] { reopenAtStart(); }, [this] { FinishStartup(); });
        logo->start();
    } else {
        reopenAtStart();
        FinishStartup();
    }
}

void frmMain::reopenAtStart()
{
    // The hand-over timer may already be running since Form_Load; the busy mark makes its poll
    // wait until the documents are back.
    BusyState::Scope reopening(&busy_);
    ReopenAtStart(state_, commandLine_);
}

// Releases what Form_Load held back: the menus and the wait begun there. startupFinished_ also
// lets the drag and drop handlers accept files. onStartupFinished is optional.
void frmMain::FinishStartup()
{
    setTopMenusEnabled(true);
    startupFinished_ = true;
    toolbar_->setStartupFinished(true);
    host().endWait();
    state_.sounds.playEvent(kSoundProgStart);
    if (onStartupFinished) onStartupFinished();
}

void frmMain::handOverTimer_Timer()
{
    if (!handOver_.isActive()) return;  // polling stopped while a deferred poll was queued
    // While the program is busy the key stays in QX.INI: opening its file now could take a slot
    // that the running work has already chosen (an import's new library) and lose a document.
    if (busy_.busy() || QApplication::activeModalWidget()) {
        // The flag lets busy_.onIdle queue a poll. Where only a modal dialog stood in the way, no
        // busy scope need end, and a later tick of the timer tries again.
        handOverDeferred_ = true;
        return;
    }
    handOverDeferred_ = false;
    const std::string spec = TakeHandedOverCommand(state_.paths);
    if (spec.empty()) return;
    // Opening may ask questions, and the timer goes on ticking under their dialogs; the busy mark
    // makes such a tick wait.
    BusyState::Scope opening(&busy_);
    OpenFileSpec(state_, spec);
}

void frmMain::runCommand(Cmd command)
{
    // The mark lasts for the whole handler, including dialogs it runs modally, so no handed-over
    // file is opened in the middle of a command.
    BusyState::Scope running(&busy_);
    ClearHelpText();
    // Commands of the later parts of the program do nothing yet.
    if (const auto it = commands_.find(command); it != commands_.end()) it->second();
}

void frmMain::mnuEditCopy_Click()
{
    const DocTable& docs = state_.docs;
    // Slot 0 stands for no current document, so it is tested before the table is read.
    if (docs.currentSlot() == 0 || !docs[docs.currentSlot()].occupied()) return;
    const DocSlot& d = docs[docs.currentSlot()];
    const int r = d.topLine + d.selRow;
    if (r >= 1 && r <= d.lineCount() && !d.lines()[r - 1].empty())
        QApplication::clipboard()->setText(FromSjis(d.lines()[r - 1]));
}

void frmMain::mnuSetToolC_Click()
{
    // When the entry is chosen in the menu, Qt has already flipped the tick before triggered is
    // sent, so isChecked() is the new state.
    state_.settings.ToolVis = action(Cmd::SetToolC)->isChecked();
    toolbar_->setVisible(state_.settings.ToolVis);
}

void frmMain::mnuSetStatasC_Click()
{
    state_.settings.StatasVis = action(Cmd::SetStatasC)->isChecked();
    status_->setVisible(state_.settings.StatasVis);
}

void frmMain::mnuSetWavC_Click() { state_.settings.SoundVis = action(Cmd::SetWavC)->isChecked(); }

void frmMain::mnuSetOther_Click()
{
    if (!frmOthers::ShowModal(state_, this)) return;
    // Another start is refused, and hands its file over, only while SecondStart is 0.
    if (state_.settings.SecondStart == 0) handOver_.start(1000);
    else handOver_.stop();
}

void frmMain::mnuSetWav_Click()
{
    // The tabbed style's tab control is the toolkit's QTabWidget, always at hand, so the check
    // for an installed tab control always passes and its message never shows.
    if (frmSounds::ShowModal(state_, this)) action(Cmd::SetWavC)->setChecked(state_.settings.SoundVis);
}

// Given to the toolbar settings dialog as its callback. The bar is hidden while its buttons are
// laid out anew, and its visibility then comes from the setting, so a bar that is switched off
// stays hidden.
void frmMain::relayoutToolbar()
{
    toolbar_->hide();
    toolbar_->layoutButtons();
    toolbar_->setVisible(state_.settings.ToolVis);
}

void frmMain::mnuWinIcon_Click()
{
    // All windows are minimised before the icons are lined up, because arrangeIcons passes over a
    // window that is not minimised.
    for (QMdiSubWindow* w : mdi_->subWindowList()) w->showMinimized();
    arrangeIcons();
}

void frmMain::mnuSetLib_Click()
{
    const DocTable& docs = state_.docs;
    if (docs.currentSlot() != 0 && docs[docs.currentSlot()].occupied())
        frmNetSet::ShowModal(state_, this, docs.currentSlot());
}

void frmMain::mnuSearch_Click(int kind) { StartSearch(state_, this, kind); }

// Asks MenuEnabled about each action from the table; the recent files are not in actions_ and are
// handled by refreshRecent. With neither data nor result windows left, the three counters are
// blanked.
void frmMain::applyCommandStates()
{
    for (auto it = actions_.begin(); it != actions_.end(); ++it)
        it.value()->setEnabled(MenuEnabled(state_.docs, static_cast<Cmd>(it.key())));
    toolbar_->refreshStates();
    if (state_.docs.dataWindowCount() + state_.docs.resultWindowCount() == 0)
        status_->setCounters(kEmptyCounter, kEmptyCounter, kEmptyCounter);
}

void frmMain::showCounters()
{
    status_->setCounters(RowCounterText(state_.docs), SavedMarkCounterText(state_.docs),
                         NewMarkCounterText(state_.docs));
}

// RecentFiles counts from 1 and recent_ from 0, and the captions come from the toolbar table at 8
// + n: the first file uses RecentFiles[1], recent_[0] and toolButtons[9]. The separator is shown
// only when at least one file is.
void frmMain::refreshRecent()
{
    bool any = false;
    for (int n = 1; n <= 5; ++n) {
        QAction* a = recent_[n - 1];
        const bool shown = !state_.settings.RecentFiles[static_cast<std::size_t>(n)].empty();
        a->setVisible(shown);
        if (shown) {
            any = true;
            a->setText(FromUtf8(state_.toolButtons[static_cast<std::size_t>(8 + n)].caption));
        }
    }
    recentSeparator_->setVisible(any);
    toolbar_->refreshStates();
}

void frmMain::applyChildFont()
{
    for (const auto& [slot, w] : children_)
        if (auto* c = qobject_cast<frmChild*>(w->widget())) c->applyFont();
    // Puts the keyboard focus back into the active document.
    if (QMdiSubWindow* active = mdi_->activeSubWindow()) active->widget()->setFocus();
    status_->applyColours();
}

// Opens a window for a slot, files it in children_ and makes it the active one.
bool frmMain::createChild(int slot)
{
    try {
        auto* c = new frmChild(state_, slot);
        QMdiSubWindow* w = mdi_->addSubWindow(c);
        // Closing must not delete the window, because children_ still points to it; destroyChild
        // removes the entry and then deletes it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setWindowIcon(QIcon(ProgramIcon(16)));
        connect(c, &frmChild::activated, this, [this](int s) {
            state_.docs.setCurrentSlot(s);
            showCounters();
        });
        connect(c, &frmChild::helpCleared, this, &frmMain::ClearHelpText);
        connect(c, &frmChild::countersChanged, this, &frmMain::showCounters);
        children_[slot] = w;
        // Read before the new window is shown, as showing it can make it the active one and hide
        // whether the previous one was maximised.
        const QMdiSubWindow* active = mdi_->activeSubWindow();
        w->resize(ToPixels(kChildWidth), ToPixels(kChildHeight));
        // With ChildWindow 0 a new window opens maximised if the active one is; in the other cases
        // it gets the standard size.
        if (state_.settings.ChildWindow == 0 && active && active->isMaximized()) {
            w->showMaximized();
        } else {
            w->show();
            // Wherever the area placed it, the whole window stays in sight.
            w->setGeometry(ToQRect(FitInside(ToRect(w->geometry()), ToRect(mdi_->viewport()->rect()))));
        }
        mdi_->setActiveSubWindow(w);
        c->setFocus();
        return true;
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported to the caller as false; other exceptions pass through.
        return false;
    }
}

// Does nothing for a slot without a window. The entry leaves children_ first, so a handler set off
// by the removal no longer finds the window by its slot. Afterwards the current slot follows the
// window that is active now; if there is none, it is not changed here.
void frmMain::destroyChild(int slot)
{
    auto it = children_.find(slot);
    if (it == children_.end()) return;
    QMdiSubWindow* w = it->second;
    children_.erase(it);
    // removeSubWindow() deletes nothing and leaves the window without a parent, so it is hidden to
    // keep it from standing alone on the desktop until deleteLater() takes effect.
    mdi_->removeSubWindow(w);
    w->hide();
    w->deleteLater();
    if (auto* next = mdi_->activeSubWindow())
        if (auto* c = qobject_cast<frmChild*>(next->widget())) state_.docs.setCurrentSlot(c->slot());
    showCounters();
}

frmChild* frmMain::child(int slot) const
{
    QMdiSubWindow* w = subWindow(slot);
    return w ? qobject_cast<frmChild*>(w->widget()) : nullptr;
}

QMdiSubWindow* frmMain::subWindow(int slot) const
{
    auto it = children_.find(slot);
    return it == children_.end() ? nullptr : it->second;
}

// 0 is normal, 1 minimised and 2 maximised, the same numbers as MainWindowState in Form_Load. A
// slot without a window gives 0.
int frmMain::childState(int slot) const
{
    const QMdiSubWindow* w = subWindow(slot);
    if (!w) return 0;
    return w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0;
}

// Takes the numbers childState returns; a value other than 1 or 2 restores the window.
void frmMain::setChildState(int slot, int state)
{
    QMdiSubWindow* w = subWindow(slot);
    if (!w) return;
    if (state == 1) w->showMinimized();
    else if (state == 2) w->showMaximized();
    else w->showNormal();
}

// Qt::Vertical puts the windows above one another at full width, Qt::Horizontal side by side at
// full height. Minimised windows are left where they are.
void frmMain::tile(Qt::Orientation stacking)
{
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (!w->isMinimized()) shown.push_back(w);
    if (shown.empty()) return;
    const QRect area = mdi_->viewport()->rect();
    const bool aboveAnother = stacking == Qt::Vertical;
    // Four windows in an area 600 pixels high get 150 each, with tops at 0, 150, 300 and 450. The
    // division rounds down, so a few pixels can stay free at the far edge. The list is not empty
    // here, so there is no division by zero.
    const int share = (aboveAnother ? area.height() : area.width()) / static_cast<int>(shown.size());
    int at = 0;
    for (QMdiSubWindow* w : shown) {
        if (w->isMaximized()) w->showNormal();
        // A window is not made smaller than its minimum. As the position still advances by the
        // share, such a window overlaps the next one.
        if (aboveAnother) w->setGeometry(0, at, area.width(), std::max(share, w->minimumSizeHint().height()));
        else w->setGeometry(at, 0, std::max(share, w->minimumSizeHint().width()), area.height());
        at += share;
    }
}

void frmMain::cascade()
{
    std::vector<QMdiSubWindow*> shown;
    // In stacking order the topmost window comes last, so it gets the last place, and raising the
    // windows in this order keeps them stacked as they were.
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::StackingOrder))
        if (!w->isMinimized()) shown.push_back(w);
    if (shown.empty()) return;
    for (QMdiSubWindow* w : shown)
        if (w->isMaximized()) w->showNormal();
    // Computed after the maximised windows are restored, because TitleBarHeight measures where the
    // document lies in its window, and maximising changes that. The loop below needs one rectangle
    // for each window.
    const std::vector<Rect> places =
        CascadeRects(ToRect(mdi_->viewport()->rect()), static_cast<int>(shown.size()), ToPixels(kChildWidth),
                     ToPixels(kChildHeight), TitleBarHeight(shown.back()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->setGeometry(ToQRect(places[i]));
        shown[i]->raise();
    }
}

void frmMain::arrangeIcons()
{
    // Minimised windows in rows along the bottom of the client area, from the left.
    const QRect area = mdi_->viewport()->rect();
    int x = 0;
    int y = area.height();
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (!w->isMinimized()) continue;
        const QSize s = w->size();
        // In an area 500 wide, icons of 160 stand at 0, 160 and 320; a fourth would end at 640 and
        // starts the next row up. The test for x > 0 keeps an icon wider than the area from
        // leaving an empty row behind. y is the bottom edge of the row.
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            y -= s.height();
        }
        w->move(x, y - s.height());
        x += s.width();
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    bool closing = false;
    {
        // ExitSequence can refuse, and the window then stays open. The inner block ends the busy
        // scope before the result is looked at.
        BusyState::Scope exiting(&busy_);
        closing = ExitSequence(state_);
    }
    if (!closing) {
        event->ignore();
        return;
    }
    // The end of the busy scope may have queued a waiting hand-over poll. With the timer stopped,
    // that poll returns at its first line.
    handOver_.stop();
    event->accept();
    QApplication::quit();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The tip was placed for the old layout.
    toolbar_->hideTip();
}

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (startupFinished_ && !DroppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void frmMain::dragMoveEvent(QDragMoveEvent* event)
{
    // Moves are tested like the entry of the drag, so a drag is accepted only after start-up and
    // only with local files.
    if (startupFinished_ && !DroppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event)
{
    // The paths are copied out now, since the event and its data no longer exist when the queued
    // call below runs.
    const std::vector<std::string> paths = DroppedPaths(event->mimeData());
    if (!startupFinished_ || paths.empty()) return;
    event->acceptProposedAction();
    // The drop is finished first: the messages and questions of opening and importing must not
    // keep the program the files came from waiting.
    QTimer::singleShot(0, this, [this, paths] {
        ClearHelpText();
        OpenDroppedFiles(state_, paths);
    });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The move is only noticed, not used up: the base class result lets it go on to the area.
    if (watched == mdi_->viewport() && event->type() == QEvent::MouseMove) ClearHelpText();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace trovel::gui
