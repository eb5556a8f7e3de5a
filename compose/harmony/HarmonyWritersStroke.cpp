// Block-chord harmony types: strokes, "Pops", whole notes and the techno chords.

#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyWriters.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/Chance.h"
#include "music/common/Messages.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

constexpr int kBeatError = 1054;
// Value of harmonyMainPattern that makes WriteStrokeChords repeat in eighths or triplet eighths in
// place of quarters.
constexpr int kContinuousStroke = 2;
// Draws that must differ from the one before give up after this many tries.
constexpr int kRedrawLimit = 100;

// The length is the distance to the next step, the duration how long the chord sounds; keeping it
// shorter separates repeats of the same pitches.
struct Step {
    int length;
    int duration;
};

} // namespace

// Repeats a block chord through each harmony. Lead runs once per chord, in order, on one object
// kept for the whole track. Its third and seventh serve the first stroke only; later strokes use
// the chord's own tones.
void WriteStrokeChords(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    StrokeVoiceLeading leading;
    bool eighths = CurrentStyle.harmonyMainPattern == kContinuousStroke;
    Step step = !eighths ? Step{96, 94} : IsTripletPlay() ? Step{32, 30} : Step{48, 47};
    bool beatErrorShown = false;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        int steps = c.length / step.length;
        int remainder = c.length % step.length;
        // Only quarter strokes can leave a remainder of 48: 336 ticks give three quarters and one
        // extra stroke of 47 ticks. Another remainder is reported, and its ticks stay silent.
        bool halfStep = remainder == 48;
        if (remainder != 0 && !halfStep && !beatErrorShown) {
            // Once per track: a style whose chords do not fit the step would raise it on every chord.
            ShowNumberedError(kBeatError);
            beatErrorShown = true;
        }
        int third = 0;
        int seventh = 0;
        leading.Lead(c.tones, third, seventh);
        bool rootOnTop = HarmonyBassOff();
        for (int j = 0; j < steps + (halfStep ? 1 : 0); ++j) {
            if (j > 0) {
                third = c.tones.third;
                seventh = c.tones.seventh;
            }
            int top = rootOnTop ? c.tones.root : seventh;
            int duration = j < steps ? step.duration : 47;
            pen.Chord(c.start + int64_t{j} * step.length, {third, c.tones.fifth, top}, 64, duration);
        }
    });
}

// Fills the chord piece by piece with single steps, quarters and runs of single notes, choosing by
// what is left. Each pass moves on by at least one single step, which ends the loop.
void WritePopsChords(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    StrokeVoiceLeading leading;
    bool triplet = IsTripletPlay();
    const Step single = triplet ? Step{32, 30} : Step{48, 47};
    const Step quarter{96, 94};
    // Six triplets of 32 or four eighths of 48: a run lasts 192 ticks in both feels.
    const int runNotes = triplet ? 6 : 4;
    // Kept across chords, so the first note of a run is also drawn to differ from the last note of
    // the run before.
    int previousDraw = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        int ledThird = 0;
        int ledSeventh = 0;
        leading.Lead(c.tones, ledThird, ledSeventh);
        // {3, 5, X}: X the seventh, or the root when the bass is off or there is no seventh.
        bool rootOnTop = HarmonyBassOff() || !t.HasSeventh();
        int top = rootOnTop ? t.Root() : t.Seventh();
        int ledTop = rootOnTop ? top : ledSeventh;
        bool first = true;
        int at = 0;
        // Steps never run past the chord: a quarter that does not fit becomes a single step, and
        // what is shorter than a single step stays silent.
        while (c.length - at >= single.length) {
            int remaining = c.length - at;
            int64_t tick = c.start + at;
            Step chordStep = single;
            bool run = false;
            // Two triplets left are played as one long chord without a draw, since a quarter no
            // longer fits.
            if (triplet && remaining == 64) {
                chordStep = Step{64, 60};
            } else if (remaining != single.length) {
                // A draw of 1 gives a single step, 3 a quarter if it fits. A 2 gives a run only
                // with exactly 192 or 384 ticks left and otherwise acts like 3: with 144 left both
                // yield a quarter.
                int draw = RandomBetween(1, 3);
                if (draw == 2 && (remaining == 192 || remaining == 384))
                    run = true;
                else if (draw != 1 && remaining >= quarter.length)
                    chordStep = quarter;
            }
            if (run) {
                for (int k = 0; k < runNotes; ++k) {
                    int draw = RandomBetween(1, 4);
                    for (int tries = 0; draw == previousDraw && tries < kRedrawLimit; ++tries)
                        draw = RandomBetween(1, 4);
                    previousDraw = draw;
                    int pitch = draw == 1   ? t.Third()
                                : draw == 2 ? t.Fifth()
                                : draw == 3 ? t.Seventh()
                                            : t.Root();
                    pen.Note(tick + int64_t{k} * single.length, pitch, 64, single.duration);
                }
                at += runNotes * single.length;
            } else {
                int third = first ? ledThird : t.Third();
                int x = first ? ledTop : top;
                pen.Chord(tick, {third, t.Fifth(), x}, 64, chordStep.duration);
                at += chordStep.length;
            }
            // Cleared by a run too: a chord that opens with a run does not use its led tones.
            first = false;
        }
    });
}

