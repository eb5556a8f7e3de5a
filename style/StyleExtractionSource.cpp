/*
 * Guards the raw views of a loaded source, so that a window or channel out of range gives a
 * neutral answer instead of a read outside the data. ChordName takes its limit from NameCount,
 * which trusts nameCount only as far as whole fields exist.
 */
#include "style/StyleExtractionSource.h"

#include "music/theory/ChordNameGrammar.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace zep {

namespace {

bool IsChannel(int channel) {
    return channel >= 0 && channel < kRoleMidiChannels;
}

} // namespace

int StyleExtractionSource::NameCount() const {
    size_t fields = chordNames.size() / kChordNameFieldSize;
    return static_cast<int>(
        std::clamp<int64_t>(nameCount, 0, static_cast<int64_t>(std::min<size_t>(fields, INT_MAX))));
}

std::string_view StyleExtractionSource::ChordName(int64_t window) const {
    if (window < 0 || window >= NameCount())
        return kUnknownChordName;
    const char* field = chordNames.data() + window * kChordNameFieldSize;
    // A name that fills its whole field has no terminator, so the search for one stops at the
    // field's end.
    return std::string_view(field, strnlen(field, kChordNameFieldSize));
}

int StyleExtractionSource::Program(int channel) const {
    return analyzer != nullptr && IsChannel(channel) ? analyzer->program[channel] : 0;
}

int StyleExtractionSource::NoteCount(int channel) const {
    return analyzer != nullptr && IsChannel(channel)
               ? analyzer->lowNotes[channel] + analyzer->highNotes[channel]
               : 0;
}

} // namespace zep
