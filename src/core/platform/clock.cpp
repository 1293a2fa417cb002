/*
 * Gives the day as text, from the environment when the value there passes the format check and
 * otherwise from the system clock, and shortens such text to six digits.
 */
#include "core/platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace trovel {

namespace {

bool IsDate(const std::string& s)
{
    if (s.size() != 10 || s[4] != '/' || s[7] != '/') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[static_cast<std::size_t>(i)] < '0' || s[static_cast<std::size_t>(i)] > '9') return false;
    return true;
}

}  // namespace

std::string SystemToday()
{
    if (const char* env = std::getenv("TROVEL_TODAY")) {
        std::string v(env);
        if (IsDate(v)) return v;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, so 96 and 11 print as 1996/12.
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return buf;
}

std::string Yymmdd(const std::string& date)
{
    if (date.size() < 10) return {};
    return date.substr(2, 2) + date.substr(5, 2) + date.substr(8, 2);
}

}  // namespace trovel
