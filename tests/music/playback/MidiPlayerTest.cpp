/*
 * Checks how a MidiPlayer turns a song into timed messages. Song() builds a track from rows, Start
 * opens the device and arms the first timer, and each callback sends what is due and arms the
 * next. Time is virtual: callbacks run inside clock.SleepMs, on the thread that sleeps, so a test
 * has to move the clock for the song to advance. The tests then compare the messages and their
 * times, the boxes shown, and the timers and ports left over.
 */
#include "music/playback/MidiPlayer.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "support/PlaybackFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zep {
namespace {

using test::OffRow;
using test::OnRow;
using test::PlayedAfterGmOn;
using test::SongFromRows;
using test::TimedBytes;
using test::TrackRow;

class MidiPlayerTest : public test::PlaybackTest {
protected:
    MidiF0Data Song(const std::vector<TrackRow>& rows, int division = 96) {
        return SongFromRows(kTrackStateOnOff, division, rows);
    }
    // Drives the virtual time in steps until the chain has ended (or a virtual hour went by).
    void PlayOut(MidiPlayer& player) {
        // The step limit brings a chain that never ends back to the caller's checks instead of
        // hanging the test.
        for (int step = 0; player.IsRunning() && step < 360000; ++step)
            platform.clock.SleepMs(10);
    }
    std::vector<std::string> Boxes() const { return platform.messages.Texts(); }
};

TEST_F(MidiPlayerTest, ShortSongGoesOutWithGmOnFirstAndExactTimes) {
    MidiF0Data song = Song({test::ProgramRow(0, 0, 5), OnRow(0, 0, 60, 100), OffRow(96, 0, 60),
                            OnRow(96, 0, 62, 90), OffRow(192, 0, 62), test::EndRow(192)});
    MidiPlayer player;
    ASSERT_EQ(player.Start(song, -1), 1);
    PlayOut(player);

    std::vector<RecordedMidiMessage> all = platform.midiOut.Messages();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().bytes, test::kGmOnWire);
    // The first event goes one timer period (2 ms at 96 ticks per quarter) after the start; a quarter
    // without tempo events lasts 500 ms.
    std::vector<TimedBytes> expected{{2, {0xC0, 5}},
                                     {2, {0x90, 60, 100}},
                                     {502, {0x80, 60, 0}},
                                     {502, {0x90, 62, 90}},
                                     {1002, {0x80, 62, 0}}};
    // 96 ticks are one quarter of 500 ms, so tick 192 falls at 2 + 1000 = 1002. Within a tick the
    // rows keep their order, here note-off before note-on.
    EXPECT_EQ(PlayedAfterGmOn(platform.midiOut), expected);
    EXPECT_FALSE(player.IsRunning());
    EXPECT_TRUE(Boxes().empty());
    player.Close();
    EXPECT_EQ(platform.midiOut.ResetCount(), 1);
    EXPECT_EQ(platform.midiOut.OpenPorts(), 0);
}

TEST_F(MidiPlayerTest, OneTickStepsAddUpToTheExactTime) {
    // The tempo event at tick 0 starts the timing, which puts the first note one tick after the 2
    // ms start.
    std::vector<TrackRow> rows{test::MetaRow(0, kMetaTempo, 500000)};
    for (int tick = 0; tick < 96; ++tick)
        rows.push_back(OnRow(tick + 1, 0, 60));
    MidiF0Data song = Song(rows);
    MidiPlayer player;
    ASSERT_EQ(player.Start(song, -1), 1);
    PlayOut(player);

    std::vector<TimedBytes> played = PlayedAfterGmOn(platform.midiOut);
    ASSERT_EQ(played.size(), 96u);
    // One tick at 120 bpm is 5.208 ms; each event keeps to its own exact time, truncated.
    EXPECT_EQ(played[0].ms, 2 + 5);
    EXPECT_EQ(played[1].ms, 2 + 10);
    // Tick 3 is due at 15.625 ms and goes at 15; rounding would give 16.
    EXPECT_EQ(played[2].ms, 2 + 15);
    // Tick 6 is due at 31.25 ms. Adding up six steps cut to 5 ms would give 30, and 96 of them 480
    // in place of 500.
    EXPECT_EQ(played[5].ms, 2 + 31);
    EXPECT_EQ(played.back().ms, 2 + 500);
}

