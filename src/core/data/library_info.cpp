/*
 * Shows a document slot's stored Shift-JIS texts to a dialog as UTF-8 and writes the answers back
 * on accept(). names_ and indexes_ run in parallel, so a chosen name leads back to its network
 * index. A separate function carries changed network names into the captions of data windows.
 */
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
    // Compared as UTF-8, because a conversion there and back need not give the same bytes.
    return shown == ToUtf8(original) ? original : ToSjis(shown);
}

}  // namespace

LibraryInfoModel::LibraryInfoModel(DocTable& docs, const NetworkTable& nets, int slot)
    : docs_(docs), nets_(nets), slot_(slot)
{
    refillNames();
}

void LibraryInfoModel::refillNames()
{
    names_.clear();
    indexes_.clear();
    selected_ = 0;
    const int net = docs_[slot_].netIndex;
    for (int k = 1; k <= kNetworkCount; ++k) {
        if (!nets_[k].inUse()) continue;
        // Taken before the push, the size is the position this network gets: with 1, 3 and 7 in
        // use, network 7 is entry 2.
        if (k == net) selected_ = static_cast<int>(names_.size());
        names_.push_back(ToUtf8(nets_[k].name));
        indexes_.push_back(k);
    }
}

std::string LibraryInfoModel::caption() const
{
    const DocSlot& d = docs_[slot_];
    if (!d.occupied()) return "ライブラリ情報変更";
    return "ライブラリ情報変更" + ToUtf8(" [" + d.captionLabel + "]");
}

std::string LibraryInfoModel::command() const { return commandEnabled() ? ToUtf8(docs_[slot_].command) : ""; }
std::string LibraryInfoModel::msg1() const { return ToUtf8(docs_[slot_].msg1); }
std::string LibraryInfoModel::msg2() const { return ToUtf8(docs_[slot_].msg2); }
bool LibraryInfoModel::commandEnabled() const { return IsDataSlot(slot_); }

void LibraryInfoModel::accept(const std::string& networkName, const std::string& command, const std::string& msg1,
                              const std::string& msg2)
{
    DocSlot& d = docs_[slot_];
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // The first of several equal names wins; a name not in the list leaves the network as it
        // was.
        if (names_[i] == networkName) {
            d.netIndex = indexes_[i];
            break;
        }
    }
    // For other slots command() gave an empty text, and storing that would wipe the command.
    // Trimming and upper-casing also apply to an unchanged text.
    if (IsDataSlot(slot_)) d.command = sj::Upper(sj::Trim(Content(command, d.command)));
    d.msg1 = Content(msg1, d.msg1);
    d.msg2 = Content(msg2, d.msg2);
    // A caption that names no network (a file being opened) is finished by the opening.
    if (d.occupied() && !d.captionName.empty() && ValidNetIndex(d.netIndex)) {
        d.captionName = nets_[d.netIndex].name;
        d.changed = true;
        host().viewTitleChanged(slot_);
        host().viewHeadingChanged(slot_);
    }
}

void UpdateCaptionsAfterNetworkChange(DocTable& docs, const NetworkTable& nets)
{
    for (int s = 1; s <= kMaxDataSlot; ++s) {
        DocSlot& d = docs[s];
        if (!d.occupied() || d.captionName.empty()) continue;
        if (ValidNetIndex(d.netIndex)) {
            const std::string& name = nets[d.netIndex].name;
            if (d.captionName != name) {
                d.captionName = name;
                d.changed = true;
                host().viewTitleChanged(s);
            }
        }
        // Outside the name test, because a heading can change while the name stays.
        host().viewHeadingChanged(s);
    }
}

}  // namespace trovel
