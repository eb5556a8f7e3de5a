#pragma once

#include "compose/bass/BassGenerator.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Random.h"
#include "music/midi/MidiTrackData.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zep::test {

// One sounding note as the part tests compare it.
struct PlayedNote {
    int64_t tick;
    int pitch;
    int velocity;
    int duration;
    bool operator==(const PlayedNote&) const = default;
};

inline void PrintTo(const PlayedNote& note, std::ostream* out) {
    *out << "{" << note.tick << ", " << note.pitch << ", v" << note.velocity << ", " << note.duration << "}";
}

inline std::vector<PlayedNote> SoundingNotes(const MidiTrackData& track) {
    std::vector<PlayedNote> notes;
    for (const TrackRow& row : TrackRows(track))
        if (row.type == kEventNote && row.value > 0 && row.note > 0)
            notes.push_back({row.tick, row.note, row.value, row.duration});
    return notes;
}

inline std::vector<int> PitchesOf(const std::vector<PlayedNote>& notes) {
    std::vector<int> pitches;
    for (const PlayedNote& note : notes)
        pitches.push_back(note.pitch);
    return pitches;
}

inline std::vector<int64_t> TicksOf(const std::vector<PlayedNote>& notes) {
    std::vector<int64_t> ticks;
    for (const PlayedNote& note : notes)
        ticks.push_back(note.tick);
    return ticks;
}

// Sets a grid row from 16 steps, 'x' on; steps not given are off.
inline void SetGridRow(GridBlock& block, int row, std::string_view steps) {
    for (size_t s = 0; s < kGridSteps; ++s)
        block.cells[kGridSteps * row + s] = s < steps.size() && steps[s] == 'x' ? 1 : 0;
}

// Sets a block's ties from 16 steps, 't' tied; steps not given are untied.
inline void SetGridTies(GridBlock& block, std::string_view steps) {
    for (size_t s = 0; s < kGridSteps; ++s)
        block.tie[s] = s < steps.size() && steps[s] == 't' ? 1 : 0;
}

// A reset style (General MIDI, no set-up bar), no knowledge texts (so chords weigh as in C
// major), an empty chord list and recording boxes.
class ChordListTest : public ::testing::Test {
protected:
    ChordListTest() {
        Workspace.ClearChordList();
        Knowledge = KnowledgeBuffers();
        CurrentStyle.partVoice[kBassChannel] = 33;
        SeedRandom(7);
    }
    ~ChordListTest() override {
        Workspace.ClearChordList();
        Knowledge = KnowledgeBuffers();
    }

    // A chord of the code whose tones lie in their plain places: root 60..71, the third and the
    // seventh above it, the bass two octaves down.
    static void AddChord(int length, std::string_view code) {
        ChordTones chord(MakeChordRecord(static_cast<uint16_t>(length), ChordCode(code)));
        chord.third = static_cast<uint8_t>(chord.root + (code[1] == 'm' ? 3 : 4));
        chord.fifth = static_cast<uint8_t>(chord.root + 7);
        chord.seventh = code[3] == 'S'   ? static_cast<uint8_t>(chord.root + 11)
                        : code[3] == 's' ? static_cast<uint8_t>(chord.root + 10)
                                         : 0;
        chord.bass = static_cast<uint8_t>(chord.root - 24);
        Workspace.ChordList.push_back(chord);
    }

    static void AddChords(int count, int length, std::string_view code) {
        for (int i = 0; i < count; ++i)
            AddChord(length, code);
    }

    // The notes that a bass pattern writes over the chord list, timed from the first chord.
    static std::vector<PlayedNote> Play(int kind) {
        MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
        DispatchBassPattern(kBassChannel, track, kind);
        return SoundingNotes(track);
    }

    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const MessageBoxRequest& box : platform.messages.Shown())
            codes.push_back(box.code);
        return codes;
    }

    TestPlatform platform;
    ComposeStateGuard state;
};

} // namespace zep::test
