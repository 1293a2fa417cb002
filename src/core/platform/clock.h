// The clock: today's date, replaced everywhere by $TROVEL_TODAY (yyyy/mm/dd) when it is set.
#pragma once

#include <string>

namespace trovel {

// Today as yyyy/mm/dd in local time, or the value of $TROVEL_TODAY when it has that form.
std::string SystemToday();

// "yymmdd" of a yyyy/mm/dd date, as used in file names of the day ("961224").
std::string Yymmdd(const std::string& date);

}  // namespace trovel
