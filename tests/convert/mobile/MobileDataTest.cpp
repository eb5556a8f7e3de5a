/*
 * Checks whole mobile songs: their length, the order and number of their voices, cleaning,
 * slicing, and the ways in from event lists and out to MIDI. Songs are mostly built by AddVoice,
 * which gives a voice its position as index. The index travels with the voice when the order
 * changes, so reading the indexes back shows where each voice went. Unused voices stay in the song
 * with their flag at 0. Questions and errors are read from the platform's message list, and its
 * scripted answers stand in for the user.
 */
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/midi/MidiF1Data.h"
#include "platform/MessageSink.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;
using test::VoiceOf;
using test::VoiceRows;

class MobileDataTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// Adds a voice of the rows; it is marked with its index as its program, so that orders can be read.
void AddVoice(MobileData& song, int kind, std::vector<TrackRow> rows = {}, int program = -2) {
    int index = song.ChannelCount();
    // The default is -2 because -1 is passed as a program by one test. The program change goes in
    // front of the rows, so it is event 0 of the voice, which the ordering test relies on when it
    // removes it.
    rows.insert(rows.begin(), MobileMetaRow(0, kMobileProgramChange, program == -2 ? index : program));
    *song.AddChannel(index, kind) = VoiceOf(rows, index, kind);
}

std::vector<int> Indexes(const MobileData& song) {
    std::vector<int> indexes;
    for (int v = 0; v < song.ChannelCount(); ++v)
        indexes.push_back(song.Channel(v).index);
    return indexes;
}

std::vector<int> UsedFlags(const MobileData& song) {
    std::vector<int> used;
    for (int v = 0; v < song.ChannelCount(); ++v)
        used.push_back(song.Channel(v).used);
    return used;
}

// The signature packs the beats in the high byte and the beat unit in the low one: 1028 is 4 * 256
// + 4. A measure is beats * resolution * 4 / unit, so 6/8 at 96 gives 6 * 96 * 4 / 8 = 288.
// Signature 0 counts as 4/4 and resolution 0 as 96. With unit 0 the beats are ignored too: 3 * 256
// gives 384, not 288.
TEST_F(MobileDataTest, TicksPerMeasureComesFromTheTimeSignatureAndResolution) {
    struct Case {
        int timeSignature;
        int resolution;
        int ticks;
    };
    for (Case c :
         {Case{0, 96, 384}, Case{1028, 96, 384}, Case{3 * 256 + 4, 96, 288}, Case{6 * 256 + 8, 96, 288},
          Case{1028, 480, 1920}, Case{1028, 0, 384}, Case{3 * 256, 96, 384}}) {
        MobileData song;
        song.timeSignature = c.timeSignature;
        song.resolution = c.resolution;
        EXPECT_EQ(song.TicksPerMeasure(), c.ticks) << c.timeSignature << " at " << c.resolution;
    }
}

// At 384 ticks a measure the first voice reaches into measure 2 and the second, ending at 1000,
// into measure 3. The second decides though it is unused. A song without voices has no measures.
TEST_F(MobileDataTest, TheSongLastsAsLongAsItsLongestVoiceUsedOrNot) {
    MobileData song;
    song.resolution = 96;
    EXPECT_EQ(song.MeasureCount(), 0);
    AddVoice(song, kMobileChannelMelody,
             {MobileNoteRow(0, 60, 90, 96), MobileMetaRow(385, kMobileEndOfTrack, 0)});
    AddVoice(song, kMobileChannelMelody,
             {MobileNoteRow(0, 60, 90, 96), MobileMetaRow(1000, kMobileEndOfTrack, 0)});
    song.Channel(1).used = 0;
    EXPECT_EQ(song.MeasureCount(), 3);
}

// One duplicate check: the meta code it looks for, the question it asks and the method that runs
// it, so that one loop can put the same rows through the three checks.
struct DuplicateCase {
    int code;
    const char* question;
    int (MobileData::*check)();
};

