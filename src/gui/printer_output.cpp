/*
 * Draws the lines of a print run on a QPrinter, keeping the current row and starting a page when
 * the rows run out. beginJob opens the painter, or adds a page when it is still open, and measures
 * the page in rows and cells; printLine needs those values. An open painter is the sign of a
 * started output: endJob closes it on a real printer but leaves it open for a file, which finish()
 * closes after the last copy. Failures are thrown as std::runtime_error.
 */
#include "gui/printer_output.h"

#include <QFile>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/app/font_command.h"
#include "gui/colours.h"
#include "gui/fonts.h"
#include "gui/text.h"

namespace trovel::gui {

namespace {

// Why the printer (or its file) could not be opened, as the system says it.
std::string OpenErrorText(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    if (file.isEmpty()) return ToStd(QString::fromUtf8("プリンタ「%1」に印刷できません。").arg(printer.printerName()));
    QString reason;
    const bool existed = QFile::exists(file);
    // Opening for append shows the system's reason without cutting off what an existing file
    // holds.
    QFile probe(file);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) reason = probe.errorString();
    probe.close();
    // The probe itself creates a file that was not there, so that one is removed again.
    if (!existed && reason.isEmpty()) QFile::remove(file);
    if (reason.isEmpty()) reason = QString::fromUtf8("ファイルに書き込めません。");
    return ToStd(file + "\n" + reason);
}

}  // namespace

// A point is 1/72 inch: 10 points at 600 dpi are 83.3, rounded to 83 pixels. The lower limit of 1
// is there because Qt accepts no pixel size of 0.
QFont PrintQFont(const Settings& settings, int dpi)
{
    const FontRecord record = GetFontRecord(settings, FontRecordKind::Print);
    QFont f = RecordQFont(record);
    // A pixel size makes the metrics and the glyphs those of the printer, not of the screen.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pointSizeF() * dpi / 72.0))));
    return f;
}

PrinterOutput::PrinterOutput(QPrinter& printer, const Settings& settings)
    : printer_(printer), colour_(FromBgr(settings.PrintColor, Qt::black)),
      cells_(std::make_unique<CellText>(PrintQFont(settings, printer.resolution())))
{ }

PrinterOutput::~PrinterOutput()
{
    // Reached with an open painter when a run ends without finish(); the result is not checked, as
    // a destructor must not throw.
    if (painter_.isActive()) painter_.end();
}

bool PrinterOutput::writesFile() const { return !printer_.outputFileName().isEmpty(); }

void PrinterOutput::beginJob()
{
    if (painter_.isActive()) {
        // The next copy in the same file.
        newPage();
    } else {
        if (!painter_.begin(&printer_)) throw std::runtime_error(OpenErrorText(printer_));
        pages_ = 1;
        row_ = 0;
    }
    painter_.setPen(colour_);
    painter_.setFont(cells_->font());
    rows_ = std::max(1, printer_.height() / cells_->lineHeight());
    // Division drops the remainder, and the extra cell covers the strip left at the right edge:
    // 1000 dots with cells of 30 give 33 + 1. Rows get no such extra, so no line is cut at the
    // bottom.
    cellsWide_ = std::max(1, printer_.width() / cells_->cellWidth() + 1);
}

void PrinterOutput::newPage()
{
    if (!printer_.newPage()) throw std::runtime_error(OpenErrorText(printer_));
    ++pages_;
    row_ = 0;
}

void PrinterOutput::printLine(std::string_view sjis)
{
    // The page is changed before a line and not after one, so a document that exactly fills its
    // last page leaves no blank page behind.
    if (row_ >= rows_) newPage();
    if (printer_.printerState() == QPrinter::Error) throw std::runtime_error(OpenErrorText(printer_));
    cells_->draw(painter_, 0, row_ * cells_->lineHeight(), sjis, cellsWide_);
    ++row_;
}

void PrinterOutput::endJob()
{
    if (writesFile() || !painter_.isActive()) return;
    if (!painter_.end() || printer_.printerState() == QPrinter::Error)
        throw std::runtime_error(OpenErrorText(printer_));
}

void PrinterOutput::abortJob() noexcept
{
    if (!painter_.isActive()) return;
    // The abort comes before the painter ends, as ending it would complete the job.
    if (!writesFile()) printer_.abort();
    painter_.end();
}

void PrinterOutput::finish()
{
    if (!painter_.isActive()) return;
    if (!painter_.end() || printer_.printerState() == QPrinter::Error)
        throw std::runtime_error(OpenErrorText(printer_));
}

}  // namespace trovel::gui
