#pragma once

#include <string>

namespace zep {

// The kinds of ringtone Convert reads, as the panel sorts its input.
enum class RingtoneInputKind { None, MfiOrPmd, Smaf, Mfm };

// Told by the reader of the ringtone type of the path's extension, or else of the first ringtone
// type whose extension has the path's second-to-last letter: "l" MFi, "m" SMAF, "f" MFM; MA1 files
// and the melody mails' text are no input.
RingtoneInputKind RingtoneInputKindOfPath(const std::string& path);

// Reads an MFi, PMD, SMAF or MFM file with its format's reader and writes the song as a format-1
// Standard MIDI File under outputPath (whole or not at all). 1 on success; 0 when the reader refused
// the file, after its message (an MFi file of unknown magic only has the reader's), with nothing
// left under outputPath.
int RingtoneFileToMidi(const std::string& inputPath, const std::string& outputPath);

} // namespace zep
