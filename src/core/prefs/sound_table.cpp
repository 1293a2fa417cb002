/*
 * Supplies the fixed table that links each sound event to its caption, settings key and default
 * wave.
 */
#include "core/prefs/sound_table.h"

namespace trovel {

const std::array<SoundEventInfo, kSoundEventCount>& SoundEvents()
{
    // Built once, on the first call. Rows are found by position, so their order must follow the
    // SoundEvent values: row 4 is kSoundSearchStop with key "SearchStop".
    static const std::array<SoundEventInfo, kSoundEventCount> events = {{
        {"プログラムの起動", "ProgStart", "not"},
        {"プログラムの終了", "ProgEnd", "not"},
        {"印刷中止", "PrintStop", "chord.wav"},
        {"印刷終了", "PrintEnd", "not"},
        {"検索中止", "SearchStop", "chord.wav"},
        {"検索終了", "SearchEnd", "tada.wav"},
        {"ファイルが不正", "FileInjustice", "chord.wav"},
        {"規定数オーバー", "Over", "chord.wav"},
        {"データ追加＆更新 終了", "DatAdd", "tada.wav"},
        {"データ追加＆更新 新規", "DatAddMsg", "chord.wav"},
        {"ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ作成", "DownList", "not"},
        {"マーク変更", "MarkChange", "not"},
        {"データ変更(ゆいNET)", "DatYui", "tada.wav"},
        {"データ変更(PACK13000)", "DatPack", "tada.wav"},
        {"ヘッダファイル作成", "HedMake", "tada.wav"},
        {"マックフォーマット変更", "MacChange", "tada.wav"},
    }};
    return events;
}

}  // namespace trovel
