/*
 * Redirects files below the program folder to a data or work folder when the program folder is
 * shared. UserFilePlace computes the redirected path, and the read and write functions build on
 * it: reading falls back to the given path, writing first creates the folders. The chosen places
 * are copied out under a mutex, so the lock is not held during disk work.
 */
#include "music/common/UserFiles.h"

#include "music/common/WorkFiles.h"
#include "platform/Platform.h"

#include <mutex>
#include <system_error>
#include <vector>

namespace zep {

namespace {

namespace fs = std::filesystem;

std::mutex placesMutex;
UserFilePlaces places;

// The path below the program folder, or empty when it lies elsewhere.
fs::path InProgramFolder(const fs::path& path) {
    const fs::path folder = CurrentPlatform().programFolder.lexically_normal();
    if (folder.empty())
        return {};
    const fs::path relative = path.lexically_normal().lexically_relative(folder);
    // With the folder "/p", "/p/a/x" gives "a/x", while "/q/x" gives "../q/x" and is rejected, as
    // is the folder itself.
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return {};
    return relative;
}

void MakeUserFolders(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> missing;
    // Collects missing folders from the deepest upwards; a root is its own parent, so the check
    // inside ends the climb there.
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    // Parents must exist first, hence the reverse order. A failure ends the work silently, and the
    // caller still gets its path.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, error))
            return;
        fs::permissions(*it, fs::perms::owner_all, error);
    }
}

} // namespace

void UseUserFilePlaces(const UserFilePlaces& chosen) {
    std::lock_guard lock(placesMutex);
    places = chosen;
}

UserFilePlaces CurrentUserFilePlaces() {
    std::lock_guard lock(placesMutex);
    return places;
}

fs::path UserFilePlace(const fs::path& path, UserFileKind kind) {
    const UserFilePlaces current = CurrentUserFilePlaces();
    if (!current.programFolderShared)
        return path;
    const fs::path relative = InProgramFolder(path);
    const fs::path folder = kind == UserFileKind::WorkCopy ? WorkFolderInUse().folder : current.dataFolder;
    if (relative.empty() || folder.empty())
        return path;
    return folder / relative;
}

fs::path UserFileToRead(const fs::path& path, UserFileKind kind) {
    const fs::path own = UserFilePlace(path, kind);
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present.
    return own != path && fs::exists(fs::symlink_status(own, error)) ? own : path;
}

fs::path UserFileToWrite(const fs::path& path, UserFileKind kind) {
    const fs::path own = UserFilePlace(path, kind);
    if (own != path)
        MakeUserFolders(own.parent_path());
    return own;
}

} // namespace zep
