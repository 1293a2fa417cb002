#include "core/data/library_info.h"

#include "core/data/doc_table.h"
#include "core/net/network_table.h"
#include "core/platform/host.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

// The content for a text the dialog returns: the original bytes when it was not changed.
std::string Content(const std::string& shown, const std::string& original)
{
    return shown == ToUtf8(original) ? original : ToSjis(shown);
}

}  // namespace

LibraryInfoModel::LibraryInfoModel(int slot) : slot_(slot) { refillNames(); }

void LibraryInfoModel::refillNames()
{
    names_.clear();
    indexes_.clear();
    selected_ = 0;
    const int net = DocTable[slot_].netIndex;
    for (int k = 1; k <= kNetworkCount; ++k) {
        if (!NetworkTable[static_cast<std::size_t>(k)].inUse()) continue;
        if (k == net) selected_ = static_cast<int>(names_.size());
        names_.push_back(ToUtf8(NetworkTable[static_cast<std::size_t>(k)].name));
        indexes_.push_back(k);
    }
}

std::string LibraryInfoModel::caption() const
{
    const std::string& c = DocTable[slot_].caption;
    const std::size_t p = c.find(" [");
    return "ライブラリ情報変更" + (p == std::string::npos ? std::string() : ToUtf8(c.substr(p)));
}

std::string LibraryInfoModel::command() const { return commandEnabled() ? ToUtf8(DocTable[slot_].command) : ""; }
std::string LibraryInfoModel::msg1() const { return ToUtf8(DocTable[slot_].msg1); }
std::string LibraryInfoModel::msg2() const { return ToUtf8(DocTable[slot_].msg2); }
bool LibraryInfoModel::commandEnabled() const { return IsDataSlot(slot_); }

void LibraryInfoModel::accept(const std::string& networkName, const std::string& command, const std::string& msg1,
                              const std::string& msg2)
{
    DocSlot& d = DocTable[slot_];
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == networkName) {
            d.netIndex = indexes_[i];
            break;
        }
    }
    if (IsDataSlot(slot_)) d.command = sj::Upper(sj::Trim(Content(command, d.command)));
    d.msg1 = Content(msg1, d.msg1);
    d.msg2 = Content(msg2, d.msg2);
    if (!d.caption.empty() && d.caption.rfind(" [", 0) != 0 && ValidNetIndex(d.netIndex)) {
        // The old name ends where " [" begins; a name may itself hold blanks.
        const std::size_t rest = d.caption.find(" [");
        d.caption = NetworkTable[static_cast<std::size_t>(d.netIndex)].name +
                    (rest == std::string::npos ? std::string() : d.caption.substr(rest));
        MarkChanged(slot_);
        host().viewTitleChanged(slot_);
        host().viewHeadingChanged(slot_);
    }
}

}  // namespace trovel
