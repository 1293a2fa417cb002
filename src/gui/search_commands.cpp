/*
 * Chains two modal dialogs and hands the result sets of the second to the code that opens their
 * windows.
 */
#include "gui/search_commands.h"

#include <QWidget>

#include "core/search/search_criteria.h"
#include "core/search/search_results.h"
#include "gui/frm_net_search.h"
#include "gui/frm_select.h"

namespace trovel::gui {

void StartSearch(ProgramState& state, QWidget* mainWindow, int kind)
{
    const std::optional<SearchRequest> request = frmNetSearch::ShowModal(state, mainWindow, kind);
    if (!request) return;  // cancelled
    if (mainWindow) mainWindow->hide();
    // Declared outside the block, so the results outlast the progress window, which is destroyed
    // before the main window returns.
    std::vector<int> sets;
    {
        frmSelect progress(state, *request, mainWindow);
        progress.exec();
        sets = progress.run().results();
    }
    if (mainWindow) mainWindow->show();
    OpenSearchResults(state.docs, sets);
}

}  // namespace trovel::gui
