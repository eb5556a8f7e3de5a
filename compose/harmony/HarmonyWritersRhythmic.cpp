// Harmony types of rhythmic figures: "RHYTHMIC", "Hip hop", "Rhythmical Techno", "Rhythmical" and
// "Rhythmic".

#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyWriters.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/Chance.h"

#include <array>
#include <initializer_list>
#include <span>

namespace zep {

namespace {

// A top note and the strum that follows it; no top note makes the step a rest.
struct FigureStep {
    int top = 0;
    int strum = 0;
};

int DrawStrum() {
    return OneIn(2) ? 4 : 0;
}

// The closing chord of the last chord: three tones 4 ticks apart and a fourth, softer, 4 later.
void WriteEndingChord(HarmonyPen& pen, int64_t tick, std::array<int, 4> pitches,
                      std::array<int, 3> durations) {
    // One draw sets the loudness of the whole chord: 55 to 74 for the first three notes, 50 to 69
    // for the fourth. With durations 188, 184 and 180 all four end together at tick + 188, the
    // fourth by 12 + 176.
    int r = RandomBetween(1, 20);
    for (size_t k = 0; k < 3; ++k)
        pen.Note(tick + 4 * static_cast<int64_t>(k), pitches[k], 54 + r, durations[k]);
    pen.Note(tick + 12, pitches[3], 49 + r, 176);
}

// Three notes strummed upwards, each k ticks after and k ticks shorter than the one before; with
// bend times, as scooped notes.
void WriteStrum(HarmonyPen& pen, int64_t tick, std::array<int, 3> pitches, int velocity, int duration, int k,
                const std::array<int, 3>* bends = nullptr) {
    // What delays a start is taken off its duration, so the notes are released together: k 4 and
    // duration 16 give starts 0, 4, 8 and lengths 16, 12, 8. The duration must exceed 2 * k, or
    // the last note has no length left.
    for (size_t n = 0; n < pitches.size(); ++n) {
        int64_t at = tick + k * static_cast<int64_t>(n);
        int held = duration - k * static_cast<int>(n);
        if (bends)
            pen.Scoop(at, pitches[n], velocity, held, (*bends)[n]);
        else
            pen.Note(at, pitches[n], velocity, held);
    }
}

using enum ChordToneName;

// A step of the drawn figure: the odds of its top note (0: a rest, nothing drawn), whether a strum
// is drawn after it, and the pair it may belong to: a drawn top note of a calling step lets the
// answering step that follows sound.
enum class FigureLink { kNone, kCalls, kAnswers };
struct FigureCell {
    // The number given to OneIn, so a larger one makes the step rarer: 2 sounds about half the
    // time, 5 about one time in five.
    int odds;
    ChordToneStep top;
    bool strum = false;
    FigureLink link = FigureLink::kNone;
};

// Sixteenths: a low root at step 0 may answer at step 1, and a ninth at step 11 resolve at step 12.
constexpr FigureCell kStraightFigure[] = {
    {5, {kRoot, -12}, true, FigureLink::kCalls},
    {5, {kRoot, -12}, true, FigureLink::kAnswers},
    {3, {kRoot, 14}},
    {2, {kRoot, 0}, true},
    {},
    {5, {kSeventh, 0}},
    {3, {kRoot, 17}},
    {},
    {2, {kSeventh, 0}},
    {},
    {},
    {2, {kRoot, 14}, false, FigureLink::kCalls},
    {2, {kRoot, 12}, false, FigureLink::kAnswers},
    {},
    {5, {kRoot, 12}},
};
// Triplet eighths.
constexpr FigureCell kTripletFigure[] = {
    {5, {kRoot, -12}, true},
    {},
    {3, {kRoot, 14}},
    {2, {kRoot, 0}, true},
    {},
    {5, {kFifth, 0}},
    {3, {kRoot, 17}},
    {},
    {2, {kThird, 0}},
    {},
    {},
    {2, {kRoot, 14}},
};

// The drawn top note of step j; steps past the figure are rests.
FigureStep DrawFigureStep(std::span<const FigureCell> figure, int j, const HarmonyTones& t, bool& called) {
    FigureStep s;
    // A rest returns before anything is drawn. The sixteenths table has 15 entries, so step 15 of
    // a 384-tick chord and the steps after it are silent.
    if (j >= static_cast<int>(figure.size()) || figure[static_cast<size_t>(j)].odds == 0)
        return s;
    const FigureCell& cell = figure[static_cast<size_t>(j)];
    bool drawn = OneIn(cell.odds);
    // The answering step draws its own odds and then needs the call as well: step 1 of the
    // sixteenths sounds in about 1 of 25 chords, step 12 in about 1 of 4. The call is cleared
    // either way, so the one from step 0 cannot reach step 12.
    if (cell.link == FigureLink::kAnswers) {
        drawn = drawn && called;
        called = false;
    }
    if (drawn) {
        s.top = t.Of(cell.top);
        if (cell.link == FigureLink::kCalls)
            called = true;
    }
    if (cell.strum)
        s.strum = DrawStrum();
    return s;
}

// Short strums of a drawn top note over the third and the fifth (sixteenths), or over the third and
// the seventh (triplet eighths).
void WriteFigure(HarmonyPen& pen, const HarmonyChord& c, bool triplet) {
    HarmonyTones t(c.tones);
    std::span<const FigureCell> figure = kStraightFigure;
    if (triplet)
        figure = kTripletFigure;
    // Lives outside the step callback because call and answer fall in different steps, and starts
    // false for each chord, so no answer crosses a chord boundary.
    bool called = false;
    int duration = triplet ? 28 : 16;
    ForEachStep(c, triplet ? 32 : 24, [&](int j, int64_t tick) {
        int w = 64 + RandomBetween(1, 20);
        FigureStep s = DrawFigureStep(figure, j, t, called);
        if (s.top == 0)
            return;
        int k = s.strum;
        std::array<int, 3> pitches{s.top, t.Third(), triplet ? t.Seventh() : t.Fifth()};
        bool bendable = j == 0 || (j == 8 && !triplet);
        if (bendable && OneIn(6)) {
            // Integer division makes the first two times 0 whether k is 0 or 4. The last tone gets
            // 8 / 3 = 2 or 4 / 3 = 1 in sixteenths, and 14 / 3 = 4 or 10 / 3 = 3 in triplets.
            const std::array<int, 3> bends{k / 6, k / 6, ((triplet ? 14 : 8) - k) / 3};
            WriteStrum(pen, tick, pitches, w, duration, k, &bends);
        } else {
            WriteStrum(pen, tick, pitches, w, duration, k);
        }
    });
}

// Quarter strums of the third, fifth and a top note, the top note climbing over four beats.
void WriteFourBeatStrum(HarmonyPen& pen, const HarmonyChord& c) {
    HarmonyTones t(c.tones);
    // One draw settles strum and bend time for the whole chord: 1 gives notes 4 ticks apart and a
    // bend time of 14, 2 gives notes struck together and 15.
    int s = RandomBetween(1, 2);
    int k = s == 1 ? 4 : 0;
    ForEachStep(c, 96, [&](int j, int64_t tick) {
        int w = 64 + RandomBetween(1, 20);
        // Steps from 4 on get top 0 and stay silent, so in a 768-tick chord only the first four
        // beats are played.
        int top = j == 0 ? t.Bass(24) : j == 1 || j == 3 ? t.Seventh() : j == 2 ? t.Fifth(2) : 0;
        if (top == 0)
            return;
        std::array<int, 3> pitches{t.Third(), t.Fifth(), top};
        if ((j == 0 || j == 2) && OneIn(7)) {
            const std::array<int, 3> bends{0, 0, s == 2 ? 15 : 14};
            WriteStrum(pen, tick, pitches, w, 92, k, &bends);
        } else {
            WriteStrum(pen, tick, pitches, w, 92, k);
        }
    });
}

} // namespace

// Chooses one figure per chord: the ending for the last, the four-beat strum for about one in five
// others, the drawn figure for the rest. Straight seven-eight skips the strum; its 336 ticks do
// not divide into quarters.
void WriteRhythmicFigures(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    bool sevenEight = IsSevenEightMeter();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // The ending starts 256 or 384 ticks into the chord, and what comes before it is silent.
        // In the straight feel three tones ring to 384 + 380 = 764, just inside a 768-tick chord,
        // while the fourth stops at 572.
        if (c.last) {
            if (triplet)
                WriteEndingChord(pen, c.start + 256, {t.Bass(2), t.Third(), t.Seventh(), t.Third(15)},
                                 {188, 184, 180});
            else
                WriteEndingChord(pen, c.start + 384, {t.Bass(2), t.Third(), t.Seventh(), t.Third(15)},
                                 {380, 376, 372});
        } else if (triplet) {
            if (OneIn(5))
                WriteFourBeatStrum(pen, c);
            else
                WriteFigure(pen, c, true);
        } else if (!sevenEight && OneIn(5)) {
            WriteFourBeatStrum(pen, c);
        } else {
            WriteFigure(pen, c, false);
        }
    });
}