TEST_F(MidiPlayerTest, TempoEventsSetTheBeatAndClampTheirExtremes) {
    struct Case {
        int tempo;
        int64_t quarterMs;
        std::vector<std::string> boxes;
    };
    // A tempo is the length of a quarter in microseconds: 6100000 would be about 9.8 bpm and is
    // held to 6000 ms, while 600 is replaced by a quarter of 1000 ms.
    const Case cases[] = {
        {500000, 500, {}},
        {1000000, 1000, {}},
        // 10 bpm is the slowest; the message says so.
        {6100000, 6000, {"設定されているテンポが遅すぎます。"}},
        // Too short to be a tempo: 60 bpm.
        {600, 1000, {"General Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempo);
        platform.midiOut.Clear();
        platform.messages.Clear();
        MidiF0Data song = Song({test::MetaRow(0, kMetaTempo, c.tempo), OnRow(0, 0, 60), OffRow(96, 0, 60)});
        MidiPlayer player;
        ASSERT_EQ(player.Start(song, -1), 1);
        PlayOut(player);
        std::vector<TimedBytes> played = PlayedAfterGmOn(platform.midiOut);
        ASSERT_EQ(played.size(), 2u);
        EXPECT_EQ(played[1].ms - played[0].ms, c.quarterMs);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

TEST_F(MidiPlayerTest, EventsOfOneTickShareOneCallback) {
    MidiF0Data song = Song({OnRow(0, 0, 60), OnRow(0, 1, 64), OnRow(0, 2, 67), OffRow(96, 0, 60),
                            OffRow(96, 1, 64), OffRow(96, 2, 67)});
    // The test judges the difference from this count, so timers armed earlier do not matter.
    int armedBefore = platform.timer.ArmedCount();
    MidiPlayer player;
    ASSERT_EQ(player.Start(song, -1), 1);
    PlayOut(player);
    EXPECT_EQ(PlayedAfterGmOn(platform.midiOut).size(), 6u);
    // The first timer and one for the tick of the note-offs.
    EXPECT_EQ(platform.timer.ArmedCount() - armedBefore, 2);
}

// Start itself turns these songs down, with 0 and one box each, and leaves no port open; the fault
// is not left to a timer callback.
TEST_F(MidiPlayerTest, RefusedSongsOpenNothingAndSendNothing) {
    struct Case {
        const char* name;
        int state;
        int division;
        std::string box;
    };
    const Case cases[] = {
        {"division 480 needs a finer timer than there is", kTrackStateOnOff, 480, "分解能が大きすぎます。"},
        {"no division", kTrackStateOnOff, 0, "MidiPlayerで内部エラーが起きました。"},
        {"notes form", kTrackStateNotes, 96, "MidiPlayerで内部エラーが起きました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.midiOut.Clear();
        platform.messages.Clear();
        MidiF0Data song = SongFromRows(c.state, c.division, {OnRow(0, 0, 60), OffRow(96, 0, 60)});
        MidiPlayer player;
        EXPECT_EQ(player.Start(song, -1), 0);
        EXPECT_FALSE(player.IsRunning());
        EXPECT_EQ(platform.midiOut.OpenPorts(), 0);
        EXPECT_TRUE(PlayedAfterGmOn(platform.midiOut).empty());
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    }
}

TEST_F(MidiPlayerTest, RequestStopEndsTheChainAtTheNextCallback) {
    MidiF0Data song = Song({OnRow(0, 0, 60), OffRow(96, 0, 60), OnRow(192, 0, 62), OffRow(288, 0, 62)});
    MidiPlayer player;
    ASSERT_EQ(player.Start(song, -1), 1);
    platform.clock.SleepMs(100);
    // At 100 ms only the event at 2 ms has gone out; the next callback is due at 502 ms.
    ASSERT_EQ(PlayedAfterGmOn(platform.midiOut).size(), 1u);
    player.RequestStop();
    // The request alone does not end the chain. The callback at 502 ms sees it, sends nothing and
    // arms no further timer, so the player counts as running until then.
    EXPECT_TRUE(player.IsRunning());
    PlayOut(player);
    EXPECT_FALSE(player.IsRunning());
    EXPECT_EQ(PlayedAfterGmOn(platform.midiOut).size(), 1u);
    EXPECT_EQ(platform.timer.PendingCount(), 0u);
}

// RefuseAfter takes the number of timers still granted: 0 refuses the one that Start arms, 1 lets
// that one through and refuses the one its callback arms.
TEST_F(MidiPlayerTest, ATimerThatCannotBeArmedEndsThePlayback) {
    MidiF0Data song = Song({OnRow(0, 0, 60), OffRow(96, 0, 60)});
    // The first timer is refused.
    platform.timer.RefuseAfter(0);
    MidiPlayer first;
    EXPECT_EQ(first.Start(song, -1), 0);
    EXPECT_FALSE(first.IsRunning());
    // One inside the chain is refused.
    platform.timer.RefuseAfter(1);
    MidiPlayer second;
    // Start has already succeeded when the chain fails, so the caller learns of it only from the
    // box and IsRunning.
    ASSERT_EQ(second.Start(song, -1), 1);
    PlayOut(second);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"タイマーが使用できませんでした。",
                                                 "タイマーが使用できませんでした。"}));
    platform.timer.RefuseAfter(-1);
}

// Start returns 1 for an empty track and for one that runs backwards; each playback then ends by
// itself, with its own message.
TEST_F(MidiPlayerTest, BrokenTracksEndThePlaybackWithAMessage) {
    MidiF0Data empty = Song({});
    MidiPlayer player;
    ASSERT_EQ(player.Start(empty, -1), 1);
    PlayOut(player);
    EXPECT_FALSE(player.IsRunning());

    MidiF0Data backwards = Song({OnRow(0, 0, 60), OffRow(96, 0, 60)});
    // Rows carry absolute ticks, so the backward step is written into the finished event, where
    // times are distances from the event before.
    backwards.track->Event(1).delta = -5;
    MidiPlayer other;
    ASSERT_EQ(other.Start(backwards, -1), 1);
    PlayOut(other);
    EXPECT_FALSE(other.IsRunning());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"General Error", "MidiPlayerでエラーが発生しました。"}));
}

