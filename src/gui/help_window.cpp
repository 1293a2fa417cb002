/*
 * Shows the compiled-in help topics in one window that stacks two pages, a text browser and a
 * keyword search. Requests by topic and choices in the keyword search go through openTopic, which
 * gives the browser a "topic:" URL; the browser then fetches the HTML through TopicBrowser, and
 * its signals make updateState refresh the buttons and title. The browser's source and history are
 * the only record of what is on show. While a modal dialog is up, the window is attached to it,
 * and the event filter detaches it again.
 */
#include "gui/help_window.h"

#include <QApplication>
#include <QCollator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/fonts.h"
#include "gui/help_topics.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

const char* const kWindowTitle = "Trovel for Windows ヘルプ";
const QString kScheme = QStringLiteral("topic");

// The id travels as the URL's path, which loadResource and currentTopicId read back: "contents"
// becomes topic:contents.
QUrl TopicUrl(const QString& id)
{
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(id);
    return url;
}

// The browser serves "topic:<id>" from the compiled-in topics; an unknown id shows the
// contents, so that no link ever ends on an empty page.
class TopicBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (name.scheme() != kScheme) return QTextBrowser::loadResource(type, name);
        const HelpTopic* topic = FindHelpTopicById(name.path());
        // The contents topic has to stay in the table, because its pointer is used below without
        // another test.
        if (!topic) topic = FindHelpTopicById(QString::fromUtf8(kContentsTopicId));
        return topic->html;
    }
};

// The form in which the keyword filter compares texts: compatibility forms folded (half-width
// katakana and full-width letters become their usual forms), case folded, katakana as hiragana.
QString Fold(const QString& text)
{
    // Normalizing comes first because it joins a half-width kana and its separate voicing mark
    // into one full-width letter, which the range below can then convert.
    QString s = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    // Katakana U+30A1 to U+30F6 lie 0x60 above their hiragana: カ U+30AB becomes か U+304B. The long
    // vowel mark U+30FC is outside the range and stays.
    for (QChar& c : s)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6) c = QChar(c.unicode() - 0x60);
    return s;
}

const char* const kStyleSheet = "h2 { color: #000080; margin-bottom: 6px; }"
                                "h3 { color: #000080; margin-top: 14px; margin-bottom: 4px; }"
                                "table { border-collapse: collapse; margin-top: 4px; margin-bottom: 4px; }"
                                "th { background-color: #e4e8f4; }"
                                "th, td { border: 1px solid #a0a0a0; padding: 3px; }"
                                "p, li, td { line-height: 125%; }"
                                "pre { background-color: #f0f0f0; }"
                                "a { color: #0000c0; }";

}  // namespace

