/*
 * Prints one document to a PDF from the command line, with a Host that writes to stderr in place
 * of dialogs. The arguments are first parsed into a request; PrintToPdf then loads the settings,
 * opens the document and drives a PrintRun to its end on a PrinterOutput. The pages go to a
 * temporary file that is renamed to the requested name after the output has been closed without
 * error. Each failure returns 2 before that rename, so an existing PDF stays as it was.
 */
#include "gui/print_to_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

#include "core/app/file_commands.h"
#include "core/app/program_state.h"
#include "core/app/settings.h"
#include "core/data/print_run.h"
#include "core/platform/file_io.h"
#include "core/platform/host.h"
#include "gui/printer_output.h"

namespace trovel::gui {

namespace {

// Messages on stderr; a question takes its default button, so a doubtful file is not opened
// and a file of an unknown network is not given one.
class PdfHost : public Host {
public:
    bool errorShown = false;
    // Buttons count from 1, so with Yes, No and Cancel a default of 2 gives No and 3 gives Cancel.
    // Other values take the first button.
    Answer message(const std::string& text, Buttons buttons, Icon, int defaultButton, const std::string&) override
    {
        std::fprintf(stderr, "trovel: %s\n", text.c_str());
        switch (buttons) {
        case Buttons::Ok: errorShown = true; return Answer::Ok;
        case Buttons::OkCancel: return defaultButton == 2 ? Answer::Cancel : Answer::Ok;
        case Buttons::YesNo: return defaultButton == 2 ? Answer::No : Answer::Yes;
        case Buttons::YesNoCancel:
            return defaultButton == 2 ? Answer::No : defaultButton == 3 ? Answer::Cancel : Answer::Yes;
        }
        return Answer::Ok;
    }
    // Nobody can type an answer here, so the caller gets no value, as after a cancelled box.
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
};

void Fail(const std::string& text) { std::fprintf(stderr, "trovel: %s\n", text.c_str()); }

bool ParseCopies(const std::string& text, int& copies)
{
    // Four digits at most keep std::stoi within int, and the digit test rules out signs and
    // spaces. "0012" gives 12; "0" passes this line and is refused by the range test below.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    copies = std::stoi(text);
    return copies >= 1;
}

}  // namespace

bool WantsPrintToPdf(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a == "--print-to-pdf") return true;
    return false;
}

std::optional<PrintToPdfRequest> ParsePrintToPdf(const std::vector<std::string>& args, std::string& error)
{
    PrintToPdfRequest r;
    // These flags let each option count once. A second --copies no longer matches its branch and
    // ends in the one for unknown options.
    bool output = false, copies = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--print-to-pdf" && !output) {
            if (i + 1 >= args.size()) {
                error = "--print-to-pdf の後に出力する PDF ファイルを指定してください。";
                return std::nullopt;
            }
            // The increment steps over the value, so the loop doesn't read the PDF name again as
            // the file to print.
            r.output = args[++i];
            output = true;
        } else if (a == "--copies" && !copies) {
            if (i + 1 >= args.size() || !ParseCopies(args[i + 1], r.copies)) {
                error = "--copies には 1 から 9999 までの部数を指定してください。";
                return std::nullopt;
            }
            ++i;
            copies = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            error = "使えないオプションです: " + a;
            return std::nullopt;
        } else if (r.file.empty()) {
            r.file = a;
        } else {
            error = "印刷するファイルは1つだけ指定してください。";
            return std::nullopt;
        }
    }
    if (!output || r.output.empty() || r.file.empty()) {
        error = "使い方: trovel --print-to-pdf 出力.pdf [--copies 部数] ファイル";
        return std::nullopt;
    }
    return r;
}

int PrintToPdf(const PrintToPdfRequest& request)
{
    PdfHost pdfHost;
    Host* previous = &host();
    SetHost(&pdfHost);
    // Puts the previous Host back on every way out. It is declared after pdfHost and therefore
    // destroyed before it, so the global Host does not point to a dead object.
    struct Restore {
        Host* h;
        ~Restore() { SetHost(h); }
    } restore{previous};

    const std::string file = QFileInfo(QString::fromStdString(request.file)).absoluteFilePath().toStdString();
    const QString output = QFileInfo(QString::fromStdString(request.output)).absoluteFilePath();
    ProgramState state;
    LoadSettings(state.paths, state.settings, state.networks);
    if (!IsRegularFile(file)) {
        Fail("「" + file + "」\nファイルが見つかりません。");
        return 2;
    }
    OpenedFiles opened;
    OpenOneFile(state, file, opened);
    if (opened.windows.empty()) {
        Fail("「" + file + "」を開けませんでした。");
        return 2;
    }
    const int slot = opened.windows.front();

    // The PDF is written beside OUT.pdf under a name of its own and takes OUT.pdf's name only
    // when it is complete.
    QTemporaryFile part(QFileInfo(output).absolutePath() + "/.trovel-print-XXXXXX.pdf");
    if (!part.open()) {
        Fail(output.toStdString() + "\n" + part.errorString().toStdString());
        return 2;
    }
    // Only the name is needed from here on: the printer opens the file itself. The file stays on
    // disk until part is destroyed.
    part.close();
    {
        // The printer lives in a block of its own, so it is gone before the file is renamed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part.fileName());
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(QFileInfo(QString::fromStdString(file)).fileName());
        try {
            PrinterOutput out(printer, state.settings);
            // No event loop or timer drives the run here; the loop calls tick() until the run
            // closes itself.
            PrintRun run(state.docs, state.networks, state.sounds, pdfHost, slot, request.copies, out);
            while (!run.closed()) run.tick();
            // On this return the destructor of part removes the unfinished file.
            if (!run.completed()) return 2;  // the error is on stderr
            if (out.pages() == 0) {
                // Nothing was printed: the file holds one empty page.
                QPainter blank;
                // Beginning and ending a painter without drawing produces the empty page. The
                // finish() below then has nothing to close, as no job was started.
                if (!blank.begin(&printer) || !blank.end())
                    throw std::runtime_error(output.toStdString() + "\n書き込めません。");
            }
            // Errors in closing the file come out here as exceptions, still ahead of the rename.
            out.finish();
        } catch (const std::exception& e) {
            Fail(e.what());
            return 2;
        }
    }
    std::error_code ec;
    // Both names are in the same directory, so the rename needs no copying and replaces an
    // existing PDF in one step.
    std::filesystem::rename(part.fileName().toStdString(), output.toStdString(), ec);
    if (ec) {
        Fail(output.toStdString() + "\n" + ec.message());
        return 2;
    }
    part.setAutoRemove(false);
    // The temporary file was made for its owner alone; the PDF gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask can only be read by setting it, hence the two calls above. With a mask of 022 the PDF
    // gets 0644. A failure here leaves the result at 0, as the PDF is already in place.
    std::filesystem::permissions(output.toStdString(), static_cast<std::filesystem::perms>(0666 & ~mask), ec);
    return 0;
}

}  // namespace trovel::gui
