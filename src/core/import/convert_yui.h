// The ゆいNET 999 conversion: each library of ゆいNET offers, as its entry 999, a list of its
// entries; one such list file becomes one data file of the network "ゆいNET" (library number
// as the command, the board's title as Msg1, the entries in the listing's layout).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/import/convert_output.h"

namespace trovel {

class Host;

struct YuiOptions {
    // The library number of a file whose name gives none; 0 when none is given.
    double library = 0;
    // Without `library`: ask through the Host until a positive number is typed (true), or pass
    // the file over without writing or counting it (false).
    bool ask = true;
};

// The library number a 999 file's name gives: NumberOf the name from its second character on
// (F50.TXT gives 50).
double YuiLibraryFromName(const std::string& name);

// The "Msg1=" line (Shift-JIS, without line end) of ゆいNET library n; "" for a number the
// table of board titles does not hold.
std::string YuiMsg1Line(double n);

// Converts one line of a 999 list and appends it with CR LF to `out`; false (nothing appended)
// when the line is no entry. `scratch` is working space, kept by the caller between lines.
bool AppendYuiRecord(std::string_view line, std::string& scratch, OutputText& out);

// The name a converted file takes in `folder`: the input's name when it is free, else the name
// cut after its first "." (or with "." appended) followed by the smallest free number.
std::string YuiOutputCandidate(const std::string& name, long k);

// Converts the 999 files in order into new data files of `outDir`. fileCount counts every file
// started, failed ones included; the first error of a file is shown when the file is done.
ConvertResult ConvertYuiFiles(const std::vector<std::string>& inputs, const std::string& outDir, Host& host,
                              const YuiOptions& options);

}  // namespace trovel
