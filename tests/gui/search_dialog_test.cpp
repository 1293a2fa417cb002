// The criteria dialog: frames per kind with the narrow layout, its boxes, OK with its checks,
// and Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/app/program_state.h"
#include "core/search/search_criteria.h"
#include "core/text/codec.h"
#include "gui/frm_net_search.h"
#include "gui/overwrite_line_edit.h"
#include "gui_host.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

// Every visible control lies wholly inside its parent: nothing is cut off.
void ExpectInside(QWidget* top, const char* what)
{
    // findChildren goes down through all levels, so a box inside a frame is measured against that
    // frame and not against the dialog. geometry() is given in the parent's coordinates and rect()
    // starts at 0,0, so the two can be compared directly.
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show once top is shown. The check therefore
        // works on a dialog that was never opened, and the controls in a hidden frame are skipped.
        if (!w->isVisibleTo(top) || !w->parentWidget()) continue;
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << what << ": " << w->objectName().toStdString() << " does not fit its parent";
    }
}

}  // namespace

TEST(SearchDialog, FramesPerKindAndTheNarrowLayout)
{
    trovel::test::GuiHost ui;
    Session session;
    // The width of the last kind that was not narrow. The loop relies on such a kind coming before
    // the first narrow one; otherwise the comparison would be against 0 and fail.
    int wideWidth = 0;
    for (int kind = 1; kind <= 6; ++kind) {
        frmNetSearch dlg(session, kind);
        // A second model made from the kind alone supplies the expected captions and frames, so
        // the loop checks that the dialog follows its model. The fixed texts for kinds 4 and 5 are
        // checked after the loop.
        const NetSearchModel m(kind);
        EXPECT_EQ(dlg.windowTitle().toStdString(), m.caption());
        EXPECT_EQ(dlg.Frame(1)->isVisibleTo(&dlg), m.showTexts()) << kind;
        EXPECT_EQ(dlg.Frame(2)->isVisibleTo(&dlg), m.showDate()) << kind;
        EXPECT_EQ(dlg.Frame(3)->isVisibleTo(&dlg), m.showNumber()) << kind;
        EXPECT_EQ(dlg.Frame(4)->isVisibleTo(&dlg), m.showCondition()) << kind;
        EXPECT_EQ(dlg.Option1(0)->text().toStdString(), m.optionCaption(0));
        EXPECT_EQ(dlg.Option1(1)->text().toStdString(), m.optionCaption(1));
        EXPECT_TRUE(dlg.Option1(0)->isChecked());
        EXPECT_EQ(dlg.Command1()->text(), "OK(&Y)");
        EXPECT_EQ(dlg.Command2()->text(), QString::fromUtf8("ｷｬﾝｾﾙ(&N)"));
        EXPECT_TRUE(dlg.Command1()->isDefault());
        EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
        ExpectInside(&dlg, m.caption().c_str());
        // The frame the user types in, which is the fixed point for placing the condition and the
        // buttons.
        QWidget* entry = m.showTexts() ? dlg.Frame(1) : m.showDate() ? dlg.Frame(2) : dlg.Frame(3);
        if (m.narrow()) {
            // The condition under the entry, the buttons beside it, a narrower form.
            EXPECT_GE(dlg.Frame(4)->y(), entry->geometry().bottom()) << kind;
            EXPECT_EQ(dlg.Frame(4)->x(), entry->x()) << kind;
            EXPECT_GT(dlg.Command1()->x(), entry->geometry().right()) << kind;
            EXPECT_LT(dlg.width(), wideWidth) << kind;
        } else {
            wideWidth = dlg.width();
            EXPECT_GT(dlg.Command1()->x(), entry->geometry().right()) << kind;
            if (m.showCondition()) {
                EXPECT_GT(dlg.Frame(4)->x(), entry->geometry().right());
            }
        }
        EXPECT_EQ(dlg.Command2()->x(), dlg.Command1()->x());
        EXPECT_GT(dlg.Command2()->y(), dlg.Command1()->geometry().bottom());
    }
    frmNetSearch refs(session, 5);
    EXPECT_EQ(refs.Frame(3)->title(), QString::fromUtf8("参照(&R)"));
    EXPECT_EQ(refs.Label1()->text(), QString::fromUtf8("回"));
    frmNetSearch size(session, 4);
    EXPECT_EQ(size.Frame(3)->title(), QString::fromUtf8("サイズ(&S)"));
    EXPECT_EQ(size.Label1()->text(), "(K)B");
}

