/*
 * Turns finished result slots into windows in the order given, giving up a slot whose window
 * cannot be created.
 */
#include "core/search/search_results.h"

#include "core/app/command_states.h"
#include "core/data/doc_table.h"
#include "core/platform/host.h"

namespace trovel {

void OpenSearchResults(DocTable& docs, const std::vector<int>& sets)
{
    bool any = false;
    for (const int s : sets) {
        if (!docs[s].occupied()) continue;
        docs.setCurrentSlot(s);
        if (!host().viewCreate(s)) {
            host().message("メモリが足りません。このファイルを閉じます。", Buttons::Ok, Icon::Critical);
            docs.release(s);
            host().viewClose(s);
            continue;
        }
        host().viewTitleChanged(s);
        host().viewRedraw(s);
        any = true;
    }
    // These updates run once for the whole batch, and not at all when no window came up.
    if (any) {
        UpdateCommandStates();
        host().countersChanged();
    }
}

}  // namespace trovel