void WriteHipHop(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (c.length < 192) {
            pen.Chord(c.start, {t.Fifth(-24), t.Root(-12)}, 64, c.length / 2);
            return;
        }
        // A low pair held, then two short roots that lead into the next chord.
        bool bar = c.length == 384 || c.length == 768;
        int gap = triplet ? 32 : 24;
        int held = bar ? (triplet ? 152 : 136) : (triplet ? 64 : 96);
        pen.Note(c.start, t.Fifth(-24), bar ? 44 : 64, held);
        pen.Note(c.start, t.Root(-12), 64, held);
        // Counted back from the chord's end: in 384 straight ticks the roots fall at 336 and 360
        // and the last ends at 383. The held pair has stopped at 136 by then, so a longer chord
        // only widens the silence between.
        int64_t closing = c.start + c.length - 2 * gap;
        int closingDuration = triplet ? 30 : 23;
        pen.Note(closing, t.Root(-12), 49, closingDuration);
        pen.Note(closing + gap, t.Root(-12), 49, closingDuration);
    });
}

// In triplets one repeated chord fills the track, the last chord included, because that branch
// returns before the ending is considered.
void WriteRhythmicalTechno(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    bool sevenEight = IsSevenEightMeter();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            for (int j = 0; j < c.length / 32; ++j)
                pen.Chord(c.start + int64_t{j} * 32, {t.Fifth(), t.Third(), t.Root(12)},
                          64 - RandomBetween(1, 30), 24);
            return;
        }
        if (c.last) {
            WriteEndingChord(pen, c.start + 384, {t.Bass(2), t.Third(), t.Fifth(), t.Third(15)},
                             {188, 184, 180});
        } else if (!sevenEight && OneIn(5)) {
            WriteFourBeatStrum(pen, c);
        } else {
            ForEachStep(c, 48, [&](int, int64_t tick) {
                int w = 44 + RandomBetween(1, 40);
                // Unlike in WriteStrum, a later note is also held longer, so the three are
                // released in the order they began, 24, 28 and 32 ticks into the 48-tick step.
                pen.Note(tick, t.Root(-12), w, 24);
                pen.Note(tick + 2, t.Third(-12), w, 26);
                pen.Note(tick + 4, t.Fifth(-12), w, 28);
            });
        }
    });
}

