// "Pops Arpegio": broken chords whose register and tones follow the bar's section.

#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyFigures.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "music/common/Chance.h"
#include "style/TuneTicks.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

// Builds a broken-chord track chord by chord, choosing each figure from the chord's length, its
// section letter and random draws. WritePopsArpeggio fixes the track-wide choices once, and
// PopsChord then turns a chord into a PopsTones set adjusted for its section. Chords of whole bars
// go on to PopsBar, which picks one of six figures and may rewrite that set for the following bars
// of the same chord. Triplet beat bypasses all of this and plays its own up-and-down line.
constexpr int kVelocity = 64;
constexpr int kSoft = 54;

// The track's choices of how sections "A", "C" and "D" play.
struct PopsChoices {
    bool rampChordsInD = false;
    bool highA = false;
    bool rampNotesInC = false;
    // Counts only together with highA; without it section A keeps its plain seventh.
    bool seventhInA = false;
};

// The five tones of a chord; 0 is a tone left silent.
struct PopsTones {
    int s = 0;
    int u = 0;
    int q = 0;
    int t = 0;
    int f = 0;
};

int Moved(int tone, int semitones) {
    // Zero must stay zero: a silent tone moved by 12 would otherwise become pitch 12 and sound.
    return tone == 0 ? 0 : tone + semitones;
}

PopsTones PlainTones(const HarmonyTones& t) {
    // The braces fill s, u, q, t and f in that order, so reordering the fields would shuffle the
    // tones.
    return {t.Root(-24), t.Third(-12), t.Fifth(-12), t.Seventh(-12), t.Fifth()};
}

PopsTones SectionTones(const HarmonyTones& t, char letter, const PopsChoices& choices) {
    PopsTones p = PlainTones(t);
    if (letter == 'B') {
        for (int* tone : {&p.s, &p.u, &p.q, &p.t, &p.f})
            *tone = Moved(*tone, 12);
    } else if (letter == 'A' && choices.highA) {
        p.s = Moved(p.s, 12);
        p.u = Moved(p.u, 12);
        // A silent q also steers PopsBar, whose fourth figure plays another second beat when q is
        // 0.
        p.q = 0;
        p.f = 0;
        p.t = choices.seventhInA ? Moved(p.t, 12) : 0;
    } else if (letter == 'C') {
        p.q = 0;
        p.f = 0;
    }
    return p;
}

// The eighths that swell bar after bar stop at the loudest a note can be.
int Swell(int eighth) {
    // Eighth 0 gives 14 and eighth 11 gives 124; eighth 12 would give 134 and is held at 127.
    return std::min(14 + 10 * eighth, 127);
}

// A note whose velocity is 64 less a draw of up to `cut` (from `least`); a silent tone draws none.
void CutNote(HarmonyPen& pen, int64_t tick, int pitch, int duration, int least, int cut) {
    if (pitch > 0)
        pen.Note(tick, pitch, kVelocity - RandomBetween(least, cut), duration);
}

// Low tones soft, upper tones full.
void QuarterChord(HarmonyPen& pen, int64_t tick, const PopsTones& p, std::initializer_list<int> upper,
                  int duration) {
    PlayTogether(pen, tick, {p.s, p.u}, kSoft, duration);
    for (int pitch : upper)
        if (pitch > 0)
            pen.Note(tick, pitch, kVelocity, duration);
}

// One bar of the figures of long chords; it may set tones back for the bars after it.
void PopsBar(HarmonyPen& pen, int64_t at, PopsTones& p, const HarmonyTones& t) {
    // Each draw is made only when the ones before it failed, so the six figures come up about 1/3,
    // 1/3, 1/6, 1/12, 1/24 and 1/24 of the time. A new branch would shift the odds of those after
    // it.
    if (OneIn(3)) {
        const std::array<int, 8> line{p.s, p.u, p.q, p.u, p.t, p.u, p.q, p.u};
        // The notes ring over each other but none passes tick 383 of the bar: the fifth starts at
        // 192 and lasts 191.
        const std::array<int, 8> lengths{383, 95, 191, 95, 191, 95, 95, 47};
        for (int k = 0; k < 8; ++k) {
            // Velocity is 49 to 54 for the first note, 57 to 64 for the next three and 60 to 64
            // for the rest.
            int cut = k == 0 ? 15 : k < 4 ? 7 : 4;
            CutNote(pen, at + kEighthTicks * k, line[static_cast<size_t>(k)], lengths[static_cast<size_t>(k)],
                    k == 0 ? 10 : 0, cut);
        }
    } else if (OneIn(2)) {
        pen.Note(at, p.s, kSoft, 239);
        PlayHits(pen, at, {{48, p.q, 191}, {96, Moved(p.s, 24), 143}}, kVelocity);
        pen.Note(at + 240, p.s, kSoft, 143);
        PlayHits(pen, at, {{288, p.q, 95}, {336, Moved(p.s, 24), 47}}, kVelocity);
    } else if (OneIn(2)) {
        // Velocities 14, 24, 34 and 44 lead into the held chord at 64 on the half bar.
        for (int k = 0; k < 4; ++k)
            PlayTogether(pen, at + kEighthTicks * k, {p.s, p.u, p.q, p.t}, 14 + 10 * k, 47);
        PlayTogether(pen, at + 192, {p.s, p.u, p.q, p.t}, kVelocity, 191);
    } else if (OneIn(2)) {
        QuarterChord(pen, at, p, {p.q, p.t}, 95);
        // With q silent there is no tone to pair with its neighbour two semitones up, so t takes
        // the beat instead.
        if (p.q == 0)
            QuarterChord(pen, at + 96, p, {p.t}, 95);
        else
            QuarterChord(pen, at + 96, p, {p.q, Moved(p.q, 2)}, 95);
        QuarterChord(pen, at + 192, p, {p.q}, 95);
        QuarterChord(pen, at + 288, p, {Moved(p.q, -2)}, 95);
        // The set outlives this bar: in section C, where q began as 0, the chord's next bar has
        // its fifth again. The low tones s and u keep their section's octave.
        p.q = t.Fifth(-12);
        p.t = t.Seventh(-12);
    } else if (OneIn(2)) {
        QuarterChord(pen, at, p, {p.q, Moved(p.s, 14)}, 95);
        QuarterChord(pen, at + 96, p, {p.q, Moved(p.s, 12)}, 95);
        QuarterChord(pen, at + 192, p, {p.q, p.t}, 95);
        QuarterChord(pen, at + 288, p, {Moved(p.q, 2)}, 47);
        QuarterChord(pen, at + 336, p, {p.q}, 47);
        p.q = t.Fifth(-12);
        p.t = t.Seventh(-12);
        p.f = t.Fifth();
    } else {
        // Up through the tones, each held to the end of the bar; the cuts alternate after the first.
        CutNote(pen, at, p.s, 383, 10, 15);
        const std::array<int, 7> line{p.q,           p.t, Moved(p.s, 24), Moved(p.u, 12), p.f, Moved(p.t, 12),
                                      Moved(p.s, 36)};
        // Start and length always add up to 383: k = 0 runs from 48 for 335 ticks, k = 6 from 336
        // for 47.
        for (int k = 0; k < 7; ++k)
            CutNote(pen, at + kEighthTicks * (k + 1), line[static_cast<size_t>(k)], 335 - kEighthTicks * k, 0,
                    k % 2 == 0 ? 10 : 5);
    }
}

