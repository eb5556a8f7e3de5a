#include "editors/song/BarCommands.h"
#include "editors/song/ChordEditChoice.h"
#include "editors/song/SongChordEdit.h"
#include "style/StyleData.h"
#include "tests/editors/song/SongEditFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zep {
namespace {

class SongEditNotesTest : public test::SongEditFixture {};

// Each tone of the old chord goes to the same tone of the new one, a diminished fifth included.
TEST_F(SongEditNotesTest, EditMovesEachToneOfAChordWithADiminishedFifth) {
    const struct {
        const char* marker;
        std::vector<int> notes;
        const char* to;
        const char* name;
        std::vector<int> moved;
    } cases[] = {
        {"Bdim 7", {71, 74, 77, 81}, "CMPs", "C 7", {72, 76, 79, 82}}, // B D F A to C E G Bb
        {"Bdim", {71, 74, 77, 83}, "CMPd", "C", {72, 76, 79, 84}},     // B D F to C E G
        {"C ", {60, 64, 67, 72}, "Cmds", "Cdim 7", {60, 63, 66, 72}},  // C E G to C Eb Gb
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        Open({{0, c.marker}, {384, "G 7"}}, test::OnBeats(c.notes));
        EditSongChords(*song, 0, 3, [&] {
            EditChordCode = ChordCode(c.to);
            NewChordName = c.name;
        });
        EXPECT_EQ(Pitches(1), c.moved);
        EXPECT_EQ(song->song->NameOf(0), c.name);
    }
}

// Tone gives every channel of a part the style's voice of that part, the delayed copies too.
TEST_F(SongEditNotesTest, ToneGivesEveryChannelOfEachPartItsVoice) {
    Open({{0, "C "}, {384, "G 7"}}, test::OnBeats({60, 64, 67, 72}));
    // The melody is on channel 1; the other parts are copies of it on their channels.
    for (int channel : {10, 3, 11, 4, 7, 2, 8, 5})
        AddDelayedCopy(channel);
    const std::map<int, std::vector<int>> channelsOfPart = {
        {kPartMelody, {1, 10}}, {kPartObligato, {4}},    {kPartHarmonyMain, {3, 11}}, {kPartHarmonySub, {7}},
        {kPartBass, {2}},       {kPartEnvironment, {8}}, {kPartDrumsSub, {5}},
    };
    openers.whileDefining = [&] {
        for (const auto& [part, channels] : channelsOfPart)
            CurrentStyle.partVoice[part] = 40 + part;
    };
    model->Command(8);
    for (const auto& [part, channels] : channelsOfPart)
        for (int channel : channels)
            EXPECT_EQ(song->song->GetChannelProgram(channel), 40 + part)
                << "part " << part << ", channel " << channel;
}

// The copy an octave up of a note that would pass 127 goes an octave down, and the file says so.
TEST_F(SongEditNotesTest, TheOctaveCopyOfAVeryHighNoteStaysOnTheKeyboard) {
    Open({{0, "C "}, {384, "G 7"}}, test::OnBeats({115, 116, 127}));
    TrackOctaveUp(*song->song, 1);
    const std::vector<int> doubled{115, 127, 116, 104, 127, 115};
    EXPECT_EQ(Pitches(1), doubled);
    song->song->Refresh(path.string());
    song = std::make_unique<EditSong>(path.string());
    EXPECT_EQ(Pitches(1), doubled);
}

} // namespace
} // namespace zep
