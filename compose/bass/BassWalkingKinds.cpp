// The bass kinds that walk towards the next chord and close the tune with a figure of their own:
// Classical, Bluse, Melodic and Walking Bass.

#include "compose/bass/BassGenerator.h"
#include "compose/bass/BassLine.h"
#include "music/common/Chance.h"
#include "style/TuneTicks.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kQuarter = 94;
constexpr int kHalf = 188;

// The last chord of kinds 4 and 7: four quarter notes above the bass falling to it, then the bass
// as a half note.
void PlayClosingRun(BassLine& line, const std::array<int, 4>& offsets, int lastVelocity) {
    int bass = line.Chord().bass;
    for (int k = 0; k < 4; ++k)
        line.Note(kQuarterTicks * k, bass + offsets[static_cast<size_t>(k)], kQuarter,
                  k == 3 ? lastVelocity : kBassVelocity);
    line.Note(4 * kQuarterTicks, bass, kHalf);
}

// Into a next bass a fifth away, over a chord of four beats: the bass and steps of 1, 3 and 5
// semitones towards it (the first two past weak tones). False when the chord does not lead so.
// Kind 7 plays the second figure in eighths even with triplet beat, and also leads into a next
// bass a fourth away.
bool PlayApproach(BassLine& line, bool melodic) {
    const ChordTones* next = line.Next();
    if (!next || line.Beats() != 4)
        return false;
    int bass = line.Chord().bass;
    int distance = next->bass - bass;
    int direction = distance > 0 ? 1 : -1;
    int one = line.PastWeak(bass + direction, direction);
    int three = line.PastWeak(bass + 3 * direction, direction);
    if (melodic && (distance == 5 || distance == -5)) {
        line.Note(0, bass, kHalf, 74);
        line.Note(192, one, kQuarter, 69);
        line.Note(288, three, kQuarter, 69);
        return true;
    }
    if (distance != 7 && distance != -7)
        return false;
    int five = bass + 5 * direction;
    if (OneIn(3)) {
        const std::array<std::pair<int, int>, 4> notes = {{{bass, 74}, {one, 74}, {three, 74}, {five, 69}}};
        for (size_t k = 0; k < notes.size(); ++k)
            line.Note(kQuarterTicks * static_cast<int>(k), notes[k].first, kQuarter, notes[k].second);
        return true;
    }
    line.Note(0, bass, kHalf, 74);
    if (BassLine::Triplet() && !melodic) {
        line.Note(192, bass, 60, 79);
        line.Note(256, one, 30, 74);
        line.Note(288, three, 60, 69);
        line.Note(352, five, 30, 69);
    } else {
        line.Note(192, bass, 47, 79);
        line.Note(240, one, 47, 74);
        line.Note(288, three, 47, 69);
        line.Note(336, five, 47, 69);
    }
    return true;
}

// Kind 7's half notes: the bass on the first of each four, the third or the fifth two or three
// octaves down (three when the harmony falls) at a soft random velocity between.
void PlayMelodicHalves(BassLine& line) {
    const ChordTones& chord = line.Chord();
    const ChordTones* next = line.Next();
    int down = !next || next->bass < chord.bass ? 36 : 24;
    int third = chord.third - down;
    int velocity = kBassVelocity;
    for (int h = 0, at = 0; at + 192 <= chord.length; ++h, at += 192) {
        if (h % 4 == 0) {
            line.Note(at, chord.bass, kHalf);
            velocity = kBassVelocity;
        } else if (h % 2 == 1) {
            int pitch = OneIn(2) ? chord.fifth - down : third;
            velocity = RandomBetween(10, 54);
            line.Note(at, pitch, kHalf, velocity);
        } else if (OneIn(4)) {
            line.Note(at, chord.bass, kHalf);
            velocity = kBassVelocity;
        } else {
            line.Note(at, third, kHalf, velocity);
        }
    }
}

// Kind 7 over four beats, when the chord chose a figure of its own.
void PlayMelodicFourBeats(BassLine& line) {
    const ChordTones& chord = line.Chord();
    int bass = chord.bass;
    if (TwoInThree()) {
        // A dotted half, then a leading tone a step from the next bass (a whole step when that
        // tone is strong).
        line.Note(0, bass, 282);
        const ChordTones* next = line.Next();
        int target = next ? next->bass : bass;
        int side = target < bass ? 1 : -1;
        int lead = line.Weak(target + 2 * side) ? target + side : target + 2 * side;
        line.Note(288, lead, kQuarter);
    } else if (TwoInThree()) {
        for (int k = 0; k < 4; ++k)
            line.Note(kQuarterTicks * k, bass, 48, 54 + 5 * k);
    } else if (OneIn(2) && !BassLine::Triplet()) {
        for (int k = 0; k < 8; ++k)
            line.Note(48 * k, bass, 24, 44 + 5 * k);
    } else if (OneIn(3)) {
        line.Note(0, bass, kQuarter);
    } else {
        PlayMelodicHalves(line);
    }
}

// Kind 7's quarter notes by the beat's place in each four.
void PlayMelodicQuarters(BassLine& line) {
    const ChordTones& chord = line.Chord();
    for (int k = 0; k < line.Beats(); ++k) {
        int at = kQuarterTicks * k;
        int place = k % 4;
        if (place == 0) {
            line.Note(at, chord.bass, kQuarter);
        } else if (place % 2 == 1) {
            if (place == 3 || OneIn(3))
                line.Note(at, chord.bass, kQuarter);
            else
                line.Note(at, chord.fifth - 24, kQuarter, 49);
        } else if (TwoInThree()) {
            if (TwoInThree())
                line.Note(at, chord.third - 24, kQuarter, 54);
        } else {
            line.Note(at, chord.bass, kQuarter);
        }
    }
}

} // namespace

