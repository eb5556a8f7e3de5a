/*
 * Checks how a MidiF1Data song is split into voices with a channel number, a kind and a list of
 * ringtone metas and notes, and how many of their notes sound together. The constructor converts a
 * song at once, while FromMidiSong takes two more arguments, for reporting problems and for
 * keeping expression. The voices are then read by position through Channel(i), with the MIDI
 * channel in their index.
 */
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/midi/MetaTypes.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::ControlRow;
using test::EndRow;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::NoteRow;
using test::TrackRow;
using test::VoiceRows;

class MultiMobileTrackDataTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

TEST_F(MultiMobileTrackDataTest, EachTrackOnAChannelBecomesOneVoiceOfThatChannel) {
    // The first track has a tempo and no channel event, so it makes no voice of its own: three
    // tracks give two voices.
    MidiF1Data song = test::SongOf({{test::MetaRow(0, kMetaTempo, 400000), EndRow(0)},
                                    {NoteRow(0, 0, 60, 90, 100), NoteRow(0, 0, 64, 90, 100), EndRow(200)},
                                    {NoteRow(0, 9, 38, 90, 10), NoteRow(5, 9, 42, 90, 0), EndRow(200)}});
    MultiMobileTrackData multi(song);
    ASSERT_EQ(multi.ChannelCount(), 2);
    EXPECT_EQ(multi.Channel(0).index, 0);
    EXPECT_EQ(multi.Channel(0).kind, kMobileChannelMelody);
    // Position 1 holds the voice of MIDI channel 9, so position and index must not be mixed up.
    EXPECT_EQ(multi.Channel(1).index, 9);
    EXPECT_EQ(multi.Channel(1).kind, kMobileChannelDrum);
    EXPECT_EQ(multi.tempo, 400000);
    // The notes stay together; the tempo goes in and the empty note out.
    EXPECT_EQ(VoiceRows(multi.Channel(1)),
              (std::vector<TrackRow>{MobileMetaRow(0, kMobileTempo, 400000), MobileNoteRow(0, 38, 90, 10),
                                     MobileMetaRow(200, kMobileEndOfTrack, 0)}));
    EXPECT_EQ(test::NotesOf(VoiceRows(multi.Channel(0))).size(), 2u);
}

