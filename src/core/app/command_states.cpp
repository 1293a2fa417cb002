/*
 * Works out from the window counts and the recent-file list which menu items and toolbar buttons
 * are enabled. Nothing is stored: each call looks at the current state, so code that opens or
 * closes windows calls UpdateCommandStates afterwards to have the front end apply the new answers.
 */
#include "core/app/command_states.h"

#include "core/app/toolbar_table.h"
#include "core/platform/host.h"

namespace trovel {

namespace {

bool D(const DocTable& docs) { return docs.dataWindowCount() > 0; }
bool A(const DocTable& docs) { return docs.dataWindowCount() + docs.resultWindowCount() > 0; }

}  // namespace

bool MenuEnabled(const DocTable& docs, Cmd command)
{
    // A command named in neither list is enabled at all times, so a new one that needs a window
    // has to be added here.
    switch (command) {
    case Cmd::SearchID:
    case Cmd::SearchDate:
    case Cmd::SearchSize:
    case Cmd::SearchAbout:
    case Cmd::SearchData:
    case Cmd::SearchFile:
    case Cmd::OptMacro:
    case Cmd::OptMark: return D(docs);
    case Cmd::FileClose:
    case Cmd::FileCloseAll:
    case Cmd::FileSave:
    case Cmd::FileSaveAs:
    case Cmd::FileSaveAll:
    case Cmd::EditCopy:
    case Cmd::Print:
    case Cmd::SetLib:
    case Cmd::WinCas:
    case Cmd::WinHor:
    case Cmd::WinVer:
    case Cmd::WinArr:
    case Cmd::WinIcon: return A(docs);
    default: return true;
    }
}

bool ButtonEnabled(const ProgramState& state, int n)
{
    // The range check comes first because n indexes toolButtons below.
    if (n < 0 || n >= kButtonCount) return false;
    // Button 9 looks at recent entry 1 and button 13 at entry 5, whatever rule the button's table
    // entry holds.
    if (n >= 9 && n <= 13) return !state.settings.RecentFiles[static_cast<std::size_t>(n - 8)].empty();
    switch (state.toolButtons[static_cast<std::size_t>(n)].rule) {
    case EnableRule::D: return D(state.docs);
    case EnableRule::A: return A(state.docs);
    default: return true;
    }
}

void UpdateCommandStates() { host().commandStatesChanged(); }

}  // namespace trovel
