// Harmony types that break the chord into single notes: arpeggios, the melodic line and "ARPECOMP".

#include "compose/chords/ScaleWeights.h"
#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyWriters.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/Chance.h"

#include <array>

namespace zep {

namespace {

// Bounds the redraws of a figure step, so that a run of equal draws cannot hold up the loop.
constexpr int kRedrawLimit = 100;

// Plays one tone per step, chosen by the step's place in the figure; tones returns the pitch of
// step j (0 for a silent step).
template <class Tones>
void WriteBrokenChord(HarmonyPen& pen, const HarmonyChord& c, int step, int duration, Tones tones) {
    // The callback gets the step number within the chord, so every figure starts again at its
    // first tone when the chord changes. Callers wrap the number with a modulo to repeat a figure
    // over a long chord.
    ForEachStep(c, step, [&](int j, int64_t tick) { pen.Note(tick, tones(j), 64, duration); });
}

} // namespace

// Straight feel uses eight steps of 48 ticks, 384 in all, before the figure repeats; triplet feel
// uses six steps of 32, or 192 ticks, rising to the seventh and falling back.
void WriteSlowArpeggio(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    bool bassOff = HarmonyBassOff();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            const std::array<int, 6> line{t.Root(), t.Third(), t.Fifth(), t.Seventh(), t.Fifth(), t.Third()};
            WriteBrokenChord(pen, c, 32, 30, [&](int j) { return line[j % 6]; });
            return;
        }
        // The root appears in the straight figure only when HarmonyBassOff() is true; otherwise
        // the seventh takes its place on the first step.
        const std::array<int, 8> line{bassOff ? t.Root() : t.Seventh(),
                                      t.Fifth(),
                                      t.Third(),
                                      t.Fifth(),
                                      t.Seventh(),
                                      t.Third(),
                                      t.Fifth(),
                                      t.Seventh()};
        WriteBrokenChord(pen, c, 48, 47, [&](int j) { return line[j % 8]; });
    });
}

void WriteArpeggio16(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            const std::array<int, 6> line{t.Root(), t.Third(), t.Fifth(), t.Seventh(), t.Third(), t.Fifth()};
            WriteBrokenChord(pen, c, 32, 30, [&](int j) { return line[j % 6]; });
            return;
        }
        // Later in the tune a chord may run twice as fast, an octave up on its way back.
        bool fast = OneIn(3) && c.index > 7;
        // The OneIn(3) draw comes before the index test, so it is also made for the early chords
        // that cannot run fast; swapping the two would change the sequence of random numbers. The
        // fast figure takes 8 * 12 = 96 ticks and the normal one 8 * 24 = 192.
        const std::array<int, 8> line =
            fast ? std::array<int, 8>{t.Root(),   t.Third(),   t.Fifth(),   t.Seventh(),
                                      t.Root(12), t.Third(12), t.Fifth(12), t.Seventh(12)}
                 : std::array<int, 8>{t.Root(),  t.Third(), t.Fifth(),   t.Seventh(),
                                      t.Third(), t.Fifth(), t.Seventh(), t.Root(12)};
        WriteBrokenChord(pen, c, fast ? 12 : 24, fast ? 11 : 23, [&](int j) { return line[j % 8]; });
    });
}

void WriteSporadicArpeggio(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // One draw decides for the whole chord, so about half of the chords stay silent.
        bool play = RandomBetween(1, 2) == 2;
        if (triplet) {
            int steps = c.length / 32;
            // Only a chord of six whole triplet steps can sound, that is a length of 192 to 223
            // ticks.
            play = play && steps == 6;
            WriteBrokenChord(pen, c, 32, 30, [&](int j) {
                switch (j % 6) {
                case 1:
                case 4:
                    return play ? t.Third() : 0;
                case 2:
                case 5:
                    return play ? t.Fifth() : 0;
                default:
                    // The higher root is drawn separately for steps 0 and 3 of the figure, and the
                    // draw is made even when the chord is silent.
                    return OneIn(4) && play ? t.Root(12) : 0;
                }
            });
            return;
        }
        int steps = c.length / 48;
        const std::array<int, 4> line{0, t.Root(12), t.Third(), t.Fifth()};
        WriteBrokenChord(pen, c, 48, 47, [&](int j) {
            // Chords of four or seven whole eighths can sound, and one of seven plays just its
            // first four steps. The figure opens with a silent step, so the root enters 48 ticks
            // after the chord starts.
            bool sounds = play && (steps == 4 || (steps == 7 && j < 4));
            return sounds ? line[j % 4] : 0;
        });
    });
}

