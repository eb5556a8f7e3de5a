#include "platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zep {

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes, off_t* offset) {
    while (!bytes.empty()) {
        ssize_t written = offset ? ::pwrite(fd, bytes.data(), bytes.size(), *offset)
                                 : ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<size_t>(written));
        if (offset)
            *offset += written;
    }
    return true;
}

// Six letters as mkstemp draws them, from the system's generator: the program's own random numbers are
// seeded to repeat a tune and must not be drawn from here.
std::string NameSuffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits))
        bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(::getpid()) << 40);
    std::string suffix(6, 'X');
    for (char& letter : suffix) {
        letter = kLetters[bits % (sizeof kLetters - 1)];
        bits /= sizeof kLetters - 1;
    }
    return suffix;
}

std::atomic<bool> namelessTemporaries{true};
std::mutex flushWatchMutex;
FolderFlushWatch flushWatch;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Gives the temporary a name beside the path that nothing held: `make` makes it under the name offered
// and answers 0 or an error number, EEXIST asking for another name. The error number of the last try.
template <class Make>
int AtFreeNameBeside(const std::filesystem::path& path, std::filesystem::path& temporary, Make make) {
    constexpr int kTries = 100;
    int error = EEXIST;
    for (int attempt = 0; attempt < kTries && error == EEXIST; ++attempt) {
        const std::string tail = ".new-" + NameSuffix();
        // A name that itself fills what a folder takes is shortened in its temporary.
        std::string name = path.filename().string();
        name.resize(std::min(name.size(), NAME_MAX - tail.size()));
        temporary = path.parent_path() / (name + tail);
        error = make(temporary);
    }
    if (error != 0)
        temporary.clear();
    return error;
}

// A file without a name in the path's folder, which goes with the process unless it is linked; linking
// it takes /proc. -1 with errno set when none could be made.
int OpenNameless(const std::filesystem::path& path) {
    if (!namelessTemporaries.load() || ::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// What a file system that makes no files without a name answers (EISDIR from a kernel that knows no
// O_TMPFILE, EINVAL or EOPNOTSUPP from one whose file system does not).
bool RefusesNamelessFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A temporary made with O_EXCL as mkstemp makes one; unlike mkstemp's 0600, its mode is a new file's.
int CreateNamedTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    int fd = -1;
    const int error = AtFreeNameBeside(path, temporary, [&](const std::filesystem::path& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        return fd >= 0 ? 0 : errno;
    });
    errno = error;
    return fd;
}

// Gives the nameless file its name beside the path. linkat with AT_EMPTY_PATH would take a privilege;
// the file's entry in /proc takes none.
int LinkNameless(int fd, const std::filesystem::path& path, std::filesystem::path& temporary) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return AtFreeNameBeside(path, temporary, [&](const std::filesystem::path& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    });
}

// Flushes the folder's entries, so that a rename survives a power cut. A folder that cannot be opened
// for it, or a file system that cannot flush a folder (EINVAL), has nothing more to do; 0 or the error
// number.
int SyncFolder(const std::filesystem::path& path) {
    const std::filesystem::path name = FolderOf(path);
    const int folder = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = 0;
    if (folder >= 0) {
        error = ::fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
        ::close(folder);
    }
    std::lock_guard lock(flushWatchMutex);
    return flushWatch ? flushWatch(name, error) : error;
}

// The new file is given the old one's owner and group where the writer may: root may give any, the
// owner only a group of its own. What it may not give stays the writer's. True when the file is now
// another user's.
bool KeepOwner(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) != 0 || (old.st_uid == made.st_uid && old.st_gid == made.st_gid))
        return false;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return old.st_uid != made.st_uid;
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return false;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path) : path_(path) {
    // Whatever holds a name beside the path is someone's: another write of the same file, or a file
    // that is not ours. The temporary takes a name that is free and is the only file removed; the rename
    // replaces a link at the path itself, never its target.
    fd_ = OpenNameless(path_);
    if (fd_ < 0 && RefusesNamelessFiles(errno))
        fd_ = CreateNamedTemporary(path_, temporary_);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    struct stat old {};
    // The new file keeps the permissions of the one it replaces, given after the owner, whose change
    // clears the set-id bits. A file given to another user gets none: it would run as that user, or
    // its group, by the writer's doing, and no file of ours needs them.
    if (::lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        const bool givenAway = KeepOwner(fd_, old);
        ::fchmod(fd_, old.st_mode & (givenAway ? 01777 : 07777));
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

void AtomicFileWriter::Fail(int error) {
    if (error_ == 0)
        error_ = error != 0 ? error : EIO;
    Abandon();
}

bool AtomicFileWriter::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0)
        return false;
    if (!WriteAll(fd_, bytes, nullptr))
        Fail(errno);
    return fd_ >= 0;
}

bool AtomicFileWriter::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
    if (fd_ < 0)
        return false;
    off_t at = static_cast<off_t>(offset);
    if (!WriteAll(fd_, bytes, &at))
        Fail(errno);
    return fd_ >= 0;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0)
        return false;
    int error = ::fsync(fd_) == 0 ? 0 : errno;
    // The file gets a name only now that it is whole. A kill between the link and the rename, two calls
    // apart, would leave the name.
    if (error == 0 && temporary_.empty())
        error = LinkNameless(fd_, path_, temporary_);
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
        Fail(error);
        return false;
    }
    // Renamed, the file is in place and the old one gone: a flush that fails only leaves it not yet on
    // disk, which is no reason to tell the caller it was not written.
    if (const int unflushed = SyncFolder(path_); unflushed != 0) {
        error_ = unflushed;
        std::fprintf(stderr, "ZEP: %s was written, but its folder could not be flushed to disk: %s\n",
                     path_.c_str(), std::strerror(unflushed));
        return true;
    }
    flushed_ = true;
    return true;
}

void AtomicFileWriter::Abandon() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    AtomicFileWriter file(path);
    return file.Write(bytes) && file.Commit();
}

void UseNamelessTemporaries(bool use) {
    namelessTemporaries = use;
}

void WatchFolderFlushes(FolderFlushWatch watch) {
    std::lock_guard lock(flushWatchMutex);
    flushWatch = std::move(watch);
}

} // namespace zep
