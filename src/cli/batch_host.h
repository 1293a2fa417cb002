// The Host of trovel-cli: messages go to stderr, questions get fixed answers, and nothing is
// shown.
#pragma once

#include <functional>
#include <string>

#include "core/app/program_state.h"
#include "core/data/read_ahead.h"
#include "core/platform/host.h"

namespace trovel::cli {

class BatchHost : public Host {
public:
    BatchHost();
    ~BatchHost() override;

    // Decides the answer to a question (Yes/No or Yes/No/Cancel); without it, Yes.
    std::function<Answer(const std::string& text, Buttons buttons)> answer;
    // Set when an error text of the system (a plain box without a question) reached the user.
    bool errorShown = false;
    // Input boxes (the PC-VAN library question) answer with nothing, that is No.
    bool declineInput = false;

    Answer message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                   const std::string& title) override;
    // The proposed answer, unchanged (nothing with declineInput).
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
};

// The folders of a batch run: ProgramDir is `home` when it is given (as --home does), else as
// for the desktop program.
Paths BatchPaths(const std::string& home);

// Reads QX.INI as the desktop program does.
void LoadBatchSettings(ProgramState& state);

// Opens every regular file of `dir` whose first line, upper-cased, begins with "NETNAME=", in
// byte order of the names, into data slots 1, 2, ... as the open command would. Temporary files
// of a save are passed over, and so are the backups that saving makes (LIB3.bak of LIB3.DAT,
// when both are data files). A file whose network is unknown is skipped with a notice on
// stderr. Data files beyond the 50 slots are left unopened, each named on stderr. The files are
// read ahead on worker threads, with `read` when given, at most `ahead` files past the one being
// opened (0: as ReadAhead has it).
struct OpenedFolder {
    bool read = false;     // false when the folder cannot be read (the error is on stderr)
    int leftUnopened = 0;  // data files that found no free slot
    // Every file opened was read by the reader given (none had to be read again when opened).
    bool allByReader = true;
};
OpenedFolder OpenDataFolder(ProgramState& state, const std::string& dir, const ReadAhead::Reader& read = {},
                            std::size_t ahead = 0);

}  // namespace trovel::cli
