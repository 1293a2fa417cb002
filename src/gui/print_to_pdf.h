// Printing without a window: trovel --print-to-pdf OUT.pdf [--copies N] FILE opens FILE as the
// open command does, prints it through the page layout and the print font of the print command
// into OUT.pdf, and ends. Messages go to stderr; questions take their default answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trovel::gui {

struct PrintToPdfRequest {
    std::string output;  // the PDF file to write
    std::string file;    // the data or result file to print
    int copies = 1;
};

// True when the command line asks for printing to PDF.
bool WantsPrintToPdf(const std::vector<std::string>& args);

// Reads "--print-to-pdf OUT.pdf [--copies N] FILE" (--copies may stand anywhere after the output
// name). Nothing, with the reason in `error`, when the arguments do not fit.
std::optional<PrintToPdfRequest> ParsePrintToPdf(const std::vector<std::string>& args, std::string& error);

// Runs the command in a QGuiApplication that exists: 0 when the PDF was written, 2 on any error
// (the file not opened, the PDF not written). OUT.pdf is replaced only by a complete file. A
// document without records gives a PDF of one empty page.
int PrintToPdf(const PrintToPdfRequest& request);

}  // namespace trovel::gui
