// Harmony types with the colour of a place: "SPANISH", "GAMELAN", "CHINA", the two tangos, "ENKA"
// and "MEAST".

#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyWriters.h"
#include "compose/melody/MelodyPitches.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/Chance.h"

#include <array>

namespace zep {

namespace {

constexpr ChordCode kGamelanScale{"AmPs"};
constexpr ChordCode kChinaScale{"CMPS"};

using enum ChordToneName;

// The fill of "ENKA", a tone a step, before it is moved down; the root at the soft step is softer.
constexpr ChordToneStep kEnkaFill[12] = {
    {kNone, 0},  {kRoot, 12}, {kRoot, 14}, {kThird, 12}, {kRoot, 14}, {kRoot, 12},
    {kFifth, 0}, {kRoot, 0},  {kNone, 0},  {kNone, 0},   {kNone, 0},  {kNone, 0},
};
constexpr int kEnkaSoftStep = 7;

} // namespace

// In triplets a beat has a long chord and a short one 64 ticks later. Straight chords draw once,
// before the steps, so about one in four is tremolo throughout and the others strum sixteenths.
void WriteSpanish(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            ForEachStep(c, 96, [&](int, int64_t tick) {
                pen.Chord(tick, {t.Fifth(), t.Root()}, 84, 60);
                pen.Chord(tick + 64, {t.Third(), t.Root()}, 84, 28);
            });
            return;
        }
        bool tremolo = OneIn(4);
        ForEachStep(c, 24, [&](int j, int64_t tick) {
            if (tremolo) {
                pen.Chord(tick, {t.Fifth(), t.Root()}, 84, 8);
                pen.Chord(tick + 12, {t.Third(), t.Root()}, 84, 8);
            } else {
                // The second sixteenth of every beat is left out.
                int velocity = j % 4 == 1 ? 0 : 84;
                pen.Chord(tick, {t.Root(-12), t.Fifth(-12), t.Third(), t.Fifth()}, velocity, 15, 3);
            }
        });
    });
}

// In triplets the root climbs through three octaves on each beat. Otherwise one of four textures
// is drawn for the whole chord, with chances of about 1/5, 1/5, 3/10 and 3/10, because a later
// draw is made only when the earlier ones fail.
void WriteGamelan(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            ForEachStep(c, 96, [&](int j, int64_t tick) {
                for (int k = 0; k < 3; ++k)
                    pen.Note(tick + 32 * k, t.Root(12 * k), 34 + j, 28);
            });
            return;
        }
        int sixteenths = c.length / 24;
        int eighths = c.length / 48;
        if (OneIn(5)) {
            for (int j = 0; j < sixteenths; ++j) {
                int64_t tick = c.start + int64_t{j} * 24;
                // The step counter starts anew with each chord, so the repeated root swells within
                // it, from 34 to 49 over 384 ticks.
                pen.Note(tick, t.Root(), 34 + j, 8);
                pen.Note(tick + 12, t.Root(), 34 + j, 8);
            }
        } else if (OneIn(4)) {
            for (int j = 0; j < sixteenths; ++j) {
                int64_t tick = c.start + int64_t{j} * 24;
                // Rises twice as fast: to 74 over 384 ticks and 106 over 768. The highest MIDI
                // velocity, 127, leaves room for 42 steps, 1008 ticks.
                pen.Note(tick, t.Root(), 44 + 2 * j, 8);
                pen.Note(tick + 12, t.Fifth(), 44 + 2 * j, 8);
            }
        } else if (OneIn(2)) {
            for (int j = 0; j < eighths; ++j) {
                int64_t tick = c.start + int64_t{j} * 48;
                int tone = RandomScaleNote(kGamelanScale);
                // One draw gives both notes: -11 and +13 put them 24 semitones, two octaves,
                // apart, with the upper one softer.
                pen.Note(tick, tone - 11, 69, 15);
                pen.Note(tick + 24, tone + 13, 49, 15);
            }
        } else {
            for (int j = 0; j < eighths; ++j)
                pen.Note(c.start + int64_t{j} * 48, RandomScaleNote(kGamelanScale) - 11, 32, 15);
        }
    });
}

void WriteChina(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    int step = IsTripletPlay() ? 32 : 24;
    // A note that repeats the one before is left out, across chords too.
    int previous = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        for (int j = 0; j < c.length / step; ++j) {
            int note = RandomScaleNote(kChinaScale) + 1;
            pen.Note(c.start + int64_t{j} * step, note, note == previous ? 0 : 64, 15);
            // Set for a silenced note as well, so of several equal notes in a row only the first
            // is heard.
            previous = note;
        }
    });
}

void WriteTangoAccents(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    bool sevenEight = IsSevenEightMeter();
    // Straight seven-eight counts in eighths, 336 / 48 = 7 steps; elsewhere a step is a quarter.
    int step = triplet || !sevenEight ? 96 : 48;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        int steps = c.length / step;
        // The chord before a new section plays its own figure at the velocity it found.
        bool sectionEnd = NextBarChangesSection(c.index) && (triplet || !sevenEight);
        int shortening = triplet ? 2 : 0;
        for (int j = 0; j < steps; ++j) {
            int64_t tick = c.start + int64_t{j} * step;
            if (sectionEnd) {
                int velocity = pen.LastVelocity();
                // Of every four steps, 1 sounds long and 2 short with the root an octave up; 0 and
                // 3 are silent.
                if (j % 4 == 1)
                    pen.Chord(tick, {t.Third(), t.Fifth(), t.Root()}, velocity, 84, shortening);
                else if (j % 4 == 2)
                    pen.Chord(tick, {t.Third(), t.Fifth(), t.Root(12)}, velocity, 20, shortening);
                continue;
            }
            // Not taken modulo 4: the broken-up step comes once per chord, and steps 4 and later
            // of a long chord play the plain short chord at 44.
            if (j != 3) {
                pen.Chord(tick, {t.Third(), t.Fifth(), t.Root()}, j == 0 ? 64 : 44, 12);
                continue;
            }
            if (triplet) {
                pen.Chord(tick, {t.Third(), t.Fifth(), t.Root()}, 34, 8, 2);
                pen.Chord(tick + 64, {t.Third(), t.Fifth()}, 64, 4, 2);
                pen.Scoop(tick + 68, t.Root(), 64, 1, 0);
            } else {
                int half = step / 2;
                pen.Chord(tick, {t.Third(), t.Fifth(), t.Root()}, 34, 12);
                pen.Chord(tick + half, {t.Third(), t.Fifth()}, 64, 12);
                pen.Scoop(tick + half, t.Root(), 64, 12, 4);
            }
        }
    });
}

