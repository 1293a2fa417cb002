// The network table: up to ten networks with a name, a column heading line and the column
// layout of the six fields of interest in their listing lines. Index 0 means "no network".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trovel {

class ProfileFile;

constexpr int kNetworkCount = 10;
constexpr int kFieldCount = 6;

// Field numbers, shared with the search kinds.
enum Field { kFieldData = 1, kFieldId = 2, kFieldDate = 3, kFieldSize = 4, kFieldRefs = 5, kFieldFileName = 6 };

// Built-in network indexes.
enum BuiltinNet { kNifty = 1, kPcvan = 2, kPeople = 3, kYui = 4, kTokyo = 5 };

struct Network {
    std::string name;                           // Shift-JIS; empty = entry unused
    std::string heading;                        // Shift-JIS column heading line
    std::array<int, kFieldCount + 1> start{};   // [1..6]: first column, 0 = no such field
    std::array<int, kFieldCount + 1> length{};  // [1..6]: characters
    bool inUse() const { return !name.empty(); }
};

inline bool ValidNetIndex(int net) { return net >= 1 && net <= kNetworkCount; }

// Networks 1..10; [0] stays empty.
class NetworkTable {
public:
    // Entries 1..5 are the built-in networks, 6..10 unused.
    NetworkTable();

    Network& operator[](int net) { return entries_.at(static_cast<std::size_t>(net)); }
    const Network& operator[](int net) const { return entries_.at(static_cast<std::size_t>(net)); }
    // The name of a network 1..10; "" for any other index.
    const std::string& name(int net) const;

private:
    std::array<Network, kNetworkCount + 1> entries_;
};

// Layout readers; net must be 1..10 and field 1..6 (0 is returned otherwise).
int FieldStart(const NetworkTable& nets, int net, int field);
int FieldLength(const NetworkTable& nets, int net, int field);

// The column heading of built-in network 1..5 as it is shipped (UTF-8), whatever the table holds
// now; "" for other numbers.
const char* BuiltInHeading(int net);

// Section "UseNet": reading replaces every entry whose "NetName"n is not blank; writing stores
// every entry in use and empties the keys of entries no longer in use.
void LoadNetworks(NetworkTable& nets, const ProfileFile& ini);
void SaveNetworks(const NetworkTable& nets, ProfileFile& ini);

// The lowest index whose name equals `name` when both are upper-cased; 0 when none does.
int FindNetwork(const NetworkTable& nets, std::string_view name);

}  // namespace trovel
