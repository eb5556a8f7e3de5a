/*
 * Plays a short song through CallBackPlayer and checks both the events handed to the callback and
 * the messages that reach the recorded MIDI output. The player runs on the platform's clock, so
 * PlayOut moves time forward by sleeping until the player stops. The callback stores its arguments
 * in the fixture, and the tests read them after playback.
 */
#include "music/playback/CallBackPlayer.h"
#include "music/midi/MetaTypes.h"
#include "support/PlaybackFixture.h"

#include <gtest/gtest.h>
#include <mutex>

namespace zep {
namespace {

using test::OffRow;
using test::OnRow;
using test::TimedBytes;

// Holds just the event's type, with a comparison so that whole lists can be checked at once.
struct Reported {
    int index;
    int64_t tick;
    int type;
    bool operator==(const Reported&) const = default;
};

class CallBackPlayerTest : public test::PlaybackTest {
protected:
    // The callback captures the fixture, so a player must not outlive it.
    PlaybackEventCallback Recorder() {
        return [this](int index, int64_t tick, const MidiEvent& event) {
            std::lock_guard<std::mutex> lock(mutex);
            reported.push_back(Reported{index, tick, event.type});
        };
    }
    void PlayOut(MidiPlayer& player) {
        // The step limit ends the loop even if the player never stops.
        for (int step = 0; player.IsRunning() && step < 100000; ++step)
            platform.clock.SleepMs(10);
    }

    // Event indexes count from the program at 0; the note-ons are events 2, 4 and 6.
    MidiF0Data song = test::SongFromRows(
        kTrackStateOnOff, 96,
        {test::ProgramRow(0, 0, 7), test::ControlRow(0, 0, kControlVolume, 99), OnRow(0, 0, 60),
         OffRow(96, 0, 60), OnRow(384, 0, 62), OffRow(480, 0, 62), OnRow(768, 0, 64), OffRow(864, 0, 64)});
    std::mutex mutex;
    std::vector<Reported> reported;
};

TEST_F(CallBackPlayerTest, ReportsEveryEventWithItsTickBeforeSendingIt) {
    // The offset 1000 is added to the reported ticks: event 4 on 384 arrives as 1384.
    CallBackPlayer player(song, -1, Recorder(), 1000, 0, -1);
    PlayOut(player);
    ASSERT_EQ(reported.size(), 8u);
    EXPECT_EQ(reported[0], (Reported{0, 1000, kEventProgramChange}));
    EXPECT_EQ(reported[4], (Reported{4, 1384, kEventNoteOn}));
    EXPECT_EQ(reported[7], (Reported{7, 1864, kEventNoteOff}));
    EXPECT_EQ(test::PlayedAfterGmOn(platform.midiOut).size(), 8u);
    EXPECT_FALSE(player.ReachedEndTick());
}

TEST_F(CallBackPlayerTest, ChasesTheStateOfTheStartAndStopsAtTheEndTick) {
    // Playback covers 300 to 700: the notes before it are skipped, and the next event, on 768,
    // lies beyond the end.
    auto player = CallBackPlayer::WithEndCallback(song, -1, Recorder(), 0, 300, 700, [] { return 0; });
    PlayOut(*player);
    // At setup: GM System On, then the program and volume in force at tick 300.
    std::vector<RecordedMidiMessage> sent = platform.midiOut.Messages();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[1].bytes, (std::vector<uint8_t>{0xC0, 7}));
    EXPECT_EQ(sent[2].bytes, (std::vector<uint8_t>{0xB0, kControlVolume, 99}));
    EXPECT_EQ(sent[1].timeMs, sent[0].timeMs);
    // Then from the first event at or after the chase tick, until the next one would reach the end tick.
    EXPECT_EQ(reported, (std::vector<Reported>{{4, 384, kEventNoteOn}, {5, 480, kEventNoteOff}}));
    EXPECT_TRUE(player->ReachedEndTick());
    EXPECT_FALSE(player->IsRunning());
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(CallBackPlayerTest, AnEndTickWithoutEndCallbackIsReportedOnce) {
    // Two players reach their end tick, yet one message is expected for both.
    for (int run = 0; run < 2; ++run) {
        CallBackPlayer player(song, -1, Recorder(), 0, 0, 200);
        PlayOut(player);
        EXPECT_TRUE(player.ReachedEndTick());
    }
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"CallBackPlayer Error!"});
}

} // namespace
} // namespace zep
