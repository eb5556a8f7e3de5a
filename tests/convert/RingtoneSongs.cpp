/*
 * Builds small MIDI songs in memory from chord descriptions and lists the keys they should sound,
 * so that a test can compare these with the keys in a converted mobile song. The writer and the
 * expected list take each key from the same formula, so they cannot drift apart. Both key lists
 * are sorted and keep duplicates, so note counts must match but order and voice do not matter.
 */
#include "tests/convert/RingtoneSongs.h"

#include "convert/mobile/MobileEvents.h"

#include <algorithm>

namespace zep::test {

namespace {

// Writes a MIDI variable-length delta of one or two bytes, high seven bits first: 200 becomes 0x81
// 0x48. Two bytes hold at most 16383 ticks.
void AppendDelta(Bytes& events, int ticks) {
    // Enough for the few ticks of these songs.
    if (ticks >= 128)
        events.push_back(static_cast<uint8_t>(0x80 | (ticks >> 7)));
    events.push_back(static_cast<uint8_t>(ticks & 0x7F));
}

// The chords rise for two octaves, then start again.
int Key(const ChordTrack& track, int step, int n) {
    return track.key + step % 24 + n * 2;
}

Bytes TrackEvents(const ChordTrack& track, bool first) {
    // Must be 0 to 15, since it is OR-ed into the low half of the status bytes.
    const auto channel = static_cast<uint8_t>(track.channel);
    Bytes events = first ? kFullVolumeEvent : Bytes{};
    events.insert(events.end(),
                  {0x00, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(track.program)});
    for (int step = 0; step < track.steps; ++step) {
        for (int n = 0; n < track.chord; ++n) {
            // The rest delays only the very first note; zero deltas make the others of a chord
            // start with it.
            AppendDelta(events, n == 0 && step == 0 ? track.restTicks : 0);
            events.insert(events.end(), {static_cast<uint8_t>(0x90 | channel),
                                         static_cast<uint8_t>(Key(track, step, n)), 100});
        }
        for (int n = 0; n < track.chord; ++n) {
            // The first release waits out the chord's 96 ticks and the others share its tick,
            // where the next chord also starts.
            AppendDelta(events, n == 0 ? 96 : 0);
            events.insert(events.end(), {static_cast<uint8_t>(0x80 | channel),
                                         static_cast<uint8_t>(Key(track, step, n)), 0});
        }
    }
    events.insert(events.end(), kEndEvent.begin(), kEndEvent.end());
    return events;
}

} // namespace

Bytes ChordSongBytes(const std::vector<ChordTrack>& tracks) {
    Bytes file = SmfHeaderBytes(1, static_cast<int>(tracks.size()), 96);
    for (const ChordTrack& track : tracks) {
        // Comparing addresses picks out the first track even if another has equal fields, so the
        // loop must bind by reference.
        Bytes chunk = TrackChunk(TrackEvents(track, &track == &tracks.front()));
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

std::vector<int> ChordSongKeys(const std::vector<ChordTrack>& tracks) {
    std::vector<int> keys;
    for (const ChordTrack& track : tracks)
        for (int step = 0; step < track.steps; ++step)
            for (int n = 0; n < track.chord; ++n)
                keys.push_back(Key(track, step, n));
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<int> SongKeys(const MobileData& song) {
    std::vector<int> keys;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        const MobileChanelData& voice = song.Channel(i);
        if (voice.used != 1)
            continue;
        for (int e = 0; e < voice.EventCount(); ++e)
            if (IsMobileNote(voice.Event(e)))
                keys.push_back(voice.Event(e).note);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace zep::test
