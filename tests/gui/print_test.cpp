// Printing and the font commands from the desktop program: pages checked with pdftotext, the
// printing window with its captions, bar and stop question, the menu command with the print
// dialog, trovel --print-to-pdf, and the font dialog writing section "Font" and re-laying the
// document windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/file_commands.h"
#include "core/platform/profile.h"
#include "core/text/codec.h"
#include "gui/font_dialog.h"
#include "gui/fonts.h"
#include "gui/frm_print.h"
#include "gui/frm_select.h"
#include "gui/print_commands.h"
#include "gui/printer_output.h"
#include "gui/status_bar.h"
#include "main_window_fixture.h"
#include "support/open_slot.h"

using namespace trovel;
using namespace trovel::gui;
using trovel::test::LibraryFile;

namespace {

// The text of a PDF as pdftotext gives it (UTF-8, pages ending in a form feed).
std::string PdfText(const std::string& pdf, const QStringList& options = {"-layout"})
{
    // "-" in place of an output name sends the text to standard output.
    QProcess p;
    p.start("pdftotext", options + QStringList{QString::fromStdString(pdf), "-"});
    // waitForFinished() returns false both when the program cannot be started and when 20 seconds
    // run out, so either ends here. The failure is not fatal: the caller goes on with an empty
    // text, which Pages() turns into no pages.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << pdf << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput().toStdString();
}

// The pages of pdftotext -layout, each as its lines with blanks run together, empty lines left
// out: -layout spaces words by their place, so runs of blanks are not the file's own.
std::vector<std::vector<std::string>> Pages(const std::string& text)
{
    // Every part between form feeds fills the last page and then opens a new one, so "A\fB\f"
    // gives A, B and two empty pages. The trim after the loop removes these, along with blank
    // pages that really end the file. A blank page between two others stays, and an empty text
    // gives no pages.
    std::vector<std::vector<std::string>> pages(1);
    for (const QString& page : QString::fromStdString(text).split('\f')) {
        for (QString line : page.split('\n')) {
            // simplified() counts the full-width space as a blank too, so expected lines are
            // written with single ordinary spaces.
            line = line.simplified();
            if (!line.isEmpty()) pages.back().push_back(line.toStdString());
        }
        pages.emplace_back();
    }
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

// The left edge of each word of the first page's lines, as pdftotext -bbox gives it.
struct Word {
    std::string text;
    // In points from the top left corner of the page. The height is that of the word's box, which
    // is near the font size but need not equal it.
    double x, top, height;
};
std::vector<Word> Words(const std::string& pdf)
{
    const QString html = QString::fromStdString(PdfText(pdf, {"-bbox", "-f", "1", "-l", "1"}));
    // Groups 1 to 4 are xMin, yMin, yMax and the text; xMax is matched but not captured. The
    // pattern needs the attributes in this order: if it matches nothing the list is empty, and
    // LeftOf() then reports the words as missing.
    static const QRegularExpression re(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(4).toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble() - m.captured(2).toDouble()});
    }
    return words;
}
// The left edge of the last word `text` of the page.
double LeftOf(const std::vector<Word>& words, const std::string& text)
{
    // The search runs backwards, so a word that also stands higher on the page is taken from its
    // lowest line. A missing word records a failure before -1 is returned; two missing words would
    // compare equal, but the test has failed by then.
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        if (it->text == text) return it->x;
    ADD_FAILURE() << "no word " << text;
    return -1;
}

// A record line as LibraryFile writes it, blanks run together.
std::string Record(int i)
{
    // The ID is padded to five digits and the number in the file name starts again at 100:
    // Record(200) has ABC00200 and SAMPLE00.LZH. That line takes 59 bytes in UTF-8, well within
    // the buffer.
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d ABC%05d 96/05/03 12345 12 SAMPLE%02d.LZH 通信ソフト", i, i, i % 100);
    return buf;
}
const char* const kNiftyHeading = "番号 ID 登録日付 バイト 参照 データ名";