TEST_F(MobileDataTest, EachDuplicateQuestionIsAskedAtMostOncePerSong) {
    const DuplicateCase cases[] = {
        {kMobileVolume, "More than 2 volumes are set for 1 voice. Delete them?",
         &MobileData::CheckDuplicateVolumes},
        {kMobileTempo, "More than 2 tempo are set . Delete them?", &MobileData::CheckDuplicateTempos},
        {kMobileProgramChange, "More than 2 program changes are set for 1 voice. Delete them?",
         &MobileData::CheckDuplicatePrograms},
    };
    for (const DuplicateCase& c : cases) {
        for (int answer : {kBoxOk, kBoxCancel}) {
            SCOPED_TRACE(std::string(c.question) + (answer == kBoxOk ? " OK" : " Cancel"));
            platform.messages.Clear();
            platform.messages.ScriptAnswer(answer);
            // The song is built anew for each answer, since an answer once given is remembered and
            // would silence the next question.
            MobileData song;
            for (int v = 0; v < 3; ++v) {
                *song.AddChannel(v, kMobileChannelMelody) =
                    VoiceOf({MobileMetaRow(0, c.code, 100), MobileMetaRow(10, c.code, 100),
                             MobileMetaRow(20, c.code, 80), MobileMetaRow(30, c.code, 80),
                             MobileMetaRow(40, c.code, 100)});
            }
            int expected = answer == kBoxOk ? kAnswerDelete : kAnswerKeep;
            // The parentheses are needed because a call binds tighter than the pointer-to-member
            // operator.
            EXPECT_EQ((song.*c.check)(), expected);
            EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{c.question});
            // Repeats of the value in force always go; a change goes or becomes the value in force.
            std::vector<TrackRow> kept =
                answer == kBoxOk
                    ? std::vector<TrackRow>{MobileMetaRow(0, c.code, 100)}
                    : std::vector<TrackRow>{MobileMetaRow(0, c.code, 100), MobileMetaRow(20, c.code, 80),
                                            MobileMetaRow(40, c.code, 100)};
            // One answer rules the three voices. On Cancel the 100 at tick 40 stays, because 80 is
            // in force by then; on OK the 80s are gone and it is a repeat.
            for (int v = 0; v < 3; ++v)
                EXPECT_EQ(VoiceRows(song.Channel(v)), kept);
        }
    }
}

TEST_F(MobileDataTest, OrdersTheVoices) {
    MobileData byCount;
    AddVoice(byCount, kMobileChannelMelody, {MobileNoteRow(0, 60, 90, 1)});
    AddVoice(byCount, kMobileChannelMelody,
             {MobileNoteRow(0, 60, 90, 1), MobileNoteRow(0, 60, 90, 1), MobileNoteRow(0, 60, 90, 1)});
    AddVoice(byCount, kMobileChannelMelody, {MobileNoteRow(0, 60, 90, 1), MobileNoteRow(0, 60, 90, 1)});
    // The voice with the most events comes first; with their program changes the counts are 2, 4
    // and 3.
    byCount.SortByEventCount();
    EXPECT_EQ(Indexes(byCount), (std::vector<int>{1, 2, 0}));

    MobileData drums;
    for (int kind : {kMobileChannelMelody, kMobileChannelDrum, kMobileChannelMelody, kMobileChannelDrum})
        AddVoice(drums, kind);
    // Within the drums and within the melodies the old order stays.
    drums.DrumsFirst();
    EXPECT_EQ(Indexes(drums), (std::vector<int>{1, 3, 0, 2}));

    // Snare, hi-hat and bass drum keys: the hi-hat ends up first, then the bass drum, then the snare.
    MobileData keys;
    AddVoice(keys, kMobileChannelMelody, {}, 38);
    AddVoice(keys, kMobileChannelDrum, {}, 38);
    AddVoice(keys, kMobileChannelDrum, {}, 42);
    AddVoice(keys, kMobileChannelDrum, {}, 35);
    AddVoice(keys, kMobileChannelDrum, {}, 50);
    // Only drum voices with one of these keys as their program move. The melody voice with 38 and
    // the drum voice with 50 stay behind them in their old order.
    keys.MoveDrumKeysFirst();
    EXPECT_EQ(Indexes(keys), (std::vector<int>{2, 3, 1, 0, 4}));

    MobileData programs;
    for (int program : {5, 7, 5, 40, 7, -1, -1})
        AddVoice(programs, program == 40 ? kMobileChannelDrum : kMobileChannelMelody, {}, program);
    // Removing event 0 takes out the program change, so voices 5 and 6 have none at all.
    programs.Channel(5).RemoveAt(0);
    programs.Channel(6).RemoveAt(0);
    // The first voice of each program keeps its place and later ones go to the end in order.
    // Having no program counts as a program of its own: voice 5 stays in front and voice 6 is
    // moved as its repeat.
    programs.MoveRepeatedProgramsLast();
    EXPECT_EQ(Indexes(programs), (std::vector<int>{0, 1, 3, 5, 2, 4, 6}));
}

