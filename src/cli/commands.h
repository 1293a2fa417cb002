// The commands of trovel-cli, each with its own arguments (without the command's name).
#pragma once

#include <string>
#include <vector>

namespace trovel::cli {

int RunImport(const std::vector<std::string>& args);
int RunSearch(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunConvert(const std::vector<std::string>& args);

}  // namespace trovel::cli
