// Later harmony types that choose a figure per chord: "MERSEY", "ACCENT" and "ROCKABILLY".

#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyFigures.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "music/common/Chance.h"

#include <array>

namespace zep {

// Writes three harmony types by drawing one figure for each chord, with the chord's length, the
// meter and triplet play deciding which figures are open to it. The public writers walk the chords
// in order and hand each one to a helper that puts fixed hits, strums or held tones on the
// HarmonyPen. Some choices reach past one chord: a Mersey bar can decide how the following chord
// is played, and Rockabilly counts its stabs in this global, which limits how long a row of them
// lasts. Times are in ticks, 96 to a quarter.
int32_t RockabillyStabCounter = 0;

namespace {

constexpr int kVelocity = 64;

// "MERSEY" remembers what a bar's figure left open for the chord after it.
enum class MerseyFollow { kNone, kLowRoot, kWalk };

// Four notes strummed each with its own velocity, 64 less a draw of up to `cut`.
void StrumDrawn(HarmonyPen& pen, int64_t tick, const std::array<int, 4>& pitches, int duration, int strum,
                int cut) {
    // Each later string starts later and is shortened by the same amount, so the four end
    // together: 46 ticks with a strum of 2 gives 46, 44, 42 and 40. The duration must stay above
    // three times the strum, or the last string has no length.
    for (int k = 0; k < 4; ++k)
        pen.Note(tick + k * strum, pitches[static_cast<size_t>(k)], kVelocity - RandomBetween(0, cut),
                 duration - k * strum);
}

// Root and third a major third apart, either way.
bool MajorThirdApart(const ChordTones& chord) {
    // The remainder of a negative number is negative in C++, so 12 is added before the second
    // remainder. A third at 0 and a root at 8 give -8, then 4, which still counts as a major
    // third.
    int interval = ((chord.third - chord.root) % 12 + 12) % 12;
    return interval == 4 || interval == 8;
}

// Fills 768 ticks with one of five figures. The tests run in order, each with a new draw, so the
// first three come out equally likely at 1 in d + 8. The last, a single held chord, is what
// remains: about 31 percent of the time when d is 0 and 66 percent when d is 5.
void MerseyTwoBars(HarmonyPen& pen, const HarmonyChord& c, int d) {
    HarmonyTones t(c.tones);
    int64_t at = c.start;
    if (OneIn(d + 8)) {
        // The chord builds up from the root, one tone a half bar.
        pen.Chord(at, {t.Root(-12)}, kVelocity, 189, 3);
        pen.Chord(at + 192, {t.Root(-12), t.Third(-12)}, kVelocity, 189, 3);
        pen.Chord(at + 384, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, kVelocity, 189, 3);
        pen.Chord(at + 576, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Seventh(-12)}, kVelocity, 189, 3);
    } else if (OneIn(d + 7)) {
        // Each hit stops 2 ticks before the next one, so the line runs unbroken to tick 766. The
        // third at 144 is a semitone low and leads into the true third at 192.
        PlayHits(pen, at,
                 {{0, t.Root(-12), 142},
                  {144, t.Third(-13), 46},
                  {192, t.Third(-12), 46},
                  {240, t.Fifth(-12), 46},
                  {288, t.Root(), 46},
                  {336, t.Seventh(-12), 142},
                  {480, t.Fifth(-12), 46},
                  {528, t.Root(2), 94},
                  {624, t.Root(), 46},
                  {672, t.Seventh(-12), 46},
                  {720, t.Fifth(-12), 46}},
                 kVelocity);
    } else if (OneIn(d + 6)) {
        // The first quarter is left empty, and the line enters on the second beat.
        PlayHits(pen, at,
                 {{96, t.Root(), 94},
                  {192, t.Seventh(-12), 94},
                  {288, t.Fifth(-10), 94},
                  {384, t.Fifth(-12), 142},
                  {528, t.Fifth(-10), 46},
                  {576, t.Fifth(-12), 94},
                  {672, t.Third(-12), 94}},
                 kVelocity);
    } else if (OneIn(d + 2)) {
        // The lower tones are held much the same while the upper ones move. With a major third the
        // chord goes from the doubled root to the seventh and then the raised fifth; otherwise the
        // top falls from the third through the tone above the root to the root.
        if (MajorThirdApart(c.tones)) {
            pen.Chord(at + 192, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Root()}, kVelocity, 189, 3);
            pen.Chord(at + 384, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Seventh(-12)}, kVelocity, 141, 3);
            pen.Chord(at + 528, {t.Root(-12), t.Third(-12), t.Fifth(-10)}, kVelocity, 237, 3);
        } else {
            pen.Chord(at + 192, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Third()}, kVelocity, 189, 3);
            pen.Chord(at + 384, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Root(2)}, kVelocity, 141, 3);
            pen.Chord(at + 528, {t.Root(-12), t.Third(-12), t.Root()}, kVelocity, 237, 3);
        }
    } else {
        pen.Chord(at, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Root()}, kVelocity, 765, 3);
    }
}