// The heading of a NIFTY-Serve file called `name`, blanks run together.
std::vector<std::string> Heading(const std::string& name)
{
    return {"ネット名：NIFTY-Serve ファイル名：" + name, "＜テストフォーラム＞", kNiftyHeading};
}

// A PDF printer writing into `file`.
void ToPdf(QPrinter& printer, const std::string& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
}

// A PDF printer writing into `file`, with the printer output of a print run on it.
struct PdfJob {
    // The printer output is optional so that it can be built in the body, after the printer has
    // been given its format and file. It is declared after the printer and so is destroyed before
    // it. Keep that order, since a QPrinter cannot be copied and the output works on this one.
    PdfJob(const std::string& path, const Settings& settings) : file(path)
    {
        ToPdf(printer, file);
        out.emplace(printer, settings);
    }
    std::string file;
    QPrinter printer{QPrinter::HighResolution};
    std::optional<PrinterOutput> out;
};

class PrintTest : public trovel::test::MainWindowTest {
protected:
    // Runs `act` on the next modal dialog once it is up; `act` closes it.
    void whenModal(std::function<void(QWidget*)> act)
    {
        // Call this before the command that opens the dialog: the command blocks in the dialog's
        // own event loop, and the timer fires there. If no dialog is up yet it looks again every
        // 10 ms, 200 times in all, so it gives up after about two seconds. What `act` captures by
        // reference must outlive the command.
        QTimer::singleShot(0, w.get(), [act] {
            auto tries = std::make_shared<int>(0);
            auto step = std::make_shared<std::function<void()>>();
            *step = [act, tries, step] {
                if (QWidget* m = QApplication::activeModalWidget()) act(m);
                else if (++*tries < 200) QTimer::singleShot(10, *step);
                else ADD_FAILURE() << "no modal dialog came up";
            };
            (*step)();
        });
    }
};

TEST_F(PrintTest, TwoCopiesShowTheirCaptionsAndTheBarReachesHalfAtTheEndOfCopyOne)
{
    const int slot = open("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 3));
    PdfJob job(home.file("two.pdf"), settings);
    frmPrint window(state, slot, 2, *job.out, w.get());
    // One line to a tick, with a time limit of an hour so that the clock never decides where a
    // tick ends. The ticks are then the same on a slow machine.
    window.tickBudget = {std::chrono::hours(1), 1};
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("印刷中 - (1部目/全2部)"));
    EXPECT_TRUE(window.Label1()->font().bold());
    EXPECT_EQ(window.Label1()->text(), QString::fromUtf8("しばらくお待ち下さい。"));
    EXPECT_EQ(window.Command1()->text(), QString::fromUtf8("中止(&S)"));
    std::vector<std::string> seen;  // caption and percentage after each tick
    // Qt calls slots in the order they were connected, so this one sees the state after the tick
    // because the window connected its own handler earlier.
    QObject::connect(window.timer(), &QTimer::timeout, &window, [&] {
        seen.push_back(window.windowTitle().toStdString() + " " + window.Picture1()->text().toStdString());
        if (seen.size() == 2) trovel::test::SaveScreenshot(&window, "frm_print.png");
    });
    window.exec();
    // The PDF is read further down, so the output has to be finished first.
    ASSERT_NO_THROW(job.out->finish());
    // The percentage runs over both copies, 6 records in all: 1/6 is 17%, 2/6 is 33% and 3/6 is
    // 50%. The fourth tick moves the caption to copy two without adding a record, so 50% appears
    // twice. The last tick likewise leaves 100% as it was.
    EXPECT_EQ(seen, (std::vector<std::string>{"印刷中 - (1部目/全2部) 17%", "印刷中 - (1部目/全2部) 33%",
                                              "印刷中 - (1部目/全2部) 50%", "印刷中 - (2部目/全2部) 50%",
                                              "印刷中 - (2部目/全2部) 67%", "印刷中 - (2部目/全2部) 83%",
                                              "印刷中 - (2部目/全2部) 100%", "印刷中 - (2部目/全2部) 100%"}));
    // Records are printed from the highest number down. The second copy starts on a page of its
    // own and repeats the heading.
    std::vector<std::string> copy = Heading("LIB1.DAT");
    for (int i = 3; i >= 1; --i) copy.push_back(Record(i));
    EXPECT_EQ(Pages(PdfText(job.file)), (std::vector<std::vector<std::string>>{copy, copy}));
}

