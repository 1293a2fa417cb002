// The library information of a document (network, Command, Msg1, Msg2) as the library
// information dialog edits it.
#pragma once

#include <string>
#include <vector>

#include "core/data/doc_table.h"
#include "core/net/network_table.h"

namespace trovel {

class LibraryInfoModel {
public:
    // Opens the model for a slot: the caption, the list of network names and the texts.
    LibraryInfoModel(DocTable& docs, const NetworkTable& nets, int slot);

    int slot() const { return slot_; }
    // "ライブラリ情報変更" + the slot caption from its first " [" on (UTF-8).
    std::string caption() const;
    // The names of networks 1..10 in use, in index order (UTF-8), and the entry to select.
    const std::vector<std::string>& names() const { return names_; }
    int selected() const { return selected_; }
    // The texts as the dialog shows them (UTF-8). The Command box is disabled for results.
    std::string command() const;
    std::string msg1() const;
    std::string msg2() const;
    bool commandEnabled() const;

    // OK with the dialog's values (UTF-8). A text that the user left as it was shown keeps its
    // original bytes.
    void accept(const std::string& networkName, const std::string& command, const std::string& msg1,
                const std::string& msg2);
    // The names again, after the add-network dialog.
    void refillNames();

private:
    DocTable& docs_;
    const NetworkTable& nets_;
    int slot_;
    std::vector<std::string> names_;
    std::vector<int> indexes_;
    int selected_ = 0;
};

// After names or headings of networks changed: data windows whose caption names a network by
// a name that is no longer its name get the new name and are marked changed; every data
// window's heading row is refreshed.
void UpdateCaptionsAfterNetworkChange(DocTable& docs, const NetworkTable& nets);

}  // namespace trovel
