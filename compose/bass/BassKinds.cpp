// The bass kinds that pulse or hold the bass note: general, mono tone, 5th combination, Short,
// Pops, Slow, Drumn Bass and 2nd mono tone.

#include "compose/bass/BassGenerator.h"
#include "compose/bass/BassLine.h"
#include "music/common/Chance.h"
#include "style/StyleTable.h"
#include "style/TuneTicks.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kHarmonyPops = 4;
constexpr int kHeldGap = 3;

bool EvenBeats(int beats) {
    return beats >= 2 && beats % 2 == 0;
}

// The grid of kinds 1 and 3: eighths in 7/8, else quarters, or halves on an even number of beats.
int PulseStep(const BassLine& line, bool eighths) {
    if (eighths || IsSevenEightMeter())
        return 48;
    return EvenBeats(line.Beats()) ? 192 : kQuarterTicks;
}

// Notes of the step that last it in full while more than a step remains, then one note that ends
// a little before the chord does.
void PlayHeldNotes(BassLine& line, int pitch, int step) {
    int length = line.Chord().length;
    int at = 0;
    while (length - at > step) {
        line.Note(at, pitch, step);
        at += step;
    }
    line.Note(at, pitch, length - at - kHeldGap);
}

} // namespace

void WriteBassGeneral(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool popsEighths = CurrentStyle.harmonyMainPattern == kHarmonyPops && !BassLine::Triplet();
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int step = PulseStep(line, popsEighths);
        // Doubled on every other eighth, and on every other beat for quarters and halves.
        int unit = std::min(step, kQuarterTicks);
        for (int at = 0; at + step <= chord.length; at += step) {
            line.Note(at, chord.bass, FilledDuration(step));
            if ((at / unit) % 2 == 0)
                line.Note(at, chord.bass + 12, FilledDuration(step));
        }
    }
}

void WriteBassMonoTone(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    while (line.NextChord())
        PlayHeldNotes(line, line.First().bass, 192);
}

void WriteBassFifthCombination(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int step = PulseStep(line, false);
        for (int k = 0, at = 0; at + step <= chord.length; ++k, at += step)
            line.Note(at, k % 2 == 0 ? chord.bass : chord.fifth - 24, FilledDuration(step));
    }
}

void WriteBassShort(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    int step = BassLine::Triplet() ? 32 : 24;
    int duration = BassLine::Triplet() ? 30 : 23;
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        for (int k = 0, at = 0; at + step <= chord.length; ++k, at += step) {
            line.Note(at, chord.bass, duration);
            if (k % 2 == 0)
                line.Note(at, chord.bass + 12, duration);
        }
    }
}

void WriteBassPops(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int bass = chord.bass;
        if (!triplet) {
            for (int at = 0; at + 48 <= chord.length; at += 48)
                line.Note(at, bass, 47);
            continue;
        }
        // A run of bass, second and third leads into the next chord.
        auto run = [&](int from) {
            line.Note(from, bass, 30);
            line.Note(from + 32, bass + 2, 30);
            line.Note(from + 64, chord.third - 24, 30);
        };
        if (chord.length == 384) {
            line.Note(0, bass, 286);
            run(288);
        } else if (chord.length == 192) {
            if (OneIn(2)) {
                line.Note(0, bass, 158);
                line.Note(160, bass, 30);
            } else {
                line.Note(0, bass, 94);
                run(96);
            }
        } else {
            line.Note(0, bass, chord.length - 2);
        }
    }
}

void WriteBassSlow(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    const int pickUp = triplet ? 32 : 24;
    const int pickUpSounding = pickUp - 3;
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int bass = chord.bass;
        int eighths = chord.length / 48;
        // A long bass note over `span` ticks from `from`, with a pick-up on the bass at its end.
        auto longNote = [&](int from, int span) {
            line.Note(from, bass, span - pickUp - 3);
            line.Note(from + span - pickUp, bass, pickUpSounding);
        };
        if (eighths == 6) {
            if (OneIn(4)) {
                line.Note(0, bass, 93);
                line.Note(96, bass + 2, 93);
                line.Note(192, chord.third - 24, 93);
                continue;
            }
            if (OneIn(4)) {
                int pickAt = triplet ? 160 : 168;
                line.Note(0, bass, triplet ? 157 : 165);
                line.Note(pickAt, bass, pickUpSounding);
                line.Note(pickAt + pickUp, bass, 93);
                continue;
            }
        } else if (eighths == 12 && OneIn(2)) {
            int half = chord.length / 2;
            longNote(0, half);
            longNote(half, chord.length - half);
            continue;
        }
        longNote(0, chord.length);
    }
}

void WriteBassDrumnBass(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int bass = chord.bass;
        int length = chord.length;
        if (triplet && (length == 768 || length == 384)) {
            bool whole = length == 768;
            line.Note(0, bass, whole ? 374 : 182);
            line.Note(whole ? 384 : 192, bass + 12, 182);
            if (whole)
                line.Note(576, bass, 182);
        } else if (length == 768 || length == 384) {
            // The bass, an eighth's rest, three quick notes; the long chord adds an octave jump.
            line.Note(0, bass, 182);
            for (int at : {240, 288, 336})
                line.Note(at, bass, 38);
            if (length == 768) {
                line.Note(480, bass + 12, 86);
                line.Note(672, bass, 86);
            }
        } else {
            line.Rise(0, bass, kBassVelocity, length - 10, (length - 10) / 14);
        }
    }
}

void WriteBassSecondMonoTone(int channel, MidiTrackData& track) {
    constexpr int kPedalA = 45;
    constexpr int kPedalG = 43;
    BassLine line(channel, track);
    int pedal = kPedalA;
    while (line.NextChord()) {
        PlayHeldNotes(line, pedal, EitherOf(192, 96));
        pedal = EitherOf(kPedalA, kPedalG);
    }
}

} // namespace zep
