#pragma once

#include <string>

namespace zep {

// The kinds of ringtone Convert reads, told by the second-to-last character of the path as the
// panel sorts its input: "l" MFi (or the extension "pmd", PMD), "m" SMAF, "f" MFM.
enum class RingtoneInputKind { None, MfiOrPmd, Smaf, Mfm };

RingtoneInputKind RingtoneInputKindOfPath(const std::string& path);

// Reads an MFi, PMD, SMAF or MFM file with its format's reader and writes the song as a format-1
// Standard MIDI File under outputPath (whole or not at all). 1 on success; 0 when the reader refused
// the file, after its message (an MFi file of unknown magic only has the reader's), with nothing
// left under outputPath.
int RingtoneFileToMidi(const std::string& inputPath, const std::string& outputPath);

} // namespace zep
