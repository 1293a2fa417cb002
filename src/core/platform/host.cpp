/*
 * Supplies the answers given while no front end is set, and the logic behind progress and error
 * reporting. The fallback Host answers at once without showing anything, and SetHost() swaps the
 * object that host() hands out. Progress keeps the Host it was built with, so a later swap does
 * not redirect it, while ErrorTrap looks the Host up when it reports.
 */
#include "core/platform/host.h"

#include "core/platform/clock.h"
#include "core/text/sjis.h"

namespace trovel {

Answer Host::message(const std::string&, Buttons buttons, Icon, int defaultButton, const std::string&)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return defaultButton == 2 ? Answer::Cancel : Answer::Ok;
    case Buttons::YesNo: return defaultButton == 2 ? Answer::No : Answer::Yes;
    case Buttons::YesNoCancel:
        return defaultButton == 3 ? Answer::Cancel : defaultButton == 2 ? Answer::No : Answer::Yes;
    }
    return Answer::Ok;
}

std::optional<std::string> Host::inputBox(const std::string&, const std::string&, const std::string& initial)
{
    return initial;
}

std::optional<std::string> Host::openFiles(const FileDialogRequest&) { return std::nullopt; }
std::optional<std::string> Host::saveFile(const FileDialogRequest&) { return std::nullopt; }
std::optional<std::string> Host::pickDirectory(const std::string&) { return std::nullopt; }

std::string Host::today() { return SystemToday(); }

namespace {
Host defaultHost;
Host* current = &defaultHost;
}  // namespace

Host& host() { return *current; }
// Null brings the silent default back.
void SetHost(Host* h) { current = h ? h : &defaultHost; }

Progress::Progress(Host& h) : host_(h) { host_.progressShow(); }

void Progress::set(int percent)
{
    if (!open_) return;
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    if (percent == shown_) return;
    shown_ = percent;
    host_.progressSet(percent);
}

void Progress::recount(long long done, long long total)
{
    if (total <= 0) {
        // Without a total there is no percentage; the next higher count comes back here to look
        // again.
        next_ = done + 1;
        return;
    }
    set(sj::Percent(done, total));
    // The first count at which the percentage reaches shown_ + 1.
    const long long q = shown_ + 1;
    // Percentage q begins near (q - 0.5)% of total, which is this quotient; the loops then correct
    // for integer division and ties. With total 1000 and q 1 the guess is 5, but 0.5% rounds to 0,
    // so c moves on to 6.
    long long c = (2 * q - 1) * total / 200;
    while (c > 0 && sj::Percent(c - 1, total) >= q) --c;
    while (sj::Percent(c, total) < q) ++c;
    next_ = c;
}

void Progress::finish()
{
    if (!open_) return;
    open_ = false;
    host_.progressFinish();
}

void ErrorTrap::report()
{
    if (first_.empty()) return;
    host().message(first_, Buttons::Ok, Icon::None);
    first_.clear();
}

}  // namespace trovel