// A bar of four quarters; returns what it leaves for the next chord.
MerseyFollow MerseyBar(HarmonyPen& pen, const HarmonyChord& c, int b) {
    // The draws below run in order and a later figure is reached only when the earlier ones miss.
    // If they miss to the end, the bar stays silent and nothing is left open for the next chord.
    HarmonyTones t(c.tones);
    int64_t at = c.start;
    if (OneIn(b + 6)) {
        pen.Chord(at, {t.Root(-12), t.Fifth(-12), t.Third(), t.Fifth()}, kVelocity, 45, 3);
        PlayHits(pen, at,
                 {{96, t.Root(-24), 46},
                  {144, t.Root(-24), 46},
                  {192, t.Root(-12), 46},
                  {240, t.Root(-12), 46},
                  {288, t.Fifth(-12), 46},
                  {336, t.Fifth(-12), 46}},
                 kVelocity);
    } else if (OneIn(b + 8)) {
        PlayHits(pen, at, {{192, t.Root(-12), 62}, {256, t.Fifth(-12), 62}, {320, t.Seventh(-24), 62}},
                 kVelocity);
        // This figure leaves the following chord to answer with a held low root, whatever tones
        // that chord would have drawn for itself.
        return MerseyFollow::kLowRoot;
    } else if (OneIn(b + 5)) {
        PlayHits(
            pen, at,
            {{192, t.Root(-12), 46}, {240, t.Root(-13), 46}, {288, t.Root(-12), 46}, {336, t.Root(-11), 46}},
            kVelocity);
        return MerseyFollow::kLowRoot;
    } else if (OneIn(b + 6)) {
        PlayHits(pen, at,
                 {{0, t.Root(-12), 94},
                  {96, t.Fifth(-12), 46},
                  {144, t.Third(-12), 46},
                  {192, t.Root(-12), 62},
                  {256, t.Root(-10), 62},
                  {320, t.Fifth(-12), 62}},
                 kVelocity);
    } else if (OneIn(b + 3)) {
        PlayHits(pen, at,
                 {{0, t.Fifth(-12), 142},
                  {144, t.Fifth(-14), 94},
                  {240, t.Third(-12), 94},
                  {336, t.Root(-12), 46}},
                 kVelocity);
        return MerseyFollow::kLowRoot;
    } else if (OneIn(2)) {
        pen.Chord(at + 96, {t.Root(-12), t.Fifth(-12), t.Third(), t.Fifth()}, kVelocity, 45, 3);
        pen.Chord(at + 144, {t.Fifth(), t.Third(), t.Fifth(-12), t.Root(-12)}, kVelocity, 45, 3);
        pen.Chord(at + 288, {t.Root(-12), t.Fifth(-12), t.Third(), t.Fifth()}, kVelocity, 45, 3);
    } else if (RandomBetween(1, b + 2) == 1) {
        pen.Chord(at, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Root()}, kVelocity, 45, 3);
        pen.Chord(at + 96, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Root()}, kVelocity, 141, 3);
        // Third, fifth and seventh climb through the last three eighths, and kWalk asks the next
        // chord to carry the line on.
        PlayHits(pen, at, {{240, t.Third(-12), 46}, {288, t.Fifth(-12), 46}, {336, t.Seventh(-12), 46}},
                 kVelocity);
        return MerseyFollow::kWalk;
    }
    return MerseyFollow::kNone;
}

// Handles chords that are neither one nor two bars long. Four chances in turn lead to a held root,
// one long strum, offbeat strums or steady eighth strums; when they all miss, about 4 times in 9,
// the chord is left silent.
void MerseyOtherChord(HarmonyPen& pen, const HarmonyChord& c) {
    HarmonyTones t(c.tones);
    const std::array<int, 4> strum{t.Root(-12), t.Third(-12), t.Fifth(-12), t.Root()};
    if (OneIn(6)) {
        pen.Note(c.start, t.Root(), kVelocity, c.length - 2);
    } else if (OneIn(5)) {
        StrumDrawn(pen, c.start, strum, c.length - 3, 3, 15);
    } else if (OneIn(5)) {
        ForEachStep(c, 96, [&](int, int64_t tick) { StrumDrawn(pen, tick + 48, strum, 46, 2, 10); });
    } else if (OneIn(6)) {
        ForEachStep(c, 48, [&](int, int64_t tick) {
            // Drawn per strum, so lengths vary between 16 and 36 ticks. Even the shortest leaves
            // the fourth string 16 - 6 = 10 ticks.
            int o = RandomBetween(0, 20);
            StrumDrawn(pen, tick, strum, 36 - o, 2, 15);
        });
    }
}

