// Later harmony types of a guitar's hand: "Hawaian", "Simple Stroke" and "Oldays Guitar".

#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/Chance.h"
#include "style/TuneTicks.h"

namespace zep {

namespace {

// Writes guitar-like tracks by choosing, chord by chord, between strummed chords, slides and short
// single-note figures. Chord length decides which choices are open: figures laid out for a full
// bar run only when the length equals kBarTicks, and other lengths get forms that adapt to them.
// Random draws then pick among these. The writers keep no position between chords, so every chord
// starts its figure from the beginning.
constexpr int kVelocity = 64;

// "Hawaian": the held chord's fifth slides in, by a scoop or, over a whole bar, by a rise.
void HeldSlideChord(HarmonyPen& pen, const HarmonyChord& c, const HarmonyTones& t) {
    int duration = c.length - 8;
    pen.Chord(c.start, {t.Third(-12), t.Seventh(-12)}, kVelocity, duration);
    // Chords longer than 192 ticks always slide; shorter ones do so about once in four.
    bool plain = !OneIn(4) && c.length <= 192;
    if (plain)
        pen.Note(c.start, t.Fifth(-12), kVelocity, duration);
    else if (OneIn(2) && c.length == kBarTicks)
        pen.Rise(c.start, t.Fifth(-12), kVelocity, kBarTicks - 8, 47);
    else
        pen.Scoop(c.start, t.Fifth(-12), kVelocity, duration, duration / 8);
}

// "Oldays Guitar" over a bar of eight eighths: the root walking on the beat.
void RootWalk(HarmonyPen& pen, int64_t at, const HarmonyTones& t) {
    pen.Note(at, t.Fifth(-12), kVelocity, 94);
    // Enters two ticks after the fifth and is two ticks shorter, so both stop together at tick 94.
    pen.Note(at + 2, t.Root(-12), kVelocity, 92);
    pen.Note(at + 96, t.Root(-12), kVelocity, 46);
    pen.Note(at + 144, t.Root(-12), kVelocity, 94);
    // The second half grows toward the next bar: 69 for the two sixteenths, then 74 and 79.
    pen.Note(at + 240, t.Root(-12), 69, 22);
    pen.Note(at + 264, t.Root(-12), 69, 22);
    pen.Note(at + 288, t.Root(-12), 74, 46);
    pen.Note(at + 336, t.Root(-12), 79, 46);
}

// Sixteenths falling by semitones from the root, louder as they fall; only the first few sound.
void ChromaticFall(HarmonyPen& pen, int64_t at, const HarmonyTones& t) {
    // Gives 9 to 17 notes, and the loop stops at 16. A draw of 8 plays nine, from the root down to
    // eight semitones below it, with velocity rising from 64 to 80.
    int sounding = RandomBetween(8, 16) + 1;
    for (int k = 0; k < 16 && k < sounding; ++k)
        pen.Note(at + 24 * k, t.Root(-k), kVelocity + 2 * k, 22);
}

void RootAndSeventh(HarmonyPen& pen, int64_t at, const HarmonyTones& t) {
    pen.Note(at, t.Root(), kVelocity, 94);
    pen.Note(at + 96, t.Seventh(-12), kVelocity, 46);
    // Roots on ticks 0 and 144 last 94 and lead into short sevenths, a long-short pattern across
    // the beat.
    pen.Note(at + 144, t.Root(), kVelocity, 94);
    pen.Note(at + 240, t.Seventh(-12), kVelocity, 46);
    pen.Note(at + 288, t.Root(), kVelocity, 46);
    pen.Note(at + 336, t.Seventh(-12), kVelocity, 46);
}

// Eighths of root, fifth, third, fifth an octave down; with triplet beat they swing long-short.
void StepFigure(HarmonyPen& pen, const HarmonyChord& c, const HarmonyTones& t, bool triplet) {
    const int tones[] = {t.Root(-12), t.Fifth(-12), t.Third(-12), t.Fifth(-12)};
    int64_t end = c.start + c.length;
    int64_t at = c.start;
    for (int j = 0;; ++j) {
        // In triplets 64 and 32 add up to one beat of 96, so both feels place two notes in a beat.
        int step = triplet ? (j % 2 == 0 ? 64 : 32) : 48;
        // A note that would cross the chord's end is dropped, not shortened; a chord shorter than
        // the first step plays nothing.
        if (at + step > end)
            break;
        pen.Note(at, tones[j % 4], kVelocity, step - 2);
        at += step;
    }
}

} // namespace

void WriteHawaiian(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (c.length == kBarTicks && OneIn(5)) {
            pen.Chord(c.start, {t.Third(-12), t.Seventh(-12)}, kVelocity, 184);
            // The bar splits into halves of 192, each sounding for 184. The scoop takes 23, an
            // eighth of that, as HeldSlideChord also reckons it.
            pen.Scoop(c.start, t.Fifth(-12), kVelocity, 184, 23);
            pen.Chord(c.start + 192, {t.Third(), t.Seventh(), t.Fifth()}, kVelocity, 184);
        } else if (OneIn(2)) {
            int duration = c.length - 8;
            // Each string enters 8 ticks after the one before and is 8 shorter, so all stop
            // together. A chord of 192 gives lengths 184, 176, 168 and 160.
            pen.Note(c.start, t.Root(-12), 62, duration);
            pen.Note(c.start + 8, t.Third(-12), 62, duration - 8);
            pen.Note(c.start + 16, t.Fifth(-12), kVelocity, duration - 16);
            pen.Note(c.start + 24, t.Seventh(-12), kVelocity, duration - 24);
        } else {
            HeldSlideChord(pen, c, t);
        }
    });
}

void WriteSimpleStroke(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        ForEachStep(c, 96, [&](int j, int64_t tick) {
            // Even beats ring for 88 of their 96 ticks; odd beats are cut short to leave room for
            // the up-strokes.
            if (j % 2 == 0) {
                pen.Chord(tick, {t.Third(-12), t.Fifth(-12), t.Seventh(-12)}, 49, 88, 2);
                return;
            }
            // Shorter than the gap to the next stroke, 32 in triplets or 48 in straight time, so
            // strokes do not run together.
            int duration = triplet ? 24 : 40;
            pen.Chord(tick, {t.Third(-12), t.Fifth(-12), t.Seventh(-12)}, 49, duration, 2);
            // The up-strokes fall on the off-beat eighth, or on both later triplet eighths.
            int64_t up = tick + (triplet ? 32 : 48);
            // The tones are listed from the seventh down, the reverse of the down-stroke.
            pen.Chord(up, {t.Seventh(-12), t.Fifth(-12), t.Third(-12)}, kVelocity, duration, 2);
            if (triplet)
                pen.Chord(up + 32, {t.Seventh(-12), t.Fifth(-12), t.Third(-12)}, kVelocity, duration, 2);
        });
    });
}

void WriteOldaysGuitar(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // For straight full bars the nested draws give RootWalk about half the time, ChromaticFall
        // and RootAndSeventh an eighth each, and StepFigure the remaining quarter. Triplets and
        // other lengths go straight to StepFigure, since the bar figures have fixed ticks.
        if (!triplet && c.length == kBarTicks) {
            if (OneIn(2)) {
                RootWalk(pen, c.start, t);
                return;
            }
            if (OneIn(2)) {
                if (OneIn(2))
                    ChromaticFall(pen, c.start, t);
                else
                    RootAndSeventh(pen, c.start, t);
                return;
            }
        }
        StepFigure(pen, c, t, triplet);
    });
}

} // namespace zep
