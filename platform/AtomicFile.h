#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace zep {

// Writes a file beside its path and renames it over the path once it is whole and on disk, so that the
// path holds either its old bytes or all the new ones, also when two writes of one file run at once.
// The new bytes go first to a file without a name in the path's folder, which the system removes when
// the process ends in any way (a kill, a crash); only once it is whole and flushed does it get a name of
// its own beside the path ("NAME.new-XXXXXX", one that nothing held) and the rename, after which the
// folder is flushed too, so that the new file stays after a power cut. Where the file system makes no
// files without a name, the file has that name from the start (made with O_EXCL), and a killed write
// leaves it. No file that this writer did not make is ever removed. Every write, the flushes and the
// close are checked; on any failure before the rename, and when the writer goes without Commit, the
// temporary file is removed and the old file is left as it was. Once renamed the new file is in place
// and the old one gone, whatever the folder's flush then answers. A new file has the mode of any new
// file (0666 less the umask); one that replaces a file keeps that file's permissions and, where the
// writer may give them (root, or the owner in the file's group), its owner and group, less the
// set-user-id and set-group-id bits when it is given to another owner; a link at the path is replaced
// by the file, its target left as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once anything failed, or when the temporary could not be made.
    bool Ok() const { return fd_ >= 0; }
    // The error number of the first failure, 0 while there was none.
    int Error() const { return error_; }
    // Appends the bytes.
    bool Write(std::span<const uint8_t> bytes);
    // Writes the bytes over what was written at the offset (a header whose sizes are known at the end).
    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
    // Flushes, closes and renames the file over the path, then flushes the folder. True when the path
    // now holds the new file, also when the folder's flush failed (Flushed() false, Error() its error
    // number, a note on stderr); false when it does not, the old file then left as it was.
    bool Commit();
    // False after a Commit whose rename is in place but not on disk: a power cut may still undo it.
    bool Flushed() const { return flushed_; }
    // Removes the temporary; the old file stays.
    void Abandon();

private:
    // Keeps the first error and removes the temporary.
    void Fail(int error);

    std::filesystem::path path_;
    std::filesystem::path temporary_; // empty while the file has no name
    int fd_ = -1;
    int error_ = 0;
    bool flushed_ = false;
};

// The whole of the bytes written with an AtomicFileWriter.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Whether writers begin with a file without a name where the file system allows it (the default); off,
// every writer takes a named temporary as on a file system that makes none. For tests of that path.
void UseNamelessTemporaries(bool use);

// For tests: sees each flush of a folder after a rename, with the folder and the flush's error number
// (0 when it was flushed), and answers the error number that stands. Empty, the default, changes nothing.
using FolderFlushWatch = std::function<int(const std::filesystem::path& folder, int error)>;
void WatchFolderFlushes(FolderFlushWatch watch);

} // namespace zep
