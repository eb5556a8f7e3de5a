// The bass kinds of dance grooves: Fusion, Hip hop, Tango, Rocavilly, Bossanova, Latin and Trans.

#include "compose/bass/BassGenerator.h"
#include "compose/bass/BassLine.h"
#include "music/common/Chance.h"
#include "style/TuneTicks.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

// A silent tone of a figure.
constexpr int kSilent = -1000;

// The pitches of one step or beat. The two-note kinds play `main` first; Fusion puts `pickUp`
// first when it splits a step and otherwise leaves it out.
struct PitchPair {
    int main;
    int pickUp;
};

// One beat of kinds 14 to 16: two notes, the first long.
struct BeatRhythm {
    // Counted in ticks from the start of the beat.
    int secondAt;
    int firstDuration;
    int secondDuration;
};

// In each of these rhythms the first note stops 10 ticks before the second, and the second ends at
// tick 86 of the beat. With 72, 62, 14 that is 72 - 62 = 10 and 72 + 14 = 86.
constexpr BeatRhythm kRocavillyStraight = {48, 38, 38};
constexpr BeatRhythm kSwungTriplet = {64, 54, 22};
constexpr BeatRhythm kBossanovaStraight = {72, 62, 14};
constexpr BeatRhythm kEvenEighths = {48, 38, 38};

// Kinds 14 to 16: every beat two notes whose pitches the kind chooses by the beat (beats past the
// eighth repeat it), a note for a remainder shorter than a beat, and the bass an octave below and
// then on itself to close the tune.
template <typename BeatPitches, typename BeatRhythmFor>
void WriteTwoNoteBeats(int channel, MidiTrackData& track, BeatPitches pitchesOf, BeatRhythmFor rhythmOf) {
    BassLine line(channel, track);
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        // A true answer finishes the chord here. The test comes before the closing one, so in that
        // case the last chord gets no octave close.
        if (line.OneNoteInSevenEight())
            continue;
        if (line.IsLast()) {
            // The close ignores the chord's own length: two notes of 188 ticks, 192 apart, end at
            // tick 380.
            line.Note(0, chord.bass - 12, 188);
            line.Note(192, chord.bass, 188);
            return;
        }
        int beats = line.Beats();
        for (int k = 0; k < beats; ++k) {
            // From the eighth beat on the pitches stand still. For k = 9 the kind sees beat 7, so
            // a four-beat figure gives its fourth tone and not its second.
            int beat = std::min(k, 7);
            PitchPair pitches = pitchesOf(chord, beat);
            BeatRhythm rhythm = rhythmOf(beat);
            int at = kQuarterTicks * k;
            line.Note(at, pitches.main, rhythm.firstDuration);
            line.Note(at + rhythm.secondAt, pitches.pickUp, rhythm.secondDuration);
        }
        // What the whole beats leave over takes the main pitch of the beat that would follow and
        // stops 10 ticks early, so 48 spare ticks give a note of 38.
        int remainder = chord.length - kQuarterTicks * beats;
        if (remainder > 0)
            line.Note(kQuarterTicks * beats, pitchesOf(chord, std::min(beats, 7)).main, remainder - 10);
    }
}

// Rocavilly and Bossanova share the triplet rhythm and differ in straight time only, where the
// second note falls at tick 48 here and at 72 there.
BeatRhythm RocavillyRhythm() {
    return BassLine::Triplet() ? kSwungTriplet : kRocavillyStraight;
}

BeatRhythm BossanovaRhythm() {
    return BassLine::Triplet() ? kSwungTriplet : kBossanovaStraight;
}

} // namespace