TEST_F(MultiMobileTrackDataTest, TheTrackEventsBecomeRingtoneMetas) {
    // All rows are on channel 2 and become one voice. The data entry is read as a bend range even
    // with no RPN selection before it, and controller 1 at tick 8 has no ringtone meta and is left
    // out.
    std::vector<TrackRow> rows = {ControlRow(0, 2, kControlDataEntry, 2),
                                  ControlRow(0, 2, kControlVolume, 100),
                                  ControlRow(0, 2, kControlPan, 20),
                                  ControlRow(5, 2, kControlExpression, 90),
                                  ControlRow(8, 2, 1, 64),
                                  test::ProgramRow(10, 2, 7),
                                  test::BendRow(20, 2, 70, 3),
                                  NoteRow(30, 2, 60, 90, 10),
                                  EndRow(50)};
    for (int expression : {0, 1}) {
        SCOPED_TRACE(expression);
        MidiF1Data song = test::SongOf({rows});
        MidiF1TrackData& track = *song.tracks[0];
        track.InsertMasterVolume(100);
        // The master volume now stands at the front, so the note has moved from index 7 to 8. Each
        // marker goes in just before the note, which pushes it on by one, hence 8, 9 and 10. They
        // land at tick 20 behind the bend.
        track.InsertEvent(8, kInsertInFront, test::MarkerEvent(0, "START"));
        track.InsertEvent(9, kInsertInFront, test::MarkerEvent(0, "STOP"));
        track.InsertEvent(10, kInsertInFront, test::MarkerEvent(0, "A"));
        MultiMobileTrackData multi;
        EXPECT_EQ(multi.FromMidiSong(song, 1, expression), 1);
        ASSERT_EQ(multi.ChannelCount(), 1);
        std::vector<TrackRow> expected = {
            MobileMetaRow(0, kMobileMasterVolumeSysEx, 100), MobileMetaRow(0, kMobileBendRange, 2),
            MobileMetaRow(0, kMobileVolume, 100), MobileMetaRow(0, kMobilePan, 20)};
        // Expression is kept on request. Without it the program change still stands at 10, so the
        // time of the dropped event isn't lost.
        if (expression == 1)
            expected.push_back(MobileMetaRow(5, kMobileExpression, 90));
        // START becomes a loop marker of 0 and STOP one of 1, while the marker A gives nothing.
        std::vector<TrackRow> rest = {MobileMetaRow(10, kMobileProgramChange, 7),
                                      {20, kEventMeta, kNoChannel, 3, 70, 0, kMobilePitchBend},
                                      MobileMetaRow(20, kMobileLoopMarker, 0),
                                      MobileMetaRow(20, kMobileLoopMarker, 1),
                                      MobileNoteRow(30, 60, 90, 10),
                                      MobileMetaRow(50, kMobileEndOfTrack, 0)};
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(VoiceRows(multi.Channel(0)), expected);
    }
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MultiMobileTrackDataTest, AProgramOnTheDrumsIsLeftOutAndReported) {
    // Three programs stand on the drum channel. None of them reaches the voice, but just two are
    // reported.
    MidiF1Data song = test::SongOf({{test::ProgramRow(0, 9, 0), test::ProgramRow(0, 9, 16),
                                     test::ProgramRow(0, 9, 25), NoteRow(0, 9, 38, 90, 10)}});
    MultiMobileTrackData multi(song);
    EXPECT_EQ(multi.Channel(0).FindMeta(kMobileProgramChange), -1);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>(2, "ドラムにプログラムチェンジが設定されていました。"));
    platform.messages.Clear();
    MultiMobileTrackData quiet;
    // With 0 as its second argument the same conversion leaves the report out.
    quiet.FromMidiSong(song, 0, 0);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MultiMobileTrackDataTest, ASongNotInNotesFormStaysEmpty) {
    MidiF1Data song = test::SongOf({{NoteRow(0, 0, 60, 90, 10)}});
    // Splits the notes into on and off events, a form the conversion refuses: it returns 0, adds
    // no voice and gives a message.
    song.NotesToOnOff();
    MultiMobileTrackData multi;
    EXPECT_EQ(multi.FromMidiSong(song), 0);
    EXPECT_EQ(multi.ChannelCount(), 0);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{"MultiMobileTrackDataでエラーが発生しました。"});
}

TEST_F(MultiMobileTrackDataTest, PolyphonyCountsTheNotesOfTheUsedVoicesSoundingTogether) {
    MidiF1Data song =
        test::SongOf({{NoteRow(0, 0, 60, 90, 100), NoteRow(0, 0, 64, 90, 100), NoteRow(50, 0, 67, 90, 10)},
                      {NoteRow(0, 1, 48, 90, 100)},
                      {NoteRow(0, 9, 38, 90, 100)}});
    MultiMobileTrackData multi(song);
    // Four notes start at 0 and last until 100, and key 67 joins them at 50, which makes five.
    EXPECT_EQ(multi.Polyphony(), 5);
    // An unused voice is skipped in the count, so the note of MIDI channel 1 drops out and four
    // remain.
    multi.Channel(1).used = 0;
    EXPECT_EQ(multi.Polyphony(), 4);

    MultiMobileTrackData crowded;
    // Seventeen voices, the last one on channel 0 again. The count gives up with 0 and a message
    // instead of answering 17, so a result of 0 doesn't have to mean silence.
    for (int v = 0; v < 17; ++v)
        *crowded.AddChannel(v % 16, kMobileChannelMelody) =
            test::VoiceOf({MobileNoteRow(0, 60, 90, 10)}, v % 16);
    EXPECT_EQ(crowded.Polyphony(), 0);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{"MultiMobileTrackDataでエラーが発生しました。"});
}

} // namespace
} // namespace zep
