// Later harmony types that play a line or figure step by step: "RIFF", "MARCH", "Fast Arpeggio",
// "Stroke Riff", "Borero", "Cutting" and "Parade".

#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyFigures.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "music/common/Chance.h"
#include "style/MelodyFigures.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

// Writes seven kinds of track on the same frame: open a pen, walk the chords, and place notes or
// chords on an even grid or along a figure of lengths. They differ in how long they remember their
// place in a figure. WriteToneRiff and WriteCutting keep a counter that runs on across chords
// until a length condition resets it, while WriteStrokeRiff, WriteBolero and WriteParade begin
// again with each chord. The two riff writers make one figure at the start and use it for the
// whole track.
constexpr int kVelocity = 64;

int ToneRiffStep() {
    // Triplet beat wins over the rhythm pattern, since steps of 24 or 48 would miss the triplet
    // grid.
    if (IsTripletPlay())
        return 32;
    switch (CurrentStyle.rhythmPattern) {
    case 2:  // "16BEAT"
    case 8:  // "16BEAT HORSE"
    case 12: // "16BEAT RANDOM"
    case 13: // "TECNO"
        return 24;
    default:
        return 48;
    }
}

int ToneRiffPitch(int code, const HarmonyTones& t) {
    // A code outside the table becomes 0, a silent step, and never reaches the array.
    return code >= 0 && code <= kLastToneCode ? t.Of(kToneCodeSteps[code]) : 0;
}

using enum ChordToneName;

struct StrokeTones {
    int first;
    int second;
    // Tells an unknown code from a rest: both have zero tones, but only an unknown one makes the
    // caller keep the tones before.
    bool known;
};

// The two tones of "Stroke Riff" codes 1..7; code 3 rests.
constexpr ChordToneStep kStrokeRiffSteps[][2] = {
    {{kThird, 0}, {kRoot, 0}},   {{kFifth, -2}, {kRoot, 0}},   {{kNone, 0}, {kNone, 0}},
    {{kRoot, 0}, {kThird, -12}}, {{kThird, 0}, {kSeventh, 0}}, {{kRoot, 0}, {kFifth, 0}},
    {{kFifth, -12}, {kRoot, 2}},
};

StrokeTones StrokeRiffTones(int code, const HarmonyTones& t) {
    if (code < 1 || code > static_cast<int>(std::size(kStrokeRiffSteps)))
        return {0, 0, false};
    // Codes count from 1, so code 7 reads the last row, index 6.
    const auto& steps = kStrokeRiffSteps[code - 1];
    return {t.Of(steps[0]), t.Of(steps[1]), true};
}

// h of "Cutting": a whole tone above the root, lowered until it weighs enough in the chord.
int CuttingTone(const ChordTones& chord) {
    int h = chord.root + 2;
    // From root 60 it tries 62, 61, 60 and so on down to 51, stopping at the first with a weight
    // of 5 or more. If none has it, the result is 50, an octave below the start.
    for (int down = 0; down < 12 && chord.ScaleWeight(h) < 5; ++down)
        --h;
    return h;
}

} // namespace

void WriteToneRiff(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    int step = ToneRiffStep();
    ToneFigure codes{};
    MakeToneFigure(codes);
    // One or two bars of 384 ticks, drawn once for the track.
    int riffLength = 384 * RandomBetween(1, 2);
    int position = 0;
    int running = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        // The chord that would reach the riff's length restarts the figure and counts as the first
        // of the new run. With a length of 768 and chords of 192, the fourth chord restarts it.
        if (running + c.length >= riffLength) {
            position = 0;
            running = c.length;
        } else {
            running += c.length;
        }
        HarmonyTones t(c.tones);
        ForEachStep(c, step, [&](int, int64_t tick) {
            // Long chords run past the figure's end: it wraps.
            int code = codes[static_cast<size_t>(position % kToneFigureSteps)];
            ++position;
            pen.Note(tick, ToneRiffPitch(code, t), kVelocity, 15);
        });
    });
}

void WriteMarch(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // The chord is given as seventh, third and root; the fifth is left out of it.
        PlayBassThenChord(pen, c, {t.Seventh(), t.Third(), t.Root()}, triplet);
    });
}

void WriteFastArpeggio(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        ForEachStep(c, triplet ? 16 : 24, [&](int, int64_t tick) {
            // The root sounds at its own pitch or one or two octaves higher, drawn anew for each
            // step.
            int pitch = t.Root(12 * RandomBetween(0, 2));
            int velocity = 34 + RandomBetween(0, 20);
            pen.Note(tick, pitch, velocity, triplet ? 6 : 14);
        });
    });
}

