#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zep {

// Capacity of every file image of the program.
inline constexpr int kFileImageCapacity = 327680;
// The ShowErrorCode of bytes that do not fit it: "data size is too large!".
inline constexpr int kErrorDataTooLarge = 10;

// Reads the whole file into the buffer (at most its size) and sets the size read. A read that fills
// the buffer counts as too large: it is shown and the result is 0, with the size of what was read.
// A file that cannot be opened is shown with its path and gives size 0 and result 0.
int ReadFileToBuffer(const std::string& path, std::span<uint8_t> buffer, int& size);

// Reads exactly the buffer's size. A shorter file is shown as a size error and gives 0; a file that
// cannot be opened is shown with its path and gives 0.
int ReadFileExact(const std::string& path, std::span<uint8_t> buffer);

// Writes the bytes whole under the path or leaves the old file as it was (a temporary file beside it,
// flushed and renamed over it); 1 on success, 0 after "Cant open file!" and the path on failure.
int WriteBufferToFile(const std::string& path, std::span<const uint8_t> bytes);
// The same; the name says so where it matters to the caller.
int WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Copies the file, written as WriteBufferToFile writes; 1 on success. A source that cannot be read
// gives "Can not open file for play." and the source path, a destination that cannot be written
// "Cant open file!" and the destination path; either gives 0 and leaves the destination as it was.
// A copy onto the file itself leaves it as it is.
int CopyFileBytes(const std::string& source, const std::string& destination);

// Reads a MIDI file into the zero-filled buffer. An empty path is first asked for with an open
// dialog and the choice is stored in it; a cancelled dialog gives 0, with the dialog's error shown
// when it had one. An empty file or one that fills the buffer is refused with "File Size Error!".
int ReadMidiFileOrAsk(std::string& path, std::span<uint8_t> buffer, int& size);

} // namespace zep
