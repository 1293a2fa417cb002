/*
 * Edits private copies of the networks and hands them over only in accept(), so a model that is
 * dropped leaves the caller's table alone. Texts arrive from the boxes as UTF-8, are kept as
 * Shift-JIS and are converted back for display. Apart from accept(), each edit goes to the network
 * chosen by show().
 */
#include "core/net/net_add_model.h"

#include "core/platform/profile.h"
#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

NetAddModel::NetAddModel(const NetworkTable& table) : copies_(table)
{
    for (int v = 1; v <= kNetworkCount; ++v) copies_[v].name = std::string(sj::Trim(copies_[v].name));
}

void NetAddModel::show(int v)
{
    if (v >= 1 && v <= kNetworkCount) current_ = v;
}

std::string NetAddModel::frameCaption() const { return "設定 (" + std::to_string(current_) + ")"; }

namespace {

// A network's positions show as numbers, 0 included; an entry not in use shows empty boxes.
std::string NumberText(int v, bool inUse) { return v == 0 && !inUse ? std::string() : std::to_string(v); }

}  // namespace

std::string NetAddModel::boxText(int index) const
{
    const Network& n = network(current_);
    if (index == 0) return ToUtf8(n.name);
    if (index == 1) return ToUtf8(n.heading);
    // Boxes 2 to 7 are the starts of fields 1 to 6, boxes 8 to 13 their lengths: box 4 is the
    // start of field 3 and box 10 its length.
    if (index >= 2 && index <= 7) return NumberText(n.start[static_cast<std::size_t>(index - 1)], n.inUse());
    if (index >= 8 && index <= 13) return NumberText(n.length[static_cast<std::size_t>(index - 7)], n.inUse());
    return {};
}

void NetAddModel::textChanged(int index, const std::string& text)
{
    Network& n = copies_[current_];
    const std::string content = ToSjis(text);
    // A name of blanks alone becomes empty, which marks the entry as unused. The heading keeps its
    // blanks because it is a line of columns.
    if (index == 0) n.name = std::string(sj::Trim(content));
    else if (index == 1) n.heading = content;
    else if (index >= 2 && index <= 7) n.start[static_cast<std::size_t>(index - 1)] = sj::WholeNumberOf(content);
    else if (index >= 8 && index <= 13) n.length[static_cast<std::size_t>(index - 7)] = sj::WholeNumberOf(content);
}

void NetAddModel::checkClicked(int field, bool ticked, const std::string& startText, const std::string& lengthText)
{
    Network& n = copies_[current_];
    // fieldOn() looks at the start alone, so ticking with a start of 0 leaves the field off.
    n.start[static_cast<std::size_t>(field)] = ticked ? sj::WholeNumberOf(startText) : 0;
    n.length[static_cast<std::size_t>(field)] = ticked ? sj::WholeNumberOf(lengthText) : 0;
}

bool NetAddModel::AcceptsKey(int index, char32_t key, int currentLength)
{
    if (key == U'\r' || key == U'\n') return false;
    if (index < 2 || index > 13) return true;
    if (key == U'\b') return true;
    // The length is the one before the key, so a fourth digit is accepted and a fifth refused.
    return key >= U'0' && key <= U'9' && currentLength <= 3;
}

std::optional<std::string> NetAddModel::accept(NetworkTable& table, const std::string& iniPath) const
{
    table = copies_;
    ProfileFile ini = ProfileFile::Load(iniPath);
    // The file is loaded first because SaveNetworks() looks up the stored names to decide which
    // keys to empty.
    SaveNetworks(table, ini);
    std::string error;
    if (!ini.save(&error)) return error;
    return std::nullopt;
}

}  // namespace trovel