void WriteStrokeRiff(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    StepFigure codes{};
    StepFigure lengths{};
    MakeStepFigure(codes, lengths);
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // Drawn for each chord, so in straight time the same figure sometimes plays at half speed.
        int step = triplet ? 32 : (OneIn(3) ? 48 : 24);
        int64_t end = c.start + c.length;
        int64_t at = c.start;
        // Each chord starts from silence: an unknown code at its head plays no tone left over from
        // the chord before.
        StrokeTones tones{0, 0, true};
        for (int k = 0; at < end; ++k) {
            // A length of 0 or less ends the figure, which starts again; an empty one plays nothing.
            int index = k % kStepFigureSteps;
            int length = lengths[static_cast<size_t>(index)];
            if (length <= 0) {
                if (index == 0)
                    break;
                // The loop's own increment still runs after continue, so -1 brings k back to 0.
                k = -1;
                continue;
            }
            StrokeTones next = StrokeRiffTones(codes[static_cast<size_t>(index)], t);
            if (next.known)
                tones = next;
            // The last element is cut at the chord's end: a length of 4 at step 48 asks for 192
            // ticks but gets 96 if only 96 remain.
            int64_t span = std::min<int64_t>(int64_t{length} * step, end - at);
            // Eight ticks of gap part the strokes. A span of 8 or less plays nothing, yet the
            // position still moves past it.
            int duration = static_cast<int>(span) - 8;
            if (duration > 0) {
                pen.Note(at, tones.first, kVelocity, duration);
                pen.Note(at, tones.second, kVelocity, duration);
            }
            at += span;
        }
    });
}

void WriteBolero(int channel, MidiTrackData& track) {
    static constexpr std::array<int, 18> kSounds{1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0};
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        ForEachStep(c, triplet ? 16 : 24, [&](int j, int64_t tick) {
            // A straight chord of 384 ticks has 16 steps and never reaches the last two entries;
            // in triplets it has 24 and wraps after the eighteenth.
            if (kSounds[static_cast<size_t>(j % 18)] == 1)
                pen.Note(tick, t.Fifth(), kVelocity, triplet ? 14 : 22);
        });
    });
}

void WriteCutting(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    int step = triplet ? 32 : 48;
    int count = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // A chord of a bar or more starts the figure anew, while shorter ones go on from the count
        // before. Two chords of 192 ticks in straight time take steps 0 to 3 and 4 to 7 when the
        // count starts at 0.
        if (c.length >= 384)
            count = 0;
        char letter = ChordSectionLetter(c.index);
        bool offbeatsOnly = letter == 'B' || letter == '\0';
        int h = CuttingTone(c.tones);
        ForEachStep(c, step, [&](int, int64_t tick) {
            // Counted before the section is looked at, so the place in the figure moves on even
            // while only off-beats play.
            int n = count++;
            auto triad = [&](int duration) {
                pen.Chord(tick, {t.Fifth(), t.Third(), t.Root()}, kVelocity, duration);
            };
            if (offbeatsOnly) {
                if (n % 2 == 1)
                    triad(24);
                return;
            }
            if (triplet) {
                // Twelve steps of 32 fill one bar. The closing notes, third, h and root, last 46
                // ticks and so overlap the next step.
                switch (n % 12) {
                case 2:
                case 6:
                case 8:
                    triad(24);
                    break;
                case 9:
                    pen.Note(tick, t.Third(), kVelocity, 46);
                    break;
                case 10:
                    pen.Note(tick, h, kVelocity, 46);
                    break;
                case 11:
                    pen.Note(tick, t.Root(), kVelocity, 46);
                    break;
                default:
                    break;
                }
                return;
            }
            // Sixteen steps of 48 span two bars. Steps 2, 3, 5 and 6 are clipped to 5 ticks, and
            // steps 1, 4, 8, 9 and 11 fall to the default chord of 24.
            switch (n % 16) {
            case 0:
            case 7:
            case 10:
            case 12:
                break;
            case 2:
            case 3:
            case 5:
            case 6:
                triad(5);
                break;
            // The last three steps walk third, h and root, each doubled an octave below.
            case 13:
                pen.Chord(tick, {t.Third(-12), t.Third()}, kVelocity, 46);
                break;
            case 14:
                pen.Chord(tick, {h - 12, h}, kVelocity, 46);
                break;
            case 15:
                pen.Chord(tick, {t.Root(-12), t.Root()}, kVelocity, 46);
                break;
            default:
                triad(24);
                break;
            }
        });
    });
}

namespace {

// The two figures of "Parade", a tone a sixteenth; the first plays one chord in three.
constexpr ChordToneStep kParadeFirst[16] = {
    {kRoot, 0}, {kNone, 0}, {kThird, 0}, {kFifth, -2}, {kFifth, 0}, {kNone, 0},  {kRoot, 0},    {kNone, 0},
    {kRoot, 0}, {kRoot, 2}, {kThird, 0}, {kFifth, -3}, {kFifth, 0}, {kFifth, 2}, {kSeventh, 0}, {kRoot, 12},
};
constexpr ChordToneStep kParadeSecond[16] = {
    {kRoot, 0},  {kNone, 0}, {kThird, 0}, {kFifth, -2}, {kFifth, 0}, {kNone, 0}, {kRoot, 0},  {kNone, 0},
    {kThird, 0}, {kNone, 0}, {kFifth, 2}, {kFifth, 0},  {kThird, 0}, {kRoot, 2}, {kThird, 0}, {kRoot, 0},
};

} // namespace

void WriteParade(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // Drawn once for each chord, so a long chord repeats one figure and does not mix the two.
        const ChordToneStep* figure = OneIn(3) ? kParadeFirst : kParadeSecond;
        ForEachStep(c, triplet ? 32 : 24, [&](int j, int64_t tick) {
            // Sixteen steps of 24 fill a bar. In triplets a bar has only 12 steps, so the last
            // four tones wait for longer chords.
            int pitch = t.Of(figure[j % 16]);
            pen.Note(tick, pitch, kVelocity, 15);
        });
    });
}

} // namespace zep
