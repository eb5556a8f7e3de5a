// Later harmony types of dance rhythms: "RAGTIME", "Bossanova", "Latin", "Rhythmic Latin" and
// "Trans".

#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyFigures.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "music/common/Chance.h"

#include <algorithm>

namespace zep {

namespace {

// Writes five dance accompaniments chord by chord, timed in ticks of 96 to a quarter and 384 to a
// bar. Each public writer opens a HarmonyPen on its channel, walks the tune through
// ForEachHarmonyChord and turns the chord's tones into pitches by semitone offsets. Apart from
// ragtime, the writers ask IsTripletPlay once, then let the chord's length choose between a
// rhythmic figure and a plainer fallback. Ragtime and Latin also carry a counter from one chord to
// the next, so their result depends on the chords being visited in order.
constexpr int kVelocity = 64;

bool IsBarLong(const HarmonyChord& c) {
    return c.length == 384 || c.length == 768;
}

// Half a bar, a bar or two: the lengths the latin figures are made for.
bool HasFigure(const HarmonyChord& c) {
    return c.length == 192 || IsBarLong(c);
}

// Calls bar(tick) at every 384 ticks of the chord.
template <class Bar> void ForEachBar(const HarmonyChord& c, Bar bar) {
    // The callers come here only with chords of 384 or 768 ticks, so the steps divide the chord
    // exactly and a bar figure cannot run past its end.
    ForEachStep(c, 384, [&](int, int64_t tick) { bar(tick); });
}

// The closing figure of "RAGTIME", cut at the end of the chord so that a short last chord does not
// ring past the tune.
void RagtimeEnding(HarmonyPen& pen, const HarmonyChord& c) {
    HarmonyTones t(c.tones);
    int64_t end = c.start + c.length - 1;
    auto fit = [&](int at, int duration) {
        // Gives the wanted duration or what is left up to one tick before the chord's end,
        // whichever is shorter. In a chord of 192, the note at 96 asks for 190 and gets 191 - 96 =
        // 95.
        return static_cast<int>(std::min<int64_t>(duration, end - (c.start + at)));
    };
    auto note = [&](int at, int pitch, int duration) {
        // A start beyond the end makes the fitted length negative, and such a note is dropped: in
        // a chord of 192, the group at 288 comes to 191 - 288 = -97.
        if (fit(at, duration) > 0)
            pen.Note(c.start + at, pitch, kVelocity, fit(at, duration));
    };
    note(0, t.Bass(), 94);
    for (int pitch : {t.Seventh(), t.Third(), t.Root()})
        note(96, pitch, 190);
    for (int pitch : {t.Bass(), t.Third(), t.Root()})
        note(288, pitch, 177);
    // Longer last chords get one more bass note that fills the remainder; at 768 ticks it lasts
    // 287, again ending a tick early.
    if (c.length > 480)
        note(480, t.Bass(), c.length - 481);
}

// Maps a draw of 1 to 12 to the low note of a ragtime half bar: 1, 2 and 3 give the seventh, third
// or fifth two octaves down, and the other nine values give the plain bass.
int RagtimeBass(int m, const HarmonyTones& t) {
    switch (m) {
    case 1:
        return t.Seventh(-24);
    case 2:
        return t.Third(-24);
    case 3:
        return t.Fifth(-24);
    default:
        return t.Bass();
    }
}

} // namespace

void WriteRagtime(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    int count = static_cast<int>(Workspace.ChordList.size());
    // Quarter chords in a row take turns with bass and chord, starting with the bass.
    int run = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (c.index == count - 1) {
            RagtimeEnding(pen, c);
            return;
        }
        // Read before run is advanced, so three quarter chords in a row see 0, 1 and 2 and play
        // bass, chord, bass. A chord of another length sets run back to 0, and the next quarter
        // chord starts with the bass again.
        bool chordTurn = run % 2 == 1;
        run = c.length == 96 ? run + 1 : 0;
        // Both draws are made once per chord, so the halves of a long chord share the same pattern
        // and the same bass tone.
        int l = RandomBetween(1, 16);
        int m = RandomBetween(1, 12);
        std::initializer_list<int> chord{t.Seventh(), t.Third(), t.Root()};
        // Two of the sixteen values replace the bass and chord alternation in a one-bar chord.
        // Both syncopate and stop at tick 369: value 1 plays short then long (96 and 192), value 2
        // long then short (96 and 288). In chords of other lengths these values fall through to
        // the ordinary pattern.
        if (c.length == 384 && (l == 1 || l == 2)) {
            pen.Note(c.start, t.Bass(), kVelocity, 94);
            pen.Chord(c.start + 96, chord, kVelocity, l == 1 ? 81 : 177);
            if (l == 1)
                pen.Chord(c.start + 192, chord, kVelocity, 177);
            else
                pen.Chord(c.start + 288, chord, kVelocity, 81);
            return;
        }
        ForEachStep(c, 192, [&](int, int64_t tick) {
            if (l == 4) {
                pen.Note(tick, t.Bass(), kVelocity, 94);
                pen.Note(tick + 96, t.Bass(), kVelocity, 94);
            } else {
                pen.Note(tick, RagtimeBass(m, t), kVelocity, 94);
                pen.Chord(tick + 96, chord, kVelocity, 81);
            }
        });
        // A chord of 96 has no full half bar and is played wholly here, while one of 288 has 96
        // left over. The test for more than 2 keeps the duration, rest - 2, positive.
        int rest = c.length % 192;
        if (rest > 2) {
            int64_t tick = c.start + c.length - rest;
            if (chordTurn)
                pen.Chord(tick, chord, kVelocity, rest - 2);
            else
                pen.Note(tick, t.Bass(), kVelocity, rest - 2);
        }
    });
}

