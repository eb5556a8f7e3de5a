#pragma once

#include "platform/UserFolders.h"

#include <filesystem>
#include <string>

namespace zep {

// The lock file of the user's one running copy, in a place that every copy of the user shares
// whatever its login, with or without a runtime folder, whatever its TMPDIR: "ZEPInstance" in the
// user's configuration folder (made where missing), taken only when it is a folder of the user's that
// no one else may write nor take away (no folder above it lets another user rename it), and the file
// there is the user's own, not a link, on a file system that keeps locks. Else "ZEPInstance-UID" in the
// system's temporary folder (/tmp), which the lock finds unavailable when another user holds that name.
std::filesystem::path InstanceLockPath(const UserPlaces& places,
                                       const std::filesystem::path& systemTemporary);
std::filesystem::path DefaultInstanceLockPath();

// One running copy per user: an exclusive advisory lock on the lock file, taken in one step. The
// kernel drops it when the holder ends, however it ends, so a crashed copy never blocks the next.
class SingleInstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Unavailable };

    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Unavailable when the lock file cannot be opened at all, is a link or someone else's, or takes
    // no lock.
    Result TryLock(const std::filesystem::path& lockFile);
    // Why the last try found the lock unavailable, naming the file; empty after any other answer.
    const std::string& Problem() const { return problem_; }
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string problem_;
};

} // namespace zep