void WriteMerseyTriplet(HarmonyPen& pen) {
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        int64_t at = c.start;
        // The triplet figures are laid out for 384 ticks, so other lengths hold the root instead.
        if (c.length / 96 != 4) {
            pen.Note(at, t.Root(), kVelocity, c.length - 2);
            return;
        }
        std::initializer_list<int> down{t.Root(-12), t.Fifth(-12), t.Third(), t.Fifth()};
        // The same four tones in reverse order, so that the strum runs from the top down.
        std::initializer_list<int> up{t.Fifth(), t.Third(), t.Fifth(-12), t.Root(-12)};
        if (OneIn(2)) {
            for (int k = 0; k < 6; ++k) {
                pen.Chord(at + 64 * k, down, kVelocity, 29, 3);
                pen.Chord(at + 64 * k + 23, up, kVelocity, 29, 3);
            }
            return;
        }
        pen.Chord(at + 96, down, kVelocity, 93, 3);
        // Beats three and four swing: a long stroke on the beat and a short one 64 ticks later,
        // two thirds of the way through the quarter.
        for (int beat : {192, 288}) {
            pen.Chord(at + beat, down, kVelocity, 61, 3);
            pen.Chord(at + beat + 64, up, kVelocity, 29, 3);
        }
    });
}

// The held chord of "ROCKABILLY"; the fifth rises into a new section.
void RockabillyHeld(HarmonyPen& pen, const HarmonyChord& c) {
    HarmonyTones t(c.tones);
    int duration = c.length - 15;
    pen.Note(c.start, t.Root(-12), kVelocity, duration);
    pen.Note(c.start, t.Third(-24), kVelocity, duration);
    // The index is tested first because the first chord has no chord before it to compare with.
    bool newSection = c.index > 0 && c.index < Workspace.barSections.Count() &&
                      ChordSectionLetter(c.index) != ChordSectionLetter(c.index - 1);
    if (newSection)
        pen.Rise(c.start, t.Fifth(-12), kVelocity, duration, duration / 8);
    else
        pen.Note(c.start, t.Fifth(-12), kVelocity, duration);
}

// The triad held half a bar, then a walk down in the bass.
void RockabillyWalk(HarmonyPen& pen, const HarmonyChord& c, std::array<int, 4> times, int duration) {
    HarmonyTones t(c.tones);
    pen.Chord(c.start, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, kVelocity, 190);
    // For a root, fifth and seventh at 0, 7 and 10 the offsets give -12, -14, -15 and -17, a line
    // that falls to the low fifth. It is played at 84, louder than the chord before it.
    const std::array<int, 4> walk{t.Root(-12), t.Seventh(-24), t.Fifth(-22), t.Fifth(-24)};
    for (size_t k = 0; k < 4; ++k)
        pen.Note(c.start + times[k], walk[k], 84, duration);
}

void RockabillyShuffleTriads(HarmonyPen& pen, const HarmonyChord& c) {
    HarmonyTones t(c.tones);
    // Each quarter is split 64 to 32, a long triad and a short one, both ended early so that the
    // repeats stay separate.
    ForEachStep(c, 96, [&](int, int64_t tick) {
        pen.Chord(tick, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, kVelocity, 54);
        pen.Chord(tick + 64, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, kVelocity, 22);
    });
}

void RockabillyTripletBar(HarmonyPen& pen, const HarmonyChord& c) {
    HarmonyTones t(c.tones);
    // Tested before the section change, so a quarter of the bars walk down even where the
    // crescendo would otherwise lead into a new section.
    if (OneIn(4)) {
        RockabillyWalk(pen, c, {192, 256, 288, 352}, 30);
    } else if (NextBarChangesSection(c.index)) {
        // A crescendo of stabs into the next section.
        pen.Chord(c.start, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, kVelocity, 190);
        // Six triplet stabs fill the second half with velocities 64, 69, 74, 79, 84 and 89; the
        // last ends at 192 + 160 + 30 = 382.
        for (int k = 0; k < 6; ++k)
            pen.Chord(c.start + 192 + 32 * k, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, 64 + 5 * k, 30);
    } else if (OneIn(6)) {
        RockabillyShuffleTriads(pen, c);
    } else if (OneIn(3)) {
        pen.Chord(c.start, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, kVelocity, 15);
        pen.Chord(c.start + 160, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, kVelocity, 214);
    } else if (OneIn(3)) {
        const std::array<std::array<int, 2>, 4> pairs{{{t.Root(), t.Fifth(-10)},
                                                       {t.Seventh(-12), t.Fifth(-12)},
                                                       {t.Fifth(-10), t.Fifth(-14)},
                                                       {t.Fifth(-12), t.Third(-12)}}};
        // One pair of tones per quarter, each played long and short in the shuffle rhythm. A bar
        // of 384 uses the four pairs once.
        ForEachStep(c, 96, [&](int j, int64_t tick) {
            const std::array<int, 2>& pair = pairs[static_cast<size_t>(j % 4)];
            pen.Chord(tick, {pair[0], pair[1]}, kVelocity, 54);
            pen.Chord(tick + 64, {pair[0], pair[1]}, kVelocity, 22);
        });
    } else {
        RockabillyHeld(pen, c);
    }
}

} // namespace

