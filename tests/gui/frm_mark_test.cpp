/*
 * Checks the dialog that turns marks of one kind into another, for the active window or for all
 * library windows. The fixture opens two libraries with known numbers of saved and new marks and
 * makes the first one active, and every expected caption follows from those numbers. Option1 is
 * the kind to change from, Option2 the kind to change to, and Option3 the scope; clicking one
 * option updates captions and enabling in the others. Tests that need OK or Cancel go through
 * runModal and then compare marks, totals, window titles and the status bar.
 */
#include "gui/frm_mark.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/app/program_state.h"
#include "gui/colours.h"
#include "gui/status_bar.h"
#include "main_window_fixture.h"

using namespace trovel;
using namespace trovel::gui;

namespace {

// Each record has one kind of mark. In lib3, marking 12 records as new takes two from the 30 saved
// ones, leaving 200 unmarked, 28 saved and 12 new. In lib7 no saved mark is hit, so it has 1183
// unmarked, 12 saved and 5 new.
class FrmMarkTest : public test::MainWindowTest {
protected:
    int lib3 = 0, lib7 = 0;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        lib3 = open("LIB3.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/3", 240, 8));  // 30 saved
        markNew(lib3, 1, 12);                                                            // two of them were saved marks
        lib7 = open("LIB7.DAT", test::LibraryFile("NIFTY-Serve", "FSAMPLE/7", 1200, 100));  // 12 saved
        markNew(lib7, 2, 6);
        // The narrower scope counts the active window, and lib7 was opened last.
        activate(lib3);
    }
    // Runs the dialog modally with `script` acting on it once it is shown.
    void runModal(std::function<void(frmMark*)> script)
    {
        QTimer::singleShot(0, [script] {
            auto* d = qobject_cast<frmMark*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "the mark dialog is not the modal dialog";
                return;
            }
            script(d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the script left the dialog open";
                d->done(QDialog::Rejected);
            }
        });
        frmMark::ShowModal(state, w.get());
    }
};

TEST_F(FrmMarkTest, CaptionsCarryTheCountsInTheColoursOfTheirRows)
{
    frmMark d(state, w.get());
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("マーク変更"));
    EXPECT_EQ(d.Frame1(0)->title(), QString::fromUtf8("変更前(&U)"));
    EXPECT_EQ(d.Frame1(1)->title(), QString::fromUtf8("変更後(&D)"));
    EXPECT_EQ(d.Frame1(2)->title(), QString::fromUtf8("変更先(&M)"));
    EXPECT_EQ(d.Option3(0)->text(), QString::fromUtf8("全ﾌｫｰﾑ(&A)"));
    EXPECT_EQ(d.Option3(1)->text(), QString::fromUtf8("このﾌｫｰﾑ(&T)"));
    EXPECT_EQ(d.Command1()->text(), QString::fromUtf8("OK(&Y)"));
    EXPECT_EQ(d.Command2()->text(), QString::fromUtf8("ｷｬﾝｾﾙ(&N)"));
    EXPECT_TRUE(d.Command1()->isDefault());

    // This window: 240 records, 28 saved, 12 new.
    EXPECT_TRUE(d.Option3(1)->isChecked());
    EXPECT_TRUE(d.Option3(1)->isEnabled());
    EXPECT_EQ(d.Option1(0)->text(), QString::fromUtf8("未マーク (200個)"));
    EXPECT_EQ(d.Option1(1)->text(), QString::fromUtf8("既在マーク (28個)"));
    EXPECT_EQ(d.Option1(2)->text(), QString::fromUtf8("新規マーク (12個)"));
    EXPECT_TRUE(d.Option1(1)->isChecked());
    EXPECT_TRUE(d.Option2(0)->isChecked());
    // The kind chosen on the from side cannot be the target as well, so its button on the to side
    // is disabled.
    EXPECT_FALSE(d.Option2(1)->isEnabled());
    // The to side counts what OK would leave: 200 unmarked plus the 28 saved ones that would lose
    // their mark.
    EXPECT_EQ(d.Option2(0)->text(), QString::fromUtf8("未マーク (228個)"));

    // Rendered in the child text colour, blue and red, in both frames; the disabled to-option
    // is greyed instead.
    d.show();
    QApplication::processEvents();
    const QColor blue = FromBgr(SavedMarkColor), red = FromBgr(NewMarkColor);
    // Counts the pixels of a rendered button that are close to blue (first) and to red (second). A
    // coloured button needs more than 20 of its own colour and none of the other; a plain one has
    // neither.
    auto inks = [&](QRadioButton* o) {
        const QImage img = o->grab().toImage();
        return std::pair{test::PixelsNear(img, blue), test::PixelsNear(img, red)};
    };
    auto isBlue = [&](QRadioButton* o) { return inks(o).first > 20 && inks(o).second == 0; };
    auto isRed = [&](QRadioButton* o) { return inks(o).second > 20 && inks(o).first == 0; };
    auto isPlain = [&](QRadioButton* o) { return inks(o) == std::pair{0, 0}; };
    EXPECT_TRUE(isPlain(d.Option1(0)));
    EXPECT_TRUE(isBlue(d.Option1(1)));
    EXPECT_TRUE(isRed(d.Option1(2)));
    EXPECT_TRUE(isPlain(d.Option2(0)));
    EXPECT_TRUE(isPlain(d.Option2(1)));  // disabled
    EXPECT_TRUE(isRed(d.Option2(2)));
    test::SaveScreenshot(&d, "frm_mark.png");
    // Changing from new marks swaps the disabled target: saved becomes available and gets its
    // blue, new is greyed and loses its red.
    QTest::mouseClick(d.Option1(2), Qt::LeftButton);
    EXPECT_TRUE(isBlue(d.Option2(1)));
    EXPECT_TRUE(isPlain(d.Option2(2)));
}

