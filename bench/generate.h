// Generated data for the benchmarks, made at run time.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace trovel::bench {

// A NIFTY-Serve library data file of `records` record lines (about 100 bytes each, Japanese
// descriptions, every tenth record marked), with its header lines, CR LF line ends. Files of
// different seeds differ in their IDs, dates, sizes, counts and descriptions.
std::string MakeNiftyDataFile(int records, unsigned seed = 12345);

// A NIFTY-Serve library data file of `records` records (about 74 bytes each) for the search,
// key FSAMPLE/<seed>, every tenth record marked, with descriptions made of Japanese and English
// words. "Viewer", "ゲーム", "MIDI" and "ZIP" each begin about 0.5 %, 0.5 %, 0.3 % and 0.3 % of
// the descriptions and occur nowhere else in the lines; words that begin like the first two are
// frequent, so that a search meets many near misses.
std::string MakeSearchLibrary(int records, unsigned seed);

// A NIFTY-Serve entry line of library `library`, entry n, with a reference count.
std::string NiftyEntryLine(int library, int n, int refs);

// A NIFTY-Serve data file of library `library` (key FBENCH/<library>) with entries n..1.
std::string MakeNiftyLibraryFile(int library, int entries);

// A NIFTY-Serve log listing each library 1..libraries with entries..1, twice, with the
// reference counts of every tenth entry grown in the second listing, and screen text between
// the listings until it holds about targetBytes.
std::string MakeNiftyLog(int libraries, int entries, std::size_t targetBytes);

// A NIFTY-Serve PACK13000 file: the forum line, the list lines of libraries 1..libraries, the
// "-----" line, then the entries of each library in turn (each line its library's number, a
// blank and an entry line) until it holds about targetBytes.
std::string MakeNiftyPack(int libraries, std::size_t targetBytes);

// A ゆいNET 999 list of library `library` with `lines` entry lines, some of them with the "/"
// in the file name or the full-width F that the conversion moves, and a few other lines.
std::string MakeYuiList(int library, int lines);

// A generated listing log of one network, with the records that its first listing of every
// library gives: the data files that are open when it is imported.
struct ListingLog {
    int net = 0;
    std::string text;
    std::vector<std::pair<std::string, std::vector<std::string>>> libraries;  // command, records
};

// Listing logs of about `bytes` bytes, filled up with screen text:
// NIFTY-Serve: MakeNiftyLog of 20 libraries of 9999 entries.
ListingLog MakeNiftyListing(std::size_t bytes);
// PC-VAN: 20 libraries of a SIG, 9999 entries each with a comment line, listed twice (every
// tenth reference count grown the second time), pages of 20 entries between prompts.
ListingLog MakePcvanListing(std::size_t bytes);
// ゆいNET: 45 libraries of 999 entries, listed again and again (every tenth download count
// grown from the second listing on, every hundredth entry flagged as deleted in the third).
ListingLog MakeYuiListing(std::size_t bytes);
// 東京BBS: 20 boards of 9999 entries, each after its title screen, listed three times (every
// fiftieth entry flagged as deleted from the second listing on).
ListingLog MakeTokyoListing(std::size_t bytes);

// The text of a data file of a network (its NetName) with a command and records, CR LF ends.
std::string DataFileText(const std::string& netName, const std::string& command,
                         const std::vector<std::string>& records);

// A fresh folder under the system's temporary folder.
std::string MakeTempFolder();

}  // namespace trovel::bench
