/*
 * Tests the help window and the table of topics behind it. Context numbers lead to topics through
 * FindHelpTopic, and the window shows the topic's HTML in a browser widget, keeps a history for
 * going back and forward, and offers a keyword search. The window is one shared instance that
 * outlives a single test, so each test first brings it to a topic or state it knows. Another test
 * reads the topics without the window and checks ids, keywords and links.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include "gui/help_topics.h"
#include "gui/help_window.h"

using namespace trovel::gui;

namespace {

// Every help context number that a command or dialog sets.
const int kContexts[] = {1, 2, 3, 4, 5, 6, 7, 8, 101, 102, 104, 105, 106, 107, 108};

// Lets Qt lay out the HTML and returns the visible text, so that tags do not count towards a
// topic's length.
QString PlainText(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

QTextBrowser* Browser() { return HelpWindow::instance()->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")); }

// Collects href values in the order they appear, repeats included. The pattern accepts double
// quotes only, so links in topics have to be written that way to be checked.
QStringList Links(const QString& html)
{
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""));
    for (auto it = href.globalMatch(html); it.hasNext();) links << it.next().captured(1);
    return links;
}

}  // namespace

TEST(HelpWindow, EveryContextNumberShowsItsOwnTopic)
{
    HelpWindow* w = HelpWindow::instance();
    QSet<QString> seen;
    for (int context : kContexts) {
        SCOPED_TRACE(context);
        const HelpTopic* topic = FindHelpTopic(context);
        ASSERT_NE(topic, nullptr);
        EXPECT_FALSE(topic->title.isEmpty());
        // The body says something beyond the heading and the links around it.
        EXPECT_GT(PlainText(topic->html).size(), topic->title.size() + 200);
        // Remembers topics by id, so two context numbers that lead to the same topic fail even if
        // each one resolves.
        EXPECT_FALSE(seen.contains(topic->id)) << "two numbers share " << topic->id.toStdString();
        seen.insert(topic->id);

        w->showContext(context);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->currentTopicId(), topic->id);
        EXPECT_TRUE(w->windowTitle().contains(topic->title));
        EXPECT_TRUE(Browser()->toPlainText().startsWith(topic->title));
    }
}

TEST(HelpWindow, UnknownNumbersShowTheContents)
{
    HelpWindow* w = HelpWindow::instance();
    for (int context : {0, 103, 9999, -1}) {
        // Moves away from the contents first; otherwise the second and later numbers would pass
        // just by leaving the window unchanged.
        w->showContext(1);
        w->showContext(context);
        EXPECT_EQ(w->currentTopicId(), QString::fromUtf8(kContentsTopicId)) << context;
    }
    w->showHelpOnHelp();
    EXPECT_EQ(w->currentTopicId(), QString::fromUtf8(kHelpOnHelpTopicId));
}

TEST(HelpWindow, BackForwardAndEscape)
{
    HelpWindow* w = HelpWindow::instance();
    // Makes the contents and topic 1 the last two steps of the history, whatever earlier tests
    // have visited.
    w->showContents();
    w->showContext(1);
    // Access keys work only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // A button's access key clicks it after its short press animation.
    auto showsSoon = [&](const QString& id) {
        return QTest::qWaitFor([&] { return w->currentTopicId() == id; }, 1000);
    };
    QTest::keyClick(w, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(showsSoon(QString::fromUtf8(kContentsTopicId)));
    QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(showsSoon(FindHelpTopic(1)->id));

    QTest::keyClick(Browser(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Escape hides the shared window without using it up: the same instance can be shown again.
    w->showContents();
    EXPECT_TRUE(w->isVisible());
}

TEST(HelpWindow, KeywordSearchFiltersAsYouTypeAndOpensATopic)
{
    HelpWindow* w = HelpWindow::instance();
    w->showContext(1);
    w->showKeywordSearch();
    ASSERT_TRUE(w->keywordSearchShown());
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("keywordEdit"));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("keywordList"));
    ASSERT_TRUE(edit && list);
    // Asks for the focus widget within this window, which does not depend on the desktop having
    // made the window active.
    EXPECT_EQ(w->focusWidget(), edit);

    // Filtering hides rows and keeps them in the list, so count() alone would not show its effect.
    auto visible = [&] {
        QStringList v;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden()) v << list->item(i)->text();
        return v;
    };
    const int all = int(visible().size());
    EXPECT_EQ(all, list->count());

    // Hiragana finds katakana and half-width katakana; lower case finds upper case.
    struct Case {
        const char* typed;
        const char* mustShow;
    };
    for (const Case& c :
         {Case{"さうんど", "サウンド"}, Case{"さうんど", "ｻｳﾝﾄﾞのﾌﾟﾛﾊﾟﾃｨ"}, Case{"automate", "AUTOMATE"}}) {
        edit->clear();
        // insert() changes the text without key events, so the filter has to follow the text
        // itself. For the second case the half-width ﾄﾞ, two characters, has to match the single
        // ど.
        for (QChar ch : QString::fromUtf8(c.typed)) edit->insert(ch);  // typed one by one
        const QStringList v = visible();
        EXPECT_TRUE(v.contains(QString::fromUtf8(c.mustShow))) << c.typed;
        // Guards against a filter that finds the keyword merely because it hides nothing.
        EXPECT_LT(v.size(), all) << c.typed;
    }

    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("pack"));
    const QStringList v = visible();
    ASSERT_FALSE(v.isEmpty());
    for (const QString& k : v) EXPECT_TRUE(k.contains(QStringLiteral("PACK"), Qt::CaseInsensitive)) << k.toStdString();
    // No row is picked by the test, so Return in the edit box must find the topic by itself; it
    // also closes the search.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(w->keywordSearchShown());
    EXPECT_EQ(w->currentTopicId(), FindHelpTopic(108)->id);

    // A text that no keyword holds leaves nothing to open.
    w->showKeywordSearch();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("zzzz"));
    EXPECT_TRUE(visible().isEmpty());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(w->keywordSearchShown());
}

TEST(HelpTopics, LinksResolveAndTheContentsReachesEveryTopic)
{
    QSet<QString> ids;
    for (const HelpTopic& t : HelpTopics()) {
        EXPECT_FALSE(ids.contains(t.id)) << "duplicate id " << t.id.toStdString();
        ids.insert(t.id);
    }
    const QString contents = QString::fromUtf8(kContentsTopicId);
    const HelpTopic* contentsTopic = FindHelpTopicById(contents);
    ASSERT_NE(contentsTopic, nullptr);

    for (const HelpTopic& t : HelpTopics()) {
        SCOPED_TRACE(t.id.toStdString());
        EXPECT_FALSE(t.keywords.isEmpty());
        const QStringList links = Links(t.html);
        for (const QString& link : links) {
            ASSERT_TRUE(link.startsWith(QStringLiteral("topic:"))) << link.toStdString();
            // Skips the six characters of "topic:" to get the id.
            EXPECT_NE(FindHelpTopicById(link.mid(6)), nullptr) << link.toStdString();
        }
        // Every other topic links to the contents and is linked from it, so a new topic needs both
        // links. The contents topic itself is exempt.
        if (t.id != contents) {
            EXPECT_TRUE(links.contains(QStringLiteral("topic:") + contents));
            EXPECT_TRUE(Links(contentsTopic->html).contains(QStringLiteral("topic:") + t.id));
        }
    }
}

TEST(HelpWindow, AskedForFromAModalDialogItIsAWindowOfThatDialogUntilItCloses)
{
    // A modal dialog blocks every window but its own: the help window must be one of them to be
    // read while the dialog is open, and stay open as a window of its own after it.
    HelpWindow* help = HelpWindow::instance();
    QDialog dialog;
    // A start value that is neither null nor the dialog, so the check below passes only if the
    // timer code has run. It is compared and never dereferenced.
    QWidget* parentWhileOpen = reinterpret_cast<QWidget*>(1);
    // Queued before exec(), which blocks; the code runs in the dialog's loop and ends it with
    // reject().
    QTimer::singleShot(0, &dialog, [&] {
        help->showContext(104);
        parentWhileOpen = help->parentWidget();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(parentWhileOpen, &dialog);
    // The dialog is a local object and Qt deletes children with their parent, so the shared window
    // must have left it by now. Changing the parent hides a widget, which is why visibility is
    // checked as well.
    EXPECT_EQ(help->parentWidget(), nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    help->close();
}
