// Opening data files into shown windows and redrawing them, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <filesystem>
#include <malloc.h>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/platform/filespec.h"
#include "generate.h"
#include "gui/fonts.h"
#include "gui/frm_child.h"
#include "gui/frm_main.h"
#include "gui/qt_host.h"

namespace {

using namespace trovel;

// One world serves every benchmark here, because starting the program and writing fifty files
// costs far more than one measurement. Each benchmark has to leave it with all data windows
// closed.
struct World {
    std::string dir;
    std::vector<std::string> files;
    std::size_t fileBytes = 0;
    gui::QtHost host;
    std::unique_ptr<ProgramState> state;
    std::unique_ptr<gui::frmMain> main;
    World()
    {
        dir = bench::MakeTempFolder();
        setenv("TROVEL_HOME", dir.c_str(), 1);
        // The settings file must be in the folder before the program state is built from that
        // folder a few lines down.
        std::FILE* ini = std::fopen((dir + "/QX.INI").c_str(), "wb");
        std::fputs("[Settei]\r\nTitleLogo=1\r\nSoundVis=0\r\n", ini);
        std::fclose(ini);
        // All fifty files get the same bytes, so fileBytes is the size of one file and 50 *
        // fileBytes the size of them all.
        const std::string bytes = bench::MakeNiftyDataFile(10000);
        fileBytes = bytes.size();
        for (int i = 1; i <= 50; ++i) {
            files.push_back(dir + "/LIB" + std::to_string(i) + ".DAT");
            std::FILE* f = std::fopen(files.back().c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        // The host is registered before the state and the window are built, and learns of the main
        // window once that exists.
        SetHost(&host);
        state = std::make_unique<ProgramState>(Paths::Resolve(dir));
        main = std::make_unique<gui::frmMain>(*state);
        host.setMainWindow(main.get());
        main->Form_Load({});
        main->resize(1024, 768);
        // After show() the event loop is turned by hand until the window reports its startup
        // finished, so no startup work leaks into a timed section.
        main->show();
        while (!main->startupFinished()) QApplication::processEvents();
    }
    ~World()
    {
        // Teardown runs against the order of construction: the host lets go of the window first,
        // and the window goes before the state it was built on.
        host.setMainWindow(nullptr);
        main.reset();
        state.reset();
        SetHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void closeAll()
    {
        // Data slots count from 1. Events left over from closing are handled here too, while the
        // calling loop has its timing paused.
        for (int s = 1; s <= kMaxDataSlot; ++s)
            if (state->docs[s].occupied()) CloseDocument(*state, s);
        QApplication::processEvents();
    }
};

// A pointer and not a static object, so that main can destroy the windows while the QApplication
// still exists.
std::unique_ptr<World> world;

World& W()
{
    if (!world) world = std::make_unique<World>();
    return *world;
}

std::size_t HeapInUse()
{
    // uordblks counts the bytes in use inside the arenas and hblkhd those in separately mapped
    // blocks. Large allocations appear just in the second, so both are needed.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// One 10000-record file opened into a window that is shown and painted.
void BM_OpenIntoShownWindow(benchmark::State& state)
{
    World& w = W();
    for (auto _ : state) {
        OpenFileSpec(*w.state, FormatFileSpec(w.files[0]));
        // repaint() paints at once, where update() would leave the painting to a later event
        // outside the timed part.
        w.main->subWindow(w.state->docs.currentSlot())->repaint();
        state.PauseTiming();
        w.closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenIntoShownWindow)->Unit(benchmark::kMillisecond);

// One scroll step and the repaint that follows.
void BM_RedrawAfterScrollStep(benchmark::State& state)
{
    World& w = W();
    OpenFileSpec(*w.state, FormatFileSpec(w.files[0]));
    w.main->subWindow(w.state->docs.currentSlot())->showMaximized();
    QApplication::processEvents();
    // With 30 visible rows this selects row 29, so that a Down key has to scroll and not merely
    // move the selection.
    w.state->docs[w.state->docs.currentSlot()].selRow =
        w.main->child(w.state->docs.currentSlot())->view().visibleRows() - 1;
    gui::frmChild* c = w.main->child(w.state->docs.currentSlot());
    QApplication::processEvents();
    for (auto _ : state) {
        // The Down key on the last visible row: one record further, as the user scrolls.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(c, &down);
        QApplication::processEvents();
        // The file has 10000 records. Going back to the top at 9000 keeps the loop away from the
        // end, where Down could scroll no further.
        if (w.state->docs[c->slot()].topLine >= 9000) {
            state.PauseTiming();
            c->view().scrollTo(1);
            c->redraw();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    w.closeAll();
}
BENCHMARK(BM_RedrawAfterScrollStep)->Unit(benchmark::kMicrosecond);

// The fifty files of the window limit opened one after another: the time of each tenth, which
// must not grow, and the memory held by all fifty against their size on disk.
void BM_OpenFiftyFiles(benchmark::State& state)
{
    World& w = W();
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        std::vector<double> tenth(5, 0.0);
        for (int i = 0; i < 50; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            OpenFileSpec(*w.state, FormatFileSpec(w.files[static_cast<std::size_t>(i)]));
            QApplication::processEvents();
            // Whole-number division puts files 0 to 9 into element 0 and files 40 to 49 into
            // element 4, so each sum covers ten files.
            tenth[static_cast<std::size_t>(i / 10)] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        const std::size_t after = HeapInUse();
        state.counters["first10_ms"] = tenth.front();
        state.counters["last10_ms"] = tenth.back();
        // Heap growth over size on disk: 1.5 would mean one and a half bytes held for each byte of
        // the files.
        state.counters["memory_per_file_byte"] =
            static_cast<double>(after - before) / static_cast<double>(50 * w.fileBytes);
        state.counters["windows"] = w.state->docs.dataWindowCount();
        state.PauseTiming();
        w.closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFiftyFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The fifty files in one request, as a multiple selection of the open dialog, a recent entry
// or the command line gives them, until every window is shown and painted.
void BM_OpenFiftyFilesAtOnce(benchmark::State& state)
{
    World& w = W();
    std::vector<std::string> names;
    // Cuts the folder and its slash off, since the folder is passed once beside the bare names:
    // DIR/LIB7.DAT becomes LIB7.DAT.
    for (const std::string& f : w.files) names.push_back(f.substr(w.dir.size() + 1));
    const std::string spec = FormatFileSpec(w.dir, names);
    for (auto _ : state) {
        OpenFileSpec(*w.state, spec);
        QApplication::processEvents();
        for (QMdiSubWindow* s : w.main->mdiArea()->subWindowList()) s->repaint();
        state.PauseTiming();
        if (w.state->docs.dataWindowCount() != 50) state.SkipWithError("not all fifty windows opened");
        w.closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFiftyFilesAtOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is constructed, which reads it. A platform already
    // chosen in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    gui::ApplyJapaneseUiFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Widgets must not outlive the QApplication, which is destroyed when main returns.
    world.reset();
    return 0;
}