void WriteLowArpeggio(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            const std::array<int, 6> line{t.Root(-24), t.Root(-12),  t.Third(-12),
                                          t.Root(-12), t.Fifth(-12), t.Root(-12)};
            WriteBrokenChord(pen, c, 32, 30, [&](int j) { return line[j % 6]; });
            return;
        }
        // The table holds seven of the eight steps. The last is drawn anew each time it comes
        // round, and the test on j % 8 keeps the index inside the array.
        const std::array<int, 7> line{t.Root(-24), t.Root(-12), t.Third(-12), t.Root(-12),
                                      t.Root(),    t.Root(-12), t.Third(-12)};
        WriteBrokenChord(pen, c, 48, 47, [&](int j) {
            if (j % 8 < 7)
                return line[j % 8];
            return OneIn(2) ? t.Root() : t.Root(-12);
        });
    });
}

// Plays one note per quarter from four slots picked for each chord. The slots start on the chord
// tone close to the last remembered pitch, which makes the line move in small steps across chord
// changes.
void WriteMelodicLine(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    constexpr int kNear = 2;
    constexpr int kWeakWeight = 5;
    // Close means at most two semitones either way. The third is tested before the root and the
    // root before the fifth, so the earlier one wins when several are close.
    auto near = [](int pitch, int tone) { return pitch >= tone - kNear && pitch <= tone + kNear; };
    // The line starts near where the previous chord's line ended.
    int from = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        std::array<int, 4> slots;
        if (near(from, t.Third()))
            slots = {t.Third(), t.Fifth(-2), t.Fifth(), t.Fifth()};
        else if (near(from, t.Root()))
            slots = {t.Root(), t.Root(2), t.Third(), t.Fifth(-2)};
        else if (near(from, t.Fifth()))
            slots = {t.Fifth(), t.Fifth(), t.Fifth(-2), t.Third()};
        else
            slots = {t.Third(), t.Fifth(-2), t.Fifth(), t.Fifth(-2)};
        ScaleString scale;
        GetScaleString(c.tones.code, scale);
        // Slot 0 is skipped because it is already a plain chord tone; a later slot that the scale
        // weighs below 5 becomes the third.
        for (size_t k = 1; k < slots.size(); ++k)
            if (scale.Weight(slots[k]) < kWeakWeight)
                slots[k] = t.Third();

        int quarters = c.length / 96;
        // A remainder of at least an eighth earns a shorter last note: 240 ticks give 2 quarters
        // and 48 over, so 3 notes, the last of 47 ticks.
        int notes = quarters + (c.length % 96 >= 48 ? 1 : 0);
        int lastPitch = 0;
        for (int k = 0; k < notes; ++k) {
            lastPitch = slots[static_cast<size_t>(k % 4)];
            // The velocity falls between 34 and 43, drawn for each note.
            pen.Note(c.start + int64_t{k} * 96, lastPitch, 44 - RandomBetween(1, 10), k < quarters ? 95 : 47);
        }
        // A chord with no notes or more than four leaves the remembered pitch as it was, so the
        // next chord is matched against an older one.
        if (notes >= 1 && notes <= 4)
            from = lastPitch;
    });
}

