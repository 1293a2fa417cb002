// The two font commands: the font of the document windows and the font of printing. Each shows
// a font chooser preset from its font record and, after OK, takes the choice into the record
// and writes the record's seven keys of section "Font" to QX.INI at once.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/platform/host.h"
#include "core/platform/paths.h"
#include "core/prefs/settings.h"

namespace trovel {

enum class FontRecordKind { Child, Print };

// One font record: the family name (UTF-8), the size in whole points, the four styles and the
// colour as a blue-green-red value (kWindowTextColour for the palette's window-text colour).
struct FontRecord {
    std::string name;
    int size = 0;
    bool bold = false, italic = false, strikethru = false, underline = false;
    Colour colour = kWindowTextColour;
    bool operator==(const FontRecord&) const = default;
};

FontRecord GetFontRecord(const Settings& settings, FontRecordKind kind);
// The size is kept within 1..32767 points.
void SetFontRecord(Settings& settings, FontRecordKind kind, const FontRecord& record);

// The help topic of each chooser: 3 for the printing font, 7 for the window font.
int FontHelpContext(FontRecordKind kind);

// Shows the chooser for a preset record: the chosen record, or nothing when it was cancelled.
using FontChooser = std::function<std::optional<FontRecord>(const FontRecord& preset)>;

// The font command of either kind: true when the user chose a font (the record has taken it
// and QX.INI has been written; a failure to write is shown through `host`), false when the
// chooser was cancelled and nothing changed.
bool RunFontCommand(Settings& settings, const Paths& paths, FontRecordKind kind, const FontChooser& choose, Host& host);

}  // namespace trovel
