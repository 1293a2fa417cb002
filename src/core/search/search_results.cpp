#include "core/search/search_results.h"

#include "core/app/command_states.h"
#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/platform/host.h"
#include "core/text/codec.h"

namespace trovel {

namespace {

bool IsMarked(const DocSlot& d) { return d.caption.size() >= 2 && d.caption[0] == '_' && d.caption[1] == '/'; }

}  // namespace

void OpenSearchResults()
{
    bool any = false;
    for (int s = kMinResultSlot; s <= -1; ++s) {
        DocSlot& d = DocTable[s];
        if (!IsMarked(d) || !ValidNetIndex(d.netIndex)) continue;
        CurrentSlot = s;
        d.caption = NetworkTable[static_cast<std::size_t>(d.netIndex)].name + Sj(" [検索結果]");
        d.title = "*" + d.caption;
        d.topLine = 1;
        d.selRow = 0;
        if (!host().viewCreate(s)) {
            host().message("メモリが足りません。このファイルを閉じます。", Buttons::Ok, Icon::Critical);
            --resultWindowCount;
            ReleaseSlot(s);
            CurrentSlot = 0;
            host().viewClose(s);
            continue;
        }
        host().viewTitleChanged(s);
        host().viewRedraw(s);
        any = true;
    }
    if (any) {
        UpdateCommandStates();
        host().countersChanged();
    }
}

}  // namespace trovel
