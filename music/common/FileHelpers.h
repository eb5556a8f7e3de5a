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

// Creates or truncates the file and writes the bytes; 1 on success, 0 (with a box) on failure.
int WriteBufferToFile(const std::string& path, std::span<const uint8_t> bytes);

// Writes the bytes whole under the path or leaves the old file as it was (a temporary file renamed
// over it); 1 on success, 0 (with the box of WriteBufferToFile) on failure.
int WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Copies the file; 1 on success, 0 after "Can not open file for play." and the source path. A copy
// onto the file itself leaves it as it is.
int CopyFileBytes(const std::string& source, const std::string& destination);

// Reads a MIDI file into the zero-filled buffer. An empty path is first asked for with an open
// dialog and the choice is stored in it; a cancelled dialog gives 0, with the dialog's error shown
// when it had one. An empty file or one that fills the buffer is refused with "File Size Error!".
int ReadMidiFileOrAsk(std::string& path, std::span<uint8_t> buffer, int& size);

} // namespace zep