TEST_F(PrintTest, TheColumnsOfTheHeadingAndTheRecordsLineUpOnPaperAsOnScreen)
{
    // Full-width and half-width characters have widths of their own in the font; on the cell
    // grid a column starts at the same place in every line.
    const int slot = open("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 3));
    // Has to be set before PrintDocument() runs; the height check at the end of the test compares
    // with this 10.
    settings.PrintFontSize = 10;
    QPrinter printer(QPrinter::HighResolution);
    const std::string pdf = home.file("columns.pdf");
    ToPdf(printer, pdf);
    ASSERT_TRUE(PrintDocument(state, slot, 1, printer, w.get()));
    const std::vector<Word> words = Words(pdf);
    EXPECT_DOUBLE_EQ(LeftOf(words, "ID"), LeftOf(words, "ABC00003"));
    EXPECT_DOUBLE_EQ(LeftOf(words, "登録日付"), LeftOf(words, "96/05/03"));
    EXPECT_DOUBLE_EQ(LeftOf(words, "データ名"), LeftOf(words, "SAMPLE03.LZH"));
    // The grid of the window: ID stands 6 cells in on screen and on paper alike.
    const double cell = (LeftOf(words, "ABC00003") - LeftOf(words, "番号")) / 6;
    // 39 cells are the widths before the file name: number 5, gap 1, ID 8, gap 1, date 8, gap 3,
    // bytes 5, gap 3, references 2, gap 3. The format string in the result window test below shows
    // the same layout.
    EXPECT_NEAR(LeftOf(words, "SAMPLE03.LZH") - LeftOf(words, "番号"), 39 * cell, 0.01);
    // In the print font's size.
    ASSERT_FALSE(words.empty());
    EXPECT_NEAR(words.front().height, 10.0, 1.5);
}

TEST_F(PrintTest, AStopAnsweredNoGoesOnAndYesEndsWithTheLinesPrintedSoFar)
{
    const int slot = open("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 20));
    PdfJob job(home.file("stop.pdf"), settings);
    frmPrint window(state, slot, 1, *job.out, w.get());
    // Ticks are called by hand here, with no event loop, so the stop requests fall between known
    // lines. Five lines to a tick give 3 heading lines and 2 records, then 5 records: 7 records,
    // 20 down to 14.
    window.tickBudget = {std::chrono::hours(1), 5};
    window.Timer1_Timer();  // the heading and records 20, 19
    // Escape only notes the request. The question comes with the next tick, so the answer must be
    // in place before that tick is called.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.run().stopRequested());
    ui.answers = {Answer::No};
    window.Timer1_Timer();  // the question, then records 18..14
    EXPECT_FALSE(window.run().closed());
    // The button is the second way to ask for a stop. After Yes the tick prints nothing more,
    // which is why record 14 is the last one expected.
    window.Command1()->click();
    ui.answers = {Answer::Yes};
    window.Timer1_Timer();
    EXPECT_TRUE(window.run().closed());
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"印刷を中止してもよろしいですか？", "印刷を中止してもよろしいですか？"}));
    EXPECT_EQ(ui.sounds.size(), 2u);  // the stop sound at each request
    ASSERT_NO_THROW(job.out->finish());
    std::vector<std::string> lines = Heading("LIB1.DAT");
    for (int i = 20; i >= 14; --i) lines.push_back(Record(i));
    EXPECT_EQ(Pages(PdfText(job.file)), (std::vector<std::vector<std::string>>{lines}));
}

