#pragma once

#include <filesystem>

namespace zep {

// The folder of the running executable, where every data file of the program is looked up.
std::filesystem::path ExecutableFolder();

// The file an install lays into the program folder, naming that folder: a folder that holds it and is
// named by it is an installed one, shared by the users of the machine. A copy elsewhere names another
// folder.
inline constexpr const char* kInstalledFolderMarker = "installed-folder";

// True when an install laid the folder where it is.
bool IsInstalledProgramFolder(const std::filesystem::path& folder);

// True for a program folder that is the user's own, as a clone, a build or a copy in the home folder
// is: the user's, writable, and not an installed one (whoever runs it, root among them). Its settings
// and tunes stay beside the program.
bool IsUsersOwnProgramFolder(const std::filesystem::path& folder);

} // namespace zep