void WriteBassFusion(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    const int step = triplet ? 32 : 48;
    // Splits are rarer in triplet time. The halves end one tick before the half step does: 15 of
    // 16 ticks in triplets, 23 of 24 otherwise.
    const int splitOdds = triplet ? 6 : 4;
    const int halfDuration = triplet ? 15 : 23;
    const int wholeDuration = triplet ? 30 : 47;
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int bass = chord.bass;
        int third = chord.third - 12;
        int seventh = chord.seventh - 12;
        // The pairs are built anew for each chord. One with a silent `main` and a sounding
        // `pickUp` is heard only when the step is split; unsplit, it is a rest.
        const std::array<PitchPair, 7> straight = {{{bass + 7, bass + 5},
                                                    {third, seventh},
                                                    {bass - 10, bass - 12},
                                                    {kSilent, kSilent},
                                                    {bass + 5, third},
                                                    {kSilent, bass},
                                                    {bass + 12, bass}}};
        const std::array<PitchPair, 7> swung = {{{bass + 7, bass + 5},
                                                 {bass + 5, third},
                                                 {third, seventh},
                                                 {bass - 10, bass - 12},
                                                 {bass + 5, third},
                                                 {kSilent, kSilent},
                                                 {bass + 12, bass}}};
        const std::array<PitchPair, 7>& pairs = triplet ? swung : straight;
        // Only whole steps are played. A straight chord of 100 ticks has steps at 0 and 48, and
        // its last 4 ticks stay empty.
        for (int s = 0, at = 0; at + step <= chord.length; ++s, at += step) {
            // Every fourth step holds the bass without a random draw, which keeps the pulse; the
            // steps between leave it to chance whether to play the bass or one of the pairs.
            if (s % 4 == 0 || !OneIn(2)) {
                line.Note(at, bass, wholeDuration);
                continue;
            }
            PitchPair pair = pairs[static_cast<size_t>(RandomBetween(0, 6))];
            if (OneIn(splitOdds)) {
                // The pick-up first, the main note half a step later.
                if (pair.pickUp != kSilent)
                    line.Note(at, pair.pickUp, halfDuration);
                if (pair.main != kSilent)
                    line.Note(at + step / 2, pair.main, halfDuration);
            } else if (pair.main != kSilent) {
                line.Note(at, pair.main, wholeDuration);
            }
        }
    }
}

void WriteBassHipHop(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    const int step = triplet ? 32 : 48;
    // A group is 192 ticks long in both feels, as 6 steps of 32 or 4 steps of 48.
    const int group = triplet ? 6 : 4;
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        // The third choice lies a whole tone under the fourth, and the last makes the step a rest.
        const std::array<int, 5> choices = {chord.bass, chord.third - 24, chord.fifth - 26, chord.fifth - 24,
                                            kSilent};
        for (int s = 0, at = 0; at + step <= chord.length; ++s, at += step) {
            // Place 1 meets neither test and writes nothing, which leaves two steps to the scooped
            // bass of place 0.
            int place = s % group;
            if (place == 0) {
                line.Scoop(at, chord.bass, 84, triplet ? 60 : 94, triplet ? 20 : 31);
            } else if (place > 1) {
                int pitch = choices[static_cast<size_t>(RandomBetween(0, 4))];
                // The velocity varies between 55 and 74, so these notes stay below the 84 given to
                // the scoop.
                if (pitch != kSilent)
                    line.Note(at, pitch, triplet ? 30 : 47, 54 + RandomBetween(1, 20));
            }
        }
    }
}

void WriteBassTango(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        if (line.OneNoteInSevenEight())
            continue;
        // One tone for each of the first three beats of a four-beat figure, which starts again at
        // every chord. Beat 6, counted from 0, has place 2 and plays the fifth.
        const std::array<int, 3> tones = {chord.bass, chord.third - 24, chord.fifth - 24};
        for (int k = 0; k < line.Beats(); ++k) {
            int at = kQuarterTicks * k;
            int place = k % 4;
            if (place < 3) {
                line.Note(at, tones[static_cast<size_t>(place)], 30);
                continue;
            }
            // The fourth beat leads back to the bass with a short pair.
            line.Note(at, chord.third - 24, triplet ? 20 : 15);
            // The second note of the pair falls on the third triplet of the beat, or on its second
            // eighth in straight time.
            line.Note(at + (triplet ? 64 : 48), chord.bass, triplet ? 10 : 15);
        }
    }
}

