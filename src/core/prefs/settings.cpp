/*
 * Moves settings between two profile files and a Settings object by way of one table, whose rows
 * name a member, its default and how it is read and saved. The constructor fills in the defaults,
 * then ReadSettings lays the files' values over them. WriteSettings updates the keys marked for
 * saving at exit, while StoreSettingKeys writes chosen keys of QX.INI whatever their mark. The
 * order of the rows matters, since some values are checked against members read before them.
 */
#include "core/prefs/settings.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

namespace {

using File = SettingKey::File;
using Read = SettingKey::Read;
using Saved = SettingKey::Saved;

// A key of QX.INI whose value is a member of its own.
SettingKey Key(const char* section, const char* key, SettingKey::Member member, const char* def, Read read,
               Saved saved = Saved::No)
{
    // Index 0 and a default outside the program's folder suit plain members; rows that need
    // something else are spelled out in the table.
    return {File::QxIni, section, key, member, 0, def, false, read, saved};
}

std::vector<SettingKey> MakeKeys()
{
    using S = Settings;
    // The edges must come before the sizes, which are limited by them, and the main window's rows
    // before SelectTop and SelectLeft, which may be centred on it.
    std::vector<SettingKey> keys = {
        Key("Position", "MainTop", &S::MainTop, "0", Read::TopEdge, Saved::NormalPosition),
        Key("Position", "MainLeft", &S::MainLeft, "0", Read::LeftEdge, Saved::NormalPosition),
        Key("Position", "MainWidth", &S::MainWidth, "0", Read::Width, Saved::NormalPosition),
        Key("Position", "MainHeight", &S::MainHeight, "0", Read::Height, Saved::NormalPosition),
        Key("Position", "MainWindowState", &S::MainWindowState, "0", Read::MainState, Saved::Position),
        Key("Position", "SelectTop", &S::SelectTop, "-1", Read::SelectTop, Saved::Position),
        Key("Position", "SelectLeft", &S::SelectLeft, "-1", Read::SelectLeft, Saved::Position),
        Key("Position", "SelectWindowState", &S::SelectWindowState, "0", Read::SelectState, Saved::Position),
    };
    // The number in the key is also the index in the list. Ascending order lets each entry look at
    // the one before it when read.
    for (int n = 1; n <= 5; ++n)
        keys.push_back({File::QxIni, "Files", "File" + std::to_string(n), &S::RecentFiles, n, "", false,
                        Read::RecentEntry, Saved::RecentEntry});
    // Rows without a Saved argument are passed over by WriteSettings; StoreSettingKeys can still
    // write them.
    const SettingKey settei[] = {
        Key("Settei", "ToolVis", &S::ToolVis, "1", Read::Shown, Saved::Flag),
        Key("Settei", "StatasVis", &S::StatasVis, "1", Read::Shown, Saved::Flag),
        Key("Settei", "SoundVis", &S::SoundVis, "1", Read::Shown, Saved::Flag),
        Key("Settei", "PosMemory", &S::PosMemory, "0", Read::Flag),
        Key("Settei", "TitleLogo", &S::TitleLogo, "0", Read::Flag),
        Key("Settei", "EndFileOpen", &S::EndFileOpen, "0", Read::Flag),
        Key("Settei", "BackFile", &S::BackFile, "0", Read::Flag),
        Key("Settei", "SaveChange", &S::SaveChange, "0", Read::Flag),
        Key("Settei", "WavPro", &S::WavPro, "0", Read::Flag),
        Key("Settei", "ChildWindow", &S::ChildWindow, "0", Read::Flag),
        Key("Settei", "OpenFileMemory", &S::OpenFileMemory, "0", Read::Flag),
        Key("Settei", "SaveFileMemory", &S::SaveFileMemory, "0", Read::Flag),
        Key("Settei", "BotanVis", &S::BotanVis, "0", Read::Flag),
        Key("Settei", "SecondStart", &S::SecondStart, "0", Read::Number),
        Key("Settei", "ToolBar", &S::ToolbarLayout, kDefaultToolbarLayout.data(), Read::Layout),
    };
    keys.insert(keys.end(), std::begin(settei), std::end(settei));
    for (int n = 0; n < kSoundEventCount; ++n) {
        const SoundEventInfo& e = SoundEvents()[static_cast<std::size_t>(n)];
        keys.push_back({File::QxIni, "Sounds", e.key, &S::SoundWaves, n, e.defaultWave, false, Read::Wave, Saved::No});
    }
    // The default colour -2147483640 is kWindowTextColour, that is 0x80000008 taken as a signed
    // 32-bit number.
    const SettingKey rest[] = {
        Key("Font", "ChildFontName", &S::ChildFontName, "標準ゴシック", Read::FontName),
        Key("Font", "ChildFontSize", &S::ChildFontSize, "10", Read::FontSize),
        Key("Font", "ChildFontBold", &S::ChildFontBold, "0", Read::FontFlag),
        Key("Font", "ChildFontItalic", &S::ChildFontItalic, "0", Read::FontFlag),
        Key("Font", "ChildFontStrikethru", &S::ChildFontStrikethru, "0", Read::FontFlag),
        Key("Font", "ChildFontUnderline", &S::ChildFontUnderline, "0", Read::FontFlag),
        Key("Font", "ChildColor", &S::ChildColor, "-2147483640", Read::Colour),
        Key("Font", "PrintFontName", &S::PrintFontName, "System", Read::FontName),
        Key("Font", "PrintFontSize", &S::PrintFontSize, "6", Read::FontSize),
        Key("Font", "PrintFontBold", &S::PrintFontBold, "0", Read::FontFlag),
        Key("Font", "PrintFontItalic", &S::PrintFontItalic, "0", Read::FontFlag),
        Key("Font", "PrintFontStrikethru", &S::PrintFontStrikethru, "0", Read::FontFlag),
        Key("Font", "PrintFontUnderline", &S::PrintFontUnderline, "0", Read::FontFlag),
        Key("Font", "PrintColor", &S::PrintColor, "-2147483640", Read::Colour),
        Key("Dir", "DatDir", &S::DatDir, "", Read::Dir, Saved::Dir),
        Key("Dir", "LogDir", &S::LogDir, "", Read::DirIfSet, Saved::Dir),
        // The download lists' folder is read from win.ini only, and written to both files.
        {File::QxIni, "Dir", "MacroDir", &S::MacroDir, 0, "DOWNDATA", true, Read::None, Saved::Dir},
        {File::QxIni, "Dir", "HedDir", &S::HedDir, 0, "TEMP", true, Read::DirIfSet, Saved::No},
        Key("Dir", "HedName", &S::HedName, "DOC", Read::DirIfSet),
        {File::WinIni, "Pomerand Tool", "MacroDir", &S::MacroDir, 0, nullptr, false, Read::DirIfSet, Saved::Dir},
    };
    keys.insert(keys.end(), std::begin(rest), std::end(rest));
    return keys;
}

int Whole(const std::string& v) { return sj::WholeNumberOf(v); }

// The value of a key as the member's type holds it.
void Assign(Settings& s, const SettingKey& k, const std::string& text)
{
    // The lambda is compiled once for each member type of the variant, so the branches need "if
    // constexpr": an assignment that suits one type would not compile for another.
    std::visit(
        [&](auto member) {
            auto& field = s.*member;
            using T = std::decay_t<decltype(field)>;
            // The branches go by the member's type, not by k.read. The last one serves the two
            // lists of strings, where k.index picks the entry.
            if constexpr (std::is_same_v<T, int>) field = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
            else if constexpr (std::is_same_v<T, bool>) field = text == "1";
            else if constexpr (std::is_same_v<T, std::string>) field = text;
            else if constexpr (std::is_same_v<T, ToolbarLayoutEntries>) ParseToolbarLayout(text, field);
            else field[static_cast<std::size_t>(k.index)] = text;
        },
        k.member);
}

// std::get throws std::bad_variant_access when T is not the member's type, so a row's read and
// saved modes must fit its member. Colour is a 32-bit integer and goes through Field<int>.
template <class T> T& Field(Settings& s, const SettingKey& k) { return s.*std::get<T Settings::*>(k.member); }

std::string& Entry(Settings& s, const SettingKey& k)
{
    if (std::holds_alternative<RecentFileList Settings::*>(k.member))
        return Field<RecentFileList>(s, k)[static_cast<std::size_t>(k.index)];
    return Field<SoundWaveList>(s, k)[static_cast<std::size_t>(k.index)];
}

// A position that rounds the middle of the main window less `offset`.
int Centred(int start, int length, int offset)
{
    // Dividing by 2.0 keeps the half until the rounding: start 0, length 9601 and offset 2375 make
    // 2425.5.
    return static_cast<int>(sj::RoundHalfEven(start + length / 2.0 - offset));
}

void ReadKey(Settings& s, const SettingKey& k, const std::string& v, const Placement& screen)
{
    // Some modes assign whatever comes, others leave the member as it is when the value fails
    // their test. The latter count on the constructor having put the default there.
    switch (k.read) {
    case Read::None: break;
    case Read::TopEdge:
    case Read::LeftEdge: {
        const int limit = k.read == Read::TopEdge ? screen.height : screen.width;
        int& edge = Field<int>(s, k);
        edge = Whole(v);
        // The limit itself is outside: on a screen 12000 high a top of 11999 stays and 12000
        // becomes 0.
        if (!(edge > 0 && edge < limit)) edge = 0;
        break;
    }
    case Read::Width:
    case Read::Height: {
        const bool width = k.read == Read::Width;
        // MainLeft and MainTop have been read and checked by now. With a screen width of 15360 and
        // MainLeft 6000 the room is 9360, so an absent width, taken as 9600, ends up as 9360.
        const int room = width ? screen.width - s.MainLeft : screen.height - s.MainTop;
        int& size = Field<int>(s, k);
        size = v.empty() ? (width ? 9600 : 6000) : Whole(v);
        if (!(size > 0 && size < room)) size = room;
        break;
    }
    case Read::MainState: {
        const int state = Whole(v);
        Field<int>(s, k) = (state == 1 || state == 2) ? state : 0;
        break;
    }
    case Read::SelectTop:
    case Read::SelectLeft: {
        const bool top = k.read == Read::SelectTop;
        int& pos = Field<int>(s, k);
        pos = v.empty() ? -1 : Whole(v);
        // An absent value arrives here as -1 and is centred too. MainTop 1000 and MainHeight 6000
        // give 1000 + 3000 - 1121 = 2879.
        if (pos < 0 || pos > (top ? screen.height : screen.width))
            pos = top ? Centred(s.MainTop, s.MainHeight, 1121) : Centred(s.MainLeft, s.MainWidth, 2375);
        break;
    }
    case Read::SelectState: Field<int>(s, k) = Whole(v) == 1 ? 1 : 0; break;
    case Read::RecentEntry: {
        // Reading stops at the first empty entry.
        RecentFileList& list = Field<RecentFileList>(s, k);
        // Looking one entry back is enough, because a gap spreads: an empty File2 clears File3,
        // which in turn clears File4. Entry 1 is exempt, as slot 0 is unused.
        const bool gap = k.index > 1 && list[static_cast<std::size_t>(k.index - 1)].empty();
        list[static_cast<std::size_t>(k.index)] = gap || v.empty() ? std::string() : PathFromProfile(v);
        break;
    }
    // An absent key reads as "" and therefore shows the element.
    case Read::Shown: Field<bool>(s, k) = v != "0"; break;
    case Read::Flag: Field<int>(s, k) = sj::NumberOf(v) == 1 ? 1 : 0; break;
    case Read::Number: Field<int>(s, k) = Whole(v); break;
    case Read::Layout: ParseToolbarLayout(v, Field<ToolbarLayoutEntries>(s, k)); break;
    case Read::Wave:
        // The marker is stored in lower case whatever the file has, because Stored compares it
        // with "not" exactly. An empty value keeps the event's default wave.
        if (!v.empty()) Entry(s, k) = sj::EqualsNoCase(v, "not") ? "not" : PathFromProfile(v);
        break;
    case Read::FontName:
        if (const std::string name = ToUtf8(sj::Trim(v)); !name.empty()) Field<std::string>(s, k) = name;
        break;
    case Read::FontSize:
        // The cap is applied while the number is still a long long, before it is narrowed to int:
        // 40000 becomes 32767.
        if (const double size = sj::NumberOf(v); size > 0)
            Field<int>(s, k) = static_cast<int>(std::min<long long>(sj::RoundHalfEven(size), 32767));
        break;
    case Read::FontFlag:
        // A "0" changes nothing here; the style is off because the table's default is "0".
        if (sj::NumberOf(v) == 1) Field<bool>(s, k) = true;
        break;
    case Read::Colour:
        // Going through an unsigned 32-bit value lets 2147483656 become -2147483640, the same
        // bits. A negative number in the file fails the test and leaves the default.
        if (const double colour = sj::NumberOf(v); colour > 0 && colour <= 4294967295.0)
            Field<int>(s, k) = static_cast<Colour>(static_cast<std::uint32_t>(colour));
        break;
    case Read::Dir: Field<std::string>(s, k) = PathFromProfile(std::string(sj::Trim(v))); break;
    case Read::DirIfSet:
        // For the row of win.ini this keeps the folder below programDir when the key is absent or
        // blank.
        if (std::string dir = PathFromProfile(std::string(sj::Trim(v))); !dir.empty())
            Field<std::string>(s, k) = std::move(dir);
        break;
    }
}

// The text a key is written with at exit.
std::string Written(Settings& s, const SettingKey& k)
{
    switch (k.saved) {
    case Saved::NormalPosition:
    case Saved::Position: return std::to_string(Field<int>(s, k));
    case Saved::RecentEntry: {
        // Entries that Shift-JIS cannot hold are left out; the others move up so that the list
        // keeps no gap (reading stops at the first empty entry).
        std::vector<std::string> stored;
        // The list is gathered afresh for each of the five keys, and s.RecentFiles itself stays as
        // it is. If entry 2 cannot be stored, File2 receives entry 3, File3 entry 4, and File5 is
        // written empty.
        for (int n = 1; n <= 5; ++n)
            if (auto v = PathToProfile(s.RecentFiles[static_cast<std::size_t>(n)]); v && !v->empty())
                stored.push_back(*v);
        return k.index <= static_cast<int>(stored.size()) ? stored[static_cast<std::size_t>(k.index - 1)] : "";
    }
    case Saved::Flag: return Field<bool>(s, k) ? "1" : "0";
    case Saved::Dir: return PathToProfile(std::string(sj::Trim(Field<std::string>(s, k)))).value_or("");
    case Saved::No: break;
    }
    return {};
}

// The text a key is stored with when a dialog writes it.
std::string Stored(const Settings& s, const SettingKey& k)
{
    // The form follows from the member's type and not from k.saved, so that keys marked Saved::No
    // can be written as well.
    return std::visit(
        [&](auto member) -> std::string {
            const auto& field = s.*member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>) return std::to_string(field);
            else if constexpr (std::is_same_v<T, bool>) return field ? "1" : "0";
            else if constexpr (std::is_same_v<T, std::string>) return PathToProfile(field).value_or("");
            else if constexpr (std::is_same_v<T, ToolbarLayoutEntries>) return FormatToolbarLayout(field);
            else {
                const std::string& entry = field[static_cast<std::size_t>(k.index)];
                // The marker is not a path and is written without conversion.
                return entry == "not" ? entry : PathToProfile(entry).value_or("");
            }
        },
        k.member);
}

}  // namespace

