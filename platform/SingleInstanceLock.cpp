#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zep {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = "ZEPInstance";

// A folder where a lock file of the user's stays as it was made: the user's own, and no one else may
// put a file of theirs at its name or take the file away.
bool IsOwnClosedFolder(const fs::path& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// True when only the user and root can take the folder away or put another at its name: the folders
// above it, as they are named and where links lead, and each entry on the way are the user's or root's,
// and no folder above lets anyone else rename what it holds (no one else may write it, or it is sticky:
// only the owner of an entry may remove it there).
bool NoOneElseCanReplace(const fs::path& folder) {
    const auto usersOrRoots = [](const struct stat& info) {
        return info.st_uid == ::geteuid() || info.st_uid == 0;
    };
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error || !folder.is_absolute())
        return false;
    for (const fs::path& path : {folder.lexically_normal(), real}) {
        fs::path above;
        for (const fs::path& part : path) {
            if (part.empty())
                continue;
            const fs::path entry = above / part;
            if (!above.empty()) {
                struct stat holder {
                }, held{};
                if (::stat(above.c_str(), &holder) != 0 || !S_ISDIR(holder.st_mode) ||
                    !usersOrRoots(holder) ||
                    ((holder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (holder.st_mode & S_ISVTX) == 0))
                    return false;
                if (::lstat(entry.c_str(), &held) != 0 || !usersOrRoots(held))
                    return false;
            }
            above = entry;
        }
    }
    return true;
}

// The configuration folder, made where missing with only the user let in, as a first start makes it
// for the settings. Made only in a folder of the user's: a program run as root with another user's
// HOME leaves that user's home as it is.
bool MakeOwnFolder(const fs::path& folder) {
    std::vector<fs::path> missing;
    fs::path existing = folder;
    struct stat info {};
    while (::lstat(existing.c_str(), &info) != 0) {
        if (errno != ENOENT || existing == existing.parent_path())
            return false;
        missing.push_back(existing);
        existing = existing.parent_path();
    }
    if (!missing.empty() && (::stat(existing.c_str(), &info) != 0 || info.st_uid != ::geteuid()))
        return false;
    for (auto level = missing.rbegin(); level != missing.rend(); ++level)
        if (::mkdir(level->c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return IsOwnClosedFolder(folder);
}

// Why a lock file cannot be the user's: what stands at the name, else the error of the try.
std::string WhyNotOwn(const fs::path& lockFile, int error) {
    struct stat info {};
    if (::lstat(lockFile.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            return "it is a link";
        if (info.st_uid != ::geteuid())
            return "it belongs to another user (uid " + std::to_string(info.st_uid) + ")";
        if (!S_ISREG(info.st_mode))
            return "it is no plain file";
    }
    return std::strerror(error);
}

// The lock file opened for the lock, made when missing; -1 with the reason for a link, a file of
// someone else's (who could hold it to keep every start of ours out) or one that cannot be opened.
int OpenLockFile(const fs::path& lockFile, std::string* why) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *why = WhyNotOwn(lockFile, errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        *why = WhyNotOwn(lockFile, errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int Flock(int fd, int operation) {
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// True when the lock file is the user's and its file system keeps locks (one without lock support, as
// a network folder may be, keeps no copy out). A copy that holds it proves that as well.
bool TakesTheLock(const fs::path& lockFile) {
    std::string why;
    const int fd = OpenLockFile(lockFile, &why);
    if (fd < 0)
        return false;
    const int error = Flock(fd, LOCK_SH | LOCK_NB);
    ::close(fd);
    return error == 0 || error == EWOULDBLOCK;
}

} // namespace

fs::path InstanceLockPath(const UserPlaces& places, const fs::path& systemTemporary) {
    // Every copy of the user takes the same file whatever its login gave it: a desktop's copy has a
    // runtime folder and a TMPDIR, one started by su, cron or a remote shell may have neither.
    if (const fs::path config = UserConfigFolder(places); !config.empty() && MakeOwnFolder(config) &&
                                                          NoOneElseCanReplace(config) &&
                                                          TakesTheLock(config / kLockName))
        return config / kLockName;
    // Without a home of its own the user shares this folder with everyone: the name holds the user's
    // id, and the file is taken only when it is the user's.
    return systemTemporary / (std::string(kLockName) + "-" + std::to_string(::geteuid()));
}

fs::path DefaultInstanceLockPath() {
    return InstanceLockPath(CurrentUserPlaces(), kSystemTemporaryFolder);
}

SingleInstanceLock::~SingleInstanceLock() {
    Release();
}

SingleInstanceLock::Result SingleInstanceLock::TryLock(const fs::path& lockFile) {
    if (fd_ >= 0)
        return Result::Acquired;
    problem_.clear();
    std::string why;
    const int fd = OpenLockFile(lockFile, &why);
    if (fd < 0) {
        problem_ = "cannot open the lock file " + lockFile.string() + ": " + why;
        return Result::Unavailable;
    }
    if (const int error = Flock(fd, LOCK_EX | LOCK_NB); error != 0) {
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        problem_ = "cannot lock the lock file " + lockFile.string() + ": " + std::strerror(error);
        return Result::Unavailable;
    }
    fd_ = fd;
    return Result::Acquired;
}

void SingleInstanceLock::Release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace zep
