/*
 * Builds the button table in two passes: fixed rows are copied into owning strings, then the five
 * recent-file buttons get numbered placeholder texts. A button's number is simply its row's
 * position, and the layout code and the menu help rely on those numbers.
 */
#include "core/app/toolbar_table.h"

namespace trovel {

ToolButtonTable MakeToolButtons()
{
    using R = EnableRule;
    // Rows hold plain literals, so the static table needs no string objects; the strings are made
    // only when the rows are copied into the result.
    struct Row {
        const char* caption;
        const char* help;
        Cmd command;
        R rule;
    };
    // The order is part of the interface: toolbar layouts name buttons by position, and
    // MenuOpenHelp picks 0, 15, 28, 33 and 38. A row inserted in the middle shifts every later
    // number. The array size rejects surplus rows at compile time, but a missing row would leave
    // null pointers at the end, which must not reach the std::string members.
    static const Row rows[kButtonCount] = {
        {"開く", "データファイルを開きます。", Cmd::FileOpen, R::Always},
        {"閉じる", "データファイルを閉じます。", Cmd::FileClose, R::A},
        {"すべて閉じる", "データファイルをすべて閉じます。", Cmd::FileCloseAll, R::A},
        {"上書き保存", "データファイルを上書き保存します。", Cmd::FileSave, R::A},
        {"名前を付けて保存", "データファイルに名前を付けて保存します。", Cmd::FileSaveAs, R::A},
        {"すべて保存", "変更されているデータファイルをすべて保存します。", Cmd::FileSaveAll, R::A},
        {"印刷", "表示されているデータを印刷します。", Cmd::Print, R::A},
        {"プリンタの設定", "プリンタを設定します(Windowsの他のｱﾌﾟﾘｹｰｼｮﾝにも影響します)。", Cmd::PrintSet, R::Always},
        {"印刷フォントの選択", "印刷する時に使用するフォントを選択します。", Cmd::PrintFont, R::Always},
        {"", "", Cmd::FileOpen1, R::R},
        {"", "", Cmd::FileOpen2, R::R},
        {"", "", Cmd::FileOpen3, R::R},
        {"", "", Cmd::FileOpen4, R::R},
        {"", "", Cmd::FileOpen5, R::R},
        {"終了", "作業を中断し、このプログラムを終了します。", Cmd::Exit, R::Always},
        {"コピー", "反転表示されている文字をｸﾘｯﾌﾟﾎﾞｰﾄﾞに送ります。", Cmd::EditCopy, R::D},
        {"ＩＤ検索", "登録者ＩＤで検索します。", Cmd::SearchID, R::D},
        {"日付検索", "登録日付で検索します。", Cmd::SearchDate, R::D},
        {"サイズ検索", "ファイルサイズで検索します。", Cmd::SearchSize, R::D},
        {"参照数検索", "ダウンロード回数で検索します。", Cmd::SearchAbout, R::D},
        {"データ名検索", "データの説明で検索します。", Cmd::SearchData, R::D},
        {"ファイル名検索", "登録ファイル名で検索します。", Cmd::SearchFile, R::D},
        {"ツールバー", "表示するツールバーのボタンを変更します。", Cmd::SetTool, R::Always},
        {"サウンド", "各イベントで鳴らすサウンドを変更します。", Cmd::SetWav, R::Always},
        {"フォント", "表示するフォントを変更します。", Cmd::SetFont, R::Always},
        {"その他の設定", "上記以外の設定を変更します。", Cmd::SetOther, R::Always},
        {"使用ネット追加", "使用ネットの追加と変更ができます。", Cmd::SetNet, R::Always},
        {"ライブラリ情報変更", "このファイルの情報を変更します。", Cmd::SetLib, R::A},
        {"データ追加＆更新", "通信ログファイルからデータを追加＆更新＆消去します。", Cmd::OptLog, R::Always},
        {"ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ作成", "AUTOMATEマクロでダウンロードできるようにします。", Cmd::OptMacro, R::D},
        {"マーク変更", "マークを変更できます。", Cmd::OptMark, R::D},
        {"データ変更(ゆいNETの999)", "ゆいNETの各ライブラリの999番のデータを使えるように変更します。", Cmd::OptYui,
         R::Always},
        {"データ変更(PACK13000)", "PACK13000に入っているデータを使えるように変更します。", Cmd::OptPack, R::Always},
        {"重ねて表示", "ウィンドウを重ねて表示します。", Cmd::WinCas, R::A},
        {"上下に並べて表示", "ウィンドウを上下に並べて表示します。", Cmd::WinHor, R::A},
        {"左右に並べて表示", "ウィンドウを左右に並べて表示します。", Cmd::WinVer, R::A},
        {"アイコンの整列", "アイコンを奇麗に整列させます。", Cmd::WinArr, R::A},
        {"すべてアイコン化", "ウィンドウをすべてアイコンにします。", Cmd::WinIcon, R::A},
        {"ヘルプ", "オンラインヘルプを表示します。", Cmd::HelpTop, R::Always},
    };
    ToolButtonTable buttons;
    for (int n = 0; n < kButtonCount; ++n) {
        buttons[static_cast<std::size_t>(n)] = {rows[n].caption, rows[n].help, rows[n].command, rows[n].rule};
    }
    // Buttons 9 to 13 have empty texts in the rows because theirs depend on n: n = 1 fills button
    // 9 and n = 5 fills button 13.
    for (int n = 1; n <= 5; ++n) {
        ToolButton& b = buttons[static_cast<std::size_t>(8 + n)];
        b.caption = "&" + std::to_string(n) + " (ﾅｼ)";
        // The help quotes the caption just built, so the caption must be set first; its \"&\" is
        // carried into the help text too.
        b.help = "「" + b.caption + "」を開きます。";
    }
    return buttons;
}

}  // namespace trovel