void WriteMersey(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    if (IsTripletPlay()) {
        WriteMerseyTriplet(pen);
        return;
    }
    // Both values are drawn once per tune and only set the odds: larger ones make the special
    // figures rarer, so one tune may be busy and another plain.
    int b = RandomBetween(0, 10);
    int d = RandomBetween(0, 5);
    bool sevenEight = IsSevenEightMeter();
    MerseyFollow follow = MerseyFollow::kNone;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (sevenEight) {
            pen.Scoop(c.start, t.Root(), 49, c.length - 2, (c.length - 2) / 15);
            return;
        }
        int quarters = c.length / 96;
        if (quarters == 8) {
            // Two-bar chords ignore what the previous bar left open and also clear it.
            MerseyTwoBars(pen, c, d);
            follow = MerseyFollow::kNone;
            return;
        }
        if (follow == MerseyFollow::kWalk && quarters == 4) {
            // The answer to the walk waits an eighth, then rises twice to the root. It needs a
            // full bar; the next branch holds the root for other lengths.
            PlayHits(pen, c.start,
                     {{48, t.Fifth(-12), 46},
                      {96, t.Fifth(-10), 46},
                      {144, t.Root(), 94},
                      {240, t.Fifth(-12), 46},
                      {288, t.Fifth(-10), 46},
                      {336, t.Root(), 46}},
                     kVelocity);
        } else if (follow == MerseyFollow::kWalk) {
            pen.Note(c.start, t.Root(), kVelocity, c.length - 2);
        } else if (follow == MerseyFollow::kLowRoot) {
            pen.Note(c.start, t.Root(-12), kVelocity, c.length - 2);
        } else if (quarters == 4) {
            // Returns at once so that the new follow survives for the next chord. The other
            // branches fall to the reset below, which keeps one figure from shaping more than one
            // chord.
            follow = MerseyBar(pen, c, b);
            return;
        } else {
            MerseyOtherChord(pen, c);
        }
        follow = MerseyFollow::kNone;
    });
}

void WriteAccent(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool sevenEight = IsSevenEightMeter();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (sevenEight) {
            pen.Scoop(c.start, t.Root(), 49, 20, 1);
            return;
        }
        int quarters = c.length / 96;
        // A longer chord leads into its fifth beat from a semitone below.
        int pickUp = quarters >= 5 ? t.Third(-13) : t.Third(-12);
        // The count runs from the chord's start, so the stabs fall on its second and fifth beats.
        // The pick-up begins at 288 + 72 = 360 and ends at 383, one tick before the stab at 384;
        // beats after the fifth stay empty.
        ForEachStep(c, 96, [&](int j, int64_t tick) {
            if (j == 1 || j == 4)
                pen.Chord(tick, {t.Third(-12), t.Root()}, kVelocity, 15);
            else if (j == 3)
                pen.Note(tick + 72, pickUp, 54, 23);
        });
    });
}

void WriteRockabilly(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        char letter = ChordSectionLetter(c.index);
        // The limit is checked per chord but counted per half bar. Two bars of stabs bring the
        // count to 4, and the third chord is refused and clears it; a bar that starts at 3 still
        // plays both its stabs and ends at 5.
        bool stabs = (letter == 'B' || letter == 'F') && (c.length == 192 || c.length == 384) &&
                     RockabillyStabCounter < 4;
        if (stabs) {
            ForEachStep(c, 192, [&](int, int64_t tick) {
                pen.Chord(tick, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, 79, 30);
                ++RockabillyStabCounter;
            });
            return;
        }
        RockabillyStabCounter = 0;
        if (triplet) {
            // The figures of RockabillyTripletBar use fixed times up to the end of a bar, so only
            // chords of 384 go there.
            if (c.length == 384)
                RockabillyTripletBar(pen, c);
            else if (OneIn(6))
                RockabillyShuffleTriads(pen, c);
            else
                RockabillyHeld(pen, c);
            return;
        }
        // The walk also needs exactly one bar; here its notes fall on even eighths, where the
        // triplet version swings them.
        if (c.length == 384 && OneIn(12))
            RockabillyWalk(pen, c, {192, 240, 288, 336}, 46);
        else
            RockabillyHeld(pen, c);
    });
}

} // namespace zep