TEST_F(MidiPlayerTest, APlayerDestroyedWhilePlayingLeavesNoTimerBehind) {
    MidiF0Data song = Song({OnRow(0, 0, 60), OffRow(96, 0, 60), OnRow(192, 0, 62), OffRow(288, 0, 62)});
    {
        MidiPlayer player;
        ASSERT_EQ(player.Start(song, -1), 1);
        platform.clock.SleepMs(100);
    }
    EXPECT_EQ(platform.timer.PendingCount(), 0u);
    // The last event would be due at 1502 ms, so 2100 ms in all would bring out anything still
    // armed.
    platform.clock.SleepMs(2000);
    EXPECT_EQ(PlayedAfterGmOn(platform.midiOut).size(), 1u);
    // The device was silenced and closed.
    EXPECT_EQ(platform.midiOut.ResetCount(), 1);
    EXPECT_EQ(platform.midiOut.OpenPorts(), 0);
}

// The box holds the callback for 3 s of virtual time. Counted from the start alone, the events due
// near 1 s and 2 s would both be overdue afterwards and go out together, so the later times have
// to move with the delay.
TEST_F(MidiPlayerTest, AMessageBoxThatHoldsTheTimerDoesNotMakeTheRestRush) {
    // A tempo below 1000 shows a box; while it is up, time passes.
    struct SlowBox : RecordingMessageSink {
        explicit SlowBox(VirtualClock& c) : clock(c) {}
        int Show(const MessageBoxRequest& request) override {
            clock.SleepMs(3000);
            return RecordingMessageSink::Show(request);
        }
        VirtualClock& clock;
    } box(platform.clock);
    ScopedPlatform withBox(Platform{&box, &platform.clock, &platform.dialogs, platform.folder.Path(),
                                    &platform.midiOut, &platform.timer, &platform.pcmOut});
    MidiF0Data song =
        Song({OnRow(0, 0, 60), test::MetaRow(0, kMetaTempo, 600), OffRow(96, 0, 60), OnRow(192, 0, 62)});
    MidiPlayer player;
    ASSERT_EQ(player.Start(song, -1), 1);
    PlayOut(player);
    std::vector<TimedBytes> played = PlayedAfterGmOn(platform.midiOut);
    ASSERT_EQ(played.size(), 3u);
    // 60 bpm after the box: the quarter notes keep their second apart.
    EXPECT_EQ(played[2].ms - played[1].ms, 1000);
}

