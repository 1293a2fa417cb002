// The printer behind a print run: lines in the print font on the same character-cell grid as
// the document windows, one below the other from the top of the printable area, a new page
// whenever the page is full.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <memory>
#include <string_view>

#include "core/data/print_run.h"
#include "core/prefs/settings.h"
#include "gui/cell_text.h"

class QPrinter;

namespace trovel::gui {

// The print font of the settings, sized for a device of `dpi` dots per inch.
QFont PrintQFont(const Settings& settings, int dpi);

class PrinterOutput : public PrintOutput {
public:
    // Prints on `printer` in the print font and colour of `settings`.
    PrinterOutput(QPrinter& printer, const Settings& settings);
    ~PrinterOutput() override;
    PrinterOutput(const PrinterOutput&) = delete;
    PrinterOutput& operator=(const PrinterOutput&) = delete;

    // Each copy is a job of its own on a printer. A printer that writes a file (a PDF) would
    // replace the file with every job, so there the copies follow one another in the one file,
    // each from a new page, and finish() closes the file.
    void beginJob() override;
    void printLine(std::string_view sjis) override;
    void endJob() override;
    void abortJob() noexcept override;
    // Ends the output after the run; throws with the error text when the file cannot be
    // completed. Does nothing when no job was started.
    void finish();

    const CellText& cells() const { return *cells_; }
    // Lines that fit on a page.
    int linesPerPage() const { return rows_; }
    // Pages begun so far.
    int pages() const { return pages_; }

private:
    bool writesFile() const;
    void newPage();

    QPrinter& printer_;
    QColor colour_;
    std::unique_ptr<CellText> cells_;
    QPainter painter_;
    int row_ = 0;
    int rows_ = 1;
    int cellsWide_ = 1;
    int pages_ = 0;
};

}  // namespace trovel::gui
