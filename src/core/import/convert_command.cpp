/*
 * Takes one conversion from the file dialog to the closing message, with all interaction going
 * through Host. Each early exit returns an empty ConvertResult, without sound or closing message.
 * The folder check must come before the converters, which write as they go. They report errors per
 * input themselves, so the closing message also follows a run in which inputs failed.
 */
#include "core/import/convert_command.h"

#include "core/import/convert_pack.h"
#include "core/import/convert_yui.h"
#include "core/platform/filespec.h"
#include "core/platform/host.h"
#include "core/platform/paths.h"

namespace trovel {

std::string ConvertClosingMessage(ConvertKind kind, long long count)
{
    return std::to_string(count) +
           (kind == ConvertKind::Yui ? "個のファイルを変更しました。" : "個のファイルを作成しました。");
}

ConvertResult RunConvertCommand(ConvertKind kind, Host& host, std::string& datDir, const std::string& soundFile)
{
    FileDialogRequest request;
    request.title = kind == ConvertKind::Yui ? "ゆいNETの999番のﾌｧｲﾙ" : "PACK13000のﾃﾞｰﾀﾌｧｲﾙ";
    request.filterIndex = kind == ConvertKind::Yui ? 1 : 6;
    request.helpContext = kind == ConvertKind::Yui ? 107 : 108;
    request.initialDir = datDir;
    request.multiSelect = true;
    const auto chosen = host.openFiles(request);
    if (!chosen || chosen->empty()) return {};
    const ChosenFiles files = SplitChosenFiles(*chosen);
    if (files.paths.empty()) return {};
    // Set before the folder picker, so the new folder is kept even when the command is then
    // cancelled or refused.
    datDir = files.folder;

    // The picker starts in the process's current directory, as the last browsing left it.
    const auto picked = host.pickDirectory({});
    if (!picked || picked->empty()) return {};
    const std::string outDir = WithSlash(*picked);
    if (WritesIntoInputFolder(files.paths, outDir)) {
        host.message(kSameFolderMessage, Buttons::Ok, Icon::Critical);
        return {};
    }

    ConvertResult result;
    {
        // The block ends the wait cursor's lifetime before the sound and the message box.
        WaitCursor wait(host);
        host.repaintWindows();
        result = kind == ConvertKind::Yui ? ConvertYuiFiles(files.paths, outDir, host, YuiOptions{})
                                          : ConvertPackFiles(files.paths, outDir, host);
    }
    if (!soundFile.empty()) host.playSound(soundFile);
    // For Yui the count includes inputs that failed after their library number was known; for Pack
    // it covers only files created.
    host.message(ConvertClosingMessage(kind, result.fileCount), Buttons::Ok, Icon::Information);
    return result;
}

}  // namespace trovel
