// The printing commands of the File menu: print (Ctrl+P, toolbar button 6) and the printer
// set-up (button 7), on the one printer of the run.
#pragma once

#include <QPrinter>

#include "core/app/program_state.h"

class QDialog;
class QWidget;

namespace trovel::gui {

// Prints the document of `slot` in `copies` copies on `printer` through the modal frmPrint.
// True when every copy was printed to its end.
bool PrintDocument(ProgramState& state, int slot, int copies, QPrinter& printer, QWidget* parent);

// Gives a system dialog a help button (where it has a button box) and F1, for a help topic.
void AddHelpButton(QDialog* dialog, int context);

class PrintCommands {
public:
    PrintCommands();

    // The printer whose set-up lasts for the run.
    QPrinter& printer() { return printer_; }

    // The print dialog with 1 copy, collation and no page range or selection; after OK the
    // document of CurrentSlot is printed in the copies chosen. Cancel ends quietly.
    void mnuPrint_Click(ProgramState& state, QWidget* parent);
    // The page set-up dialog (paper, orientation, margins) on the same printer.
    void mnuPrintSet_Click(QWidget* parent);

private:
    QPrinter printer_;
};

}  // namespace trovel::gui
