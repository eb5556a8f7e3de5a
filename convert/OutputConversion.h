#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zep {

// The full path of the file the output conversion writes next. Compose mode sets it for every tune
// it converts; the Convert driver sets it to the file the user chose. Shared across threads.
std::string OutputFilePath();
void SetOutputFilePath(const std::string& path);

// The three-letter file extension of the output type and a NUL; nothing is written for a type
// outside 0..24.
void OutputTypeExtension(std::span<char, 4> out, int32_t type);

// Converts the Standard MIDI File at the path to the current output type and writes it to
// OutputFilePath. With automatic 1 the voice limits of a format act without asking. 1 when the file
// was written; 0 after the message of what failed.
int ConvertToOutputType(const std::string& smfPath, int automatic);

} // namespace zep
