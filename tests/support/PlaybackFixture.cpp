/*
 * Builds one-track songs, waits for conditions that other threads bring about, and turns a
 * recording port's messages into times counted from the first one.
 */
#include "support/PlaybackFixture.h"

#include "music/playback/CallBackPlayer.h"
#include "music/playback/MidiOutDevice.h"
#include "music/playback/MusicPlayer.h"
#include "platform/Platform.h"
#include "platform/fakes/VirtualClock.h"

#include <ostream>
#include <thread>

namespace zep::test {

MidiF0Data SongFromRows(int state, int division, const std::vector<TrackRow>& rows) {
    MidiF0Data song = MidiF0Data::WithStateAndDivision(state, division);
    *song.track = MakeTrack(state, rows);
    return song;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    // When the platform runs on a virtual clock, the wait is handed to that clock instead of
    // polling here.
    if (auto* clock = dynamic_cast<VirtualClock*>(CurrentPlatform().clock))
        return clock->WaitInRealTime(condition, limit);
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition comes before the deadline, so even a limit of zero checks it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<TimedBytes> PlayedAfterGmOn(const RecordingMidiOutFactory& port) {
    std::vector<RecordedMidiMessage> messages = port.Messages();
    std::vector<TimedBytes> played;
    if (messages.empty())
        return played;
    // The first message sets the zero even when it is the GM System On: that at 100 ms and a note
    // at 150 ms give one entry, at 50 ms.
    int64_t start = messages.front().timeMs;
    for (const RecordedMidiMessage& message : messages) {
        if (message.bytes != kGmOnWire)
            played.push_back(TimedBytes{message.timeMs - start, message.bytes});
    }
    return played;
}

void PrintTo(const TimedBytes& message, std::ostream* out) {
    *out << "{" << message.ms << " ms:";
    for (uint8_t byte : message.bytes)
        *out << " " << std::hex << static_cast<int>(byte) << std::dec;
    *out << "}";
}

PlaybackTest::PlaybackTest() {
    MidiOutDevice::ForgetNoDeviceReported();
    CallBackPlayer::ForgetMissingEndCallbackReported();
}

// The workers are joined first, so that none still uses the player when it is released. The
// platform member is destroyed only after this body, so the fakes are still there for both calls.
PlaybackTest::~PlaybackTest() {
    TheMusicPlayer().JoinWorkers();
    TheMusicPlayer().Release();
}

} // namespace zep::test
