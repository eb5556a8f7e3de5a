#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace zep {

// Writes a file beside its path under a name of its own ("NAME.new-XXXXXX", made with O_EXCL) and renames
// it over the path once it is whole and on disk, so that the path holds either its old bytes or all the
// new ones, also when two writes of one file run at once. No file that this writer did not make is ever
// removed: what a killed write left stays. Every write, the flush to disk and the close are checked; on
// any failure, and when the writer goes without Commit, the temporary file is removed and the old file is
// left as it was. The new file keeps the permissions of a file it replaces; a link at the path is
// replaced by the file, its target left as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once anything failed, or when the temporary could not be made.
    bool Ok() const { return fd_ >= 0; }
    // Appends the bytes.
    bool Write(std::span<const uint8_t> bytes);
    // Writes the bytes over what was written at the offset (a header whose sizes are known at the end).
    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
    // Flushes, closes and renames the file over the path; true when the path now holds it.
    bool Commit();
    // Removes the temporary; the old file stays.
    void Abandon();

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

// The whole of the bytes written with an AtomicFileWriter.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

} // namespace zep
