/*
 * Writes the slot of one melody note as a short figure, often after a random draw, and falls back
 * to a plain note where the figure does not fit. Deltas run from one note start to the next, so a
 * figure returns only what is left of the slot after its last note began. Most figures go through
 * OrnamentFigure, which uses the incoming delta for the first note and the figure's own spacing
 * afterwards. The murmur memory is global and carries over from one track to the next.
 */
#include "compose/melody/Ornaments.h"

#include "compose/melody/MelodyGenerator.h"
#include "compose/melody/OrnamentFigure.h"
#include "compose/melody/PitchHelpers.h"
#include "compose/shared/PartTrack.h"
#include "music/common/AppFlags.h"
#include "music/common/Random.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kMelodyChannel = 1;
constexpr int kTrillStep = 12;

} // namespace

OrnamentMemory Ornaments;

int WritePlainNote(int delta, int note, int length, int channel, int velocity, MidiTrackData& track) {
    // The gap shortens only the sound. The full length is returned, so the next note starts on
    // time.
    track.AddClampedNote(channel, delta, note, velocity, length - kNoteGap);
    return length;
}

int WriteOrnamentClassical(int delta, int note, int length, int channel, int velocity, MidiTrackData& track,
                           int ticksIntoChord, const ChordRecord& chord, int& pendingPitch) {
    if (channel != kMelodyChannel)
        return WritePlainNote(delta, note, length, channel, velocity, track);
    // The count already includes this note when the renderer calls: the second quarter of a chord
    // gives 192 and fails, the third gives 288 and passes.
    bool lateInChord = length == 96 && ticksIntoChord > 192;
    int neighbour;
    int duration;
    int pitchClass = PitchClassOf(note);
    // Pitch classes 0 and 5 trill with the semitone below, 2 and 7 with the whole tone below,
    // which keeps the neighbour on a C major scale note.
    if (lateInChord && (pitchClass == 0 || pitchClass == 5) && IsChordTone(note, chord) == 1) {
        neighbour = note - 1;
        duration = 9;
    } else if (RandomBetween(1, 2) == 1 && lateInChord && (pitchClass == 2 || pitchClass == 7) &&
               IsChordTone(note, chord) == 1) {
        neighbour = note - 2;
        duration = 10;
    } else {
        return WritePlainNote(delta, note, length, channel, velocity, track);
    }
    OrnamentFigure figure(track, channel, delta, velocity);
    figure.Run(kTrillStep, {neighbour, note, neighbour, note, neighbour, note, note - 3, neighbour},
               duration);
    // The next event of the list resolves the trill on the main note.
    pendingPitch = note;
    // The eighth note starts 7 x 12 = 84 ticks in, which leaves 12 of the 96.
    return kTrillStep;
}

int WriteOrnamentCrazyTrill(int length, int channel, int delta, int note, int velocity,
                            MidiTrackData& track) {
    if (length != 48)
        return WritePlainNote(delta, note, length, channel, velocity, track);
    OrnamentFigure figure(track, channel, delta, velocity);
    figure.Run(12, {note - 1, note, note - 1, note}, 9);
    return 12;
}

int WriteOrnamentUnstable(int delta, int note, int length, int channel, int velocity, MidiTrackData& track) {
    if (length < 48 || RandomBetween(1, 2) != 1)
        return WritePlainNote(delta, note, length, channel, velocity, track);
    OrnamentFigure figure(track, channel, delta, velocity);
    if (RandomBetween(1, 2) == 1) {
        int pairs = 0;
        // Each pair takes 32 ticks, and stopping at 40 or less leaves room for a closing note. A
        // length of 96 gives two pairs and a last note with a 32-tick slot, sounding for 29.
        for (int remaining = length; remaining > 40; remaining -= 32, ++pairs) {
            figure.Play(16, note, 13);
            figure.Play(16, note - 1, 13);
        }
        figure.Play(16, note, length - 32 * pairs - kNoteGap);
        return length - 32 * pairs;
    }
    if (RandomBetween(1, 2) == 1) {
        // The last third takes the division's remainder: a length of 100 splits into 33, 33 and
        // 34.
        int third = length / 3;
        figure.Play(0, note, third - kNoteGap);
        figure.Play(third, note - 1, third - kNoteGap);
        figure.Play(third, note, length - 2 * third - kNoteGap);
        return length - 2 * third;
    }
    figure.Play(0, note + 1, 5);
    figure.Play(8, note - 1, 5);
    // Starts 16 ticks in and ends 3 ticks before the slot does.
    figure.Play(8, note, length - 19);
    return length - 16;
}

