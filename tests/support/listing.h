// Listing lines of the networks, built column by column for tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/text/codec.h"

namespace trovel::test {

// A NIFTY-Serve entry line: number 1..4, ID 7..14, date 16..23, size 25..31, references
// 33..36, data name from 40 (UTF-8 name converted to Shift-JIS).
inline std::string NiftyEntry(int n, const char* id, int size, int refs, const char* name = "SAMPLE.LZH データ",
                              const char* date = "96/05/03")
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4d  %-8s %8s %7d %4d   ", n, id, date, size, refs);
    return buf + Sj(name);
}

// A ゆいNET entry line: number 1..3, ":", file name 5..16, size 17..20 "K", count 22..25,
// date 27..34, ID 36..43, deletion flag 44, comment from 45.
inline std::string YuiEntry(int n, const char* file, int kb, int count, bool flagged = false,
                            const char* comment = "コメント", const char* id = "ABC01234")
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "%03d:%-12s%4dK%4d %s %-8s%c", n, file, kb, count, "96/05/03", id,
                  flagged ? '*' : ' ');
    return buf + Sj(comment);
}

// A 東京BBS entry line: the number filled with "･" to 5 characters, date 8..15 (written with
// "-"), time 17..22, deletion flag 24, ID 26..33, title from 36.
inline std::string TokyoEntry(int n, bool flagged = false, const char* title = "話題")
{
    std::string no = std::to_string(n);
    if (no.size() < 5) no = std::string(5 - no.size(), '\xA5') + no;
    char buf[64];
    std::snprintf(buf, sizeof buf, "  96-05-03 12:00  %c ABC01234  ", flagged ? '*' : ' ');
    return no + buf + Sj(title);
}

// A NIFTY-Serve log (the banner, forum FSAMPLE) that lists library `library` with the given
// entry lines.
inline std::string NiftyLibraryLog(int library, const std::vector<std::string>& entries)
{
    std::string s = Sj("ようこそNIFTY-Serveへ\r\n＜サンプルフォーラム＞                FSAMPLE\r\n");
    s += Sj("－ LIB " + std::to_string(library) + " ツール －\r\n");
    for (const std::string& e : entries) s += e + "\r\n";
    return s;
}

}  // namespace trovel::test