TEST_F(MobileDataTest, LimitsTheUsedVoices) {
    MobileData song;
    for (int kind : {kMobileChannelDrum, kMobileChannelMelody, kMobileChannelMelody, kMobileChannelMelody})
        AddVoice(song, kind);
    song.Channel(2).used = 0;
    // Voices already unused do not count towards the limit. Voices 0 and 1 fill it, so voice 3 is
    // switched off, and voice 2 is not switched on.
    song.LimitChannels(2, 0);
    EXPECT_EQ(UsedFlags(song), (std::vector<int>{1, 1, 0, 0}));
    for (int v = 0; v < song.ChannelCount(); ++v)
        song.Channel(v).used = 1;
    // With 1 as second argument the drum voice is switched off and the limit is filled from the
    // melodies.
    song.LimitChannels(2, 1);
    EXPECT_EQ(UsedFlags(song), (std::vector<int>{0, 1, 1, 0}));
    song.LimitChannels(0, 0);
    EXPECT_EQ(UsedFlags(song), (std::vector<int>{0, 0, 0, 0}));
}

// The note at 50 starts while the one from 0 to 100 sounds, so it goes and the longer one keeps
// its length; a note starting exactly at 100 does not overlap. The bend and the note of length 0
// go as well. Unused voices are cleaned like the others. The tempo stays in voice 1, the first
// used one, and also in the unused voice 0 in front of it.
TEST_F(MobileDataTest, CleansEveryVoice) {
    MobileData song;
    for (int v = 0; v < 4; ++v)
        AddVoice(song, kMobileChannelMelody,
                 {MobileMetaRow(0, kMobileTempo, 500000), MobileNoteRow(0, 60, 90, 100),
                  MobileNoteRow(50, 62, 90, 10), MobileMetaRow(60, kMobilePitchBend, 70),
                  MobileNoteRow(100, 64, 90, 0), MobileNoteRow(100, 65, 90, 10)});
    song.Channel(0).used = 0;
    song.Channel(2).used = 0;
    song.RemoveOverlaps();
    song.RemovePitchBends();
    song.RemoveEmptyNotes();
    song.KeepTempoInFirstChannel();
    std::vector<TrackRow> cleaned = {MobileMetaRow(0, kMobileProgramChange, 0),
                                     MobileMetaRow(0, kMobileTempo, 500000), MobileNoteRow(0, 60, 90, 100),
                                     MobileNoteRow(100, 65, 90, 10)};
    EXPECT_EQ(VoiceRows(song.Channel(0)), cleaned);
    cleaned[0].value = 1;
    EXPECT_EQ(VoiceRows(song.Channel(1)), cleaned);
    // Behind the first used voice the tempos go.
    cleaned.erase(cleaned.begin() + 1);
    for (int v = 2; v < 4; ++v) {
        cleaned[0].value = v;
        EXPECT_EQ(VoiceRows(song.Channel(v)), cleaned);
    }
}

