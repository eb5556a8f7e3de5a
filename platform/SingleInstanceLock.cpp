#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zep {

namespace {

constexpr const char* kLockName = "ZEPInstance";
constexpr const char* kSystemTemporaryFolder = "/tmp";

// The lock file opened for the lock, made when missing; -1 for a link, a file of someone else's (who
// could hold it to keep every start of ours out) or one that cannot be opened.
int OpenLockFile(const std::filesystem::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::filesystem::path InstanceLockPath(const UserPlaces& places,
                                       const std::filesystem::path& systemTemporary) {
    const std::string ownName = std::string(kLockName) + "-" + std::to_string(::geteuid());
    std::vector<std::filesystem::path> candidates;
    if (const std::filesystem::path runtime(places.runtimeFolder); runtime.is_absolute())
        candidates.push_back(runtime / kLockName);
    if (places.temporaryFolder.is_absolute())
        candidates.push_back(places.temporaryFolder / ownName);
    candidates.push_back(systemTemporary / ownName);
    // Every copy started in the same session looks in the same order, so all of them take the same
    // file.
    for (const std::filesystem::path& candidate : candidates) {
        const int fd = OpenLockFile(candidate);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
    }
    return candidates.back();
}

std::filesystem::path DefaultInstanceLockPath() {
    return InstanceLockPath(CurrentUserPlaces(), kSystemTemporaryFolder);
}

SingleInstanceLock::~SingleInstanceLock() {
    Release();
}

SingleInstanceLock::Result SingleInstanceLock::TryLock(const std::filesystem::path& lockFile) {
    if (fd_ >= 0)
        return Result::Acquired;
    const int fd = OpenLockFile(lockFile);
    if (fd < 0)
        return Result::Unavailable;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::HeldElsewhere : Result::Unavailable;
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
