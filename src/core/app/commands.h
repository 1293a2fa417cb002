// The commands of the menu bar, which the toolbar buttons run as well.
#pragma once

namespace trovel {

enum class Cmd {
    FileOpen,
    FileClose,
    FileCloseAll,
    FileSave,
    FileSaveAs,
    FileSaveAll,
    Print,
    PrintSet,
    PrintFont,
    FileOpen1,
    FileOpen2,
    FileOpen3,
    FileOpen4,
    FileOpen5,
    Exit,
    EditCopy,
    SearchID,
    SearchDate,
    SearchSize,
    SearchAbout,
    SearchData,
    SearchFile,
    SetToolC,
    SetStatasC,
    SetWavC,
    SetTool,
    SetWav,
    SetFont,
    SetOther,
    SetNet,
    SetLib,
    OptLog,
    OptMacro,
    OptMark,
    OptYui,
    OptPack,
    WinCas,
    WinHor,
    WinVer,
    WinArr,
    WinIcon,
    HelpTop,
    HelpKey,
    HelpBeginer,
    HelpAbout,
};

// When a command is enabled: D = with an open data window, A = with any open window,
// R = by the recent-file list, Always otherwise.
enum class EnableRule { Always, D, A, R };

}  // namespace trovel