namespace {

// Root and fifth together, an octave or two down.
void WriteLowPair(HarmonyPen& pen, int64_t tick, const HarmonyTones& t, int octaves, int duration,
                  int fifthRaise = 0) {
    pen.Chord(tick, {t.Root(-12 * octaves), t.Fifth(-12 * octaves + fifthRaise)}, 64, duration);
}

// Repeats the low pair in eighths, in one octave drawn for the whole chord. The pair at tick 192
// has its fifth raised by two semitones; a 192-tick chord ends before reaching it.
void WritePairs(HarmonyPen& pen, const HarmonyChord& c, const HarmonyTones& t) {
    int o = RandomBetween(1, 2);
    for (int j = 0; j < c.length / 48; ++j)
        WriteLowPair(pen, c.start + int64_t{j} * 48, t, o, 32, j == 4 ? 2 : 0);
}

// 192 ticks: three quick hits and a longer one on the third beat.
void WritePunch(HarmonyPen& pen, int64_t tick, const HarmonyTones& t) {
    int x = t.Root(-12 * RandomBetween(1, 2));
    int y = t.Fifth(-12 * RandomBetween(1, 2));
    // The hits end at 16, 40, 136 and 184, so a second punch 192 ticks later starts 8 ticks after
    // the last one stops.
    const int at[] = {0, 24, 48, 144};
    const int held[] = {16, 16, 88, 40};
    for (int k = 0; k < 4; ++k)
        pen.Chord(tick + at[k], {x, y}, 64, held[k]);
}

// Sounds off the beat: a long pair two octaves down at tick 48 and a short one at 240 in the drawn
// octave. A 192-tick chord has only steps 0 to 3 and gets the first alone.
void WriteSkipFigure(HarmonyPen& pen, const HarmonyChord& c, const HarmonyTones& t) {
    int o = RandomBetween(1, 2);
    ForEachStep(c, 48, [&](int h, int64_t tick) {
        if (h == 1) {
            WriteLowPair(pen, tick, t, 2, 80);
            ++h;
        } else if (h == 5) {
            WriteLowPair(pen, tick, t, o, 32);
        }
    });
}

} // namespace