TEST_F(MidiPlayerTest, ABoxOfATimerCallbackWaitsUntilItsLockIsReleased) {
    // A box that stays up until the user-interface thread answers it.
    struct WaitingBox : RecordingMessageSink {
        int Show(const MessageBoxRequest& request) override {
            // Set before the wait, so the test can tell that the callback has reached the box.
            up = true;
            std::unique_lock<std::mutex> lock(mutex);
            // The condition also covers an answer given before this wait begins, whose
            // notification would otherwise be lost.
            answered.wait(lock, [&] { return answer; });
            return RecordingMessageSink::Show(request);
        }
        void Answer() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                answer = true;
            }
            answered.notify_all();
        }
        std::atomic<bool> up{false};
        std::mutex mutex;
        std::condition_variable answered;
        bool answer = false;
    } box;
    ScopedPlatform withBox(Platform{&box, &platform.clock, &platform.dialogs, platform.folder.Path(),
                                    &platform.midiOut, &platform.timer, &platform.pcmOut});
    // A tempo too slow raises the box in the first callback, which goes on to arm the next.
    MidiF0Data song =
        Song({test::MetaRow(0, kMetaTempo, 7000000), OnRow(0, 0, 60), OffRow(96, 0, 60), test::EndRow(96)});
    MidiPlayer player;
    ASSERT_EQ(player.Start(song, -1), 1);
    // The timer thread runs the callbacks; the box holds it.
    std::thread timerThread([&] {
        for (int step = 0; step < 100 && !box.up; ++step)
            platform.clock.SleepMs(10);
    });
    ASSERT_TRUE(test::Eventually([&] { return box.up.load(); }));
    // The user-interface thread stops the playback before it answers the box.
    std::atomic<bool> stopped{false};
    std::thread uiThread([&] {
        // KillTimer has to return while the box is up. If the callback kept its lock around the
        // box, this thread would wait for the lock and the box for an answer that comes only
        // afterwards.
        player.KillTimer();
        stopped = true;
    });
    // A failure here must not leave the test early: the box still has to be answered and both
    // threads joined.
    EXPECT_TRUE(test::Eventually([&] { return stopped.load(); }, std::chrono::milliseconds(10000)));
    box.Answer();
    uiThread.join();
    timerThread.join();
    EXPECT_FALSE(player.IsRunning());
    EXPECT_THAT(box.Texts(), ::testing::ElementsAre("設定されているテンポが遅すぎます。"));
}

} // namespace
} // namespace zep
