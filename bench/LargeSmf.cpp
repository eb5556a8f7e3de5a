/*
 * Builds the same song on every call, by arithmetic instead of random numbers, and turns it into
 * the bytes of a file.
 */
#include "LargeSmf.h"

#include <cstdlib>

namespace zep::bench {

namespace {
constexpr int kTracks = 8;
constexpr int kNotesPerTrack = 4950; // two events each
} // namespace

MidiF1Data LargeSong(int part) {
    MidiF1Data song(480);
    for (int k = 0; k < kTracks; ++k) {
        auto track = std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes));
        if (k == 0) {
            track->InsertMasterVolume(127);
            track->AppendTempo(500000);
        }
        track->AppendProgramChange(k, k * 8);
        // Integer division, so a part of 4 gives 1,237 notes a track; part must be at least 1.
        for (int i = 0; i < kNotesPerTrack / part; ++i) {
            // Notes stay within 48 to 83 and velocities within 64 to 127.
            track->AppendNote(k, 120, 48 + (i * 7 + k) % 36, 64 + i % 64, 100);
            if (i % 50 == 0)
                track->AppendControlChange(k, 7, i % 128);
        }
        track->AppendEndOfTrack();
        song.AddTrack(std::move(track));
    }
    return song;
}

int EventCount(const MidiF1Data& song) {
    int events = 0;
    for (int k = 0; k < song.trackCount; ++k)
        events += song.tracks[k]->EventCount();
    return events;
}

std::vector<uint8_t> LargeFile(int part) {
    MidiF1Data song = LargeSong(part);
    song.NotesToOnOff();
    // Stops the program, so that no row times an empty file.
    if (song.Serialize() == 0)
        std::abort();
    auto image = song.Image();
    // Copied out, as the song ends with this function.
    return std::vector<uint8_t>(image.begin(), image.end());
}

} // namespace zep::bench
