// The main window started on the offscreen platform (without the logo), with data windows
// opened from files, for the tests of the windows and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/platform/filespec.h"
#include "core/text/codec.h"
#include "gui/frm_child.h"
#include "gui/frm_main.h"
#include "gui_host.h"
#include "support/temp_dir.h"

namespace trovel::test {

// A library data file: `records` entries numbered from `records` down to 1, every
// `savedEvery`-th one marked.
inline std::string LibraryFile(const std::string& net, const std::string& command, int records, int savedEvery = 0)
{
    std::string s = "NetName=" + net + "\r\nCommand=" + command + "\r\nMsg1=" + Sj("＜テストフォーラム＞") + "\r\n";
    for (int i = records; i >= 1; --i) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%5d ABC%05d 96/05/03   12345   12   SAMPLE%02d.LZH ",
                      savedEvery > 0 && i % savedEvery == 0 ? "*" : "", i, i, i % 100);
        s += buf + Sj("通信ソフト") + "\r\n";
    }
    return s;
}

class MainWindowTest : public ::testing::Test {
protected:
    TempDir home;
    ProgramState state{Paths::Resolve(home.path().string())};
    DocTable& docs = state.docs;
    Settings& settings = state.settings;
    GuiHost ui;
    std::unique_ptr<gui::frmMain> w;

    void SetUp() override
    {
        setenv("TROVEL_HOME", home.path().c_str(), 1);
        home.write("QX.INI", "[Settei]\r\nTitleLogo=1\r\n");
        w = std::make_unique<gui::frmMain>(state);
        ui.setMainWindow(w.get());
        ASSERT_TRUE(w->Form_Load({}));
        w->resize(900, 700);
        w->show();
        for (int i = 0; i < 200 && !w->startupFinished(); ++i) QTest::qWait(10);
    }
    void TearDown() override
    {
        w.reset();
        unsetenv("TROVEL_HOME");
    }
    // Opens a file into a new window; returns its slot.
    int open(const std::string& name, const std::string& bytes)
    {
        OpenFileSpec(state, FormatFileSpec(home.write(name, bytes)));
        QApplication::processEvents();
        return docs.currentSlot();
    }
    // Gives records first..last of a slot new marks.
    void markNew(int slot, int first, int last)
    {
        for (int r = first; r <= last; ++r) docs.setMark(slot, r, kNewMark);
    }
    QString title(int slot) const { return w->subWindow(slot)->windowTitle(); }
    void activate(int slot)
    {
        w->mdiArea()->setActiveSubWindow(w->subWindow(slot));
        QApplication::processEvents();
        docs.setCurrentSlot(slot);
    }
};

// Pixels of a widget's rendering close to a colour: the text drawn in it.
inline int PixelsNear(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 90) ++n;
        }
    return n;
}

// Saves a widget's rendering under $TROVEL_SCREENSHOT_DIR when that is set, to be looked at.
inline void SaveScreenshot(QWidget* widget, const char* name)
{
    if (const char* dir = std::getenv("TROVEL_SCREENSHOT_DIR"))
        widget->grab().save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(name));
}

}  // namespace trovel::test
