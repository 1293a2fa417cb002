#include "core/app/program_state.h"

#include <filesystem>
#include <utility>

namespace trovel {

ProgramState::ProgramState(Paths p) : paths(std::move(p)), settings(paths.ProgramDir), sounds(settings, paths)
{
    // The download lists' default folder exists from the first start on.
    std::error_code ec;
    std::filesystem::create_directories(settings.MacroDir, ec);
}

}  // namespace trovel
