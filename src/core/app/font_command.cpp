/*
 * Maps a record kind to the seven matching members of Settings through member pointers, so one
 * getter and one setter serve both fonts. The font command reads the record as the chooser's
 * preset, stores the choice back and then saves that record's keys. Settings is changed before the
 * file is written, so a failed save leaves the new font in use for this run.
 */
#include "core/app/font_command.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/platform/profile.h"

namespace trovel {

namespace {

// The members of one record.
struct RecordFields {
    std::string Settings::*name;
    int Settings::*size;
    // The four styles share one pointer type: a swapped order in FieldsOf would still compile and
    // exchange two styles.
    bool Settings::*bold;
    bool Settings::*italic;
    bool Settings::*strikethru;
    bool Settings::*underline;
    Colour Settings::*colour;
};

RecordFields FieldsOf(FontRecordKind kind)
{
    using S = Settings;
    if (kind == FontRecordKind::Child)
        return {&S::ChildFontName,       &S::ChildFontSize,      &S::ChildFontBold, &S::ChildFontItalic,
                &S::ChildFontStrikethru, &S::ChildFontUnderline, &S::ChildColor};
    return {&S::PrintFontName,       &S::PrintFontSize,      &S::PrintFontBold, &S::PrintFontItalic,
            &S::PrintFontStrikethru, &S::PrintFontUnderline, &S::PrintColor};
}

}  // namespace

FontRecord GetFontRecord(const Settings& settings, FontRecordKind kind)
{
    const RecordFields f = FieldsOf(kind);
    return {settings.*f.name,       settings.*f.size,      settings.*f.bold,  settings.*f.italic,
            settings.*f.strikethru, settings.*f.underline, settings.*f.colour};
}

void SetFontRecord(Settings& settings, FontRecordKind kind, const FontRecord& record)
{
    const RecordFields f = FieldsOf(kind);
    settings.*f.name = record.name;
    // A size of 0 is stored as 1, and 40000 as 32767.
    settings.*f.size = std::clamp(record.size, 1, 32767);
    settings.*f.bold = record.bold;
    settings.*f.italic = record.italic;
    settings.*f.strikethru = record.strikethru;
    settings.*f.underline = record.underline;
    settings.*f.colour = record.colour;
}

int FontHelpContext(FontRecordKind kind) { return kind == FontRecordKind::Print ? 3 : 7; }

bool RunFontCommand(Settings& settings, const Paths& paths, FontRecordKind kind, const FontChooser& choose, Host& host)
{
    const std::optional<FontRecord> chosen = choose(GetFontRecord(settings, kind));
    if (!chosen) return false;
    WaitCursor wait(host);
    SetFontRecord(settings, kind, *chosen);
    // Loaded after the chooser closes, so the save starts from the file's present contents.
    ProfileFile ini = ProfileFile::Load(paths.IniPath);
    // The seven keys of the record, written at once in the table's order.
    const std::string_view prefix = kind == FontRecordKind::Child ? "Child" : "Print";
    std::vector<std::string_view> keys;
    // The prefix alone picks the record: any "Font" key added with the same beginning is written
    // here too.
    for (const SettingKey& k : SettingKeys())
        if (std::string_view(k.section) == "Font" && k.key.compare(0, prefix.size(), prefix) == 0) keys.push_back(k.key);
    StoreSettingKeys(settings, ini, "Font", keys);
    std::string error;
    // A failed write is only shown; the result stays true because the settings have already
    // changed.
    if (!ini.save(&error)) host.message(error);
    return true;
}

}  // namespace trovel