namespace {

// Codes of the "ARPECOMP" figure: 0 is silent, 10 strums the chord, the others name a tone.
constexpr int kCompSilent = 0;
constexpr int kCompStrum = 10;

// The code of figure step 1 to 7 by its draw: rnd(1, 8) for steps 2, 4, 6 and 7, rnd(1, 20) for the
// odd steps before.
constexpr std::array<int, 8> kCompEvenCodes{8, 8, 3, 5, 8, 3, 5, kCompStrum};
// Repeated codes act as weights: here the strum fills 2 places of 8, against 1 of 8 for steps 2
// and 6.
constexpr std::array<int, 8> kCompFourCodes{kCompStrum, 8, 3, 5, 8, 3, 5, kCompStrum};
constexpr std::array<int, 8> kCompLastCodes{1, 8, 8, 3, 5, 8, 3, 5};
// Code 8 has 4 places of 20, codes 3 and 5 have 3 each, and silence and the strum 1 each.
constexpr std::array<int, 20> kCompOddCodes{8, 8, 3, 5, 2, 4,           6, 7, 3, 5,
                                            2, 4, 6, 7, 8, kCompSilent, 3, 5, 8, kCompStrum};

// Each call makes a fresh draw. The ranges begin at 1, hence the subtraction, and each upper bound
// must match the size of its array.
int CompStepCode(int step) {
    switch (step) {
    case 2:
    case 6:
        return kCompEvenCodes[static_cast<size_t>(RandomBetween(1, 8) - 1)];
    case 4:
        return kCompFourCodes[static_cast<size_t>(RandomBetween(1, 8) - 1)];
    case 7:
        return kCompLastCodes[static_cast<size_t>(RandomBetween(1, 8) - 1)];
    default:
        return kCompOddCodes[static_cast<size_t>(RandomBetween(1, 20) - 1)];
    }
}

using enum ChordToneName;

// The tone of each code below the strum.
constexpr ChordToneStep kCompTones[kCompStrum] = {
    {kNone, 0},  {kRoot, 0},  {kRoot, 2},    {kThird, 0}, {kFifth, -2},
    {kFifth, 0}, {kFifth, 0}, {kSeventh, 0}, {kRoot, 12}, {kNone, 0},
};

// The strum code lies just past the end of the tone table, so the range check gives it 0. Codes 5
// and 6 yield the same tone.
int CompTone(int code, const HarmonyTones& t) {
    return code >= 0 && code < kCompStrum ? t.Of(kCompTones[code]) : 0;
}

} // namespace

// Draws one figure of eight codes for the whole track and repeats it over each chord, with further
// chances per chord and per step to vary it. The order of the draws matters if the same random
// sequence is to give the same track.
void WriteArpeggioComp(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    // The track's own figure and chances, drawn once.
    int m = RandomBetween(4, 8);
    // Single tones are lowered by one or two octaves, the same for the whole track.
    int o = 12 * RandomBetween(1, 2);
    std::array<int, 8> figure{};
    figure[0] = OneIn(2) ? 1 : kCompStrum;
    for (int s = 1; s < 8; ++s) {
        int code = CompStepCode(s);
        // A code equal to the one before it is drawn again, so neighbours in the figure normally
        // differ; after 100 tries the repeat is kept. The last step is not compared with the
        // first.
        for (int tries = 0; code == figure[static_cast<size_t>(s - 1)] && tries < kRedrawLimit; ++tries)
            code = CompStepCode(s);
        figure[static_cast<size_t>(s)] = code;
    }
    int q = RandomBetween(4, 16);

    int step = IsTripletPlay() ? 32 : 48;
    int half = step / 2;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        auto strum = [&](int64_t tick, int duration) {
            pen.Chord(tick, {t.Root(-12), t.Third(-12), t.Fifth(-12), t.Root()}, 64, duration, 4);
        };
        // With a chance between 1 in 4 and 1 in 16, fixed for the track, the chord is a single
        // held strum and the figure is skipped.
        if (OneIn(q)) {
            strum(c.start, c.length - 2);
            return;
        }
        // The division drops any remainder: 240 ticks hold 7 triplet steps of 32, and the last 16
        // ticks stay empty.
        int steps = c.length / step;
        for (int j = 0; j < steps; ++j) {
            int64_t tick = c.start + int64_t{j} * step;
            int code = figure[static_cast<size_t>(j % 8)];
            int tone = CompTone(code, t);
            bool strummed = code == kCompStrum;
            // At the start of each pass through the figure the root may replace whatever was
            // planned, even a strum. The chance is 1 in m / 2, so 1 in 2 for m = 5 and 1 in 4 for
            // m = 8.
            if (RandomBetween(1, m / 2) == 1 && j % 8 == 0) {
                tone = t.Root();
                strummed = false;
            } else if (j % 4 == 0 || j % 2 == 1) {
                // This draw can add a strum but not remove one. Steps 2 and 6 of the figure do not
                // get here and keep their own code.
                bool drawn = OneIn(m);
                strummed = strummed || drawn;
            }
            if (strummed) {
                strum(tick, step - 2);
                continue;
            }
            // Silence has to stay 0; subtracting the octaves would turn it into a negative pitch.
            int pitch = tone == 0 ? 0 : tone - o;
            // One note in eight or so is split into two halves, approached from a semitone below.
            // At a step of 48 each half sounds for 22 ticks. The lower limit also keeps silent
            // steps out.
            if (OneIn(8) && pitch >= 13) {
                pen.Note(tick, pitch - 1, 64, half - 2);
                pen.Note(tick + half, pitch, 64, half - 2);
            } else {
                pen.Note(tick, pitch, 64, step - 2);
            }
        }
    });
}

} // namespace zep
