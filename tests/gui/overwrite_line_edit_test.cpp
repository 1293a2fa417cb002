/*
 * Checks a line edit that inserts or overwrites according to the InsertMode flag of a session it
 * shares with the rest of the program. Typing, pasting and input method commits all follow the
 * flag, and so does the width of the caret. Each test sets the mode, puts text and caret in place
 * with Prepare() and sends real events, then compares the text and often the caret. The Insert key
 * flips the flag and calls the session's handler, and an optional key filter can refuse single
 * characters.
 */
#include "gui/overwrite_line_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

#include "core/app/program_state.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

// Every test starts with a session of its own, in insert mode with no handler.
class OverwriteLineEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit_.show();
        edit_.setFocus();
    }
    // Puts `text` in the box with the caret at `caret`, or the selection [selStart, selStart + selLength).
    void Prepare(const char* text, int caret, int selStart = 0, int selLength = 0)
    {
        // The order counts: setText moves the caret to the end and clears the undo history, so the
        // caret is set after it. A selection comes last and moves the caret itself, which makes
        // `caret` irrelevant in that case.
        edit_.setText(QString::fromUtf8(text));
        edit_.setCursorPosition(caret);
        if (selLength) edit_.setSelection(selStart, selLength);
    }
    std::string Text() const { return edit_.text().toStdString(); }

    // Declared before the edit box, which is constructed with it and must not outlive it.
    Session session;
    OverwriteLineEdit edit_{session};
};

}  // namespace

TEST_F(OverwriteLineEditTest, InsertKeySwitchesTheModeAndNotifies)
{
    int calls = 0;
    // Starts as true so that the false seen later can only come from the handler.
    bool modeSeen = true;
    session.onInsertModeChanged = [&] {
        ++calls;
        modeSeen = session.InsertMode;
    };
    QTest::keyClick(&edit_, Qt::Key_Insert);
    EXPECT_FALSE(session.InsertMode);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(modeSeen);  // the handler runs after the switch
    QTest::keyClick(&edit_, Qt::Key_Insert);
    EXPECT_TRUE(session.InsertMode);
    EXPECT_EQ(calls, 2);

    // Shift+Insert pastes and Ctrl+Insert copies: neither switches the mode.
    QTest::keyClick(&edit_, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&edit_, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(session.InsertMode);
    EXPECT_EQ(calls, 2);
}

TEST_F(OverwriteLineEditTest, TypingFollowsTheMode)
{
    // Overwriting "abc" at caret 1 with x replaces b and gives "axc"; at the end there is nothing
    // to replace, so "xy" is appended. With "bcd" selected in "abcdef", x replaces just the
    // selection, and the e behind it stays in both modes.
    struct Case {
        bool insert;
        const char* text;
        int caret, selStart, selLength;
        const char* typed;
        const char* expected;
        int expectedCaret;
    } cases[] = {
        {false, "abc", 1, 0, 0, "x", "axc", 2},      {false, "abc", 3, 0, 0, "xy", "abcxy", 5},
        {false, "abcdef", 0, 1, 3, "x", "axef", 2},  {false, "", 0, 0, 0, "xyz", "xyz", 3},
        {false, "日本語", 1, 0, 0, "x", "日x語", 2}, {true, "abc", 1, 0, 0, "x", "axbc", 2},
        {true, "abcdef", 0, 1, 3, "x", "axef", 2},
    };
    for (const Case& c : cases) {
        session.InsertMode = c.insert;
        Prepare(c.text, c.caret, c.selStart, c.selLength);
        QTest::keyClicks(&edit_, QString::fromUtf8(c.typed));
        EXPECT_EQ(Text(), c.expected) << c.text << " + " << c.typed << (c.insert ? " inserted" : " overwritten");
        EXPECT_EQ(edit_.cursorPosition(), c.expectedCaret) << c.text << " + " << c.typed;
    }
}

TEST_F(OverwriteLineEditTest, OverwritingKeepsBackspaceDeleteAndUndo)
{
    session.InsertMode = false;
    Prepare("abcd", 1);
    QTest::keyClicks(&edit_, "xy");
    ASSERT_EQ(Text(), "axyd");
    // Backspace deletes the y and does not bring back the c it replaced. The caret is then at 2,
    // so Delete removes the d.
    QTest::keyClick(&edit_, Qt::Key_Backspace);
    EXPECT_EQ(Text(), "axd");
    QTest::keyClick(&edit_, Qt::Key_Delete);
    EXPECT_EQ(Text(), "ax");
    // Setting the text again empties the undo history, so the two undo steps below belong to the
    // two characters typed next.
    edit_.setText("abcd");
    edit_.setCursorPosition(1);
    QTest::keyClicks(&edit_, "xy");
    // Undo brings the replaced characters back, one typed character at a time.
    edit_.undo();
    EXPECT_EQ(Text(), "axcd");
    edit_.undo();
    EXPECT_EQ(Text(), "abcd");
}

TEST_F(OverwriteLineEditTest, PasteAndInputMethodOverwriteCharacterByCharacter)
{
    session.InsertMode = false;
    // The clipboard is shared by the whole process, so each test that pastes sets its own text.
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    Prepare("abcde", 1);
    QTest::keyClick(&edit_, Qt::Key_V, Qt::ControlModifier);
    // X replaces b and Y replaces c, which leaves the caret behind them at 3.
    EXPECT_EQ(Text(), "aXYde");
    EXPECT_EQ(edit_.cursorPosition(), 3);

    Prepare("abcde", 1);
    QTest::keyClick(&edit_, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Text(), "aXYde");

    // Text committed by the input method, with a composition still open behind it.
    Prepare("abcde", 4);
    QInputMethodEvent composing(QString::fromUtf8("にほ"), {});
    QApplication::sendEvent(&edit_, &composing);
    // Composition text is only displayed; it must neither enter the text nor overwrite anything
    // before it is committed.
    EXPECT_EQ(Text(), "abcde");
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("日本"));
    QApplication::sendEvent(&edit_, &commit);
    // From caret 4, 日 replaces e and 本 finds nothing left to replace, so it is appended.
    EXPECT_EQ(Text(), "abcd日本");
    EXPECT_EQ(edit_.cursorPosition(), 6);

    Prepare("abcde", 0);
    // One event carries both the commit and the next composition. Only the two committed
    // characters replace a and b; ご must not use up the c.
    QInputMethodEvent commitMore(QString::fromUtf8("ご"), {});
    commitMore.setCommitString(QString::fromUtf8("日本"));
    QApplication::sendEvent(&edit_, &commitMore);
    EXPECT_EQ(Text(), "日本cde");

    // In insert mode both insert as usual.
    session.InsertMode = true;
    Prepare("abcde", 1);
    QTest::keyClick(&edit_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "aXYbcde");
    Prepare("abcde", 1);
    QInputMethodEvent insertCommit;
    insertCommit.setCommitString(QString::fromUtf8("日"));
    QApplication::sendEvent(&edit_, &insertCommit);
    EXPECT_EQ(Text(), "a日bcde");
}

