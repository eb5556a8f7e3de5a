#include "convert/mobile/MultiMobileTrackData.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/playback/MusicPlayer.h"
#include "support/PlaybackFixture.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::Eventually;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TimedBytes;
using test::TrackRow;

// Counts the calls of an end callback; while `hold` is set the callback keeps its worker busy.
struct EndCounter {
    // Atomic because the callback runs on a worker while the test thread reads and writes these
    // fields.
    std::atomic<int> calls{0};
    std::atomic<bool> hold{false};
    // The lambda keeps a pointer to this counter, so the counter has to outlive the playback that
    // was given its callback.
    PlaybackEndCallback Callback() {
        return [this] {
            ++calls;
            while (hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        };
    }
};

// Adds ready-made songs and two short queries to the playback fixture, which supplies the platform
// with its MIDI output, message log and clock.
class MobileListenTest : public test::PlaybackTest {
protected:
    static bool Idle() { return TheMusicPlayer().idle.load() == 1; }
    std::vector<std::string> Boxes() const { return platform.messages.Texts(); }

    // At 480 ticks a quarter and 0.4 s a quarter: a melody voice with its program and a drum voice,
    // both starting in the second bar.
    static MobileData TwoVoices() {
        // 1028 is 4 * 256 + 4, four quarters a bar, so the second bar starts at 4 * 480 = 1920.
        // The melody note fills 1920 to 2400 and the drum stroke 2160 to 2400, which makes both
        // end on the same tick.
        MobileData song;
        song.resolution = 480;
        song.tempo = 400000;
        song.timeSignature = 1028;
        *song.AddChannel(0, kMobileChannelMelody) =
            test::VoiceOf({MobileMetaRow(0, kMobileKindMark, 0), MobileMetaRow(0, kMobileProgramChange, 5),
                           MobileMetaRow(0, kMobileTempo, 400000), MobileNoteRow(1920, 60, 100, 480),
                           MobileMetaRow(2400, kMobileEndOfTrack, 0)},
                          0, kMobileChannelMelody);
        *song.AddChannel(1, kMobileChannelDrum) =
            test::VoiceOf({MobileMetaRow(0, kMobileKindMark, 1), MobileMetaRow(0, kMobileProgramChange, 38),
                           MobileMetaRow(0, kMobileTempo, 400000), MobileNoteRow(2160, 38, 90, 240),
                           MobileMetaRow(2400, kMobileEndOfTrack, 0)},
                          1, kMobileChannelDrum);
        return song;
    }