// Straight chords before the last go about half to pairs, a quarter to the skip figure and a
// quarter to punches. Punches need exactly 192 or 384 ticks; other lengths fall back to pairs.
void WriteRhythmical(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            for (int j = 0; j < c.length / 96 * 3; ++j) {
                if (OneIn(4))
                    continue;
                int root = t.Root(-12 * RandomBetween(1, 2));
                int fifth = t.Fifth(-12 * RandomBetween(1, 2));
                pen.Chord(c.start + int64_t{j} * 32, {root, fifth}, 64, 24);
            }
            return;
        }
        if (c.last) {
            WriteEndingChord(pen, c.start + 384, {t.Bass(), t.Third(), t.Fifth(), t.Third(12)},
                             {188, 184, 180});
        } else if (RandomBetween(1, 2) == 2) {
            WritePairs(pen, c, t);
        } else if (OneIn(2) && c.length >= 192) {
            WriteSkipFigure(pen, c, t);
        } else if (c.length == 192) {
            WritePunch(pen, c.start, t);
        } else if (c.length == 384) {
            WritePunch(pen, c.start, t);
            WritePunch(pen, c.start + 192, t);
        } else {
            WritePairs(pen, c, t);
        }
    });
}

namespace {

// Spreads the pitches step ticks apart and moves them by offset. A pitch of 0 is passed on as 0,
// since an offset of -12 would make it negative, and it still takes up its step.
void WriteLine(HarmonyPen& pen, int64_t tick, std::initializer_list<int> pitches, int step, int duration,
               int offset, int firstVelocity = 64) {
    int k = 0;
    for (int pitch : pitches) {
        pen.Note(tick + int64_t{k} * step, pitch == 0 ? 0 : pitch + offset, k == 0 ? firstVelocity : 64,
                 duration);
        ++k;
    }
}

// Sixteenth runs over the upper chord tones, upwards (U) and downwards (D).
void WriteRun(HarmonyPen& pen, int64_t tick, const HarmonyTones& t, bool up, int offset) {
    // The two lists are exact mirrors: with up set the line goes from the high third to the fifth,
    // otherwise from the fifth to the high third. Eight notes of 24 ticks fill 192 ticks.
    if (up)
        WriteLine(
            pen, tick,
            {t.Third(12), t.Root(14), t.Root(12), t.Seventh(), t.Root(12), t.Seventh(), t.Root(9), t.Fifth()},
            24, 16, offset);
    else
        WriteLine(
            pen, tick,
            {t.Fifth(), t.Root(9), t.Seventh(), t.Root(12), t.Seventh(), t.Root(12), t.Root(14), t.Third(12)},
            24, 16, offset);
}

} // namespace