// Only a 384-tick chord is broken up at its end. In the straight feel the chord has 240 ticks and
// the notes fall at 240, 288 and 336; in triplets it has 192, and they fall at 192, 256 and 320.
void WriteWholeNotes(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (c.length != 384) {
            pen.Chord(c.start, {t.Fifth(), t.Third(), t.Root(12)}, 64, c.length - 8);
            return;
        }
        // The chord is held, then broken upwards into the next bar.
        int gap = triplet ? 64 : 48;
        int held = 384 - 3 * gap;
        int duration = triplet ? 60 : 47;
        pen.Chord(c.start, {t.Fifth(), t.Third(), t.Root(12)}, 64, held - 8);
        pen.Note(c.start + held, t.Third(), 64, duration);
        pen.Note(c.start + held + gap, t.Fifth(), 64, duration);
        pen.Note(c.start + held + 2 * gap, t.Root(24), 64, duration);
    });
}

void WriteTechnoChords(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (c.length != 768) {
            pen.Chord(c.start, {t.Fifth(), t.Third(), t.Root(12)}, 64, c.length - 8);
            return;
        }
        // Three parts of 384, 192 and 192 ticks, each stopping 8 ticks before its end; the second
        // and third have two notes.
        pen.Chord(c.start, {t.Fifth(), t.Seventh(), t.Third()}, 64, 376);
        pen.Chord(c.start + 384, {t.Fifth(2), t.Third()}, 64, 184);
        pen.Chord(c.start + 576, {t.Fifth(), t.Root(14)}, 64, 184);
    });
}

void WriteSimpleChords(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    // A bass note on the beat and the chord on the next two beats; the chord takes the figure's
    // velocity, the bass keeps 64.
    auto waltz = [&pen](const HarmonyTones& t, int64_t tick, int velocity) {
        // Bass and chord together span 288 ticks, three beats: the chord starts at 96 and ends at
        // 280.
        pen.Note(tick, t.Root(-24), 64, 88);
        pen.Chord(tick + 96, {t.Third(-12), t.Seventh(-12), t.Fifth(-12)}, velocity, 184);
    };
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // Ranges from 1 to 15, so the waltz chord is played at 54 to 68. In a 576-tick chord only
        // the second half varies.
        int w = RandomBetween(1, 15);
        if (c.length == 288) {
            waltz(t, c.start, 69 - w);
        } else if (c.length == 576) {
            waltz(t, c.start, 64);
            waltz(t, c.start + 288, 69 - w);
        } else {
            pen.Chord(c.start, {t.Third(-12), t.Fifth(-12), t.Seventh(-12)}, 64, c.length - 8);
        }
    });
}

// The first 13 chords are silent whatever OneIn says; after that about half are. The count is not
// reset, so the silent opening happens once per track.
void WriteSparseTechno(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    constexpr int kSilentOpening = 13;
    int silentChords = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (OneIn(2) || silentChords < kSilentOpening) {
            ++silentChords;
            return;
        }
        if (c.length == 384) {
            int gap = triplet ? 32 : 48;
            pen.Chord(c.start, {t.Fifth(), t.Third(), t.Root(12)}, 64, triplet ? 24 : 40);
            pen.Chord(c.start + gap, {t.Fifth(), t.Third(), t.Root(12)}, 64, 384 - gap - 8);
        } else {
            pen.Chord(c.start, {t.Fifth(), t.Third(), t.Root(12)}, 64, c.length - 8);
        }
    });
}

} // namespace zep
