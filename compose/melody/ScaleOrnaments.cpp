/*
 * Replaces single melody notes by short figures written straight into a MIDI track, in a blues and
 * a pops manner. Both writers first draw at random whether to ornament and hand the note to
 * WritePlainNote when not. Otherwise they place strokes through an OrnamentFigure, each stroke
 * timed from the one before. The tick count they return for a figure runs from its last stroke's
 * start to the end of the replaced note. The blues writer also keeps a flag in Ornaments that
 * carries over from note to note.
 */
#include "compose/chords/ScaleWeights.h"
#include "compose/melody/OrnamentFigure.h"
#include "compose/melody/Ornaments.h"
#include "music/common/Random.h"

namespace zep {

namespace {

// Every pitch class lies within this many steps; a search that finds nothing there never will.
constexpr int kOctaveSteps = 12;
constexpr int kStrongTone = 6;
constexpr int kPopsTone = 8;
constexpr ChordCode kKeyChord{"CMPs"};

// The next pitch below that weighs 8 or 9 under the chord, or a semitone below when none does.
int StepDown(int note, const ScaleString& scale) {
    // A note of 0 or below comes back unchanged, so chained calls do not step on from it.
    if (note <= 0)
        return note;
    // The search starts one semitone down, so the note itself never counts: from 67, with 64 the
    // nearest heavy tone, it returns 64.
    for (int k = 1; k <= kOctaveSteps; ++k)
        if (scale.Weight(note - k) >= kPopsTone)
            return note - k;
    return note - 1;
}

// Four strokes 16 ticks apart fill a 64-tick note; a duration of 13 leaves a gap of 3 before the
// next.
void WriteFourNoteRun(OrnamentFigure& figure, int a, int b, int c, int d) {
    figure.Run(16, {a, b, c, d}, 13);
}

} // namespace

int IsBlueNote(int note) {
    // The second modulo keeps negative notes in 0..11: -2 gives 10.
    int pitchClass = ((note % 12) + 12) % 12;
    if (pitchClass == 3 || pitchClass == 10)
        return 1;
    // This pitch class counts as blue one time in three, so two calls with the same note can
    // differ.
    if (pitchClass == 8)
        return RandomBetween(1, 3) == 1 ? 1 : 0;
    return 0;
}

// Searches from the note itself onwards, then returns the pitch one step beyond the strong tone,
// not that tone. If 60 is strong, a step of -1 gives 59.
int StepPastStrongTone(int note, int step) {
    ScaleString scale;
    GetScaleString(kKeyChord, scale);
    int pitch = note;
    for (int k = 0; k < kOctaveSteps; ++k, pitch += step)
        if (scale.Weight(pitch) >= kStrongTone)
            return pitch + step;
    return note + step;
}

int WriteOrnamentBlues(int delta, int note, int length, int channel, int velocity, MidiTrackData& track) {
    // The strokes below are laid out for exactly 64 ticks.
    if (length != 64)
        return WritePlainNote(delta, note, length, channel, velocity, track);
    // Without a running streak the chance is 1 in 50; with one it is about 51 in 100.
    bool play = RandomBetween(1, 50) == 1 || (Ornaments.blues == 1 && RandomBetween(1, 2) == 1);
    if (!play)
        return WritePlainNote(delta, note, length, channel, velocity, track);
    // Once started, figures tend to follow one another.
    if (Ornaments.blues == 1)
        Ornaments.blues = RandomBetween(1, 4) == 1 ? 0 : 1;
    else
        Ornaments.blues = 1;

    OrnamentFigure figure(track, channel, delta, velocity);
    if (IsBlueNote(note + 1) && RandomBetween(1, 2) == 1) {
        if (RandomBetween(1, 2) == 1) {
            // The strokes start at 0, 16 and 48, which leaves the 16 ticks returned.
            figure.Play(0, note, 13);
            figure.Play(16, note + 1, 29);
            figure.Play(32, note, 13);
        } else {
            WriteFourNoteRun(figure, note + 1, note + 1, note + 1, note + 1);
        }
        return 16;
    }
    if (IsBlueNote(note) && RandomBetween(1, 2) == 1) {
        if (RandomBetween(1, 2) == 1) {
            figure.Play(0, note - 1, 29);
            figure.Play(32, note, 29);
            return 32;
        }
        WriteFourNoteRun(figure, note, note, note, note);
        return 16;
    }
    int direction = RandomBetween(1, 2) == 1 ? -1 : 1;
    if (RandomBetween(1, 2) == 1) {
        // Built outwards from the note and played in reverse, so that the run ends on the note.
        int third = StepPastStrongTone(note, direction);
        int second = StepPastStrongTone(third, direction);
        int first = StepPastStrongTone(second, direction);
        WriteFourNoteRun(figure, first, second, third, note);
    } else {
        WriteFourNoteRun(figure, note + 3 * direction, note + 2 * direction, note + direction, note);
    }
    return 16;
}

int WriteOrnamentPops(int delta, int length, const ChordCode& chord, int note, MidiTrackData& track,
                      int channel, int velocity) {
    int kind = 4;
    if (length == 192) {
        // Each draw happens only when those before it failed: kinds 1, 2, 3 and 5 get 27, 18, 12
        // and 8 chances in 81, and 16 stay plain.
        if (RandomBetween(1, 3) == 1)
            kind = 1;
        else if (RandomBetween(1, 3) == 1)
            kind = 2;
        else if (RandomBetween(1, 3) == 1)
            kind = 3;
        else if (RandomBetween(1, 3) == 1)
            kind = 5;
    } else if (length == 96) {
        if (RandomBetween(1, 4) == 1)
            kind = 1;
        else if (RandomBetween(1, 2) == 1)
            kind = 5;
        else if (RandomBetween(1, 3) == 1)
            kind = 3;
        else if (RandomBetween(1, 3) == 1)
            kind = 2;
    }
    if (kind == 4)
        return WritePlainNote(delta, note, length, channel, velocity, track);
    ScaleString scale;
    GetScaleString(chord, scale);
    OrnamentFigure figure(track, channel, delta, velocity);
    switch (kind) {
    case 1:
    case 2:
        // With length 96 the grace note sounds for 7 ticks, the main note runs from 10 to 93, and
        // 86 is returned.
        figure.Play(0, kind == 1 ? note - 1 : StepDown(note, scale), 7);
        figure.Play(10, note, length - 13);
        return length - 10;
    case 3: {
        int first = StepDown(note, scale);
        int second = StepDown(first, scale);
        figure.Play(0, second, 7);
        figure.Play(10, first, 7);
        figure.Play(10, note, length - 23);
        return length - 20;
    }
    default: {
        int first = StepDown(note, scale);
        int second = StepDown(first, scale);
        int third = StepDown(second, scale);
        // A length of 192 gives strokes at 0, 48, 96 and 144, each 45 long.
        int quarter = length / 4;
        figure.Run(quarter, {third, second, first, note}, quarter - 3);
        return quarter;
    }
    }
}

} // namespace zep
