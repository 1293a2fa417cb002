/*
 * Shows the print and page set-up dialogs on one QPrinter that the command object keeps, and puts
 * a print run behind a modal window. The print command needs an occupied current document; it
 * resets the job settings, reads the chosen copies back from the printer and passes them to
 * PrintDocument. That function lets the window do the run, takes its result and then closes the
 * output.
 */
#include "gui/print_commands.h"

#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <algorithm>
#include <exception>

#include "core/platform/host.h"
#include "gui/frm_print.h"
#include "gui/help_window.h"
#include "gui/printer_output.h"

namespace trovel::gui {

bool PrintDocument(ProgramState& state, int slot, int copies, QPrinter& printer, QWidget* parent)
{
    // Declared outside the block, so the output outlives the window that prints on it.
    PrinterOutput out(printer, state.settings);
    bool completed = false;
    {
        frmPrint window(state, slot, copies, out, parent);
        window.exec();
        completed = window.run().completed();
    }
    try {
        // Closing the output can still fail, for a file above all; the result is then false even
        // after a completed run.
        out.finish();
    } catch (const std::exception& e) {
        host().message(e.what());
        return false;
    }
    return completed;
}

void AddHelpButton(QDialog* dialog, int context)
{
    BindHelpKey(dialog, context);
    auto* box = dialog->findChild<QDialogButtonBox*>();
    if (!box) return;
    QPushButton* help = box->addButton(QDialogButtonBox::Help);
    help->setText(QString::fromUtf8("ヘルプ(&H)"));
    QObject::connect(box, &QDialogButtonBox::helpRequested, dialog,
                     [context] { HelpWindow::instance()->showContext(context); });
}

PrintCommands::PrintCommands() : printer_(QPrinter::HighResolution) { }

void PrintCommands::mnuPrint_Click(ProgramState& state, QWidget* parent)
{
    const int slot = state.docs.currentSlot();
    if (slot == 0 || !state.docs[slot].occupied()) return;
    // The printer keeps its settings between commands, so the last job's copies and range are
    // cleared here.
    printer_.setCopyCount(1);
    printer_.setCollateCopies(true);
    printer_.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&printer_, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    AddHelpButton(&dialog, 1);
    if (dialog.exec() != QDialog::Accepted) return;
    // Each copy is a job of its own, so the printer makes one copy of each.
    const int copies = std::max(1, printer_.copyCount());
    // With 3 copies chosen the run starts three jobs; a count left at 3 would ask the printer for
    // nine.
    printer_.setCopyCount(1);
    PrintDocument(state, slot, copies, printer_, parent);
}

void PrintCommands::mnuPrintSet_Click(QWidget* parent)
{
    QPageSetupDialog dialog(&printer_, parent);
    AddHelpButton(&dialog, 2);
    dialog.exec();
}

}  // namespace trovel::gui