    // Voices with one note each, the count of them used.
    template <class Song> static Song ManyVoices(int count) {
        // Channel numbers wrap at 16, so voice 16 is on channel 0 again, but the keys 40 + v stay
        // distinct. The song type is a parameter so that both song classes can be given the same
        // voices.
        Song song;
        song.resolution = 96;
        for (int v = 0; v < count; ++v)
            *song.AddChannel(v % 16, kMobileChannelMelody) =
                test::VoiceOf({MobileNoteRow(0, 40 + v, 90, 96)}, v % 16, kMobileChannelMelody);
        return song;
    }
};

TEST_F(MobileListenTest, ListenHandsThePlayerTheSongAtNinetySixTicksAQuarter) {
    MobileData song = TwoVoices();
    EndCounter end;
    EXPECT_EQ(song.Listen(end.Callback()), 1);
    // Both conditions are needed: the callback runs while the player is still busy, so the count
    // alone would let the test go on too early.
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    ASSERT_TRUE(song.playbackSong);
    const MidiF0Data& played = *song.playbackSong;
    EXPECT_EQ(played.division, 96);
    EXPECT_EQ(played.state, kTrackStateOnOff);
    // The empty first bar is cut; the drum voice plays its key on channel 9.
    std::vector<TrackRow> rows = test::TrackRows(*played.track);
    EXPECT_EQ(test::RowsOfType(*played.track, kEventProgramChange),
              std::vector<TrackRow>{test::ProgramRow(0, 0, 5)});
    // Ticks are divided by 480 / 96 = 5 and the empty bar of 384 is taken off: 1920 becomes 384
    // and then 0, 2160 becomes 432 and then 48, and the common end 2400 becomes 480 and then 96.
    EXPECT_EQ(test::RowsOfType(*played.track, kEventNoteOn),
              (std::vector<TrackRow>{test::OnRow(0, 0, 60, 100), test::OnRow(48, 9, 38, 90)}));
    EXPECT_EQ(test::RowsOfType(*played.track, kEventNoteOff),
              (std::vector<TrackRow>{test::OffRow(96, 9, 38, 64), test::OffRow(96, 0, 60, 64)}));
    // How many tempo events the song holds is left open; there must be at least one, and each must
    // carry the song's 400000.
    std::vector<TrackRow> tempos;
    for (const TrackRow& row : rows)
        if (row.type == kEventMeta && row.subType == kMetaTempo)
            tempos.push_back(row);
    ASSERT_FALSE(tempos.empty());
    for (const TrackRow& tempo : tempos)
        EXPECT_EQ(tempo.value, 400000);
    // What the output heard: a quarter is 400 ms.
    EXPECT_EQ(test::PlayedAfterGmOn(platform.midiOut), (std::vector<TimedBytes>{{2, {0xC0, 5}},
                                                                                {2, {0x90, 60, 100}},
                                                                                {202, {0x99, 38, 90}},
                                                                                {402, {0x89, 38, 0}},
                                                                                {402, {0x80, 60, 0}}}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MobileListenTest, AListenOfARangePlaysOnlyThatAndKeepsNoSong) {
    MobileData song = TwoVoices();
    EndCounter end;
    // The range is given in the song's own 480 ticks a quarter. It covers just the drum stroke of
    // 240 ticks, half a quarter, so its note-off comes 200 ms after its note-on.
    EXPECT_EQ(song.Listen(end.Callback(), 2160, 2400), 1);
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    EXPECT_FALSE(song.playbackSong);
    // The melody's note starts before the range; its program holds at the range's start.
    EXPECT_EQ(test::PlayedAfterGmOn(platform.midiOut),
              (std::vector<TimedBytes>{{2, {0xC0, 5}}, {2, {0x99, 38, 90}}, {202, {0x89, 38, 0}}}));
}

TEST_F(MobileListenTest, SeventeenUsedVoicesPlayNothing) {
    MobileData song = ManyVoices<MobileData>(17);
    EXPECT_EQ(song.Listen(EndCounter().Callback()), 0);
    EXPECT_FALSE(song.playbackSong);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"演奏を行えるチャネル数を超えました。"});
    // The limit counts used voices, not stored ones: with this flag cleared the song still holds
    // seventeen voices but sixteen of them count, and Listen accepts it.
    song.Channel(16).used = 0;
    EndCounter end;
    EXPECT_EQ(song.Listen(end.Callback()), 1);
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    // Sixteen melodies leave no channel for the one on 9.
    EXPECT_EQ(test::RowsOfType(*song.playbackSong->track, kEventNoteOn).size(), 15u);
    EXPECT_EQ(Boxes().back(), "構成上、再生されないボイスがあります。");

    // The derived song type refuses the same seventeen voices too, but with a message of its own.
    MultiMobileTrackData multi = ManyVoices<MultiMobileTrackData>(17);
    EXPECT_EQ(multi.Listen(EndCounter().Callback()), 0);
    EXPECT_EQ(Boxes().back(), "MultiMobileTrackDataでエラーが発生しました。");
    EXPECT_TRUE(Idle());
}

TEST_F(MobileListenTest, ATempoOfZeroIsReportedAndPlayedAtTheDefault) {
    MobileData song = TwoVoices();
    song.tempo = 0;
    EndCounter end;
    EXPECT_EQ(song.Listen(end.Callback()), 1);
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    // Two messages in this order: the first from the check of the song's tempo, the second about
    // the track data. Playback still starts and runs to its end.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"演奏しようとしているデータのテンポにエラーがありました。",
                                                 "MidiTrackData tempo data is wrong."}));
}

TEST_F(MobileListenTest, TheManyVoiceSongPlaysItsChannelsThroughItsOwnSong) {
    MultiMobileTrackData multi;
    multi.resolution = 96;
    *multi.AddChannel(3, kMobileChannelMelody) =
        test::VoiceOf({MobileMetaRow(0, kMobileProgramChange, 7), MobileNoteRow(0, 60, 90, 96)}, 3);
    *multi.AddChannel(9, kMobileChannelDrum) =
        test::VoiceOf({MobileNoteRow(0, 38, 80, 48)}, 9, kMobileChannelDrum);
    EndCounter end;
    EXPECT_EQ(multi.Listen(end.Callback()), 1);
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    ASSERT_TRUE(multi.playbackSong);
    // The derived class has a playbackSong besides the one in its base. The cast reaches the
    // base's member, which must stay empty when the derived Listen runs.
    EXPECT_FALSE(static_cast<MobileData&>(multi).playbackSong);
    EXPECT_EQ(test::RowsOfType(*multi.playbackSong->track, kEventNoteOn),
              (std::vector<TrackRow>{test::OnRow(0, 3, 60, 90), test::OnRow(0, 9, 38, 80)}));
    EXPECT_EQ(test::RowsOfType(*multi.playbackSong->track, kEventProgramChange),
              std::vector<TrackRow>{test::ProgramRow(0, 3, 7)});
}