TEST_F(MobileDataTest, CopiesAndSlicesKeepTheSongFields) {
    MobileData song;
    song.resolution = 48;
    song.tempo = 400000;
    song.title = "t";
    song.copyright = "c";
    song.timeSignature = 3 * 256 + 4;
    AddVoice(song, kMobileChannelMelody, {MobileNoteRow(0, 60, 90, 10), MobileNoteRow(200, 62, 90, 10)});
    MobileData slice = MobileData::Slice(song, 100, 300);
    MobileData copy(song);
    for (const MobileData* made : {&slice, &copy}) {
        EXPECT_EQ(made->resolution, 48);
        EXPECT_EQ(made->tempo, 400000);
        EXPECT_EQ(made->title, "t");
        EXPECT_EQ(made->copyright, "c");
        EXPECT_EQ(made->timeSignature, 3 * 256 + 4);
        EXPECT_FALSE(made->playbackSong);
    }
    EXPECT_EQ(VoiceRows(copy.Channel(0)), VoiceRows(song.Channel(0)));
    // The slice starts at 100, so the note at 200 moves to 100. Only notes are compared, since a
    // slice also brings in earlier settings and an end.
    EXPECT_EQ(test::NotesOf(VoiceRows(slice.Channel(0))),
              (std::vector<TrackRow>{MobileNoteRow(100, 62, 90, 10)}));
}