void WriteBossanova(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (c.last) {
            pen.Chord(c.start, {t.Seventh(), t.Third(), t.Root()}, 84, c.length - 15);
            return;
        }
        int quarters = c.length / 96;
        if (c.length % 96 == 0 && (quarters == 4 || quarters == 8)) {
            ForEachBar(c, [&](int64_t bar) {
                if (triplet) {
                    // The triplet bar sits on multiples of 32 ticks, and each hit stops 5 ticks
                    // before the next: 155 + 5 = 160, then 59 + 5 = 64. Fifth(-10) is the fifth
                    // raised two semitones and dropped an octave.
                    pen.Chord(bar, {t.Fifth(-10), t.Third(), t.Root()}, 84, 155);
                    pen.Chord(bar + 160, {t.Fifth(-10), t.Third()}, 84, 59);
                    pen.Chord(bar + 224, {t.Fifth(), t.Root()}, 84, 27);
                    PlayHits(pen, bar,
                             {{256, t.Seventh(), 27}, {288, t.Root(12), 27}, {320, t.Fifth(14), 59}}, 84);
                } else {
                    // The straight bar keeps the same order of tones and the 5-tick gaps but moves
                    // the hits to multiples of 24; the last one ends at 312 + 67 = 379.
                    pen.Chord(bar, {t.Fifth(-10), t.Third(), t.Root()}, 84, 163);
                    pen.Chord(bar + 168, {t.Fifth(-10), t.Third()}, 84, 43);
                    pen.Chord(bar + 216, {t.Fifth(), t.Root()}, 84, 43);
                    PlayHits(pen, bar,
                             {{264, t.Seventh(), 19}, {288, t.Root(12), 19}, {312, t.Fifth(14), 67}}, 84);
                }
            });
            return;
        }
        PlayBassThenChord(pen, c, {t.Third(), t.Root(), t.Seventh()}, triplet);
    });
}

void WriteLatin(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    // The two bar figures take turns over the bars of bar-long chords, the clave's two halves.
    int bars = 0;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        auto pair = [&](int at, int duration) {
            pen.Chord(c.start + at, {t.Third(-12), t.Fifth(-12)}, kVelocity, duration);
        };
        if (!triplet && c.length == 192) {
            if (OneIn(2)) {
                pair(48, 134);
            } else {
                pair(48, 38);
                pair(144, 38);
            }
        } else if (!triplet && IsBarLong(c)) {
            for (int bar = 0; bar < c.length; bar += 384) {
                // The count goes up per bar and not per chord: after a 384 chord has used figure
                // 0, a 768 chord plays figure 1 and then figure 0. Half-bar chords leave the count
                // alone.
                if (bars++ % 2 == 0) {
                    pair(bar, 26);
                    pair(bar + 96, 134);
                    pair(bar + 240, 26);
                    pair(bar + 336, 38);
                } else {
                    pair(bar + 48, 134);
                    pair(bar + 192, 26);
                    pair(bar + 288, 26);
                }
            }
        } else {
            // Triplet tunes and chords of other lengths get one held pair.
            pair(0, c.length - 2);
        }
    });
}