void WriteBassClassical(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool minor = BassLine::Minor();
    while (line.NextChord()) {
        if (line.IsLast()) {
            PlayClosingRun(line, minor ? std::array{7, 7, 3, 2} : std::array{7, 5, 4, 2}, kBassVelocity);
            return;
        }
        if (line.OneNoteInSevenEight())
            continue;
        if (PlayApproach(line, false))
            continue;
        const ChordTones& chord = line.Chord();
        int beats = line.Beats();
        int step = beats >= 2 && beats % 2 == 0 && OneIn(2) ? 192 : kQuarterTicks;
        for (int k = 0, at = 0; at + step <= chord.length; ++k, at += step)
            line.Note(at, k % 2 == 0 ? chord.bass : chord.fifth - 24, FilledDuration(step));
    }
}

void WriteBassMelodic(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool minor = BassLine::Minor();
    while (line.NextChord()) {
        if (line.OneNoteInSevenEight())
            continue;
        if (line.IsLast()) {
            if (!minor) {
                PlayClosingRun(line, {7, 5, 4, 2}, kBassVelocity);
            } else {
                int fourth = TwoInThree() ? -1 : 0;
                PlayClosingRun(line, {7, 5, 3, fourth}, 59);
            }
            return;
        }
        if (PlayApproach(line, true))
            continue;
        int beats = line.Beats();
        if (beats >= 2 && beats % 2 == 0 && OneIn(2)) {
            if (beats == 4)
                PlayMelodicFourBeats(line);
            else
                PlayMelodicHalves(line);
        } else {
            PlayMelodicQuarters(line);
        }
    }
}

void WriteBassBluse(int channel, MidiTrackData& track) {
    constexpr int kVelocity = 104;
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    // One pair of eighths (triplet: long and short) at a beat.
    auto pair = [&](int at, int a, int b) {
        line.Note(at, a, triplet ? 62 : 47, kVelocity);
        line.Note(at + (triplet ? 64 : 48), b, triplet ? 31 : 47, kVelocity);
    };
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int bass = chord.bass;
        if (!triplet && line.OneNoteInSevenEight())
            continue;
        if (line.IsLast()) {
            const std::array<int, 3> run = {bass + 5, bass + 3, bass + 2};
            for (int k = 0; k < 3; ++k) {
                int at = triplet ? (k == 2 ? 96 : 64 * k) : 48 * k;
                line.Note(at, run[static_cast<size_t>(k)], triplet ? (k == 1 ? 31 : 62) : 47, kVelocity);
            }
            line.Note(triplet ? 160 : 144, bass, triplet ? 124 : kQuarter, kVelocity);
            return;
        }
        if (line.Index() + 2 == line.Count()) {
            // A turnaround falling by semitones into the last chord, over the beats the chord has.
            const std::array<int, 4> steps = {0, -2, -3, -4};
            for (int k = 0; k < std::min(4, line.Beats()); ++k)
                pair(kQuarterTicks * k, bass + steps[static_cast<size_t>(k)],
                     bass + steps[static_cast<size_t>(k)]);
            continue;
        }
        for (int k = 0; k < line.Beats(); ++k) {
            int at = kQuarterTicks * k;
            int place = k % 4;
            int a;
            int b;
            if (OneIn(4)) {
                const std::array<int, 4> falls = {0, -2, -3, -5};
                a = b = bass + falls[static_cast<size_t>(place)];
            } else {
                const std::array<std::pair<int, int>, 4> tones = {{{bass, bass},
                                                                   {chord.third - 24, chord.fifth - 24},
                                                                   {chord.seventh - 24, chord.seventh - 24},
                                                                   {chord.fifth - 22, chord.fifth - 24}}};
                a = tones[static_cast<size_t>(place)].first;
                b = tones[static_cast<size_t>(place)].second;
            }
            if (triplet && place == 2) {
                // A grace note a semitone below leads into the beat.
                line.Note(at, a - 1, 5, kVelocity);
                line.Note(at + 8, a, 54, kVelocity);
                line.Note(at + 64, b, 31, kVelocity);
            } else {
                pair(at, a, b);
            }
        }
    }
}

void WriteBassWalking(int channel, MidiTrackData& track) {
    BassLine line(channel, track);
    bool triplet = BassLine::Triplet();
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        if (line.OneNoteInSevenEight())
            continue;
        if (line.IsLast()) {
            line.Note(0, chord.bass - 12, kHalf);
            line.Note(192, chord.bass, kHalf);
            return;
        }
        int m = chord.bass;
        int t = line.Next()->bass;
        int p = m;
        for (int k = 0; k < line.Beats(); ++k) {
            // The walk starts from the bass every four beats and moves towards the next bass.
            if (k == 0 || k == 4) {
                p = m;
            } else if (k < 8) {
                int direction = t >= m ? 1 : -1;
                int threshold = k % 4 == 1 ? 9 : k % 4 == 2 ? 7 : 5;
                p += direction > 0 ? (t - m >= threshold ? 2 : 1) : -2;
                p = line.PastWeak(p, direction);
            }
            int at = kQuarterTicks * k;
            if (!triplet) {
                line.Note(at, p, 71);
                line.Note(at + 73, p, 23);
            } else if (OneIn(4)) {
                // A long-short pair, the long note now and then scooped.
                if (OneIn(3))
                    line.Scoop(at, p, kBassVelocity, 62, 62 / RandomBetween(6, 8));
                else
                    line.Note(at, p, 62);
                line.Note(at + 63, p, 32);
            } else if (OneIn(3)) {
                line.Scoop(at, p, kBassVelocity, kQuarter, kQuarter / RandomBetween(6, 8));
            } else {
                line.Note(at, p, kQuarter);
            }
        }
    }
}

} // namespace zep