TEST_F(MobileListenTest, TheSongIsReleasedOnceWhenItsOwnerGoesAtTheEndOfThePreview) {
    auto owner = std::make_unique<MobileData>(TwoVoices());
    std::atomic<bool> looked{false};
    std::atomic<int> calls{0};
    // As a preview slot's end callback does: the song goes with its owner.
    EXPECT_EQ(owner->Listen([&] {
        // Holds the callback back until the test thread has taken its weak pointer from the owner;
        // without this the owner could be gone before it is read.
        while (!looked.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        owner.reset();
        ++calls;
        return 0;
    }),
              1);
    // A weak pointer watches the song without keeping it alive, so it expires only once the last
    // owner has let go.
    std::weak_ptr<MidiF0Data> played = owner->playbackSong;
    looked = true;
    ASSERT_TRUE(Eventually([&] { return calls == 1 && Idle(); }));
    // The workers are joined first so that none of them can still hold the song when expiry is
    // checked.
    TheMusicPlayer().JoinWorkers();
    EXPECT_TRUE(played.expired());
}

TEST_F(MobileListenTest, WaitForStopStopsWhatPlays) {
    // With nothing playing the call succeeds at once, without sleeping on the virtual clock.
    EXPECT_EQ(MobileData::WaitForStop(), 1);
    EXPECT_EQ(platform.clock.TotalSleptMs(), 0);

    // A quarter note after another, for a minute.
    MobileData song = ManyVoices<MobileData>(1);
    // Together with the note ManyVoices made, this gives 150 notes in a row, each starting 96
    // ticks after the one before.
    for (int i = 1; i < 150; ++i)
        song.Channel(0).AppendNote(96, 60, 96, 90);
    EndCounter end;
    // The song plays only while this thread waits, so it is still playing when the stop comes.
    VirtualClock::Hold hold(platform.clock);
    ASSERT_EQ(song.Listen(end.Callback()), 1);
    EXPECT_EQ(MobileData::WaitForStop(), 1);
    EXPECT_TRUE(Idle());
    // A stopped song does not reach its end callback.
    EXPECT_EQ(end.calls.load(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MobileListenTest, WaitForStopWithoutADeviceEndsWithinItsBounds) {
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    MobileData song = TwoVoices();
    EndCounter quick;
    song.Listen(quick.Callback());
    // The failed open leaves one message and an idle player, so there is nothing left to stop.
    EXPECT_EQ(MobileData::WaitForStop(), 1);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Midiデバイスのオープンに失敗しました。\nMIDI output -1 did not open."});

    // A player that never becomes idle: two waits of at most 2 s, the message and half a second.
    EndCounter stuck;
    // The held callback keeps its worker, and with it the player, from becoming idle.
    stuck.hold = true;
    song.Listen(stuck.Callback());
    ASSERT_TRUE(Eventually([&] { return stuck.calls == 1; }));
    // Nothing the waits wait for will come.
    platform.clock.SetWaitGraceMs(0);
    int64_t before = platform.clock.TotalSleptMs();
    EXPECT_EQ(MobileData::WaitForStop(), 1);
    int64_t waited = platform.clock.TotalSleptMs() - before;
    // The bounds are one full wait plus the half second, 2000 + 500, and both waits plus it, 2 *
    // 2000 + 500.
    EXPECT_GE(waited, 2500);
    EXPECT_LE(waited, 4500);
    EXPECT_EQ(Boxes().back(), "クリックの操作が速過ぎます。(2)");
    // The callback uses stuck, a local, so it has to be let go and the player has to become idle
    // before the test returns.
    stuck.hold = false;
    ASSERT_TRUE(Eventually([&] { return Idle(); }));
}

} // namespace
} // namespace zep