TEST_F(OverwriteLineEditTest, ContextMenuPasteFollowsTheMode)
{
    session.InsertMode = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    Prepare("abcde", 1);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), edit_.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit_, &menuEvent);
    // The menu is a popup that does not block, so sendEvent returns and the menu can be fetched
    // here.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QAction* paste = nullptr;
    // Compared by its beginning, because the action's text can carry the shortcut after the
    // caption.
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QLineEdit::tr("&Paste"))) paste = a;
    ASSERT_TRUE(paste);
    paste->trigger();
    menu->close();
    EXPECT_EQ(Text(), "aXYde");
}

TEST_F(OverwriteLineEditTest, KeyFilterRefusesKeysInBothModes)
{
    std::vector<std::string> asked;
    // The filter gets the character and the text as it is before that character. Of "1a2b345" it
    // refuses a and b as no digits, and 5 because four characters are already there.
    edit_.setKeyFilter([&](QChar c, const QString& current) {
        asked.push_back(current.toStdString());
        return c.isDigit() && current.size() < 4;
    });
    Prepare("", 0);
    QTest::keyClicks(&edit_, "1a2b345");
    EXPECT_EQ(Text(), "1234");
    EXPECT_EQ(asked.front(), "");
    EXPECT_EQ(asked.back(), "1234");  // the text before the refused 5

    // Editing keys are never filtered.
    QTest::keyClick(&edit_, Qt::Key_Backspace);
    EXPECT_EQ(Text(), "123");

    session.InsertMode = false;
    // The earlier filter refuses everything at four characters, so it has to be replaced before
    // overwriting in "1234" can be tried.
    edit_.setKeyFilter([](QChar c, const QString&) { return c.isDigit(); });
    Prepare("1234", 1);
    QTest::keyClicks(&edit_, "x9");
    // The refused x neither replaces a character nor moves the caret, so 9 lands on the 2.
    EXPECT_EQ(Text(), "1934");
    QGuiApplication::clipboard()->setText(QStringLiteral("7-8"));
    QTest::keyClick(&edit_, Qt::Key_V, Qt::ControlModifier);
    // Pasted text is filtered character by character: 7 replaces 3, the hyphen is dropped without
    // using up a place, and 8 replaces 4.
    EXPECT_EQ(Text(), "1978");
}

TEST_F(OverwriteLineEditTest, OverwriteModeShowsABlockCaret)
{
    edit_.setText("abc");
    edit_.setCursorPosition(0);
    QStyleOptionFrame option;
    option.initFrom(&edit_);
    // The caret width is asked from the edit box's own style, which answers by the current mode
    // and text; the same query therefore gives different values below.
    const int thin = edit_.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option);
    session.InsertMode = false;
    const int block = edit_.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option);
    EXPECT_LE(thin, 2);
    // The block is as wide as the character behind the caret, so it grows for a full-width one
    // such as 表.
    EXPECT_EQ(block, edit_.fontMetrics().horizontalAdvance(QLatin1Char('a')));
    edit_.setText(QString::fromUtf8("表"));
    edit_.setCursorPosition(0);
    EXPECT_EQ(edit_.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option),
              edit_.fontMetrics().horizontalAdvance(QString::fromUtf8("表")));
    // A selection is what typing replaces; the caret stays a line.
    edit_.selectAll();
    EXPECT_EQ(edit_.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option), thin);
}
