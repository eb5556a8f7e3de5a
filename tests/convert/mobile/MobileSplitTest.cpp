/*
 * Converts small format-1 songs into mobile songs and compares the resulting voices event by
 * event. The cases cover how notes are shared out among voices, which settings a new voice starts
 * with, how drum keys and tempos are treated, and what the song takes over as title, time
 * signature and loop points. The last tests check the failures: a song in the wrong form, too many
 * voices, or too many events in a voice give 0, one message and no voices at all. Songs are built
 * from rows and voices are turned back into rows, so both sides are in absolute ticks.
 */
#include "convert/mobile/MobileData.h"
#include "music/midi/EventText.h"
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
using test::MetaRow;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::NoteRow;
using test::ProgramRow;
using test::TrackRow;

// Expected message texts, compared whole with what the platform collected.
const char kTooManyVoices[] = "想定しているチャネル数を超えました。";
const char kDrumRange[] =
    "(2)ドラムで指定されている音が35(バスドラ)～81(オープントライアングル)の範囲内にありません。"
    "範囲内に調整しました。";

// The platform collects messages instead of showing them. Each test gets a fresh one, so a
// comparison with the full list also proves that no other message came.
class MobileSplitTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// One track and the notes expected from it. The position in voiceNotes is the voice number, and
// channel only decides which kind the voices should have; the track's rows name their channel
// themselves.
struct SplitCase {
    const char* name;
    int channel;
    std::vector<TrackRow> track; // notes as (tick, note, duration)
    std::vector<std::vector<TrackRow>> voiceNotes;
};

// The velocity is fixed at 100 here and in V, so the tables show only what the split depends on.
TrackRow N(int64_t tick, int channel, int note, int duration) {
    return NoteRow(tick, channel, note, 100, duration);
}

// The expected side of N: the same note without a channel, as VoiceRows gives it.
TrackRow V(int64_t tick, int note, int duration) {
    return MobileNoteRow(tick, note, 100, duration);
}