// The song the reader read, in one track for the whole song and one a channel: every event at its
// tick, the tempo all voices carry once, the drums of every drum voice on 9, a melody voice on its
// own channel unless that is 9.
TEST_F(MobileDataTest, IntoAMidiSongEachEventKeepsItsTickAndTheDrumsPlayOnNine) {
    MobileData song;
    AddVoice(song, kMobileChannelMelody,
             {MobileMetaRow(0, kMobileTempo, 400000), MobileMetaRow(0, kMobileVolume, 100),
              MobileNoteRow(0, 60, 90, 10), MobileMetaRow(24, kMobileBendRange, 2),
              MobileMetaRow(48, kMobilePitchBend, 70), MobileMetaRow(96, kMobileEndOfTrack, 0)});
    AddVoice(song, kMobileChannelDrum, {MobileMetaRow(0, kMobileVolume, 90), MobileNoteRow(12, 38, 80, 10)},
             38);
    AddVoice(song, kMobileChannelMelody,
             {MobileMetaRow(0, kMobileTempo, 400000), MobileMetaRow(0, kMobileKindMark, 0),
              MobileNoteRow(0, 67, 70, 20), MobileMetaRow(30, kMobileLoopMarker, kMobileLoopStart)});
    // The index is changed only now because AddVoice sets it from the voice's position. Left on 9,
    // this melody would sound as drums.
    song.Channel(2).index = kDrumChannel;
    AddVoice(song, kMobileChannelDrum, {MobileNoteRow(6, 42, 80, 5)}, 42);
    MidiF1Data midi(96);
    ASSERT_EQ(song.ToMidiSong(midi), 1);
    ASSERT_EQ(midi.trackCount, 4);
    // Track 0 takes what belongs to no channel: the tempo of two voices once, and the loop start
    // as a marker. It ends with the longest voice, at 96.
    EXPECT_EQ(test::TrackRows(*midi.tracks[0]),
              (std::vector<TrackRow>{test::MetaRow(0, kMetaTempo, 400000), test::MetaRow(30, kMetaMarker),
                                     test::EndRow(96)}));
    // The bend range becomes three control changes at its tick: 101 and 100 select registered
    // parameter 0, the pitch bend range, and 6 sets it to 2 semitones. They must keep this order,
    // as a value sent before the selection would go to another parameter.
    EXPECT_EQ(test::TrackRows(*midi.tracks[1]),
              (std::vector<TrackRow>{test::ProgramRow(0, 0, 0), test::ControlRow(0, 0, kControlVolume, 100),
                                     test::NoteRow(0, 0, 60, 90, 10), test::ControlRow(24, 0, 101, 0),
                                     test::ControlRow(24, 0, 100, 0), test::ControlRow(24, 0, 6, 2),
                                     test::BendRow(48, 0, 70, 0), test::EndRow(96)}));
    // The melody voice of index 9 takes the first free channel.
    EXPECT_EQ(test::TrackRows(*midi.tracks[2]),
              (std::vector<TrackRow>{test::ProgramRow(0, 1, 2), test::NoteRow(0, 1, 67, 70, 20),
                                     test::EndRow(30)}));
    // Both drum voices are merged by tick, so the note at 6 from the later voice comes first.
    // Their programs, 38 and 42, are drum keys here and give no program change. The end lies at
    // the last event's tick, 12, not where that note stops.
    EXPECT_EQ(
        test::TrackRows(*midi.tracks[3]),
        (std::vector<TrackRow>{test::ControlRow(0, 9, kControlVolume, 90), test::NoteRow(6, 9, 42, 80, 5),
                               test::NoteRow(12, 9, 38, 80, 10), test::EndRow(12)}));
    EXPECT_EQ(midi.tracks[3]->state, kTrackStateNotes);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

// However many voices, at most sixteen channels: a melody voice past them sounds beside one of its
// program, or beside the last after one message; seventy drum voices make one track.
TEST_F(MobileDataTest, IntoAMidiSongManyVoicesShareSixteenChannels) {
    struct Case {
        int melodyVoices;
        int drumVoices;
        int tracks;
        size_t messages;
    };
    // Besides track 0 there are 15 melody channels, as 9 is kept for drums, so 20 melody voices
    // make 16 tracks. Voices 16 to 19 repeat programs 0 to 3 and join those channels silently.
    // Voice 15 finds no voice of its program and causes the one message. Adding a drum voice to 15
    // melodies brings the 17th track.
    for (Case c : {Case{20, 0, 16, 1}, Case{15, 1, 17, 0}, Case{0, 70, 2, 0}}) {
        SCOPED_TRACE(c.melodyVoices + c.drumVoices);
        platform.messages.Clear();
        MobileData song;
        for (int k = 0; k < c.melodyVoices; ++k)
            AddVoice(song, kMobileChannelMelody, {MobileNoteRow(k, 40 + k, 90, 10)}, k < 16 ? k : k - 16);
        for (int k = 0; k < c.drumVoices; ++k)
            AddVoice(song, kMobileChannelDrum, {MobileNoteRow(k, 35 + k % 47, 90, 10)}, 35 + k % 47);
        MidiF1Data midi(96);
        ASSERT_EQ(song.ToMidiSong(midi), 1);
        EXPECT_EQ(midi.trackCount, c.tracks);
        int notes = 0;
        int drumNotes = 0;
        for (int t = 0; t < midi.trackCount; ++t) {
            for (const TrackRow& row : test::TrackRows(*midi.tracks[t])) {
                notes += row.type == kEventNote ? 1 : 0;
                drumNotes += row.type == kEventNote && row.channel == kDrumChannel ? 1 : 0;
                if (row.channel != kNoChannel) {
                    EXPECT_LT(row.channel, 16);
                }
            }
        }
        EXPECT_EQ(notes, c.melodyVoices + c.drumVoices);
        // With no drum voices this must be 0, so it also shows that crowded melodies do not spill
        // onto channel 9.
        EXPECT_EQ(drumNotes, c.drumVoices);
        EXPECT_EQ(platform.messages.Count(), c.messages);
    }
}

// Events without a channel, here the tempo and the end, are copied into each voice. Channel 5 has
// a program change but no note, so it makes no voice. Voices come in channel order although
// channel 2 plays first. A kind mark of 1 makes a drum voice, and a channel without a mark is a
// melody.
TEST_F(MobileDataTest, FromAListEachChannelWithNotesBecomesAVoice) {
    MobileTrackData list = test::ListOf(
        {MobileMetaRow(0, kMobileTempo, 400000, kNoChannel), MobileMetaRow(0, kMobileKindMark, 1, 2),
         MobileNoteRow(10, 38, 90, 5, 2), MobileMetaRow(20, kMobileProgramChange, 4, 5),
         MobileNoteRow(30, 60, 90, 5, 0), MobileMetaRow(50, kMobileEndOfTrack, 0, kNoChannel)});
    MobileData song = MobileData::FromEventList(list);
    ASSERT_EQ(song.ChannelCount(), 2);
    EXPECT_EQ(Indexes(song), (std::vector<int>{0, 2}));
    EXPECT_EQ(song.Channel(0).kind, kMobileChannelMelody);
    EXPECT_EQ(song.Channel(1).kind, kMobileChannelDrum);
    EXPECT_EQ(song.timeSignature, 0);
    EXPECT_EQ(VoiceRows(song.Channel(0)),
              (std::vector<TrackRow>{MobileMetaRow(0, kMobileTempo, 400000), MobileNoteRow(30, 60, 90, 5),
                                     MobileMetaRow(50, kMobileEndOfTrack, 0)}));
    EXPECT_EQ(
        VoiceRows(song.Channel(1)),
        (std::vector<TrackRow>{MobileMetaRow(0, kMobileTempo, 400000), MobileMetaRow(0, kMobileKindMark, 1),
                               MobileNoteRow(10, 38, 90, 5), MobileMetaRow(50, kMobileEndOfTrack, 0)}));
}

// Track channels 0 to 3 become voices 1 to 4 behind the one already there, so the track's channel
// 3 is voice 4. The four are added even where a channel has no events of its own: voice 1 holds
// just the shared end. A channel without a kind mark stays unset, unlike one read by
// FromEventList.
TEST_F(MobileDataTest, AFourChannelTrackAddsFourVoicesOrNoneWhenItNamesAnotherChannel) {
    MobileTrackData track =
        test::ListOf({MobileMetaRow(0, kMobileKindMark, 1, 1), MobileMetaRow(0, kMobileKindMark, 0, 3),
                      MobileNoteRow(10, 38, 90, 5, 1), MobileNoteRow(20, 60, 90, 5, 3),
                      MobileMetaRow(40, kMobileEndOfTrack, 0, kNoChannel)});
    MobileData song;
    AddVoice(song, kMobileChannelMelody);
    EXPECT_EQ(song.AppendTrackChannels(track), 1);
    ASSERT_EQ(song.ChannelCount(), 5);
    EXPECT_EQ(Indexes(song), (std::vector<int>{0, 1, 2, 3, 4}));
    std::vector<int> kinds;
    for (int v = 1; v < 5; ++v)
        kinds.push_back(song.Channel(v).kind);
    EXPECT_EQ(kinds, (std::vector<int>{kMobileChannelUnset, kMobileChannelDrum, kMobileChannelUnset,
                                       kMobileChannelMelody}));
    EXPECT_EQ(VoiceRows(song.Channel(4)),
              (std::vector<TrackRow>{MobileMetaRow(0, kMobileKindMark, 0), MobileNoteRow(20, 60, 90, 5),
                                     MobileMetaRow(40, kMobileEndOfTrack, 0)}));
    EXPECT_EQ(VoiceRows(song.Channel(1)), std::vector<TrackRow>{MobileMetaRow(40, kMobileEndOfTrack, 0)});

    // The many-voice song leaves the kinds to its own readers.
    MultiMobileTrackData multi;
    EXPECT_EQ(multi.AppendTrackChannels(track), 1);
    EXPECT_EQ(multi.Channel(1).kind, kMobileChannelUnset);

    MobileTrackData wide = test::ListOf({MobileNoteRow(0, 60, 90, 5, 2), MobileNoteRow(10, 60, 90, 5, 4)});
    // Channel 4 lies outside the four, so the track is refused as a whole: its note on channel 2
    // comes first in the list, yet the voice count stays at 5.
    EXPECT_EQ(song.AppendTrackChannels(wide), 0);
    EXPECT_EQ(song.ChannelCount(), 5);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"MobileDataで内部エラーが発生しました。"});
}

TEST_F(MobileDataTest, TheSongHoldsAtMostTwoHundredFiftySixVoices) {
    MobileData song;
    for (int v = 0; v < kMaxMobileVoices; ++v)
        ASSERT_NE(song.AddChannel(v, kMobileChannelMelody), nullptr);
    EXPECT_EQ(song.AddChannel(256, kMobileChannelMelody), nullptr);
    // Even an empty track would add four voices, so a full song refuses it with a message of its
    // own, the second of the two expected.
    EXPECT_EQ(song.AppendTrackChannels(MobileTrackData()), 0);
    EXPECT_EQ(song.ChannelCount(), kMaxMobileVoices);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>(2, "想定しているチャネル数を超えました。"));
}

} // namespace
} // namespace zep