TEST(SearchDialog, OkPacksTheStringsAndAddsTheCondition)
{
    trovel::test::GuiHost ui;
    Session session;
    frmNetSearch dlg(session, 1);
    dlg.show();
    // Boxes 1 and 3 are filled and 0, 2 and 4 stay empty. The request closes the gaps: "abc" moves
    // to texts[0], the second string to texts[1], and texts[2] is empty.
    QTest::keyClicks(dlg.Text1(1), "abc");
    // keyClicks narrows each character to Latin-1, so the Japanese text has to go in through
    // typeText.
    dlg.Text1(3)->typeText(QString::fromUtf8("通信"));
    // Option 0 starts out checked, so this click changes the choice. Kind 1 with the second option
    // gives the code 21 expected below.
    dlg.Option1(1)->click();
    QTest::mouseClick(dlg.Command1(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const auto& request = dlg.model().request();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->code, 21);
    EXPECT_EQ(request->texts[0], "abc");
    EXPECT_EQ(request->texts[1], Sj("通信"));
    EXPECT_EQ(request->texts[2], "");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SearchDialog, ARefusedEntryKeepsTheDialogOpen)
{
    trovel::test::GuiHost ui;
    Session session;
    struct Case {
        int kind;
        const char* entry;
        const char* message;
    } cases[] = {
        {1, "", "データがありません。"},
        {3, "96/13/01", "データが不正です。例「96/03/31」"},
        {4, "0", "データが不正です。正整数を入力してください。"},
    };
    for (const Case& c : cases) {
        // The host outlives the loop's dialogs, so its messages and scripted answers are set
        // afresh for each case.
        ui.messages.clear();
        ui.answers = {Answer::Ok};
        frmNetSearch dlg(session, c.kind);
        dlg.show();
        // Kind 1 gets Text2 here as well but never uses it: its case is the dialog with nothing
        // entered.
        OverwriteLineEdit* box = c.kind == 3 ? dlg.Text3() : dlg.Text2();
        if (c.kind != 1) box->setText(QString::fromUtf8(c.entry));
        QTest::mouseClick(dlg.Command1(), Qt::LeftButton);
        ASSERT_EQ(ui.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(dlg.isVisible()) << c.message;
        EXPECT_FALSE(dlg.model().request()) << c.message;
        if (c.kind != 1) {
            EXPECT_EQ(box->text(), QString::fromUtf8(c.entry));  // the entry stays
        }
    }
}

TEST(SearchDialog, EscapeInABoxCancels)
{
    trovel::test::GuiHost ui;
    Session session;
    frmNetSearch dlg(session, 3);
    // exec() blocks, so the input is queued beforehand and runs once the dialog's own event loop
    // has started.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.Text3()->setText("96/01/01");
        QTest::keyClick(dlg.Text3(), Qt::Key_Escape);
    });
    // 99 differs from Rejected, so a dialog that ignores Escape fails the test after three seconds
    // instead of hanging it.
    QTimer::singleShot(3000, &dlg, [&] { dlg.done(99); });  // a dialog that does not close
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    // The box held a well-formed date, so a request here would mean that Escape had gone the way
    // of OK.
    EXPECT_FALSE(dlg.model().request());
}

TEST(SearchDialog, BoxesHonourOverwriteModeAndRefuseWhatShiftJisCannotHold)
{
    trovel::test::GuiHost ui;
    Session session;
    frmNetSearch dlg(session, 1);
    for (int i = 0; i < 5; ++i) ASSERT_NE(qobject_cast<OverwriteLineEdit*>(dlg.Text1(i)), nullptr);
    // The Hangul letter and the emoji are dropped one by one while their neighbours stay, so the
    // entry is not refused as a whole.
    dlg.Text1(0)->typeText(QString::fromUtf8("a한b\U0001F600c"));
    EXPECT_EQ(dlg.Text1(0)->text(), "abc");
    // The box was built with another mode, so it has to look at the session while typing.
    // Overwriting at position 0 turns "abc" into "Xbc"; inserting would give "Xabc".
    session.InsertMode = false;
    dlg.Text1(0)->setCursorPosition(0);
    dlg.Text1(0)->typeText("X");
    session.InsertMode = true;
    EXPECT_EQ(dlg.Text1(0)->text(), "Xbc");
}
