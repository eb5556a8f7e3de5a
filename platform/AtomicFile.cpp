#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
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

// A temporary of a name that nothing held beside the path, made with O_EXCL as mkstemp makes one; unlike
// mkstemp's 0600, its mode is a new file's. -1 when none could be made.
int CreateTemporaryBeside(const std::filesystem::path& path, std::filesystem::path& temporary) {
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const std::string tail = ".new-" + NameSuffix();
        // A name that itself fills what a folder takes is shortened in its temporary.
        std::string name = path.filename().string();
        name.resize(std::min(name.size(), NAME_MAX - tail.size()));
        temporary = path.parent_path() / (name + tail);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return -1;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path) : path_(path) {
    // Whatever holds a name beside the path is someone's: another write of the same file, or a file
    // that is not ours. The temporary takes a name that is free and is the only file removed; the rename
    // replaces a link at the path itself, never its target.
    fd_ = CreateTemporaryBeside(path_, temporary_);
    struct stat old {};
    // The new file keeps the permissions of the one it replaces.
    if (fd_ >= 0 && ::lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd_, old.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

bool AtomicFileWriter::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0)
        return false;
    if (!WriteAll(fd_, bytes, nullptr))
        Abandon();
    return fd_ >= 0;
}

bool AtomicFileWriter::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
    if (fd_ < 0)
        return false;
    off_t at = static_cast<off_t>(offset);
    if (!WriteAll(fd_, bytes, &at))
        Abandon();
    return fd_ >= 0;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0)
        return false;
    bool ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && std::rename(temporary_.c_str(), path_.c_str()) == 0;
    if (!ok)
        ::unlink(temporary_.c_str());
    return ok;
}

void AtomicFileWriter::Abandon() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    AtomicFileWriter file(path);
    return file.Write(bytes) && file.Commit();
}

} // namespace zep
