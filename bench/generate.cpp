#include "generate.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/text/codec.h"

namespace trovel::bench {

std::string MakeNiftyDataFile(int records)
{
    const std::string words[] = {Sj("通信ソフト"), Sj("の最新版です。"), Sj("画像ビューア"), Sj("ゲーム"),
                                 Sj("ドキュメント"), Sj("表示プログラム"), Sj("ﾃｷｽﾄｴﾃﾞｨﾀ"), Sj("ユーティリティ集")};
    std::string out = "NetName=NIFTY-Serve\r\nCommand=FSAMPLE/3\r\n";
    out += "Msg1=" + Sj("＜サンプルフォーラム＞") + "\r\nMsg2=" + Sj("ライブラリ３  ツール") + "\r\n";
    char buf[128];
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = records; i >= 1; --i) {
        if (i % 10 == 0) out += '*';
        std::snprintf(buf, sizeof buf, " %4d ABC%05u 96/%02u/%02u %7u %4u   SMP%05d.LZH ", i % 10000,
                      next() % 100000, next() % 12 + 1, next() % 28 + 1, next() % 2000000, next() % 1000, i % 100000);
        out += buf;
        for (int w = 0; w < 3; ++w) out += words[next() % 8];
        out += "\r\n";
    }
    return out;
}

std::string MakeTempFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "trovel-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

}  // namespace trovel::bench
