/*
 * Edits eleven on/off settings as a private array of ticks and copies them back together. A static
 * table ties each index to a text, a key and a Settings member, so the constructor, click and
 * accept all mean the same option by the same index. Neither Settings nor the file changes before
 * accept.
 */
#include "core/prefs/other_settings.h"

#include <string_view>
#include <vector>

#include "core/platform/profile.h"

namespace trovel {

const std::array<OtherOption, kOtherOptionCount>& OtherOptions()
{
    using S = Settings;
    static const std::array<OtherOption, kOtherOptionCount> options = {{
        {"複数起動するようにする。(&A)", "SecondStart", &S::SecondStart},
        {"タイトルロゴを表示しない。(&B)", "TitleLogo", &S::TitleLogo},
        {"ボタンの名前を表示しない。(&C)", "BotanVis", &S::BotanVis},
        {"子ウィンドウを標準の大きさで表示する。(&D)", "ChildWindow", &S::ChildWindow},
        {"開いたファイルをメニューに記憶しない。(&E)", "OpenFileMemory", &S::OpenFileMemory},
        {"保存したファイルをメニューに記憶しない。(&F)", "SaveFileMemory", &S::SaveFileMemory},
        {"バックファイルを残す。(&G)", "BackFile", &S::BackFile},
        {"ファイル保存後、マークを変更(赤->青)する。(&H)", "SaveChange", &S::SaveChange},
        {"Windows95ﾗｲｸなサウンド設定を使用する。(&I)", "WavPro", &S::WavPro},
        {"終了時の表示位置を記憶しない。(&J)", "PosMemory", &S::PosMemory},
        {"終了時に開いていたファイルを起動時に開く(&K)", "EndFileOpen", &S::EndFileOpen},
    }};
    return options;
}

OtherSettingsModel::OtherSettingsModel(const Settings& settings)
{
    // A value other than 0 ticks the box, so a SecondStart of 5 shows as ticked and becomes 1 on
    // accept.
    for (int i = 0; i < kOtherOptionCount; ++i)
        checked_[static_cast<std::size_t>(i)] = settings.*OtherOptions()[static_cast<std::size_t>(i)].member != 0;
}

void OtherSettingsModel::click(int index, bool ticked)
{
    if (index < 0 || index >= kOtherOptionCount) return;
    checked_[static_cast<std::size_t>(index)] = ticked;
    // Clicking a box back to its old state leaves OK enabled.
    okEnabled_ = true;
}

std::optional<std::string> OtherSettingsModel::accept(Settings& settings, const std::string& iniPath) const
{
    std::vector<std::string_view> keys;
    for (int i = 0; i < kOtherOptionCount; ++i) {
        const OtherOption& o = OtherOptions()[static_cast<std::size_t>(i)];
        // The settings change first because StoreSettingKeys takes its values from them, not from
        // the ticks.
        settings.*o.member = checked_[static_cast<std::size_t>(i)] ? 1 : 0;
        keys.push_back(o.key);
    }
    ProfileFile ini = ProfileFile::Load(iniPath);
    StoreSettingKeys(settings, ini, "Settei", keys);
    std::string error;
    if (!ini.save(&error)) return error;
    return std::nullopt;
}

}  // namespace trovel