TEST_F(MobileSplitTest, NotesGoToTheVoicesTheSplitRulesGive) {
    // In the first case four notes sound at tick 0 and fill voices 0 to 3. Voice 1 is free again
    // at 100 and takes key 65. At 500 all four are free, but voice 1 holds two notes and the
    // others one, so it takes key 72 too. In the drum case key 38 is struck at 0 for 200 ticks and
    // again at 100, so its first stroke is cut to 100, while key 36 has ended by 50 and keeps its
    // length.
    const std::vector<SplitCase> cases = {
        {"four overlapping notes take four voices; a later note reuses the fullest free one",
         0,
         {N(0, 0, 60, 400), N(0, 0, 62, 100), N(0, 0, 64, 400), N(0, 0, 67, 400), N(100, 0, 65, 50),
          N(500, 0, 72, 10)},
         {{V(0, 60, 400)},
          {V(0, 62, 100), V(100, 65, 50), V(500, 72, 10)},
          {V(0, 64, 400)},
          {V(0, 67, 400)}}},
        {"of free voices holding as many events, the lowest takes the note",
         0,
         {N(0, 0, 60, 100), N(0, 0, 62, 100), N(200, 0, 64, 10)},
         {{V(0, 60, 100), V(200, 64, 10)}, {V(0, 62, 100)}}},
        {"a note starting where another ends takes its voice",
         0,
         {N(0, 0, 60, 96), N(96, 0, 62, 96)},
         {{V(0, 60, 96), V(96, 62, 96)}}},
        {"a drum key struck again ends its first stroke there; each key has its voice",
         9,
         {N(0, 9, 38, 200), N(0, 9, 36, 50), N(100, 9, 38, 200), N(150, 9, 36, 50)},
         {{V(0, 38, 100), V(100, 38, 200)}, {V(0, 36, 50), V(150, 36, 50)}}},
        {"notes of length 0 are left out", 0, {N(0, 0, 60, 0), N(10, 0, 62, 20)}, {{V(10, 62, 20)}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TrackRow> rows = c.track;
        // The track ends well after its last note, and each voice is expected to carry the end at
        // this tick rather than at the end of its own notes.
        rows.push_back(EndRow(1000));
        MidiF1Data song = test::SongOf({rows});
        MobileData mobile;
        EXPECT_EQ(mobile.FromMidiSong(song), 1);
        ASSERT_EQ(mobile.ChannelCount(), static_cast<int>(c.voiceNotes.size()));
        for (int v = 0; v < mobile.ChannelCount(); ++v) {
            SCOPED_TRACE(v);
            EXPECT_EQ(mobile.Channel(v).index, v);
            EXPECT_EQ(mobile.Channel(v).kind, c.channel == 9 ? kMobileChannelDrum : kMobileChannelMelody);
            EXPECT_EQ(test::NotesOf(test::VoiceRows(mobile.Channel(v))), c.voiceNotes[v]);
            EXPECT_EQ(test::MetasOf(test::VoiceRows(mobile.Channel(v)), kMobileEndOfTrack),
                      std::vector<TrackRow>{MobileMetaRow(1000, kMobileEndOfTrack, 0)});
        }
    }
    // Shortening a drum stroke and leaving out an empty note happen without a message.
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MobileSplitTest, ANewVoiceStartsWithTheTracksSettingsAndLaterOnesGoToEveryVoice) {
    // Key 64 starts at 20 while key 60 sounds until 410, so it opens a second voice. That voice
    // still gets the program and volume at tick 0, although it is created later. The volume at 50,
    // the bend at 60 and the end at 500 come after both voices exist and go into each. The pan
    // setting appears in neither.
    MidiF1Data song =
        test::SongOf({{ProgramRow(0, 2, 5), ControlRow(0, 2, kControlVolume, 100),
                       ControlRow(0, 2, kControlPan, 30), N(10, 2, 60, 400), N(20, 2, 64, 400),
                       ControlRow(50, 2, kControlVolume, 80), test::BendRow(60, 2, 70, 3), EndRow(500)},
                      {NoteRow(0, 9, 42, 90, 10), ProgramRow(5, 9, 1), EndRow(40)}});
    MobileData mobile(song);
    ASSERT_EQ(mobile.ChannelCount(), 3);
    const std::vector<TrackRow> settings = {MobileMetaRow(50, kMobileVolume, 80),
                                            {60, kEventMeta, kNoChannel, 3, 70, 0, kMobilePitchBend},
                                            MobileMetaRow(500, kMobileEndOfTrack, 0)};
    std::vector<TrackRow> first = {MobileMetaRow(0, kMobileKindMark, 0),
                                   MobileMetaRow(0, kMobileProgramChange, 5),
                                   MobileMetaRow(0, kMobileVolume, 100), V(10, 60, 400)};
    std::vector<TrackRow> second = {MobileMetaRow(0, kMobileKindMark, 0),
                                    MobileMetaRow(0, kMobileProgramChange, 5),
                                    MobileMetaRow(0, kMobileVolume, 100), V(20, 64, 400)};
    first.insert(first.end(), settings.begin(), settings.end());
    second.insert(second.end(), settings.begin(), settings.end());
    EXPECT_EQ(test::VoiceRows(mobile.Channel(0)), first);
    EXPECT_EQ(test::VoiceRows(mobile.Channel(1)), second);
    // The drum key is the voice's program; a program change on the drums follows it.
    EXPECT_EQ(test::VoiceRows(mobile.Channel(2)),
              (std::vector<TrackRow>{
                  MobileMetaRow(0, kMobileKindMark, 1), MobileMetaRow(0, kMobileProgramChange, 42),
                  MobileMetaRow(0, kMobileVolume, 127), MobileNoteRow(0, 42, 90, 10),
                  MobileMetaRow(5, kMobileProgramChange, 1), MobileMetaRow(40, kMobileEndOfTrack, 0)}));
    // The voice holds two program changes, 42 and then 1; the search gives the first, which is the
    // drum key.
    EXPECT_EQ(mobile.Channel(2).FindMeta(kMobileProgramChange), 42);
    EXPECT_EQ(mobile.resolution, 96);
}

TEST_F(MobileSplitTest, DrumNotesOutsideTheRangeAreClampedWithOneNotice) {
    // Keys 30 and 20 both become 35 and so share a voice, with notes at 0 and 40. Key 90 becomes
    // 81, and 40 is in range and stays.
    MidiF1Data song =
        test::SongOf({{N(0, 9, 30, 10), N(20, 9, 90, 10), N(40, 9, 20, 10), N(60, 9, 40, 10), EndRow(100)},
                      {N(0, 0, 20, 10)}});
    MobileData mobile(song);
    std::vector<int> keys;
    // The search gives -1 for the melody voice, since its track has no program change.
    for (int v = 0; v < mobile.ChannelCount(); ++v)
        keys.push_back(mobile.Channel(v).FindMeta(kMobileProgramChange));
    // A melody keeps its low note.
    EXPECT_EQ(keys, (std::vector<int>{35, 81, 40, -1}));
    EXPECT_EQ(test::NotesOf(test::VoiceRows(mobile.Channel(0))),
              (std::vector<TrackRow>{V(0, 35, 10), V(40, 35, 10)}));
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{kDrumRange});

    // The next conversion has its own notice.
    MidiF1Data again = test::SongOf({{N(0, 9, 90, 10)}});
    MobileData second(again);
    EXPECT_EQ(platform.messages.Count(), 2u);
}

TEST_F(MobileSplitTest, ADrumTrackOffChannelNineIsReportedAndSplitAsAMelody) {
    // Two different keys at the same tick would give two voices by either set of rules, so it is
    // the kind that shows which was used.
    MidiF1Data song = test::SongOf({{N(0, 3, 38, 10), N(0, 3, 42, 10), EndRow(20)}});
    song.tracks[0]->InsertGsRhythmPart(1, 3);
    MobileData mobile(song);
    EXPECT_EQ(
        platform.messages.Texts(),
        std::vector<std::string>{"着メロ変換の段階で、ドラムに１０以外のチャネルが指定されていました。"});
    ASSERT_EQ(mobile.ChannelCount(), 2);
    EXPECT_EQ(mobile.Channel(0).kind, kMobileChannelMelody);
}

TEST_F(MobileSplitTest, TemposGoIntoEveryVoiceThatReachesThem) {
    // The first track has tempos but no notes, so it adds no voice; its tempos are spread over the
    // voices of the other tracks.
    MidiF1Data song =
        test::SongOf({{MetaRow(0, kMetaTempo, 400000), MetaRow(192, kMetaTempo, 300000), EndRow(192)},
                      {N(0, 0, 60, 96), N(200, 0, 62, 96), EndRow(400)},
                      {N(0, 1, 60, 96), EndRow(100)}});
    MobileData mobile(song);
    // The song's own tempo is the first one; the change at 192 is found only in the voices.
    EXPECT_EQ(mobile.tempo, 400000);
    ASSERT_EQ(mobile.ChannelCount(), 2);
    EXPECT_EQ(test::MetasOf(test::VoiceRows(mobile.Channel(0)), kMobileTempo),
              (std::vector<TrackRow>{MobileMetaRow(0, kMobileTempo, 400000),
                                     MobileMetaRow(192, kMobileTempo, 300000)}));
    // The tempo at 192 goes in between the notes at 0 and 200. As events are stored with deltas,
    // the second note stays at 200 only if its delta is shortened to 8.
    EXPECT_EQ(test::NotesOf(test::VoiceRows(mobile.Channel(0))),
              (std::vector<TrackRow>{V(0, 60, 96), V(200, 62, 96)}));
    // This voice ends at 100, before the second tempo.
    EXPECT_EQ(test::MetasOf(test::VoiceRows(mobile.Channel(1)), kMobileTempo),
              (std::vector<TrackRow>{MobileMetaRow(0, kMobileTempo, 400000)}));

    MidiF1Data plain = test::SongOf({{N(0, 0, 60, 96), EndRow(96)}});
    MobileData without(plain);
    // Without a tempo event the song gets 500000 and the voices hold no tempo at all.
    EXPECT_EQ(without.tempo, 500000);
    EXPECT_TRUE(test::MetasOf(test::VoiceRows(without.Channel(0)), kMobileTempo).empty());
}

TEST_F(MobileSplitTest, GivesTheLoopMarkersAndTheSongInfo) {
    MidiF1Data song = test::SongOf(
        {{MetaRow(0, kMetaTimeSignature, 3 * 256 + 4), EndRow(0)}, {N(0, 0, 60, 96), EndRow(1000)}});
    MidiF1TrackData& conductor = *song.tracks[0];
    // Built as a marker and then turned into a track name by its subType. Its 300 characters are
    // more than the title keeps, which is 255.
    MidiEvent name = test::MarkerEvent(0, std::string(300, 'n'));
    name.subType = kMetaTrackName;
    conductor.InsertEvent(0, kInsertInFront, std::move(name));
    // START goes behind the note at tick 0, with delta 384, and STOP behind START with another
    // 384, which puts it at 768.
    song.tracks[1]->InsertEvent(0, kInsertBehind, test::MarkerEvent(384, "START"));
    song.tracks[1]->InsertEvent(1, kInsertBehind, test::MarkerEvent(384, "STOP"));
    int64_t start = 0;
    int64_t stop = 0;
    MobileData mobile;
    EXPECT_EQ(mobile.FromMidiSong(song, &start, &stop), 1);
    EXPECT_EQ(start, 384);
    EXPECT_EQ(stop, 768);
    EXPECT_EQ(mobile.title, std::string(255, 'n'));
    EXPECT_EQ(mobile.copyright, "No Copyright Info");
    EXPECT_EQ(mobile.timeSignature, 3 * 256 + 4);

    MidiF1Data bare = test::SongOf({{N(0, 0, 60, 96)}});
    MobileData plain;
    // start and stop still hold 384 and 768 from the first song, so the -1 shows that both are
    // written even when there are no markers.
    plain.FromMidiSong(bare, &start, &stop);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(stop, -1);
    EXPECT_EQ(plain.title, "Untitled");
    EXPECT_EQ(plain.timeSignature, 1028);
}

TEST_F(MobileSplitTest, ASongNotInNotesFormStaysEmpty) {
    MidiF1Data song = test::SongOf({{N(0, 0, 60, 96)}});
    // The conversion needs each note as one event with a duration; after this call the track holds
    // separate on and off events and is refused.
    song.NotesToOnOff();
    MobileData mobile;
    EXPECT_EQ(mobile.FromMidiSong(song), 0);
    EXPECT_EQ(mobile.ChannelCount(), 0);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"MobileDataで内部エラーが発生しました。"});
}

