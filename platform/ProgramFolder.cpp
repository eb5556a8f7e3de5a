/*
 * Locates the running program's folder and tells an installed folder from a user's own by marker
 * file, owner and write access.
 */
#include "platform/ProgramFolder.h"

#include "platform/UserFolders.h"

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zep {

namespace fs = std::filesystem;

fs::path ExecutableFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the working directory stands in, or an empty path if that fails
    // too.
    if (error)
        return fs::current_path(error);
    return exe.parent_path();
}

bool IsInstalledProgramFolder(const fs::path& folder) {
    std::ifstream marker(folder / kInstalledFolderMarker);
    std::string named;
    if (!std::getline(marker, named) || named.empty())
        return false;
    std::error_code error;
    // Compares the folders themselves, not their spelling, so a path through a link still matches.
    return fs::equivalent(named, folder, error) && !error;
}

bool IsUsersOwnProgramFolder(const fs::path& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid() && FolderIsWritable(folder) &&
           !IsInstalledProgramFolder(folder);
}

} // namespace zep