void WriteBassRocavilly(int channel, MidiTrackData& track) {
    WriteTwoNoteBeats(
        channel, track,
        [](const ChordTones& chord, int beat) {
            // Four beats run through these tones, both notes of a beat on the same pitch. The
            // third tone lies a whole tone above the fourth.
            const std::array<int, 4> tones = {chord.root - 24, chord.seventh - 36, chord.fifth - 34,
                                              chord.fifth - 36};
            int pitch = tones[static_cast<size_t>(beat % 4)];
            return PitchPair{pitch, pitch};
        },
        [](int) { return RocavillyRhythm(); });
}

void WriteBassBossanova(int channel, MidiTrackData& track) {
    WriteTwoNoteBeats(
        channel, track,
        [](const ChordTones& chord, int beat) {
            // Root and fifth alternate by the beat. As the beat passed in stops at 7, an odd
            // number, the fifth repeats from the eighth beat on.
            int pitch = beat % 2 == 0 ? chord.root - 24 : chord.fifth - 24;
            return PitchPair{pitch, pitch};
        },
        [](int) { return BossanovaRhythm(); });
}

// Within the first eight beats the short note already has the pitch of the next long one. Beats 3
// and 7, counted from 0, use even eighths even when the others swing.
void WriteBassLatin(int channel, MidiTrackData& track) {
    WriteTwoNoteBeats(
        channel, track,
        [](const ChordTones& chord, int beat) {
            int root = chord.root - 24;
            int fifth = chord.fifth - 24;
            return beat % 2 == 0 ? PitchPair{root, fifth} : PitchPair{fifth, root};
        },
        [](int beat) { return beat % 4 == 3 ? kEvenEighths : BossanovaRhythm(); });
}

void WriteBassTrans(int channel, MidiTrackData& track) {
    constexpr int kLowVelocity = 48;
    constexpr int kHighVelocity = 70;
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    const int step = triplet ? 32 : 24;
    // Velocity and sweep are set outside the chord loop, so the swell runs on across chord
    // changes.
    int velocity = kLowVelocity;
    int sweep = 1;
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int index = static_cast<int>(line.Index());
        // Drawn once for the whole chord. In straight time a 1 silences the off-beats and keeps
        // the beats low.
        int spread = triplet ? 0 : RandomBetween(1, 6);
        for (int s = 0, at = 0; at + step <= chord.length; ++s, at += step) {
            // The figure has 16 steps in both feels, so it lasts 384 ticks in straight time and
            // 512 in triplets.
            int place = s % 16;
            int pitch = place == 2 || place == 10 || place == 14 ? chord.third - 24
                        : place == 6 || place == 15              ? chord.fifth - 26
                                                                 : chord.bass;
            // Triplet time plays the plain figure on each step, without low beats or a velocity
            // sweep.
            if (triplet) {
                line.Note(at, pitch, 22);
                continue;
            }
            bool onBeat = s % 4 == 0 && !IsSevenEightMeter();
            // Chords 8 to 15 give up their low beats unless the draw was 1. In 4/4, chord 9 with a
            // draw of 3 plays every step an octave up; with a draw of 1 it plays just the beats,
            // an octave down.
            bool lowBeat = onBeat && (index < 8 || index >= 16 || spread == 1);
            if (lowBeat) {
                line.Rise(at, pitch - 12, 94, 22, 2);
            } else if (spread != 1) {
                // The off-beats an octave up, their velocity sweeping up and down.
                line.Note(at, pitch + 12, 14, velocity);
                // The direction turns before the step is taken, so the velocity stays within
                // 48..70. At 70 a further +1 would give 71, so the sweep flips and the next note
                // gets 69.
                if (velocity + sweep > kHighVelocity || velocity + sweep < kLowVelocity)
                    sweep = -sweep;
                velocity += sweep;
            }
        }
    }
}

} // namespace zep
