#pragma once

#include "convert/OutputType.h"

#include <cstdint>
#include <string>

namespace zep {

// The full path of the file the output conversion writes next. Compose mode sets it for every tune
// it converts; the Convert driver sets it to the file the user chose. Shared across threads.
std::string OutputFilePath();
void SetOutputFilePath(const std::string& path);

// Converts the Standard MIDI File at the path to the current output type and writes it to
// OutputFilePath. The pitch-bend and sixteen-channel passes of the settings run first and point the
// path at the file they wrote. With automatic 1 the voice limits of a format act without asking.
// 1 when the file was written; 0 after the message of what failed.
int ConvertToOutputType(std::string& smfPath, int automatic);

// Convert mode's entry for a MIDI file: the voice limits ask unless the settings adjust them.
int ConvertSongFile(const std::string& smfPath);

// Convert mode's entry for a WAVE file, made into a ringtone of the phone family (index into
// PhoneFamilyTable) beside it. 1 when the file was written; 0 after the message of what failed.
int ConvertWaveToRingtone(const std::string& wavePath, int family);
int ConvertWaveToMld(const std::string& wavePath, int family);

} // namespace zep
