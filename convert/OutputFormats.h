#pragma once

#include "convert/mfi/MFiModel.h"

#include <cstdint>
#include <span>

namespace zep {

struct RingtoneDriverProfile;

// What an output type is written as, for the checks that ask "is this a ringtone?" and the like.
enum class OutputKind { Smf, Audio, Ringtone, MelodyMail, WaveRingtone, Unwritable };

// What writes a type's file. A ringtone is written by the row's driver; the row's writerModel is
// the model, channel count or content type the driver is called with.
enum class OutputWriter { None, Smf, Aiff, Wave, Ringtone, MelodyMail };

// The reader that previews a type's written file; the row's readerModel is the MFi model it reads.
enum class OutputReader { None, Smf, Mfi, Mfi16Voice, Smaf, Ma1, Mfm, Wave };

// One output type. A new format is one row here (and its driver profile when it is a ringtone) and
// its reader and writer in a folder of its own.
struct OutputFormat {
    int32_t code;
    const char* filter;    // nullptr: the save dialog offers no such entry
    const char* extension; // nullptr: no extension
    int polyphony;         // 0: no voice limit
    int dialogRow;         // 1-based entry of the save dialog; 0 when not listed
    OutputKind kind;
    OutputWriter writer;
    const RingtoneDriverProfile* driver; // the ringtones' and the melody mails' MFi; else nullptr
    int writerModel;
    OutputReader reader;
    MFiModel readerModel;
    bool played; // false: Play says the file is not played
};

// Every row, in code order.
std::span<const OutputFormat> AllOutputFormats();
// The row of the type, or nullptr for a code no format has.
const OutputFormat* FindOutputFormat(int32_t type);
// The row listed at the save dialog's 1-based entry, or nullptr outside.
const OutputFormat* SaveDialogFormat(int index);

} // namespace zep