void WriteRhythmicLatin(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (!HasFigure(c)) {
            pen.Chord(c.start, {t.Third(-12), t.Fifth(-12)}, kVelocity, c.length - 2);
            return;
        }
        if (triplet) {
            ForEachStep(c, 192, [&](int, int64_t half) {
                // The first and fourth of the six triplet slots are each either one hit of 62
                // ticks or two of 30, drawn anew per half bar, so the total stays 192 either way.
                if (OneIn(3))
                    PlayHits(pen, half, {{0, t.Root(2), 30}, {32, t.Fifth(), 30}}, kVelocity);
                else
                    pen.Chord(half, {t.Root(-12), t.Fifth(-12)}, kVelocity, 62);
                pen.Chord(half + 64, {t.Root(2), t.Third(-12)}, kVelocity, 30);
                if (OneIn(2))
                    pen.Chord(half + 96, {t.Root(-12), t.Fifth(-12)}, kVelocity, 62);
                else
                    PlayHits(pen, half, {{96, t.Fifth(-12), 30}, {128, t.Fifth(), 30}}, kVelocity);
                pen.Chord(half + 160, {t.Root(), t.Third(-12)}, kVelocity, 30);
            });
            return;
        }
        auto halfBar = [&](int64_t at) {
            pen.Chord(at, {t.Fifth(-12), t.Fifth()}, kVelocity, 22);
            pen.Note(at + 48, t.Root(2), kVelocity, 8);
            pen.Chord(at + 72, {t.Fifth(-12), t.Fifth()}, kVelocity, 46);
            PlayHits(pen, at, {{120, t.Root(2), 8}, {168, t.Fifth(), 22}}, kVelocity);
        };
        // The hits after halfBar start at 216, beyond a half-bar chord's end, so such a chord
        // takes only the first part.
        if (c.length == 192) {
            halfBar(c.start);
            return;
        }
        ForEachBar(c, [&](int64_t bar) {
            halfBar(bar);
            PlayHits(pen, bar,
                     {{216, t.Root(), 22}, {264, t.Fifth(), 22}, {288, t.Fifth(), 46}, {336, t.Root(), 46}},
                     kVelocity);
        });
    });
}

void WriteTrans(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    bool triplet = IsTripletPlay();
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        if (triplet) {
            if (!HasFigure(c)) {
                pen.Chord(c.start, {t.Third(), t.Fifth()}, kVelocity, c.length - 2);
                return;
            }
            ForEachStep(c, 192, [&](int, int64_t half) {
                // Drawn once per half bar, so the three offbeats of that half share one pitch.
                int echo = OneIn(2) ? t.Root(25) : 0;
                for (int k = 0; k < 3; ++k) {
                    pen.Note(half + 64 * k, t.Root(24), kVelocity, 30);
                    pen.Note(half + 64 * k + 32, echo, kVelocity, 30);
                }
            });
            return;
        }
        if (c.length == 192) {
            // Half the time this is a run of eight short notes, each choosing its octave by chance
            // and every second one a semitone up. Otherwise five draws in six give three fading
            // notes at 0, 72 and 144; the remaining draw, about one chord in twelve, leaves the
            // chord silent.
            if (OneIn(2)) {
                ForEachStep(c, 24, [&](int j, int64_t tick) {
                    int pitch = (OneIn(2) ? t.Root(24) : t.Root(12)) + j % 2;
                    pen.Note(tick, pitch, 58, 8);
                });
            } else if (!OneIn(6)) {
                pen.Note(c.start, t.Root(24), 58, 32);
                pen.Note(c.start + 72, t.Root(24), 48, 32);
                if (OneIn(4))
                    pen.Note(c.start + 144, t.Seventh(12), 48, 32);
                else
                    pen.Note(c.start + 144, t.Root(24), 38, 32);
            }
            return;
        }
        if (IsBarLong(c)) {
            ForEachBar(c, [&](int64_t bar) {
                PlayHits(pen, bar, {{0, t.Root(24), 32}, {72, t.Root(24), 32}, {144, t.Root(24), 32}}, 58);
                // From here on each note draws its own velocity between 48 and 58, while the three
                // opening hits stay at 58.
                pen.Note(bar + 192, t.Root(25), 58 - RandomBetween(0, 10), 8);
                for (int pairAt : {240, 312}) {
                    pen.Note(bar + pairAt, t.Root(24), 58 - RandomBetween(0, 10), 8);
                    pen.Note(bar + pairAt + 24, t.Root(25), 58 - RandomBetween(0, 10), 32);
                }
            });
            return;
        }
        // Chords of other lengths get a single soft, short note or nothing, at even odds.
        if (OneIn(2))
            pen.Note(c.start, t.Root(24), 38, 20);
    });
}

} // namespace zep
