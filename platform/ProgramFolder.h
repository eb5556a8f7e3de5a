#pragma once

#include <filesystem>

namespace zep {

// The folder of the running executable, where every data file of the program is looked up.
std::filesystem::path ExecutableFolder();

} // namespace zep