void WriteEnka(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool sevenEight = IsSevenEightMeter();
    int fillStep = IsTripletPlay() ? 32 : 48;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        int o = RandomBetween(1, 2);
        // Drawn even in seven-eight, where the result is ignored and the fill is played. Elsewhere
        // about three chords in four are plain quarters, each made short or long by its own draw.
        if (RandomBetween(1, 4) != 1 && !sevenEight) {
            for (int j = 0; j < c.length / 96; ++j) {
                int duration = OneIn(2) ? 16 : 94;
                pen.Chord(c.start + int64_t{j} * 96, {t.Third(), t.Fifth(), t.Root()}, 44, duration, 2);
            }
            return;
        }
        // A fill high above the chord, one or two octaves down.
        int low = -12 * o;
        // The table starts over with each chord. Twelve triplets cover it in 384 ticks, but eight
        // eighths reach only step 7, so the rests at its end come up just in triplets or longer
        // chords.
        for (int j = 0; j < c.length / fillStep; ++j) {
            const ChordToneStep& step = kEnkaFill[j % 12];
            int pitch = t.Of({step.tone, step.semitones + low});
            int velocity = j % 12 == kEnkaSoftStep ? 49 : 64;
            pen.Note(c.start + int64_t{j} * fillStep, pitch, velocity, fillStep - 2);
        }
    });
}

void WriteTangoLine(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    bool sevenEight = IsSevenEightMeter();
    // The section letter of the chords before; a new section opens with a falling line.
    char remembered = 'V';
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        char letter = ChordSectionLetter(c.index);
        // A chord without a letter counts as new in triplets but not in the straight feel. For A,
        // none, A at the start of a track, triplets find three new sections and the straight feel
        // one.
        bool differs =
            triplet ? letter == '\0' || letter != remembered : letter != '\0' && letter != remembered;
        // Two semitones above the fifth when the third in the chord code is 'M', one otherwise: 9
        // or 8 above the root if the fifth is perfect.
        int sixth = c.tones.code.Third() == 'M' ? t.Fifth(2) : t.Fifth(1);
        if (c.length == 384 && differs) {
            if (triplet) {
                const std::array<int, 6> line{t.Root(12), t.Root(12), t.Seventh(),
                                              sixth,      t.Fifth(),  t.Fifth(-2)};
                for (int j = 0; j < 12; ++j)
                    pen.Note(c.start + int64_t{j} * 32, line[static_cast<size_t>(j % 6)], 44, 30);
            } else {
                const std::array<int, 8> line{t.Root(12), t.Root(12),  t.Seventh(), sixth,
                                              t.Fifth(),  t.Fifth(-2), t.Third(),   0};
                bool sixteenths = RandomBetween(1, 2) == 1;
                // Eight sixteenths take 192 ticks and leave the second half of the chord silent;
                // eight eighths take all 384.
                int step = sixteenths ? 24 : 48;
                for (int j = 0; j < 8; ++j)
                    pen.Note(c.start + int64_t{j} * step, line[static_cast<size_t>(j)], 44, step - 1);
            }
        } else if (triplet) {
            pen.Note(c.start, t.Root(), 64, 20);
        } else if (OneIn(2) || sevenEight) {
            pen.Note(c.start, t.Root(), 64, 20);
        } else {
            pen.Note(c.start, t.Root(), 44, 20);
            pen.Note(c.start + c.length / 2, t.Fifth(), 54, 20);
        }
        // Updated whatever was played: if a lettered section opens with a chord that is not 384
        // ticks long, the chords after it with the same letter no longer count as new, and the
        // falling line is not heard.
        if (triplet || letter != '\0')
            remembered = letter;
    });
}

void WriteMiddleEast(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        // A first chord of 384 ticks or more gets both chances, 1/3 and then 1/5 of what is left,
        // about 7 in 15.
        bool run = (c.index == 0 && OneIn(3)) || (c.length >= 384 && OneIn(5));
        if (!run) {
            pen.Scoop(c.start, t.Root(), 49, c.length - 2, (c.length - 2) / 15);
            return;
        }
        // A quick fall onto the root, which then holds to the end of the chord.
        const int fall[] = {12, 11, 8, 7, 3};
        for (int k = 0; k < 5; ++k)
            pen.Note(c.start + 6 * k, t.Root(fall[k]), 64, 4);
        // Enters 6 ticks before the root and overlaps it: in a 384-tick chord it lasts 173 ticks,
        // while the root runs from 36 to 382. Both lengths are positive only for chords of 40
        // ticks or more.
        pen.Note(c.start + 30, t.Root(2), 59, (c.length - 38) / 2);
        pen.Note(c.start + 36, t.Root(), 54, c.length - 38);
    });
}

} // namespace zep
