/*
 * Holds the layouts of the built-in networks and moves the table between memory and the settings.
 * A new table starts with the built-in entries, LoadNetworks() lays the named entries of the
 * settings over them, and SaveNetworks() writes them back under the same keys. The layout readers
 * and name() check the index before they touch the table, because its operator[] throws on an
 * index out of range.
 */
#include "core/net/network_table.h"

#include "core/platform/profile.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

constexpr const char* kSection = "UseNet";
// Indexed by field number, so place 0 is only a filler. Field 2 of network 3 has the keys
// "IDStart3" and "IDEnd3".
constexpr const char* kKeyPrefix[kFieldCount + 1] = {"", "Data", "ID", "Day", "Size", "No", "FName"};

std::string Key(const char* base, int n) { return std::string(base) + std::to_string(n); }
std::string StartKey(int f, int n) { return Key((std::string(kKeyPrefix[f]) + "Start").c_str(), n); }
// The value under an "End" key is the field's length in characters, not its last column; loading
// and saving both treat it so.
std::string EndKey(int f, int n) { return Key((std::string(kKeyPrefix[f]) + "End").c_str(), n); }

}  // namespace

int FieldStart(const NetworkTable& nets, int net, int field)
{
    // Field 0 is refused too, although the arrays have a place for it.
    if (!ValidNetIndex(net) || field < 1 || field > kFieldCount) return 0;
    return nets[net].start[static_cast<std::size_t>(field)];
}

int FieldLength(const NetworkTable& nets, int net, int field)
{
    if (!ValidNetIndex(net) || field < 1 || field > kFieldCount) return 0;
    return nets[net].length[static_cast<std::size_t>(field)];
}

const std::string& NetworkTable::name(int net) const
{
    // Static, so that the reference returned for a bad index stays valid after the call.
    static const std::string none;
    return ValidNetIndex(net) ? (*this)[net].name : none;
}

namespace {

// The five built-in networks: name, column heading (UTF-8) and the layout of the six fields.
struct Row {
    const char* name;
    const char* heading;
    // One pair of start and length for each field, field 1 first. In the first row field 2 is {7,
    // 8}: 8 characters from column 7. A pair of zeros means that the network's lines lack the
    // field.
    int layout[kFieldCount][2];
};
const Row kBuiltIn[5] = {
    {"NIFTY-Serve",
     "番号  ID       登録日付 バイト  参照   データ名",
     {{40, 40}, {7, 8}, {16, 8}, {25, 7}, {33, 4}, {40, 12}}},
    {"PC-VAN",
     "　　 ファイル名　登録者ＩＤ 登録日　サイズ　アクセス コメント",
     {{54, 70}, {19, 8}, {28, 8}, {37, 7}, {45, 7}, {6, 12}}},
    {"People",
     " 日付      回数  表題                                     連番",
     {{24, 48}, {0, 0}, {7, 8}, {0, 0}, {16, 6}, {24, 12}}},
    {"ゆいNET",
     " No ファイル名   ｻｲｽﾞ  DL 日   付  ｱｯﾌﾟ者ID コメント",
     {{45, 36}, {36, 8}, {27, 8}, {17, 4}, {22, 4}, {5, 12}}},
    {"東京BBS",
     "No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］",
     {{36, 42}, {26, 8}, {8, 8}, {0, 0}, {0, 0}, {66, 12}}},
};

}  // namespace

const char* BuiltInHeading(int net) { return net >= 1 && net <= 5 ? kBuiltIn[net - 1].heading : ""; }

NetworkTable::NetworkTable()
{
    for (int i = 0; i < 5; ++i) {
        Network& n = entries_[static_cast<std::size_t>(i + 1)];
        // The literals are UTF-8 while the table holds Shift-JIS, so both texts are converted
        // here.
        n.name = Sj(kBuiltIn[i].name);
        n.heading = Sj(kBuiltIn[i].heading);
        for (int f = 1; f <= kFieldCount; ++f) {
            n.start[static_cast<std::size_t>(f)] = kBuiltIn[i].layout[f - 1][0];
            n.length[static_cast<std::size_t>(f)] = kBuiltIn[i].layout[f - 1][1];
        }
    }
}

void LoadNetworks(NetworkTable& nets, const ProfileFile& ini)
{
    for (int n = 1; n <= kNetworkCount; ++n) {
        const std::string name(sj::Trim(ini.get(kSection, Key("NetName", n))));
        // A blank name leaves the entry as it was, so a built-in network keeps its shipped layout.
        if (name.empty()) continue;
        Network& net = nets[n];
        // Once a name is stored, the whole entry comes from the settings; nothing of a built-in
        // layout is mixed in.
        net = Network{};
        net.name = name;
        net.heading = ini.get(kSection, Key("NetCap", n));
        for (int f = 1; f <= kFieldCount; ++f) {
            net.start[static_cast<std::size_t>(f)] = sj::WholeNumberOf(ini.get(kSection, StartKey(f, n)));
            net.length[static_cast<std::size_t>(f)] = sj::WholeNumberOf(ini.get(kSection, EndKey(f, n)));
        }
    }
}

void SaveNetworks(const NetworkTable& nets, ProfileFile& ini)
{
    for (int n = 1; n <= kNetworkCount; ++n) {
        const Network& net = nets[n];
        if (net.inUse()) {
            ini.set(kSection, Key("NetName", n), net.name);
            ini.set(kSection, Key("NetCap", n), net.heading);
            for (int f = 1; f <= kFieldCount; ++f) {
                ini.set(kSection, StartKey(f, n), std::to_string(net.start[static_cast<std::size_t>(f)]));
                ini.set(kSection, EndKey(f, n), std::to_string(net.length[static_cast<std::size_t>(f)]));
            }
        } else if (!ini.get(kSection, Key("NetName", n)).empty()) {
            // The settings still name an entry that is now unused. Emptying the name keeps the
            // next load from bringing it back; entries without a stored name get no empty keys.
            ini.set(kSection, Key("NetName", n), "");
            ini.set(kSection, Key("NetCap", n), "");
            for (int f = 1; f <= kFieldCount; ++f) {
                ini.set(kSection, StartKey(f, n), "");
                ini.set(kSection, EndKey(f, n), "");
            }
        }
    }
}

int FindNetwork(const NetworkTable& nets, std::string_view name)
{
    const std::string want = sj::Upper(name);
    for (int k = 1; k <= kNetworkCount; ++k) {
        const Network& net = nets[k];
        // The check for use keeps an empty search name from matching an unused entry, so it gives
        // 0.
        if (net.inUse() && sj::Upper(net.name) == want) return k;
    }
    return 0;
}

}  // namespace trovel
