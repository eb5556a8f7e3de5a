#pragma once

#include "compose/harmony/HarmonyParts.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Random.h"
#include "music/midi/MetaTypes.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace zep::test {

// Stored tones of a chord, as the writers read them.
struct TestChord {
    std::string_view code;
    int length;
    int root;
    int third;
    int fifth;
    int seventh;
    int bass;
};

// C major seventh and G seventh in the middle register, F without a seventh.
inline TestChord CMaj7(int length) {
    return {"CMPS", length, 60, 64, 67, 71, 36};
}
inline TestChord G7(int length) {
    return {"GMPs", length, 67, 71, 74, 77, 43};
}
inline TestChord FTriad(int length) {
    return {"FMPd", length, 65, 69, 72, 0, 41};
}

// The current style reset with the bass on, an empty chord list and bar list, recording boxes.
class HarmonyFixture : public ::testing::Test {
protected:
    HarmonyFixture() {
        Workspace.ClearChordList();
        CurrentStyle.partVoice[kPartBass] = 33;
        SeedRandom(1);
    }
    ~HarmonyFixture() override { Workspace.ClearChordList(); }

    static void SetChords(std::initializer_list<TestChord> chords) {
        Workspace.ClearChordList();
        for (const TestChord& chord : chords)
            AddChord(chord);
    }

    static void AddChord(const TestChord& chord) {
        ChordRecord record = MakeChordRecord(static_cast<uint16_t>(chord.length), ChordCode(chord.code));
        ChordTones tones(record);
        tones.root = static_cast<uint8_t>(chord.root);
        tones.third = static_cast<uint8_t>(chord.third);
        tones.fifth = static_cast<uint8_t>(chord.fifth);
        tones.seventh = static_cast<uint8_t>(chord.seventh);
        tones.bass = static_cast<uint8_t>(chord.bass);
        Workspace.ChordList.push_back(tones);
    }

    // One bar-list entry per letter.
    static void SetSections(std::string_view letters) {
        Workspace.barSections.Clear();
        for (char letter : letters)
            Workspace.barSections.AddBarMarker(384, std::string{letter, 'X', 'X', 'X'});
    }

    // The pattern alone, without the set-up, from tick 0.
    static PartTrack Write(int type, int channel = kHarmonyMainChannel) {
        PartTrack track(kTrackStateNotes);
        WriteHarmonyPattern(channel, track, type, 0);
        return track;
    }

    int Boxes() const { return static_cast<int>(platform.messages.Count()); }

    ComposeStateGuard guard;
    TestPlatform platform;
};

// The sounding notes of a track.
inline std::vector<TrackRow> Notes(const MidiTrackData& track) {
    std::vector<TrackRow> notes;
    for (const TrackRow& row : RowsOfType(track, kEventNote))
        if (row.note > 0 && row.value > 0)
            notes.push_back(row);
    return notes;
}

inline std::vector<int> PitchesAt(const std::vector<TrackRow>& notes, int64_t tick) {
    std::vector<int> pitches;
    for (const TrackRow& row : notes)
        if (row.tick == tick)
            pitches.push_back(row.note);
    return pitches;
}

} // namespace zep::test
