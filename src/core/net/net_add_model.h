// The add-network dialog without widgets: working copies of the ten networks, the network on
// show, and what each control does to them.
#pragma once

#include <optional>
#include <string>

#include "core/net/network_table.h"

namespace trovel {

class NetAddModel {
public:
    // Working copies of networks 1..10; names trimmed.
    explicit NetAddModel(const NetworkTable& table);

    // The network on show (1..10, the scroll bar's value).
    int current() const { return current_; }
    void show(int v);
    // "設定 (" + v + ")"
    std::string frameCaption() const;

    const Network& network(int v) const { return copies_[v]; }
    // The texts of the boxes as shown (UTF-8): 0 name, 1 heading, 2..7 starts, 8..13 lengths
    // (a number of 0 shows as an empty box).
    std::string boxText(int index) const;
    // A field's switch: ticked when its start is not 0.
    bool fieldOn(int field) const { return network(current_).start[static_cast<std::size_t>(field)] != 0; }

    // A box changed (UTF-8 text as typed).
    void textChanged(int index, const std::string& text);
    // A field's switch was clicked; ticked takes start and length from the boxes' texts.
    void checkClicked(int field, bool ticked, const std::string& startText, const std::string& lengthText);

    // Whether a number box accepts a typed character (Backspace always; digits while the box
    // holds at most 3 characters; Enter never).
    static bool AcceptsKey(int index, char32_t key, int currentLength);

    // OK: the copies become the network table and section "UseNet" of the settings file at
    // iniPath is written. The error text when the file could not be written (the table has
    // changed all the same); the caller then lets the open windows follow and reports it.
    std::optional<std::string> accept(NetworkTable& table, const std::string& iniPath) const;

private:
    NetworkTable copies_;
    int current_ = 1;
};

}  // namespace trovel
