/*
 * Writes a note with a pitch ornament at its start: bends for non-keyboard programs, a short grace
 * note for keyboard ones. The entry points differ only in the bend table they choose. The result
 * is the number of ticks the ornament has moved the track past the note's start, which matters for
 * the next event's delta.
 */
#include "compose/shared/PartTrack.h"

#include <span>

namespace zep {

namespace {

constexpr int kCentre = 64;
constexpr int kGraceLength = 4;
constexpr int kShortestGraceBend = 8;

struct Bend {
    int msb;
    int lsb;
    bool timed; // placed one bend time after the event before it, else at once
};

enum class BendShape { Rise, Glide, Scoop };

// Each table ends at the centre, so later notes on the channel are not left detuned. As 128 * msb
// + lsb, with the centre at 8192, this one starts at 8704, the glide at 7748 and the scoop at
// 7492.
constexpr Bend kRise[] = {{68, 0, false}, {kCentre, 0, true}};
constexpr Bend kGlide[] = {{60, 68, false},    {62, 0, true}, {63, 0, true},
                           {kCentre, 0, true}, {65, 0, true}, {kCentre, 0, true}};
constexpr Bend kScoop[] = {{58, 68, false}, {kCentre, 0, true}};

// The keyboard form and the range rule are the same for every shape; only the bends differ.
int AddBentNote(BendShape shape, int delta, int note, int velocity, int duration, int bendTime, int channel,
                MidiTrackData& track) {
    if (note < 12 || note > 127) {
        // A silent one-tick note carries the delta, so what follows keeps its time.
        track.AddNote(channel, delta, 0, 0, 1);
        return 0;
    }
    if (track.IsNonKeyboardProgram(channel) == 0) {
        if (bendTime < kShortestGraceBend) {
            track.AddNote(channel, delta, note, velocity, duration);
            return 0;
        }
        // The grace note is a semitone lower. The main note starts 4 ticks later and is 4 shorter:
        // 96 becomes 92 and the end stays put.
        track.AddNote(channel, delta, note - 1, velocity, kGraceLength);
        track.AddNote(channel, kGraceLength, note, velocity, duration - kGraceLength);
        return kGraceLength;
    }
    track.AddNote(channel, delta, note, velocity, duration);
    // At bend time 0 only Rise still writes its bends, both on the same tick.
    if (bendTime < 0 || (bendTime == 0 && shape != BendShape::Rise))
        return 0;
    std::span<const Bend> bends = shape == BendShape::Rise    ? std::span<const Bend>(kRise)
                                  : shape == BendShape::Glide ? std::span<const Bend>(kGlide)
                                                              : std::span<const Bend>(kScoop);
    // All bends or none: a set cut short could leave the channel off centre.
    if (!track.HasRoomFor(static_cast<int>(bends.size())))
        return 0;
    int taken = 0;
    for (const Bend& bend : bends) {
        // A bend time of 10 makes Rise and Scoop take 10 ticks, and Glide 50 for its five timed
        // bends.
        int gap = bend.timed ? bendTime : 0;
        track.AppendPitchBend(channel, gap, bend.msb, bend.lsb);
        taken += gap;
    }
    return taken;
}

} // namespace

int AddBentNoteRise(int delta, int note, int velocity, int duration, int bendTime, int channel,
                    MidiTrackData& track) {
    return AddBentNote(BendShape::Rise, delta, note, velocity, duration, bendTime, channel, track);
}

int AddBentNoteGlide(int delta, int note, int velocity, int duration, int bendTime, int channel,
                     MidiTrackData& track) {
    return AddBentNote(BendShape::Glide, delta, note, velocity, duration, bendTime, channel, track);
}

int AddBentNoteScoop(int delta, int note, int velocity, int duration, int bendTime, int channel,
                     MidiTrackData& track) {
    return AddBentNote(BendShape::Scoop, delta, note, velocity, duration, bendTime, channel, track);
}

} // namespace zep