TEST_F(MobileSplitTest, TheTwoHundredFiftySeventhVoiceStopsTheConversion) {
    // One run at the limit and one just beyond it. The notes all sound at the same time, so each
    // needs a voice of its own, even though they share one key.
    for (int notes : {256, 257}) {
        SCOPED_TRACE(notes);
        platform.messages.Clear();
        std::vector<TrackRow> chord;
        for (int i = 0; i < notes; ++i)
            chord.push_back(N(0, 0, 60, 100));
        MidiF1Data song = test::SongOf({chord});
        MobileData mobile;
        bool fits = notes <= kMaxMobileVoices;
        EXPECT_EQ(mobile.FromMidiSong(song), fits ? 1 : 0);
        // On failure the voices made so far are dropped too, so the song is left empty and not cut
        // off at 256.
        EXPECT_EQ(mobile.ChannelCount(), fits ? notes : 0);
        EXPECT_EQ(platform.messages.Texts(),
                  fits ? std::vector<std::string>{} : std::vector<std::string>{kTooManyVoices});
    }
}

TEST_F(MobileSplitTest, AVoiceThatWouldTakeItsEventBeyondTheLimitStopsTheConversion) {
    // Kind mark, volume and the notes fill the voice; the end meta finds it full.
    MidiTrackData rows = MidiTrackData::WithState(kTrackStateNotes);
    // Each note lasts one tick and starts two after the one before, so they never overlap and stay
    // in one voice. With two events ahead of them, kMaxMobileEvents - 2 notes bring it exactly to
    // the limit.
    for (int i = 0; i < kMaxMobileEvents - 2; ++i)
        rows.AppendNote(0, i == 0 ? 0 : 2, 60, 100, 1);
    rows.AppendEndOfTrack();
    MidiF1Data song(96);
    song.AddTrack(std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(rows)));
    MobileData mobile;
    // All the notes still fit; the end meta alone makes the whole conversion fail, and the voice
    // is not kept without it.
    EXPECT_EQ(mobile.FromMidiSong(song), 0);
    EXPECT_EQ(mobile.ChannelCount(), 0);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{"MobileChanelDataでエラーが発生しました。"});
}

} // namespace
} // namespace zep