HelpWindow* HelpWindow::instance()
{
    // The QPointer turns null if the window is destroyed, for instance along with a dialog that is
    // its parent, and the next call then builds a new one.
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow;
        // The QPointer owns nothing, so the window is deleted here, while the application object
        // still exists. If the window was built twice there are two connections; the second finds
        // null, which delete ignores.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete window.data(); });
    }
    return window;
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window)
{
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    setWindowModality(Qt::NonModal);
    // An open help window must not keep the program running after the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont uiFont = font();
    uiFont.setFamily(JapaneseFamily());
    setFont(uiFont);

    contentsButton_ = new QPushButton(QStringLiteral("目次(&C)"));
    keywordButton_ = new QPushButton(QStringLiteral("キーワード(&S)"));
    backButton_ = new QPushButton(QStringLiteral("戻る(&B)"));
    forwardButton_ = new QPushButton(QStringLiteral("進む(&F)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {contentsButton_, keywordButton_, backButton_, forwardButton_}) {
        b->setAutoDefault(false);
        // With Tab focus only, a click on a button does not take the focus from the topic or the
        // keyword field.
        b->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    browser_ = new TopicBrowser;
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(false);
    browser_->document()->setDefaultFont(JapaneseFont(QString(), 10));
    // A default style sheet affects only HTML loaded after it is set, so this has to precede the
    // first openTopic.
    browser_->document()->setDefaultStyleSheet(QString::fromUtf8(kStyleSheet));

    keywordPage_ = new QWidget;
    keywordEdit_ = new QLineEdit;
    keywordEdit_->setObjectName(QStringLiteral("keywordEdit"));
    keywordEdit_->installEventFilter(this);
    auto* editLabel = new QLabel(QStringLiteral("調べたい言葉を入力するか、一覧から選んでください(&W):"));
    editLabel->setBuddy(keywordEdit_);
    keywordList_ = new QListWidget;
    keywordList_->setObjectName(QStringLiteral("keywordList"));
    auto* topicLabel = new QLabel(QStringLiteral("トピック(&T):"));
    topicList_ = new QListWidget;
    topicList_->setObjectName(QStringLiteral("topicList"));
    topicLabel->setBuddy(topicList_);
    auto* showButton = new QPushButton(QStringLiteral("表示(&D)"));
    showButton->setAutoDefault(false);
    auto* showRow = new QHBoxLayout;
    showRow->addStretch();
    showRow->addWidget(showButton);
    auto* keywordLayout = new QVBoxLayout(keywordPage_);
    keywordLayout->setContentsMargins(0, 0, 0, 0);
    keywordLayout->addWidget(editLabel);
    keywordLayout->addWidget(keywordEdit_);
    // Spare height is shared 3 to 1 between the keywords and their topics.
    keywordLayout->addWidget(keywordList_, 3);
    keywordLayout->addWidget(topicLabel);
    keywordLayout->addWidget(topicList_, 1);
    keywordLayout->addLayout(showRow);

    pages_ = new QStackedWidget;
    pages_->addWidget(browser_);
    pages_->addWidget(keywordPage_);

    // The widgets above were made without a parent; the layouts and the stacked widget adopt them,
    // so they are deleted with this window.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(pages_);

    // The keyword index: every keyword and every title, each with the topics that list it,
    // in the order of the Japanese collation.
    for (const HelpTopic& t : HelpTopics()) {
        QStringList words = t.keywords;
        // A topic that lists its own title as a keyword does not get it twice.
        if (!words.contains(t.title)) words.prepend(t.title);
        for (const QString& w : words) {
            auto it =
                std::find_if(keywords_.begin(), keywords_.end(), [&](const KeywordEntry& e) { return e.keyword == w; });
            // Entries are matched on the exact spelling, not the folded one, so two spellings that
            // fold alike remain separate rows.
            if (it == keywords_.end()) keywords_.append({w, Fold(w), {t.id}});
            else if (!it->ids.contains(t.id)) it->ids.append(t.id);
        }
    }
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    std::stable_sort(keywords_.begin(), keywords_.end(), [&](const KeywordEntry& a, const KeywordEntry& b) {
        return collator.compare(a.keyword, b.keyword) < 0;
    });
    // From here on row i of the list stands for keywords_[i]. Neither may be sorted, extended or
    // shortened without the other.
    for (const KeywordEntry& e : keywords_) keywordList_->addItem(e.keyword);

    connect(contentsButton_, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(keywordButton_, &QPushButton::clicked, this, &HelpWindow::showKeywordSearch);
    connect(backButton_, &QPushButton::clicked, this, &HelpWindow::goBack);
    connect(forwardButton_, &QPushButton::clicked, this, &HelpWindow::goForward);
    // The title depends on the source and the buttons on the history, so both signals refresh the
    // state.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::updateState);
    connect(browser_, &QTextBrowser::historyChanged, this, &HelpWindow::updateState);
    connect(keywordEdit_, &QLineEdit::textChanged, this, &HelpWindow::filterKeywords);
    connect(keywordEdit_, &QLineEdit::returnPressed, this, &HelpWindow::openChosenTopic);
    connect(keywordList_, &QListWidget::currentRowChanged, this, &HelpWindow::showTopicsOfKeyword);
    connect(keywordList_, &QListWidget::itemActivated, this, &HelpWindow::openChosenTopic);
    connect(topicList_, &QListWidget::itemActivated, this, &HelpWindow::openChosenTopic);
    connect(showButton, &QPushButton::clicked, this, &HelpWindow::openChosenTopic);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    resize(ToPixels(9600), ToPixels(7200));
    // No textChanged has fired for the empty field, so the first pass is made by hand; an empty
    // query matches every keyword and chooses row 0.
    filterKeywords(QString());
    updateState();
}

void HelpWindow::showContents()
{
    openTopic(QString::fromUtf8(kContentsTopicId));
    bringUp();
}

// Switching pages emits no browser signal, hence the direct updateState. The browser keeps its
// source, which is what goBack returns to, and selecting the old query lets typing replace it.
void HelpWindow::showKeywordSearch()
{
    pages_->setCurrentWidget(keywordPage_);
    updateState();
    bringUp();
    keywordEdit_->selectAll();
    keywordEdit_->setFocus(Qt::OtherFocusReason);
}

void HelpWindow::showHelpOnHelp()
{
    openTopic(QString::fromUtf8(kHelpOnHelpTopicId));
    bringUp();
}

void HelpWindow::showContext(int context)
{
    const HelpTopic* topic = FindHelpTopic(context);
    // Context 0 also ends at the contents, since FindHelpTopic finds nothing for it.
    openTopic(topic ? topic->id : QString::fromUtf8(kContentsTopicId));
    bringUp();
}

QString HelpWindow::currentTopicId() const { return browser_->source().path(); }

bool HelpWindow::keywordSearchShown() const { return pages_->currentWidget() == keywordPage_; }

void HelpWindow::bringUp()
{
    // A modal dialog blocks every other window: asked for from one, the help window becomes a
    // window of that dialog, so that it can be read and used, and goes back to being a window
    // of its own when the dialog hides.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this) modal = nullptr;
    // This also holds when no dialog is modal but the window still has a parent, and then detaches
    // it. It runs before the window is shown because changing the parent hides it.
    if (modal != parentWidget()) followDialog(modal);
    if (isMinimized()) showNormal();
    else show();
    // The offscreen platform has no stacking order and says so on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
    activateWindow();
}

void HelpWindow::openTopic(const QString& id)
{
    pages_->setCurrentWidget(browser_);
    const QUrl url = TopicUrl(id);
    // Asking for the topic already loaded leaves it untouched, scroll position included. No signal
    // comes in that case, so updateState is called below.
    if (browser_->source() != url) browser_->setSource(url, QTextDocument::HtmlResource);
    browser_->setFocus(Qt::OtherFocusReason);
    updateState();
}

void HelpWindow::goBack()
{
    // From the keyword search, back returns to the topic that was on show.
    if (keywordSearchShown() && !browser_->source().isEmpty()) {
        pages_->setCurrentWidget(browser_);
        browser_->setFocus(Qt::OtherFocusReason);
        updateState();
        return;
    }
    browser_->backward();
}

void HelpWindow::goForward()
{
    if (!keywordSearchShown()) browser_->forward();
}

// On the keyword page Back is enabled once any topic has been loaded, matching goBack; on the
// topic page both buttons follow the browser's history. An id without a topic leaves the plain
// window title.
void HelpWindow::updateState()
{
    const bool keywordPage = keywordSearchShown();
    backButton_->setEnabled(keywordPage ? !browser_->source().isEmpty() : browser_->isBackwardAvailable());
    forwardButton_->setEnabled(!keywordPage && browser_->isForwardAvailable());
    QString title = QString::fromUtf8(kWindowTitle);
    if (keywordPage) {
        title += QStringLiteral(" - キーワード");
    } else if (const HelpTopic* topic = FindHelpTopicById(currentTopicId())) {
        title += QStringLiteral(" - ") + topic->title;
    }
    setWindowTitle(title);
}

// Rows are hidden, not removed, so that their numbers keep matching keywords_. The first keyword
// starting with the query wins over an earlier one that only contains it: if rows 2 and 5 match
// and only 5 starts with it, row 5 is chosen. Without a match the row is -1.
void HelpWindow::filterKeywords(const QString& text)
{
    const QString query = Fold(text.trimmed());
    int first = -1;
    int firstPrefix = -1;
    for (int i = 0; i < keywords_.size(); ++i) {
        const bool match = keywords_[i].folded.contains(query);
        keywordList_->item(i)->setHidden(!match);
        if (!match) continue;
        if (first < 0) first = i;
        if (firstPrefix < 0 && keywords_[i].folded.startsWith(query)) firstPrefix = i;
    }
    const int chosen = firstPrefix >= 0 ? firstPrefix : first;
    keywordList_->setCurrentRow(chosen);
    if (chosen >= 0) keywordList_->scrollToItem(keywordList_->item(chosen));
    // The list reports only a changed row, so the topics are refreshed directly too; a second run
    // is harmless because it starts by clearing them.
    showTopicsOfKeyword();
}

void HelpWindow::showTopicsOfKeyword()
{
    topicList_->clear();
    const int row = keywordList_->currentRow();
    // A hidden row counts as no choice, which leaves the topics empty and makes openChosenTopic do
    // nothing.
    if (row < 0 || keywordList_->item(row)->isHidden()) return;
    for (const QString& id : keywords_[row].ids) {
        const HelpTopic* topic = FindHelpTopicById(id);
        auto* item = new QListWidgetItem(topic->title, topicList_);
        item->setData(Qt::UserRole, id);
    }
    // With the first topic preselected, Enter in the keyword field can open it at once.
    topicList_->setCurrentRow(0);
}

// Enter in the field, activation in either list and the show button all end here, and all read
// topicList_; activating a keyword therefore opens its currently selected topic.
void HelpWindow::openChosenTopic()
{
    const QListWidgetItem* item = topicList_->currentItem();
    if (!item) return;
    openTopic(item->data(Qt::UserRole).toString());
}

void HelpWindow::followDialog(QWidget* dialog)
{
    // The filter leaves the old dialog first, so that at most the current parent reports its
    // hiding.
    if (QWidget* old = parentWidget()) old->removeEventFilter(this);
    // Place and visibility are read before setParent, which hides the window and may move it.
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(dialog, Qt::Window);
    setGeometry(place);
    if (dialog) dialog->installEventFilter(this);
    if (shown) show();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Hide) {
        // Detaching on hide keeps the help window from disappearing with the dialog, or being
        // deleted with it later. Returning false lets the dialog handle its own event.
        followDialog(nullptr);
        return false;
    }
    // Up and down in the keyword field move through the list of keywords.
    if (watched == keywordEdit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The list moves its current row, which updates the topics, while the focus stays in
            // the field. Returning true keeps the field from handling the key as well.
            QCoreApplication::sendEvent(keywordList_, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The shortcut belongs to the dialog and goes with it. The help window is looked up only when F1
// is pressed, so binding the key does not create it.
void BindHelpKey(QWidget* dialog, int context)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, dialog, [context] { HelpWindow::instance()->showContext(context); });
}

}  // namespace trovel::gui
