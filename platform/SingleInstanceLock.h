#pragma once

#include "platform/UserFolders.h"

#include <filesystem>

namespace zep {

// The lock file of the user's one running copy: "ZEPInstance" in the user's runtime folder, else
// "ZEPInstance-UID" in the temporary folder, else in the system's (/tmp), as the work folder falls
// back: the first of them that is a file of the user's own, not a link, made where missing. The last
// when none is, which the lock then finds unavailable.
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

    // Unavailable when the lock file cannot be opened at all, or is a link or someone else's.
    Result TryLock(const std::filesystem::path& lockFile);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace zep
