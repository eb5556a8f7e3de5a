#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path) : path_(path) {
    temporary_ = path_;
    temporary_ += ".new";
    // What a killed write left is not ours to append to: it goes, and the file is made afresh. Created
    // anew, the temporary is never a link or a file someone else put there; the rename replaces a link
    // at the path itself, never its target.
    ::unlink(temporary_.c_str());
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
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
