/*
 * Checks song playback through the one shared MusicPlayer and its worker thread, from the request
 * to the end callback. Play, PlayCopy and PlayRange answer once the start has worked or failed,
 * while the worker plays on, calls the end and goes idle. Tests therefore wait with Eventually for
 * the callback count and Idle() before they read results. A stopped playback skips the end
 * callback. The part listening and the editor preview keep their song in a slot that is emptied at
 * the end.
 */
#include "music/common/AppFlags.h"
#include "music/midi/MetaTypes.h"
#include "music/playback/MusicPlayer.h"
#include "music/playback/PartListen.h"
#include "support/PlaybackFixture.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace zep {
namespace {

using test::Eventually;
using test::NoteRow;
using test::OffRow;
using test::OnRow;
using test::PlayedAfterGmOn;
using test::TimedBytes;
using test::TrackRow;

// Counts the calls of an end callback and remembers the thread of the last one.
struct EndCounter {
    std::atomic<int> calls{0};
    std::atomic<std::thread::id> thread{};
    PlaybackEndCallback Callback() {
        // The callback keeps a pointer to this counter, so the counter must outlive the playback;
        // waiting for Idle() sees to that.
        return [this] {
            // Stored before the count is raised, so whoever sees the count can also read the
            // thread.
            thread = std::this_thread::get_id();
            ++calls;
            return 0;
        };
    }
};

class SongPlaybackTest : public test::PlaybackTest {
protected:
    static bool Idle() { return TheMusicPlayer().idle.load() == 1; }
    // Notes on channel 0, one a quarter long at every quarter.
    static std::vector<TrackRow> Quarters(int count, int division = 96) {
        std::vector<TrackRow> rows;
        // Pitches repeat after twelve notes: quarter 7 has pitch 67 and quarter 12 is back at 60.
        for (int i = 0; i < count; ++i)
            rows.push_back(NoteRow(int64_t{i} * division, 0, 60 + i % 12, 100, division));
        return rows;
    }
    static std::vector<TrackRow> OnOffQuarters(int count) {
        std::vector<TrackRow> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(OnRow(i * 96, 0, 60));
            rows.push_back(OffRow(i * 96 + 96, 0, 60));
        }
        return rows;
    }
    // A note, then one so far away that the song is still playing whenever the test looks.
    static MidiF0Data EndlessSong() {
        // 2^30 ticks at 96 per quarter and 500 ms a quarter are more than 60 days of virtual time.
        return test::SongFromRows(kTrackStateNotes, 96,
                                  {NoteRow(0, 0, 60, 100, 96), NoteRow(int64_t{1} << 30, 0, 62, 100, 96)});
    }
    std::vector<std::string> Boxes() const { return platform.messages.Texts(); }
};