TEST_F(FrmMarkTest, ClickingFromAndScopeRebuildsTheOptions)
{
    frmMark d(state, w.get());
    d.show();
    QTest::mouseClick(d.Option1(2), Qt::LeftButton);
    EXPECT_TRUE(d.Option1(2)->isChecked());
    EXPECT_TRUE(d.Option2(0)->isChecked());
    EXPECT_TRUE(d.Option2(1)->isEnabled());
    EXPECT_FALSE(d.Option2(2)->isEnabled());
    QTest::mouseClick(d.Option2(1), Qt::LeftButton);
    // 28 saved plus the 12 new ones that would join them, which leaves no new marks.
    EXPECT_EQ(d.Option2(1)->text(), QString::fromUtf8("既在マーク (40個)"));
    EXPECT_EQ(d.Option2(2)->text(), QString::fromUtf8("新規マーク (0個)"));
    // The chosen target stays because it differs from the new source; only the unmarked target is
    // now ruled out.
    QTest::mouseClick(d.Option1(0), Qt::LeftButton);
    EXPECT_TRUE(d.Option2(1)->isChecked());
    EXPECT_FALSE(d.Option2(0)->isEnabled());

    // All windows: 1440 records, 28 + 12 saved, 12 + 5 new.
    QTest::mouseClick(d.Option3(0), Qt::LeftButton);
    EXPECT_EQ(d.Option1(0)->text(), QString::fromUtf8("未マーク (1383個)"));
    EXPECT_EQ(d.Option1(1)->text(), QString::fromUtf8("既在マーク (40個)"));
    EXPECT_EQ(d.Option1(2)->text(), QString::fromUtf8("新規マーク (17個)"));
    // 1383 unmarked plus 40 saved. Both choices survive the change of scope and only the numbers
    // are worked out again.
    EXPECT_EQ(d.Option2(1)->text(), QString::fromUtf8("既在マーク (1423個)"));
    EXPECT_EQ(d.model().scope(), MarkScope::AllWindows);
}

TEST_F(FrmMarkTest, OkChangesEveryWindowInScopeAndShowsIt)
{
    runModal([](frmMark* d) {
        QTest::mouseClick(d->Option1(2), Qt::LeftButton);
        QTest::mouseClick(d->Option2(1), Qt::LeftButton);
        QTest::mouseClick(d->Option3(0), Qt::LeftButton);
        QTest::mouseClick(d->Command1(), Qt::LeftButton);
    });
    EXPECT_EQ(docs.totals().newMarkCount, 0);
    // 40 saved and 17 new marks over both windows. Each window had new marks to change, so both
    // titles gain the asterisk of an unsaved change.
    EXPECT_EQ(docs.totals().savedMarkCount, 57);
    EXPECT_EQ(title(lib3), "*NIFTY-Serve [LIB3.DAT]");
    EXPECT_EQ(title(lib7), "*NIFTY-Serve [LIB7.DAT]");
    // The first number is the active window, 28 + 12 = 40, and the second is the total over the
    // windows.
    EXPECT_EQ(w->statusPanel()->counterText(1), "   40/   57");
    EXPECT_EQ(w->statusPanel()->counterText(2), "    0/    0");
}

TEST_F(FrmMarkTest, EscapeAndCancelChangeNothing)
{
    const auto marks = docs[lib3].marks();
    runModal([](frmMark* d) {
        QTest::mouseClick(d->Option1(2), Qt::LeftButton);
        QTest::keyClick(d->Option1(2), Qt::Key_Escape);
    });
    runModal([](frmMark* d) {
        QTest::mouseClick(d->Option3(0), Qt::LeftButton);
        QTest::mouseClick(d->Command2(), Qt::LeftButton);
    });
    EXPECT_EQ(docs[lib3].marks(), marks);
    EXPECT_EQ(title(lib3), "NIFTY-Serve [LIB3.DAT]");
    EXPECT_EQ(title(lib7), "NIFTY-Serve [LIB7.DAT]");
}

TEST_F(FrmMarkTest, AResultWindowLeavesOnlyAllWindows)
{
    const int result = open("HITS.DAT", "[ZA200 Search DAT]\r\nNetName=NIFTY-Serve\r\nFSAMPLE/3       " +
                                            std::string(docs[lib3].lines()[0]) + "\r\n");
    // Result windows get negative slot numbers; with any other slot the checks below would say
    // nothing about them.
    ASSERT_LT(result, 0);
    activate(result);
    frmMark d(state, w.get());
    EXPECT_FALSE(d.Option3(1)->isEnabled());
    EXPECT_TRUE(d.Option3(0)->isChecked());
    // 12 + 5 from the two libraries: the result window adds nothing, although it repeats a line of
    // lib3.
    EXPECT_EQ(d.Option1(2)->text(), QString::fromUtf8("新規マーク (17個)"));
}

}  // namespace