const std::vector<SettingKey>& SettingKeys()
{
    // Built at the first call and kept for the rest of the run, so references to the rows stay
    // valid.
    static const std::vector<SettingKey> keys = MakeKeys();
    return keys;
}

Settings::Settings(const std::string& programDir)
{
    // Rows with a null default are skipped, so the MacroDir row of win.ini does not disturb the
    // value set by the row of QX.INI. No separator is added: programDir has to end in a slash for
    // "/opt/qx/" to give "/opt/qx/DOWNDATA".
    for (const SettingKey& k : SettingKeys())
        if (k.def) Assign(*this, k, k.inProgramDir ? programDir + k.def : std::string(k.def));
}

void ReadSettings(Settings& settings, const ProfileFile& qxIni, const ProfileFile& winIni, const Placement& screen)
{
    for (const SettingKey& k : SettingKeys()) {
        const ProfileFile& file = k.file == SettingKey::File::QxIni ? qxIni : winIni;
        ReadKey(settings, k, file.get(k.section, k.key), screen);
    }
}

void WriteSettings(Settings& settings, ProfileFile& qxIni, ProfileFile& winIni, const Placement& mainWindow)
{
    // The option is a negative one: PosMemory 1 means that positions are not remembered.
    const bool positions = settings.PosMemory == 0;
    const bool normal = mainWindow.state == 0;
    if (positions) {
        // The bounds of a minimised or maximised window are not the ones to restore, so the
        // earlier position and size stay and the state alone is updated.
        if (normal) {
            settings.MainTop = mainWindow.top;
            settings.MainLeft = mainWindow.left;
            settings.MainWidth = mainWindow.width;
            settings.MainHeight = mainWindow.height;
        }
        settings.MainWindowState = mainWindow.state;
    }
    for (const SettingKey& k : SettingKeys()) {
        // A key skipped here is not set at all, so the profile keeps the value it already has for
        // it.
        if (k.saved == Saved::No) continue;
        if ((k.saved == Saved::Position || k.saved == Saved::NormalPosition) && !positions) continue;
        if (k.saved == Saved::NormalPosition && !normal) continue;
        ProfileFile& file = k.file == SettingKey::File::QxIni ? qxIni : winIni;
        // This changes the ProfileFile object; saving it to disk is left to the caller.
        file.set(k.section, k.key, Written(settings, k));
    }
}

void StoreSettingKeys(const Settings& settings, ProfileFile& qxIni, std::string_view section,
                      const std::vector<std::string_view>& keys)
{
    // The file is compared too, because MacroDir is a key of both QX.INI and win.ini.
    auto inSection = [&](const SettingKey& k) { return k.file == SettingKey::File::QxIni && k.section == section; };
    if (keys.empty()) {
        for (const SettingKey& k : SettingKeys())
            if (inSection(k)) qxIni.set(k.section, k.key, Stored(settings, k));
        return;
    }
    // The names form the outer loop so that the caller's order decides the order of writing. A
    // name that the section does not have is passed over without an error.
    for (std::string_view name : keys)
        for (const SettingKey& k : SettingKeys())
            if (inSection(k) && k.key == name) qxIni.set(k.section, k.key, Stored(settings, k));
}

std::optional<std::string> PathToProfile(const std::string& path) { return TryToSjis(path); }

std::string PathFromProfile(const std::string& value) { return ToUtf8(value); }

}  // namespace trovel