TEST_F(SongPlaybackTest, PlayRunsTheSongOnAWorkerAndCallsTheEndOnce) {
    MidiF0Data song = test::SongFromRows(kTrackStateOnOff, 96, {OnRow(0, 0, 60), OffRow(96, 0, 60)});
    std::vector<TrackRow> before = test::TrackRows(*song.track);
    EndCounter end;
    EXPECT_EQ(song.Play(end.Callback()), 1);
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    EXPECT_NE(end.thread.load(), std::this_thread::get_id());
    EXPECT_EQ(PlayedAfterGmOn(platform.midiOut),
              (std::vector<TimedBytes>{{2, {0x90, 60, 100}}, {502, {0x80, 60, 0}}}));
    EXPECT_EQ(test::TrackRows(*song.track), before);
    EXPECT_EQ(platform.midiOut.OpenPorts(), 0);
    EXPECT_EQ(TheMusicPlayer().IsPlaying(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SongPlaybackTest, WithoutADeviceTheEndComesAtOnceAndEveryRequestSaysSo) {
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    MidiF0Data song = test::SongFromRows(kTrackStateOnOff, 96, {OnRow(0, 0, 60), OffRow(96, 0, 60)});
    std::vector<TrackRow> before = test::TrackRows(*song.track);
    for (int run = 1; run <= 2; ++run) {
        EndCounter end;
        EXPECT_EQ(song.Play(end.Callback()), 0);
        // Each run waits for the worker, because the counter its callback points to is destroyed
        // at the end of the loop body.
        ASSERT_TRUE(Eventually([&] { return Idle(); }));
        EXPECT_EQ(end.calls.load(), 1);
        // A failed start still counts as a player for those who wait for one.
        EXPECT_EQ(TheMusicPlayer().IsPlaying(), 1);
    }
    const std::string noDevice = "Midiデバイスのオープンに失敗しました。\nMIDI output -1 did not open.";
    // Each request shows the missing device again, although devices opened one after another
    // report it only once until told to forget.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{noDevice, noDevice}));
    EXPECT_EQ(test::TrackRows(*song.track), before);
    EXPECT_TRUE(platform.midiOut.Messages().empty());
}

// Holds every box until it is let go, as a user who has not answered yet.
class UnansweredBoxes : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override {
        std::unique_lock lock(mutex_);
        // Recorded before the wait, and the wait releases the mutex, so Count() can see a box that
        // is still up.
        texts_.push_back(request.text);
        answered_.wait_for(lock, std::chrono::seconds(60), [&] { return letGo_; });
        return kBoxOk;
    }
    void LetGo() {
        {
            std::lock_guard lock(mutex_);
            letGo_ = true;
        }
        answered_.notify_all();
    }
    size_t Count() {
        std::lock_guard lock(mutex_);
        return texts_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable answered_;
    std::vector<std::string> texts_;
    bool letGo_ = false;
};

TEST_F(SongPlaybackTest, TheRequesterHasItsAnswerBeforeTheBoxOfAFailedStartWaitsForTheUser) {
    // The requester is often the user-interface thread, which the box of the worker waits for.
    UnansweredBoxes boxes;
    Platform withBoxes = CurrentPlatform();
    withBoxes.messages = &boxes;
    ScopedPlatform scope(withBoxes);
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::Failed);
    MidiF0Data song = test::SongFromRows(kTrackStateOnOff, 96, {OnRow(0, 0, 60), OffRow(96, 0, 60)});
    EndCounter end;
    const int64_t before = platform.clock.TotalSleptMs();
    EXPECT_EQ(song.Play(end.Callback()), 0);
    // A request that waited until the box was answered would spend virtual time here; the limit
    // shows that the requester gets its result first.
    EXPECT_LT(platform.clock.TotalSleptMs() - before, 1000);
    ASSERT_TRUE(Eventually([&] { return boxes.Count() == 1; }));
    boxes.LetGo();
    ASSERT_TRUE(Eventually([&] { return Idle(); }));
    EXPECT_EQ(end.calls.load(), 1);
}

TEST_F(SongPlaybackTest, PlayCopyRescalesToNinetySixAndCutsTheSilentBars) {
    // 480 ticks per quarter; the first note is in bar 3.
    MidiF0Data song = test::SongFromRows(kTrackStateNotes, 480,
                                         {test::MetaRow(0, kMetaTempo, 500000), test::ProgramRow(0, 0, 4),
                                          NoteRow(3840, 0, 60, 100, 480), NoteRow(4320, 0, 64, 90, 240)});
    std::vector<TrackRow> before = test::TrackRows(*song.track);
    EndCounter end;
    EXPECT_EQ(song.PlayCopy(end.Callback()), 1);
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    // Divided by 5, the notes start at 768 and 864; without the two silent bars of 384 ticks that
    // is 0 and 96. The second note lasts 240 / 5 = 48 ticks, or 250 ms, so it ends at 752. The
    // program change from tick 0 is kept.
    EXPECT_EQ(PlayedAfterGmOn(platform.midiOut), (std::vector<TimedBytes>{{2, {0xC0, 4}},
                                                                          {2, {0x90, 60, 100}},
                                                                          {502, {0x80, 60, 0}},
                                                                          {502, {0x90, 64, 90}},
                                                                          {752, {0x80, 64, 0}}}));
    ASSERT_TRUE(song.playbackCopy);
    EXPECT_EQ(song.playbackCopy->division, 96);
    EXPECT_EQ(song.playbackCopy->state, kTrackStateOnOff);
    EXPECT_EQ(song.division, 480);
    EXPECT_EQ(song.state, kTrackStateNotes);
    EXPECT_EQ(test::TrackRows(*song.track), before);
}

TEST_F(SongPlaybackTest, PlayRangePlaysOnlyTheTicksAsked) {
    MidiF0Data song = test::SongFromRows(kTrackStateNotes, 96, Quarters(12));
    EndCounter end;
    // Bar 2: the quarters 4 to 7, from the start of their bar.
    EXPECT_EQ(song.PlayRange(end.Callback(), 384, 768), 1);
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    std::vector<TimedBytes> played = PlayedAfterGmOn(platform.midiOut);
    // The end tick is excluded: the quarter at 768 is not played, so four notes give eight
    // messages. Pitches 64 and 67 belong to quarters 4 and 7, and the last one ends at 2 + 4 * 500
    // = 2002.
    ASSERT_EQ(played.size(), 8u);
    EXPECT_EQ(played.front(), (TimedBytes{2, {0x90, 64, 100}}));
    EXPECT_EQ(played.back(), (TimedBytes{2002, {0x80, 67, 0}}));
}

TEST_F(SongPlaybackTest, RequestStopEndsThePlaybackWithoutTheEndCallback) {
    MidiF0Data song = test::SongFromRows(
        kTrackStateOnOff, 96, {OnRow(0, 0, 60), OffRow(96, 0, 60), OnRow(192, 0, 62), OffRow(288, 0, 62)});
    EndCounter end;
    MusicPlayer& player = TheMusicPlayer();
    ASSERT_EQ(player.Start(song, nullptr, 0, 0, -1, end.Callback()), 1);
    EXPECT_EQ(player.IsPlaying(), 1);
    // 600 ms lies between the note-off at 502 ms and the note-on due at 1002 ms.
    platform.clock.SleepMs(600);
    player.RequestStop();
    PlaybackParameters block;
    // The aliasing constructor with an empty owner gives a pointer without ownership, so releasing
    // it does not delete the song on the stack.
    block.song = std::shared_ptr<MidiF0Data>(std::shared_ptr<MidiF0Data>(), &song);
    block.endCallback = end.Callback();
    player.WaitForEnd(block);
    player.Release();
    EXPECT_EQ(end.calls.load(), 0);
    // The note-off at 500 ms went out; the callback after the stop sent nothing.
    EXPECT_EQ(PlayedAfterGmOn(platform.midiOut),
              (std::vector<TimedBytes>{{2, {0x90, 60, 100}}, {502, {0x80, 60, 0}}}));
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(platform.midiOut.OpenPorts(), 0);
}

TEST_F(SongPlaybackTest, StopPlaybackStopsWithoutTheEndCallback) {
    MidiF0Data song = EndlessSong();
    EndCounter end;
    ASSERT_EQ(song.PlayCopy(end.Callback()), 1);
    int64_t before = platform.clock.NowMs();
    EXPECT_EQ(song.StopPlayback(), 1);
    EXPECT_GE(platform.clock.NowMs() - before, 1000);
    EXPECT_FALSE(song.playbackCopy);
    ASSERT_TRUE(Eventually([&] { return Idle(); }));
    EXPECT_EQ(end.calls.load(), 0);
    // Played through, the song would send four messages, so fewer mean that it was cut short.
    EXPECT_LT(PlayedAfterGmOn(platform.midiOut).size(), 4u);
    EXPECT_EQ(platform.midiOut.OpenPorts(), 0);
    EXPECT_EQ(TheMusicPlayer().IsPlaying(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SongPlaybackTest, StopPlaybackWithNothingPlayingSaysSoAndCompletes) {
    MidiF0Data song = test::SongFromRows(kTrackStateNotes, 96, Quarters(1));
    int64_t before = platform.clock.NowMs();
    EXPECT_EQ(song.StopPlayback(), 1);
    // With nothing to stop, the call takes at least 3000 ms on top of the second that stopping a
    // playback takes, and still returns 1.
    EXPECT_GE(platform.clock.NowMs() - before, 3000 + 1000);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"MidiF0Dataでエラーが発生しました。"});
}

TEST_F(SongPlaybackTest, ANewCopyWaitsBoundedlyForTheOldOneAndLeavesItToItsWorker) {
    MidiF0Data song = test::SongFromRows(kTrackStateNotes, 96, Quarters(2));
    // The first playback's end callback holds its thread until the test lets it go.
    std::atomic<bool> letGo{false};
    // This callback keeps the first worker busy, so the next PlayCopy finds it unfinished.
    ASSERT_EQ(song.PlayCopy([&] {
        Eventually([&] { return letGo.load(); });
        return 0;
    }),
              1);
    std::weak_ptr<MidiF0Data> firstCopy = song.playbackCopy;
    bool firstCopyAlive = false;
    // The new request gives up waiting after 10 s and says so; the old copy is still its worker's.
    // Until then nothing it waits for comes; from then on it waits for the new worker.
    platform.clock.SetWaitGraceMs(0);
    // Runs when the box of the second request is shown. The request has given up waiting by then,
    // so this is the moment to see that the old copy still exists; letting go earlier would free
    // the first worker and no box would come.
    platform.messages.WhenShown([&](const MessageBoxRequest&) {
        firstCopyAlive = !firstCopy.expired();
        platform.clock.SetWaitGraceMs(-1);
        letGo = true;
    });
    EndCounter second;
    EXPECT_EQ(song.PlayCopy(second.Callback()), 1);
    EXPECT_TRUE(firstCopyAlive);
    ASSERT_TRUE(Eventually([&] { return second.calls == 1 && Idle(); }));
    EXPECT_TRUE(firstCopy.expired());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Quit and restart!"});
}

TEST_F(SongPlaybackTest, TheWorkerKeepsItsCopyWhenTheSongGoes) {
    EndCounter end;
    {
        MidiF0Data song = test::SongFromRows(kTrackStateNotes, 96, Quarters(4));
        // The song goes at the end of this block, while the worker may still be playing. The eight
        // messages below, two for each of four notes, show that the worker holds the copy too.
        ASSERT_EQ(song.PlayCopy(end.Callback()), 1);
    }
    ASSERT_TRUE(Eventually([&] { return end.calls == 1 && Idle(); }));
    EXPECT_EQ(PlayedAfterGmOn(platform.midiOut).size(), 8u);

    // The editors' preview: the end callback destroys the song whose copy is being played.
    EditorPreviewSong.Set(
        std::make_shared<MidiF0Data>(test::SongFromRows(kTrackStateNotes, 96, Quarters(2))));
    // OnPreviewFinished empties the slot and so destroys the song while the playback of its copy
    // is ending; the worker's own hold on the copy keeps it alive until then.
    ASSERT_EQ(EditorPreviewSong.Get()->PlayCopy(OnPreviewFinished), 1);
    ASSERT_TRUE(Eventually([&] { return !EditorPreviewSong.IsSet() && Idle(); }));
}

TEST_F(SongPlaybackTest, PartListenPlaysOneChannelAndTellsTheButtonAtTheEnd) {
    MidiF0Data song = test::SongFromRows(kTrackStateNotes, 96,
                                         {test::MetaRow(0, kMetaTempo, 1000000), NoteRow(0, 1, 40, 100, 96),
                                          NoteRow(384, 3, 60, 100, 96), NoteRow(480, 1, 41, 100, 96),
                                          NoteRow(480, 3, 62, 100, 96)});
    std::atomic<int> captions{0};
    ListenButton.Install([&](const std::string& caption) {
        if (caption == "Listen")
            ++captions;
    });
    // Channel 1 sounds at tick 0, so its notes have to be dropped before the silent bar is cut.
    // Then tick 384 becomes 0 and tick 480 becomes 96, one quarter of 1000 ms later.
    StartPartListen(3, song);
    ASSERT_TRUE(Eventually([&] { return captions == 1 && Idle(); }));
    // The installed function refers to a local variable, so it is taken out before that variable
    // goes.
    ListenButton.Install(nullptr);
    // Channel 3 alone, its silent first bar cut, at the song's 60 bpm.
    EXPECT_EQ(
        PlayedAfterGmOn(platform.midiOut),
        (std::vector<TimedBytes>{
            {2, {0x93, 60, 100}}, {1002, {0x83, 60, 0}}, {1002, {0x93, 62, 100}}, {2002, {0x83, 62, 0}}}));
    EXPECT_FALSE(SmfPreviewSong.IsSet());
    EXPECT_EQ(PlayingFlag.load(), 0);
}

TEST_F(SongPlaybackTest, StopPartListenStopsAndEmptiesTheSlot) {
    MidiF0Data song = EndlessSong();
    StartPartListen(0, song);
    StopPartListen();
    // The slot and the flag are settled when StopPartListen returns; the worker may go idle a
    // little later.
    EXPECT_FALSE(SmfPreviewSong.IsSet());
    EXPECT_EQ(PlayingFlag.load(), 0);
    ASSERT_TRUE(Eventually([&] { return Idle(); }));
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace zep