void WriteRhythmicRuns(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            if (c.length == 384 && OneIn(3)) {
                const std::array<int, 12> line{t.Third(12), t.Root(14), t.Root(12),  t.Seventh(),
                                               t.Fifth(),   t.Root(9),  t.Seventh(), t.Root(12),
                                               t.Seventh(), t.Fifth(),  t.Root(9),   t.Fifth()};
                for (size_t k = 0; k < line.size(); ++k) {
                    // The marked notes are the quieter ones, 54 against 64.
                    bool accent = k == 0 || k == 4 || k == 9 || k == 11;
                    pen.Note(c.start + 32 * static_cast<int64_t>(k), line[k], accent ? 54 : 64, 24);
                }
            } else {
                pen.Chord(c.start, {t.Fifth(-12), t.Third(-12), t.Root()}, 64, c.length - 8);
            }
            return;
        }
        int o = -12 * RandomBetween(0, 1);
        if (c.length == 384) {
            // About one 384-tick chord in nine gets two slow lines; about four fifths of the
            // others get a held chord with a pickup, the rest two runs. The halves are drawn
            // separately and need not match.
            if (OneIn(9)) {
                if (OneIn(2))
                    WriteLine(pen, c.start, {t.Third(12), t.Root(14), t.Root(12), t.Seventh()}, 48, 40, o,
                              54);
                else
                    WriteLine(pen, c.start, {t.Fifth(), t.Root(9), t.Seventh(), t.Root(12)}, 48, 40, o, 54);
                if (OneIn(2))
                    WriteLine(pen, c.start + 192, {t.Root(12), t.Seventh(), t.Root(9), t.Fifth()}, 48, 40, o);
                else
                    WriteLine(pen, c.start + 192, {t.Seventh(), t.Root(12), t.Root(14), t.Third(12)}, 48, 40,
                              o);
            } else if (RandomBetween(1, 5) != 1) {
                pen.Chord(c.start, {t.Fifth(-12 + o), t.Third(-12 + o), t.Root(o)}, 64, 232);
                WriteLine(pen, c.start + 240, {t.Third(-12), t.Fifth(-12), t.Root(12)}, 48, 47, o);
            } else {
                WriteRun(pen, c.start, t, OneIn(2), o);
                WriteRun(pen, c.start + 192, t, OneIn(2), o);
            }
            return;
        }
        // The draw comes before the length test, so chords of other lengths use it up too. Sixteen
        // notes of 12 ticks, or one run, fill the 192 ticks exactly.
        if (RandomBetween(1, 3) == 1 && c.length == 192) {
            if (OneIn(3)) {
                for (int k = 0; k < 16; ++k) {
                    int pitch = k % 2 == 0 ? t.Fifth(o) : t.Root(9 + o);
                    pen.Note(c.start + int64_t{k} * 12, pitch, 64, 8);
                }
            } else {
                bool down = OneIn(2);
                WriteRun(pen, c.start, t, !down, o);
            }
            return;
        }
        pen.Chord(c.start, {t.Fifth(-12), t.Third(-12), t.Root()}, 64, c.length - 8);
    });
}

} // namespace zep