int WriteOrnamentPercussive(int delta, int note, int length, int channel, int velocity, MidiTrackData& track,
                            int listIndex) {
    // The index counts every list entry, chords included, so this figure is open only to entries
    // 41 to 79 of each 80.
    if (listIndex % 80 > 40 && RandomBetween(1, 2) == 1 && (length == 48 || length == 64 || length == 96)) {
        int count = length == 48 ? 4 : length == 64 ? 6 : 8;
        int step = length / count;
        int pending = delta;
        for (int k = 0; k < count; ++k) {
            bool low = k % 2 == 0;
            velocity = std::max(velocity - (low ? 25 : k % 4 == 1 ? 15 : 5), 0);
            int pitch = low ? note - 5 : note;
            if (pitch <= 0) {
                // A skipped pitch adds its step to the next delta, so the notes after it keep
                // their place in time.
                pending += step;
                continue;
            }
            track.AddClampedNote(channel, pending, pitch, velocity, step - 2);
            pending = step;
        }
        return pending;
    }
    if (length >= 48 && listIndex % 40 > 20 && RandomBetween(1, 2) == 1) {
        OrnamentFigure figure(track, channel, delta, velocity);
        figure.Play(0, note - 1, 23, velocity - 25);
        figure.Play(24, note, length - 27);
        return length - 24;
    }
    return WritePlainNote(delta, note, length, channel, velocity, track);
}

int WriteOrnamentRapVoice(int delta, int note, int length, int channel, int velocity, MidiTrackData& track) {
    if (length != 96 || RandomBetween(1, 2) != 1)
        return WritePlainNote(delta, note, length, channel, velocity, track);
    OrnamentFigure figure(track, channel, delta, velocity);
    // Half the time the figure opens with pitch 0 in place of the note. The three notes after it
    // start at 24, 48 and 72, leaving 24 ticks.
    figure.Play(0, RandomBetween(1, 2) == 1 ? 0 : note, 21);
    figure.Run(24, {note, note + 5, note}, 21);
    return 24;
}

int WriteOrnamentAndes(int delta, int note, int length, int channel, int velocity, MidiTrackData& track) {
    OrnamentFigure figure(track, channel, delta, velocity);
    // The grace note is drawn half the time, the three-note run in a sixth of cases and the nearly
    // full-length note in the remaining third.
    if (RandomBetween(1, 2) == 1) {
        figure.Play(0, note - 1, 3);
        figure.Play(4, note, length / 2);
        return length - 4;
    }
    if (RandomBetween(1, 3) == 1) {
        // The main note begins 9 ticks in, after three steps of 3, hence the length - 9 returned.
        figure.Run(3, {note - 3, note - 2, note - 1}, 2);
        figure.Play(3, note, length - 10);
        return length - 9;
    }
    figure.Play(0, note, length - 2);
    return length;
}

int WriteOrnamentScotland(int delta, int note, int length, int channel, MidiTrackData& track) {
    constexpr int kVelocity = 64;
    int kind = RandomBetween(1, 3);
    if (kind == 1) {
        // The bend lasts between an eighth and a sixth of the sounding time: for a length of 96,
        // from 93 / 8 = 11 to 93 / 6 = 15 ticks.
        int bendTime = (length - kNoteGap) / RandomBetween(6, 8);
        return length - AddBentNoteScoop(delta, note, kVelocity, length - kNoteGap, bendTime, channel, track);
    }
    OrnamentFigure figure(track, channel, delta, kVelocity);
    figure.Play(0, kind == 2 ? note + 1 : note, 3);
    figure.Play(4, note, length - 7);
    return length - 4;
}

// The changes add up in this order: 60 may become 61, then 66, then 65 if the last result was a
// rest. The memory also starts at 0, so the very first note is lowered too.
int ApplyMurmur(int note) {
    if (RandomBetween(1, 40) == 1)
        note += RandomBetween(1, 2) == 1 ? 1 : -1;
    if (RandomBetween(1, 45) == 1)
        note += 5;
    if (Ornaments.murmur == 0)
        note -= 1;
    if (RandomBetween(1, 30) == 1) {
        Ornaments.murmur = 0;
        return 0;
    }
    Ornaments.murmur = note & 0xFF;
    return Ornaments.murmur;
}

} // namespace zep
