#pragma once

#include "compose/shared/PartEventList.h"
#include "music/common/FixedText.h"
#include "music/theory/ChordCode.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

inline constexpr int kChordLengthSlots = 256;
inline constexpr int kChordListLimit = 500;
inline constexpr int kSectionOrderLimit = 1024;
inline constexpr int kWorkspaceNameSize = 260;
// Where the two digits of the tune number stand in the output name ("MYMIDI00.MID").
inline constexpr size_t kOutputNumberAt = 6;

// Zero-ended chord lengths in ticks of one section.
using ChordLengths = std::array<int32_t, kChordLengthSlots>;

// The one work area of composing: the plan of the tune, its chords, its melody and bar list, and
// the knowledge-file names chosen for the current style. Lives for the whole run and is reused
// tune after tune; nothing locks it (only one thread composes at a time).
class ComposeWorkspace {
public:
    // Empties the plan and every list before an attempt to compose.
    void Reset();
    // Adds a chord made from the record, with the bass interval 0..99 as two digits. False when
    // the chord list is full.
    bool AddChord(const ChordRecord& record, int bassInterval);
    void ClearChordList();
    int32_t ChordListTicks() const;
    int32_t ChordCount() const { return static_cast<int32_t>(ChordList.size()); }

    // Appends a section number to the playing order; false once the order is full.
    bool AppendSectionOrder(int32_t section);

    std::string_view TimechtName() const { return FixedTextView(timechtName); }
    std::string_view RestimeName() const { return FixedTextView(restimeName); }
    std::string_view OutputName() const { return FixedTextView(outputName); }
    // Puts the two digits of the tune number (taken modulo 100) into the output name.
    void SetOutputNumber(int tuneNumber);
    // The output name as SetOutputNumber would make it for the tune number.
    std::string OutputNameOfTune(int tuneNumber) const;

    int32_t sectionCount = 0;
    // Section k's lengths at index k - 1.
    std::array<ChordLengths, kMaxSections> chordLengths{};
    PartEventListArray sectionChords;
    PartEventListArray sectionParts;
    PartEventListArray sectionSecondVoice;
    int32_t composedBars = 0;
    PartEventList melody;
    PartEventList secondVoice;
    PartEventList barSections;
    // The chord that opens every section and closes every tune of the current style.
    ChordCode finalChord = kDefaultChord;
    char timechtName[kWorkspaceNameSize] = "TIMECHT.DB";
    char restimeName[kWorkspaceNameSize] = "RESTIME.DB";
    char outputName[kWorkspaceNameSize] = "MYMIDI00.MID";
    // The tune's chords in time order, at most kChordListLimit; added through AddChord.
    std::vector<ChordTones> ChordList;
    // 1-based section numbers in playing order.
    std::array<int32_t, kSectionOrderLimit> sectionOrder{};
    int32_t sectionOrderCount = 0;
};

extern ComposeWorkspace Workspace;

// Work lists of Convert mode: the source tune's parts.
extern PartEventList ConvertWorkList;
extern PartEventList SourceMelodyList;
extern PartEventList SourceSubMelodyList;

// Beats of a bar of the current style: 4 in 4/4, 3 in every other meter (7/8 included).
int BeatsPerBar();

} // namespace zep