TEST_F(PrintTest, TheCloseBoxAsksToStopInsteadOfClosing)
{
    const int slot = open("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 3));
    PdfJob job(home.file("close.pdf"), settings);
    frmPrint window(state, slot, 1, *job.out, w.get());
    window.show();
    // close() is turned into a stop request and the window stays up, because the question is left
    // to the next tick. No tick runs in this test, so no answer is prepared.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.run().stopRequested());
}

TEST_F(PrintTest, AResultWindowPrintsItsLinesWithTheirCommandColumn)
{
    // Slot -1 holds the search result. The name in square brackets in its title is what the
    // heading prints as the file name, and msg1 and msg2 take the place of the forum line.
    DocSlot& d = trovel::test::OpenSlot(docs, -1, Sj("NIFTY-Serve [検索結果]"), kNifty);
    d.msg1 = Sj("検索方法:  ＩＤ検索");
    d.msg2 = Sj("検索条件:  ABC00002");
    char line[96];
    // The command column is 16 cells wide, 9 for "FSAMPLE/3" and 7 blanks, and the usual record
    // line follows it. Blanks run together, the record part is equal to Record(2).
    std::snprintf(line, sizeof line, "FSAMPLE/3       %5d ABC%05d 96/05/03   12345   12   SAMPLE%02d.LZH ", 2, 2, 2);
    docs.appendRecord(-1, line + Sj("通信ソフト"));
    QPrinter printer(QPrinter::HighResolution);
    const std::string pdf = home.file("result.pdf");
    ToPdf(printer, pdf);
    ASSERT_TRUE(PrintDocument(state, -1, 1, printer, w.get()));
    EXPECT_EQ(Pages(PdfText(pdf)),
              (std::vector<std::vector<std::string>>{
                  {"ネット名：NIFTY-Serve ファイル名：検索結果", "検索方法: ＩＤ検索", "検索条件: ABC00002",
                   std::string("コマンド ") + kNiftyHeading, "FSAMPLE/3 " + Record(2)}}));
    const std::vector<Word> words = Words(pdf);
    EXPECT_DOUBLE_EQ(LeftOf(words, "ID"), LeftOf(words, "ABC00002"));
    EXPECT_DOUBLE_EQ(LeftOf(words, "コマンド"), LeftOf(words, "FSAMPLE/3"));
}

TEST_F(PrintTest, CtrlPPrintsThroughThePrintDialogWhileTheMainWindowIsBusy)
{
    const int slot = open("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 3));
    ASSERT_EQ(docs.currentSlot(), slot);
    const std::string pdf = home.file("menu.pdf");
    // The command prints on this printer, which lives on between commands, so it must be pointed
    // at the file before the key is pressed.
    ToPdf(w->printCommands().printer(), pdf);
    bool busy = false, helpButton = false;
    // Starts at 0 so that the later check for 1 also fails if the dialog has no "copies" box.
    int copies = 0;
    whenModal([&](QWidget* m) {
        auto* dialog = qobject_cast<QPrintDialog*>(m);
        ASSERT_NE(dialog, nullptr);
        busy = w->busy().busy();
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("ヘルプ(&H)")) helpButton = true;
        if (auto* spin = dialog->findChild<QSpinBox*>("copies")) {
            copies = spin->value();
            spin->setValue(2);
        }
        dialog->accept();
    });
    // Returns only when the dialog has been closed and the printing is over, so the PDF can be
    // read straight after.
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(helpButton);
    EXPECT_EQ(copies, 1);
    std::vector<std::string> copy = Heading("LIB1.DAT");
    for (int i = 3; i >= 1; --i) copy.push_back(Record(i));
    EXPECT_EQ(Pages(PdfText(pdf)), (std::vector<std::vector<std::string>>{copy, copy}));
    // The 2 chosen in the dialog holds for that print alone; left on the printer, it would carry
    // over into later ones.
    EXPECT_EQ(w->printCommands().printer().copyCount(), 1);

    // Cancel ends quietly.
    std::remove(pdf.c_str());
    whenModal([](QWidget* m) { qobject_cast<QDialog*>(m)->reject(); });
    w->runCommand(Cmd::Print);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrintTest, ThePrinterSetUpIsKeptForTheRunAndCancelChangesNothing)
{
    const int slot = open("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 3));
    QPrinter& printer = w->printCommands().printer();
    const std::string pdf = home.file("landscape.pdf");
    ToPdf(printer, pdf);
    // A fixed starting point, so that finding Portrait after Cancel and Landscape after OK means
    // something whatever the printer's default is.
    printer.setPageOrientation(QPageLayout::Portrait);
    // Landscape is chosen in both runs and only the way out differs. Cancel therefore has a real
    // change to throw away.
    const auto turn = [](QWidget* m, bool ok) {
        auto* dialog = qobject_cast<QPageSetupDialog*>(m);
        ASSERT_NE(dialog, nullptr);
        auto* landscape = dialog->findChild<QRadioButton*>("landscape");
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        if (ok) dialog->accept();
        else dialog->reject();
    };
    whenModal([&](QWidget* m) { turn(m, false); });
    w->runCommand(Cmd::PrintSet);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    whenModal([&](QWidget* m) { turn(m, true); });
    w->runCommand(Cmd::PrintSet);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The next print is on the paper so set.
    ASSERT_TRUE(PrintDocument(state, slot, 1, printer, w.get()));
    const std::string box = PdfText(pdf, {"-bbox", "-f", "1", "-l", "1"});
    // 842 points is the long side of A4 (297 mm / 25.4 * 72 = 841.9), so as the page's width it
    // shows landscape. The check depends on the printer's paper being A4.
    EXPECT_NE(box.find("<page width=\"842"), std::string::npos) << box.substr(0, 600);
}

// trovel --print-to-pdf as a process.
struct Exit {
    // Stays -1 when the process does not start or end in time, which matches neither the 0 nor the
    // 2 that the tests expect.
    int code = -1;
    std::string err;
};
class PrintToPdfTest : public ::testing::Test {
protected:
    trovel::test::TempDir home;
    Exit run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program gets the temporary folder as its home, so settings come from files the test
        // writes there and not from the user's own. The offscreen platform lets it run without a
        // display.
        env.insert("TROVEL_HOME", QString::fromStdString(home.path().string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(TROVEL_GUI_PATH, args);
        if (!p.waitForFinished(60000)) return {};
        return {p.exitCode(), p.readAllStandardError().toStdString()};
    }
    QString file(const char* name) const { return QString::fromStdString(home.file(name)); }
};

TEST_F(PrintToPdfTest, CopiesFollowOneAnotherInTheFile)
{
    home.write("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 3));
    const Exit r = run({"--print-to-pdf", file("out.pdf"), "--copies", "2", file("LIB1.DAT")});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> copy = Heading("LIB1.DAT");
    for (int i = 3; i >= 1; --i) copy.push_back(Record(i));
    EXPECT_EQ(Pages(PdfText(home.file("out.pdf"))), (std::vector<std::vector<std::string>>{copy, copy}));
}

TEST_F(PrintToPdfTest, ADocumentWithoutRecordsPrintsNothing)
{
    home.write("EMPTY.DAT", "NetName=NIFTY-Serve\r\nMsg1=x\r\n");
    const Exit r = run({"--print-to-pdf", file("empty.pdf"), file("EMPTY.DAT")});
    ASSERT_EQ(r.code, 0) << r.err;
    // PdfText() records a failure if the file is missing or unreadable, so this asks for a valid
    // PDF with no text in it, not even the heading.
    EXPECT_TRUE(Pages(PdfText(home.file("empty.pdf"))).empty());
}

TEST_F(PrintToPdfTest, TwoHundredRecordsGoOverSeveralPagesEachOnceInOrder)
{
    // The large size forces page breaks. If a line takes at least 12 points, the 842 points of an
    // upright A4 page hold 70 lines at most, and 3 heading lines with 200 records need three
    // pages.
    home.write("QX.INI", "[Font]\r\nPrintFontSize=12\r\n");
    home.write("BIG.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 200));
    const Exit r = run({"--print-to-pdf", file("big.pdf"), file("BIG.DAT")});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto pages = Pages(PdfText(home.file("big.pdf")));
    EXPECT_GE(pages.size(), 3u);
    // The pages are joined before comparing, so the places of the breaks do not matter. Equality
    // also shows that the heading is printed once and not on each page.
    std::vector<std::string> all;
    for (const auto& p : pages) all.insert(all.end(), p.begin(), p.end());
    std::vector<std::string> expected = Heading("BIG.DAT");
    for (int i = 200; i >= 1; --i) expected.push_back(Record(i));
    EXPECT_EQ(all, expected);
}

TEST_F(PrintToPdfTest, ErrorsEndWithStatusTwoAndAMessage)
{
    home.write("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 3));
    // Stands for a file the user already has. It is the output of every case but the one with the
    // missing folder, and the last check shows that a failed run leaves it untouched.
    home.write("keep.pdf", "old");
    home.write("PICTURE.BMP", "NetName=NIFTY-Serve\r\n1\r\n");
    struct Case {
        QStringList args;
        const char* said;
    };
    // In order: a missing document, a file that is refused, an output folder that does not exist,
    // a copy count below 1, no document at all, and two documents. Each message is matched by a
    // part of its text.
    const Case cases[] = {
        {{"--print-to-pdf", file("keep.pdf"), file("NONE.DAT")}, "ファイルが見つかりません"},
        {{"--print-to-pdf", file("keep.pdf"), file("PICTURE.BMP")}, "のファイルは開けません"},
        {{"--print-to-pdf", file("no/such/folder/out.pdf"), file("LIB1.DAT")}, "out.pdf"},
        {{"--print-to-pdf", file("keep.pdf"), "--copies", "0", file("LIB1.DAT")}, "--copies"},
        {{"--print-to-pdf", file("keep.pdf")}, "使い方"},
        {{"--print-to-pdf", file("keep.pdf"), file("LIB1.DAT"), file("LIB1.DAT")}, "1つだけ"},
    };
    for (const Case& c : cases) {
        const Exit r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    EXPECT_EQ(trovel::test::ReadBytes(home.file("keep.pdf")), "old");
}

TEST_F(PrintToPdfTest, HelpNamesTheCommand)
{
    // run() keeps only standard error, while the help is expected on standard output, so the
    // process is started directly.
    QProcess p;
    p.start(TROVEL_GUI_PATH, {"--help"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.readAllStandardOutput().toStdString().find("--print-to-pdf 出力.pdf [--copies 部数] ファイル"),
              std::string::npos);
}

// The font dialog and the two font commands.
class FontTest : public trovel::test::MainWindowTest {
protected:
    // Runs a command whose font dialog `act` fills in before it presses OK.
    void chooseFont(Cmd command, std::function<void(frmFont*)> act)
    {
        // The timer fires inside the event loop of the dialog that the command opens. Unlike
        // PrintTest::whenModal() it looks once and does not try again. `act` must end by closing
        // the dialog, or the command does not return.
        QTimer::singleShot(0, w.get(), [act] {
            auto* dialog = qobject_cast<frmFont*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no font dialog";
                return;
            }
            act(dialog);
        });
        w->runCommand(command);
    }
    // Reads the file itself, so a test sees what was written and not just what is in memory. A key
    // that was not written gives an empty string.
    std::string ini(const char* key) const { return ReadProfileString(state.paths.IniPath, "Font", key); }
};

TEST_F(FontTest, ThePrintFontWithBoldWritesTheKeysOfTheRecord)
{
    FontRecord preset;
    chooseFont(Cmd::PrintFont, [&](frmFont* d) {
        // Taken before anything is changed, so it holds what the dialog opened with.
        preset = d->chosen();
        EXPECT_TRUE(d->helpButton()->isVisible());
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("印刷フォントの選択"));
        d->styleList()->setCurrentRow(2);  // 太字
        d->underlineBox()->setChecked(true);
        d->colourBox()->setCurrentIndex(d->colourBox()->findText(QString::fromUtf8("青")));
        trovel::test::SaveScreenshot(d, "font_dialog.png");
        d->accept();
    });
    // The preset: the designed "System" stands for the Japanese family, at 6 points.
    EXPECT_EQ(preset.name, JapaneseFamily().toStdString());
    EXPECT_EQ(preset.size, 6);
    EXPECT_FALSE(preset.bold);
    EXPECT_EQ(ini("PrintFontBold"), "1");
    EXPECT_EQ(ini("PrintFontUnderline"), "1");
    // Style and underline are written in full, the ones not chosen as "0"; after Cancel the keys
    // stay absent instead.
    EXPECT_EQ(ini("PrintFontItalic"), "0");
    EXPECT_EQ(ini("PrintFontSize"), "6");
    EXPECT_EQ(ini("PrintColor"), std::to_string(0xFF0000));  // blue, stored blue-green-red
    EXPECT_EQ(ini("PrintFontName"), Sj(JapaneseFamily().toStdString()));
    EXPECT_TRUE(settings.PrintFontBold);
}

TEST_F(FontTest, OnlyAnInstalledFontAndASizeInRangeCanBeChosen)
{
    // A refused OK shows a message and leaves the dialog open, so one dialog can go through all
    // three attempts. The family is put right before the size is spoilt, so each refusal has a
    // single cause. The two messages counted below are those refusals.
    chooseFont(Cmd::PrintFont, [&](frmFont* d) {
        d->familyEdit()->setText("No Such Font Family");
        d->accept();
        EXPECT_TRUE(d->isVisible());
        d->familyEdit()->setText(JapaneseFamily().toLower());  // found without regard to case
        d->sizeEdit()->setText("0");
        d->accept();
        EXPECT_TRUE(d->isVisible());
        d->sizeEdit()->setText("10.5");
        d->accept();
    });
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ini("PrintFontSize"), "10");  // whole points, ties to even
    // Typed in lower case, but stored with the spelling of the installed family.
    EXPECT_EQ(ini("PrintFontName"), Sj(JapaneseFamily().toStdString()));
}

TEST_F(FontTest, CancelLeavesTheSettingsAlone)
{
    chooseFont(Cmd::SetFont, [](frmFont* d) {
        // A change has to be made first, or Cancel would have nothing to discard.
        d->styleList()->setCurrentRow(3);
        d->reject();
    });
    EXPECT_EQ(ini("ChildFontBold"), "");
    EXPECT_FALSE(settings.ChildFontBold);
}

TEST_F(FontTest, ALargeWindowFontMovesASelectionAtTheBottomToTheLastVisibleRow)
{
    const int slot = open("LIB1.DAT", LibraryFile("NIFTY-Serve", "FSAMPLE/3", 100));
    frmChild* c = w->child(slot);
    const int before = c->view().visibleRows();
    ASSERT_GT(before, 4);
    // Rows count from 0 within the visible part, so this is the bottom row. At 36 points fewer
    // rows fit and that row would lie outside the window; the selection is expected on the new
    // bottom row, after - 1.
    docs[slot].selRow = before - 1;
    chooseFont(Cmd::SetFont, [](frmFont* d) {
        d->sizeEdit()->setText("36");
        d->colourBox()->setCurrentIndex(d->colourBox()->findText(QString::fromUtf8("緑")));
        d->accept();
    });
    const int after = c->view().visibleRows();
    EXPECT_LT(after, before);
    EXPECT_EQ(docs[slot].selRow, after - 1);
    EXPECT_EQ(c->cells().font().pointSize(), 36);
    EXPECT_EQ(ini("ChildFontSize"), "36");
    // The status bar's position counter takes the window font's colour.
    const QColor green(0, 128, 0);
    // The window font's colour is also used outside the document window, so the font command has
    // to pass it on to the status bar.
    EXPECT_EQ(w->statusPanel()->counter(0)->palette().color(QPalette::WindowText), green);
}

}  // namespace
