/*
 * Holds the working data that the composing steps share. The chord list and the section order are
 * capped: when full, they refuse the entry and return false, so callers can tell that it was
 * dropped.
 */
#include "compose/shared/ComposeWorkspace.h"

#include "style/StyleTable.h"

namespace zep {

ComposeWorkspace Workspace;
PartEventList ConvertWorkList;
PartEventList SourceMelodyList;
PartEventList SourceSubMelodyList;

void ComposeWorkspace::Reset() {
    // Clearing the count is enough to empty the order. The chord list is not touched here;
    // ClearChordList empties it.
    sectionOrderCount = 0;
    ClearPartEventListArray(sectionChords);
    barSections.Clear();
    melody.Clear();
    secondVoice.Clear();
}

bool ComposeWorkspace::AddChord(const ChordRecord& record, int bassInterval) {
    if (ChordCount() >= kChordListLimit)
        return false;
    // A negative interval is stored as 00, and only the last two digits are kept: 107 becomes 07.
    int interval = bassInterval < 0 ? 0 : bassInterval % 100;
    const char digits[2] = {static_cast<char>('0' + interval / 10), static_cast<char>('0' + interval % 10)};
    // Reserving the whole limit keeps later appends from moving the chords already stored.
    if (ChordList.capacity() < static_cast<size_t>(kChordListLimit))
        ChordList.reserve(kChordListLimit);
    ChordList.emplace_back(record, digits);
    return true;
}

void ComposeWorkspace::ClearChordList() {
    ChordList.clear();
}

int32_t ComposeWorkspace::ChordListTicks() const {
    int32_t ticks = 0;
    for (const ChordTones& chord : ChordList)
        ticks += chord.length;
    return ticks;
}

bool ComposeWorkspace::AppendSectionOrder(int32_t section) {
    if (sectionOrderCount >= kSectionOrderLimit)
        return false;
    sectionOrder[static_cast<size_t>(sectionOrderCount++)] = section;
    return true;
}

namespace {

void PutTuneDigits(char* digits, int tuneNumber) {
    // The second remainder brings negative numbers into range: -1 gives 99, while 107 gives 07.
    int number = ((tuneNumber % 100) + 100) % 100;
    digits[0] = static_cast<char>('0' + number / 10);
    digits[1] = static_cast<char>('0' + number % 10);
}

} // namespace

void ComposeWorkspace::SetOutputNumber(int tuneNumber) {
    PutTuneDigits(outputName + kOutputNumberAt, tuneNumber);
}

std::string ComposeWorkspace::OutputNameOfTune(int tuneNumber) const {
    std::string name(OutputName());
    // Only the copy is changed; a name too short for both digits comes back as it is.
    if (name.size() >= kOutputNumberAt + 2)
        PutTuneDigits(name.data() + kOutputNumberAt, tuneNumber);
    return name;
}

int BeatsPerBar() {
    // 7/8 counts three beats here, as 3/4 does.
    return CurrentStyle.meter == 0 ? 4 : 3;
}

} // namespace zep