void PopsChord(HarmonyPen& pen, const HarmonyChord& c, const PopsChoices& choices) {
    HarmonyTones t(c.tones);
    if (c.last) {
        pen.Chord(c.start, {t.Root(-24), t.Third(-12), t.Fifth(-12)}, kVelocity, c.length - 1);
        return;
    }
    char letter = ChordSectionLetter(c.index);
    PopsTones p = SectionTones(t, letter, choices);
    int n = c.length / kEighthTicks;
    bool even = n > 0 && n % 2 == 0;
    if (letter == 'D' && even && choices.rampChordsInD) {
        for (int k = 0; k < n; ++k)
            PlayTogether(pen, c.start + kEighthTicks * k, {p.s, p.u, p.q, p.t}, Swell(k), 47);
    } else if (letter == 'C' && even && choices.rampNotesInC) {
        // In section C q is 0, so a draw of 3 leaves that eighth silent.
        const std::array<int, 4> tones{p.s, p.u, p.q, p.t};
        for (int k = 0; k < n; ++k)
            pen.Note(c.start + kEighthTicks * k, tones[static_cast<size_t>(RandomBetween(1, 4) - 1)],
                     Swell(k), 47);
    } else if (n > 0 && n % 8 == 0) {
        bool hasNextBar = c.index + 1 < Workspace.barSections.Count();
        // The draw sits between the two tests, so moving it changes how many random numbers the
        // track uses.
        if (hasNextBar && OneIn(2) && NextBarChangesSection(c.index)) {
            PlayTogether(pen, c.start, {p.s, p.u, p.q, p.t}, kVelocity, c.length - 1, 2);
            return;
        }
        ForEachStep(c, kBarTicks, [&](int, int64_t bar) { PopsBar(pen, bar, p, t); });
    } else if (n == 4) {
        PlayHits(pen, c.start, {{0, p.s, 191}, {48, p.u, 95}, {96, p.q, 95}, {144, p.u, 47}}, kVelocity);
    } else {
        // Lengths that fit no figure, such as three or six eighths or less than one, get a held
        // block chord.
        PlayTogether(pen, c.start, {p.s, p.u, p.q}, kVelocity, c.length - 1);
    }
}

} // namespace

void WritePopsArpeggio(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    if (IsTripletPlay()) {
        ForEachHarmonyChord([&](const HarmonyChord& c) {
            HarmonyTones t(c.tones);
            int n = c.length / 32;
            // Six steps of 32 make 192 ticks, one pass of the line. Other lengths would break it
            // off, so they get a block chord.
            if (n == 0 || n % 6 != 0) {
                pen.Chord(c.start, {t.Root(-12), t.Third(-12), t.Fifth(-12)}, kVelocity, c.length - 1);
                return;
            }
            pen.Note(c.start, t.Root(-24), kVelocity, c.length - 1);
            const std::array<int, 6> line{t.Root(-12),    t.Third(-12), t.Fifth(-12),
                                          t.Seventh(-12), t.Fifth(-12), t.Third(-12)};
            ForEachStep(c, 32, [&](int j, int64_t tick) {
                pen.Note(tick, line[static_cast<size_t>(j % 6)], kVelocity, 30);
            });
        });
        return;
    }
    // Drawn before the first chord, so sections with the same letter share one treatment through
    // the whole track.
    PopsChoices choices;
    choices.rampChordsInD = RandomBetween(0, 1) == 1;
    choices.highA = RandomBetween(0, 1) == 1;
    choices.rampNotesInC = RandomBetween(0, 1) == 1;
    choices.seventhInA = RandomBetween(1, 2) == 1;
    ForEachHarmonyChord([&](const HarmonyChord& c) { PopsChord(pen, c, choices); });
}

} // namespace zep
