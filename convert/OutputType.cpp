/*
 * Answers questions about an output type from its row in the format table and holds the current
 * type, which other threads may read. An unknown code has no row and gets a neutral answer: false,
 * 0, or an untouched destination. Only SelectOutputTypeByFilterIndex changes the current type
 * here, and only after its checks have passed.
 */
#include "convert/OutputType.h"

#include "convert/OutputFormats.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

namespace {

bool KindIs(int32_t type, OutputKind kind) {
    const OutputFormat* format = FindOutputFormat(type);
    return format && format->kind == kind;
}

} // namespace

std::atomic<int32_t> OutputType{kOutputSmfGm};

void OutputTypeFilterText(int32_t type, std::string& destination) {
    const OutputFormat* format = FindOutputFormat(type);
    if (format && format->filter)
        destination = format->filter;
}

void OutputTypeExtension(std::span<char, 4> out, int32_t type) {
    const OutputFormat* format = FindOutputFormat(type);
    if (!format || !format->extension)
        return;
    // Copies exactly three characters, so an extension in the table must have at least three, and
    // a longer one would be cut.
    std::copy_n(format->extension, 3, out.begin());
    out[3] = '\0';
}

int OutputTypePolyphony(int32_t type) {
    const OutputFormat* format = FindOutputFormat(type);
    return format ? format->polyphony : 0;
}

bool IsAudioOutputType(int32_t type) {
    return KindIs(type, OutputKind::Audio);
}

bool IsMelodyMailOutputType(int32_t type) {
    return KindIs(type, OutputKind::MelodyMail);
}

bool IsMobileOutputType(int32_t type) {
    return KindIs(type, OutputKind::Ringtone);
}

bool IsSmfOutputType(int32_t type) {
    return KindIs(type, OutputKind::Smf);
}

int32_t ComposedOutputType() {
    const int32_t composed = ComposeMidiType.load();
    return IsSmfOutputType(composed) ? composed : kOutputSmfGm;
}

int32_t SaveDialogOutputType(int index) {
    const OutputFormat* format = SaveDialogFormat(index);
    return format ? format->code : -1;
}

int SelectOutputTypeByFilterIndex(int index) {
    const OutputFormat* format = SaveDialogFormat(index);
    if (!format) {
        ShowNumberedError(0);
        return 0;
    }
    int32_t type = format->code;
    if (IsAudioOutputType(type) && AudioExportAvailable.load() == 0) {
        ShowNumberedError(kAudioNotAvailableMessage);
        return 0;
    }
    // Entry 1 is the row of code 0, but it stands for whichever MIDI type tunes are composed for:
    // with ComposeMidiType 1 the result is 1.
    if (index == 1)
        type = ComposedOutputType();
    OutputType = type;
    return 1;
}

} // namespace zep
