/*
 * Runs the program either as a command that writes a PDF without a window or as the desktop
 * application. The print command is checked first because it needs another application object and
 * returns its own exit code. Otherwise switches and files are separated, Qt and the host are set
 * up, and Form_Load decides whether the event loop starts. Termination signals reach the main
 * window through a socket pair that the event loop watches.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTranslator>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/app/program_state.h"
#include "core/platform/host.h"
#include "gui/fonts.h"
#include "gui/frm_main.h"
#include "gui/print_to_pdf.h"
#include "gui/qt_host.h"
#include "gui/qt_translations.h"

namespace {

const char* const kUsage = "使い方: trovel [--help] [--version] [ファイル指定]\n"
                           "       trovel --print-to-pdf 出力.pdf [--copies 部数] ファイル\n"
                           "  ファイル指定  開くデータファイル(ワイルドカード可、複数可)\n"
                           "  --version     版数を表示します\n"
                           "  --print-to-pdf 出力.pdf [--copies 部数] ファイル\n"
                           "                ファイルを印刷と同じ体裁と印刷フォントで PDF に書き出して終了します。\n"
                           "                ウィンドウは表示しません。終了コードは 0 (完了) か 2 (エラー) です。\n"
                           "  --startup-timing  起動が終わったところで所要時間とメモリ使用量を表示して終了します\n";

// Returns -1 where the proc file or its line is missing. strtol skips the padding and stops at the
// unit, so "VmRSS:   51200 kB" gives 51200.
long ResidentKilobytes()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

// SIGTERM and SIGHUP (a session that ends) close the main window as its close box would, so
// that the exit sequence runs; the handler only writes a byte that the event loop reads.
int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    // A signal handler may call only a few functions; write is among them, while Qt's are not.
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &b, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    // Started first, so that the reported time includes argument handling and Qt's own start.
    QElapsedTimer clock;
    clock.start();
    if (const std::vector<std::string> all(argv + 1, argv + argc); trovel::gui::WantsPrintToPdf(all)) {
        std::string error;
        const auto request = trovel::gui::ParsePrintToPdf(all, error);
        if (!request) {
            std::fprintf(stderr, "trovel: %s\n", error.c_str());
            return 2;
        }
        // No window is shown: without a platform of its own the command needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The constructor picks the platform, so the variable above has to be set before it.
        QGuiApplication app(argc, argv);
        return trovel::gui::PrintToPdf(*request);
    }
    std::vector<std::string> args;
    bool timing = false;
    // Help and version return from inside this loop, before QApplication exists, and so need no
    // display.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("trovel %s\n", TROVEL_VERSION);
            return 0;
        }
        if (a == "--startup-timing") {
            timing = true;
            continue;
        }
        // Paths are made absolute so that the recent-file list and a running instance that
        // takes the hand-over find them from anywhere.
        args.push_back(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath().toStdString());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovel"));
    // The launcher the desktop shows this program's windows under.
    QGuiApplication::setDesktopFileName(QStringLiteral("trovel"));
    trovel::gui::ApplyJapaneseUiFont();
    // As a local declared after app, the translator outlives the window and is destroyed before
    // the application.
    QTranslator qtTexts;
    trovel::gui::InstallQtTranslations(qtTexts);
    trovel::gui::QtHost qtHost;
    trovel::SetHost(&qtHost);
    int rc = 0;
    {
        // This block destroys the window first, then the state it was given, and both before the
        // host is withdrawn below.
        trovel::ProgramState state;
        trovel::gui::frmMain w(state);
        qtHost.setMainWindow(&w);
        if (timing) {
            w.onStartupFinished = [&] {
                std::fprintf(stderr, "startup_ms=%lld rss_kb=%ld\n", static_cast<long long>(clock.elapsed()),
                             ResidentKilobytes());
                QApplication::exit(0);
            };
        }
        std::unique_ptr<QSocketNotifier> signalNotifier;
        // If the pair cannot be made, no handler is installed and the signals keep their previous
        // action. The notifier exists before the handlers, so a byte written by them has a reader.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
            signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
            QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &w, [&w] {
                char b;
                // The byte has to be taken out, or the notifier would fire again at once.
                [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &b, 1);
                w.close();
            });
            std::signal(SIGTERM, OnSignal);
            std::signal(SIGHUP, OnSignal);
        }
        // When Form_Load returns false, no window is shown, the event loop is skipped and the exit
        // code stays 0.
        if (w.Form_Load(args)) {
            w.show();
            rc = app.exec();
        }
        // Cleared while the window still exists, so the host keeps no pointer to it during its
        // destruction.
        qtHost.setMainWindow(nullptr);
    }
    trovel::SetHost(nullptr);
    return rc;
}
