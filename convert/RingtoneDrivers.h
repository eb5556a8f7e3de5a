#pragma once

#include <string>

namespace zep {

struct RingtoneDriverProfile;

// Said for an output type whose writer is not in.
inline constexpr char kFormatNotAvailable[] = "This output format can not be written.";

// The ringtone converters: each turns the Standard MIDI File at the path into one ringtone file at
// OutputFilePath. With automatic 1 the voice limit of the current output type acts without asking;
// with 0 the Voice Selection dialog chooses. 1 when the file was written, 0 when it was not (after
// the message of what failed, or none for a missing or empty input); a failed conversion leaves
// any earlier file at the output path as it was.

// Every driver runs the same steps; its profile says how it differs. The model is the model,
// channel count or content type the profile's writer takes.
int RunRingtoneDriver(const RingtoneDriverProfile& profile, int model, const std::string& path,
                      int automatic);

// Models 1, 4, 5, 252 (MFi) and 254 (PMD).
int ConvertToMfiFile(int model, const std::string& path, int automatic);
// Models 6, 7, 8, 9 and 32.
int ConvertToMfi16VoiceFile(int model, const std::string& path, int automatic);
int ConvertToMa1File(const std::string& path);
// 4 or 16 channels.
int ConvertToSmafFile(int channels, const std::string& path, int automatic);
// Content types 32 and 33.
int ConvertToSmafSingleTrackFile(int content, const std::string& path, int automatic);
int ConvertToMfmFile(const std::string& path, int automatic);

} // namespace zep
