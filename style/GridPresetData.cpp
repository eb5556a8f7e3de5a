// The cells of the built-in grid presets, one row of steps a line ('x' sounds, 't' ties the step
// to the one before). Steps are sixteenths of a 4/4 bar.
//
// Rows of the harmony and bass grids under the default assignments (the Harmony(Sub) grid uses
// those of Harmony(Main)):
//   0 sixth below   1 seventh below   2 root   3 second   4 third   5 fourth   6 fifth
//   7 sixth         8 seventh         9 root + 8ve   10 ninth   11 third + 8ve   12 eleventh
//   13 fifth + 8ve
// The bass plays the same degrees with the bass note as its root, two octaves lower.
// Rows of the drum grid under the default assignments:
//   0 bass drum 2   1 bass drum 1   2 snare   3 hand clap   4 electric snare   5 closed hi-hat
//   6 pedal hi-hat   7 low tom   8 open hi-hat   9 crash   10 high tom   11 ride   12 tambourine
//   13 ride 2

#include "style/GridPresetData.h"

#include "style/CustomGrid.h"

namespace zep {

namespace {

constexpr int kMain = kGridModeHarmonyMain;
constexpr int kSub = kGridModeHarmonySub;
constexpr int kDrums = kGridModeDrums;
constexpr int kBass = kGridModeBass;

// clang-format off
std::vector<GridPresetData> MakePresets() {
    using enum GridSetting;
    return {
        // A sparse broken chord that climbs into the ninth and the tenth: drops in a dark cave.
        {"MysteryCaveMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 4, "..............x."},
               { 6, "...x.........x.."},
               { 9, "......x........."},
               {10, "........x......."},
               {11, "...........x...."},
           }}},
         false},

        // Piano stabs on one, the and of two, three and the and of four, the off-beats inverted.
        {"70sPopsMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x.......x......."},
               { 4, "x.....x.x.....x."},
               { 6, "x.....x.x.....x."},
               { 9, "......x.......x."},
           }}},
         false},

        // Syncopated kick, snare and clap on the backbeat, sixteenth hats opening at the end.
        {"90sPopsDrums",
         {},
         {{kDrums, 0,
           {
               //    0123456789012345
               { 1, "x.....x...x....x"},
               { 2, "....x.......x..."},
               { 3, "............x..."},
               { 5, "x.xxx.x.x.xxx..."},
               { 8, "..............x."},
               {12, "....x.......x..."},
           }}},
         false},

        // Kick on one and three, snare on the backbeat, the hi-hat chopping every off-beat.
        {"SkaDrums",
         {},
         {{kDrums, 0,
           {
               //    0123456789012345
               { 1, "x.......x......."},
               { 2, "....x.......x..."},
               { 5, "..x...x...x...x."},
           }}},
         false},

        // A sixteen-beat: running hats, a pushed kick and a snare pick-up into the next bar.
        {"JpopDuoDrums",
         {},
         {{kDrums, 0,
           {
               //    0123456789012345
               { 1, "x..x....x.x....."},
               { 2, "....x.......x..x"},
               { 5, "xxxxxxxxxxxxxx.."},
               { 8, "..............x."},
           }}},
         false},

        // A flowing line of fifths, octaves and ninths rising and falling like a caravan song.
        {"SilkRoadSub",
         {},
         {{kSub, 0,
           {
               //    0123456789012345
               { 2, "x.............x."},
               { 3, "............x..."},
               { 6, "..x.......x..x.."},
               { 9, "....x....x.....x"},
               {10, ".....x..x......."},
               {13, "......x........."},
           }}},
         false},

        {"ParroGlintMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 0, "....x.....x....."},
               { 1, "....x.....x.x..."},
               { 2, "..x.x...x.x.x.x."},
               { 4, "..x.....x...x.x."},
               { 6, "..x.....x.....x."},
           },
           "t....tt....t.t.t",
           {{0, 2}, {1, 4}}},
          {kMain, 1,
           {
               //    0123456789012345
               { 2, "..x.xx.........."},
               { 4, "..x.xxx...x.xxx."},
               { 6, "..x.xxx...x.xxx."},
               { 9, "......x...x.x.x."},
           },
           "tt.t...ttt.t...t"}},
         true},

        // An open fifth over the low fifth held for a beat, then a pentatonic run of sixteenths and
        // long tones: a drone with a plucked melody over it.
        {"SilkRoadMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 1, "x..............."},
               { 2, "x..............."},
               { 3, "...............x"},
               { 6, "x...x...x...x..."},
               { 7, ".....x.....x...."},
               { 9, "......x.x......."},
               {10, ".......x........"},
           },
           ".ttt.....tt..tt.",
           {{1, 4}}}},
         true},

        // Two-handed sixteenth comping: low triads and high triads answering each other, some
        // held over the next sixteenth.
        {"90sPopsMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x....x.x..x...x."},
               { 4, "x....x.x..x...x."},
               { 6, "x....x.x..x...x."},
               { 9, "..x.x.......xx.x"},
               {11, "..x.x.......xx.x"},
               {13, "..x.x.......xx.x"},
           },
           "...t..t.t......."}},
         true},

        // Finger-picked folk guitar: root and octave on the beats, the fifth between, each tone
        // let ring for an eighth, and a strum leading into the next bar.
        {"AgainstWarSongMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x.......x......."},
               { 4, "...............x"},
               { 6, "..x...x...x..x.x"},
               { 9, "x...x...x...x..x"},
               {11, "....x.......x..."},
           },
           ".t.t.t.t.t.t..t."}},
         true},

        // A rising arpeggio of eighths like a bird call, then quiet for the rest of the bar.
        {"ForestMusicMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 6, "..x............."},
               { 9, "....x..........."},
               {11, "......x........."},
               {13, "........x......."},
           },
           ".t.t.t.t.t......"}},
         true},

        // Seventh-chord stabs on every off-beat over a three-note sequencer arpeggio that runs
        // across the beats.
        {"ClabTechno",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "..x...x...x...x."},
               { 4, "..x...x...x...x."},
               { 6, "..x...x...x...x."},
               { 8, "..x...x...x...x."},
           }},
          {kSub, 0,
           {
               //    0123456789012345
               { 2, "x...x...x...x..."},
               { 6, ".x....x..x....x."},
               { 9, "...x...x...x...x"},
           }}},
         true},

        // Strummed rumba chords over a low root and fifth (rows 9 and 6 moved down), with hand
        // claps on the backbeat.
        {"EthnicGuitar",
         {{kMain, Stroke, 1}, {kMain, Continuous, 1}},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x.....x.x...x..."},
               { 4, "x.....x.x...x..."},
               { 6, "...x............"},
               { 9, "x.......x......."},
           },
           ".t.......t...tt.",
           {{6, 4}, {9, 0}}},
          {kDrums, 0,
           {
               //    0123456789012345
               { 3, "....x.......x..."},
           }}},
         true},

        // Lounge guitar comping in four-note seventh voicings: a stab, a held chord on two, and two
        // pushed eighths.
        {"GuitarLaundgeMain",
         {{kMain, Stroke, 1}},
         {{kMain, 0,
           {
               //    0123456789012345
               { 1, "x...x.....x...x."},
               { 4, "x...x.....x...x."},
               { 6, "x...x.....x...x."},
               { 9, "x...x.....x...x."},
           },
           ".....ttt...t.t.t"}},
         true},

        {"EuroBeat",
         {{kSub, Continuous, 1}},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 4, "x..............."},
               { 5, "............x..."},
               { 6, "x............x.."},
               { 7, "..............x."},
               { 8, "x..............x"},
           },
           ".ttttttttttt...."},
          {kSub, 0,
           {
               //    0123456789012345
               { 2, "..x...x........."},
               { 3, "..............x."},
               { 6, "...........x...."},
               { 9, "........x......."},
           }},
          {kDrums, 0,
           {
               //    0123456789012345
               { 1, "x...x...x...x..."},
               { 5, "xx.x.xx.xxx..xx."},
               { 8, "..x........x...x"},
           }},
          {kBass, 0,
           {
               //    0123456789012345
               { 0, "...............x"},
               { 1, "..............x."},
               { 2, "xxx...x...x..x.."},
           }}},
         true},

        // A piano montuno of octaves against third-and-fifth pairs; cabasa eighths, the low conga
        // (row 5) on the tumbao, clave strokes on the high tom and low-tom answers.
        {"Mambo",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 4, "...x....x.....x."},
               { 6, "...x....x.....x."},
               { 9, "x.....x....x...."},
           }},
          {kDrums, 0,
           {
               //    0123456789012345
               { 1, "x.......x......."},
               { 3, "x.x.x.x.x.x.x.x."},
               { 5, "......x.....x.x."},
               { 7, ".......x.......x"},
               {10, "x..x..x...x.x..."},
           },
           {},
           {{3, 34}, {5, 29}}}},
         true},

        // The off-beat skank in a high voicing, an organ chop a sixteenth before one and three,
        // a bass that leaves the downbeat open, and a one-drop: kick and timbale on three, maracas
        // (row 2) on the backbeat, timbale pick-ups (rows 3 and 4).
        {"Reggae",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 6, "..x...x...x...x."},
               { 9, "..x...x...x...x."},
               {11, "..x...x...x...x."},
           }},
          {kSub, 0,
           {
               //    0123456789012345
               { 2, ".......x.......x"},
               { 6, ".......x.......x"},
               { 9, ".......x.......x"},
           }},
          {kBass, 0,
           {
               //    0123456789012345
               { 2, "..xx..........x."},
               { 4, "............x..."},
               { 6, "......x....x...."},
               { 7, "..........x....."},
               { 9, "........x......."},
           }},
          {kDrums, 0,
           {
               //    0123456789012345
               { 1, "........x......."},
               { 2, "....x.......x..."},
               { 3, "........x..x...."},
               { 4, "...............x"},
               { 5, "x.x.x.x.x.x.x..."},
               { 8, "..............x."},
           },
           {},
           {{2, 35}, {3, 30}, {4, 31}}}},
         true},

        // One chord tone on each beat of the 3/4 bar: root, third, fifth.
        {"BoleroMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 4, "....x..........."},
               { 6, "........x......."},
           }}},
         true},

        // A pentatonic ostinato of eighths up to the sixth and back.
        {"ChinaTownMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 3, "..x...........x."},
               { 4, "....x.......x..."},
               { 6, "......x...x....."},
               { 7, "........x......."},
           }}},
         true},

        // Strummed power chords, the last one pushed over the bar line; the other section drives
        // root-and-fifth dyads with its own pushes.
        {"AmericanRockMain",
         {{kMain, Variant, 2}, {kMain, Continuous, 1}, {kMain, Stroke, 1}},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "..x...x.x.x...x."},
               { 6, "..x...x.x.x...x."},
               { 9, "..x...x...x...x."},
           },
           "tt.t...t.......t"},
          {kMain, 1,
           {
               //    0123456789012345
               { 2, "..x.x..x..x.x..x"},
               { 6, "..x.x..x..x.x..x"},
           },
           "tt...t.....t...."}},
         true},

        // A two-bar acoustic strum: held triads on the beats and pushed off-beats, the second bar
        // opening with the chord carried over from the first.
        {"UnplugedMain",
         {{kMain, Variant, 1}, {kMain, Continuous, 1}, {kMain, Stroke, 1}},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x.............x."},
               { 4, "x...x.....x...x."},
               { 6, "x...x.....x...x."},
               { 9, "....x.....x....."},
           },
           ".t...ttt...t...t"},
          {kMain, 1,
           {
               //    0123456789012345
               { 2, "..x.........x..."},
               { 4, "..x...x...x.x..."},
               { 6, "..x...x...x.x..."},
               { 9, "......x..x......"},
           },
           "tt.ttt.t.....ttt"}},
         true},

        // A music-box arch of eighths over a bass of root, third, fifth and a sixth leading on.
        {"Nostalgic",
         {{kMain, Variant, 0}, {kMain, Continuous, 0}, {kMain, Stroke, 0}},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 4, "............x..."},
               { 6, "..x.......x....."},
               { 9, "....x...x......."},
               {11, "......x........."},
           }},
          {kBass, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 4, "......x........."},
               { 6, "........x......."},
               { 7, "..............x."},
           }}},
         true},

        // Synth stabs in a three-three-four figure over a sixteenth arpeggio with octave accents,
        // and a four-on-the-floor machine beat.
        {"JTechnoPop",
         {{kMain, Variant, 0}, {kMain, Continuous, 0}, {kMain, Stroke, 0}},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..x..x...x....."},
               { 4, "x..x..x...x....."},
               { 6, "x..x..x...x....."},
               { 9, "x..x..x...x....."},
           }},
          {kSub, 0,
           {
               //    0123456789012345
               { 2, "x...x...x...x..."},
               { 6, ".x.x.x.x.x.x.x.x"},
               { 9, "..x...x...x...x."},
               {11, "....x.......x.x."},
               {13, "x.......x......."},
           }},
          {kDrums, 0,
           {
               //    0123456789012345
               { 1, "x...x...x...x..."},
               { 3, "............x..."},
               { 4, "....x.......x..."},
               { 5, "..x...x...x...x."},
               { 8, "...............x"},
               {10, ".......x........"},
           }}},
         true},

        // A bouncing pentatonic bass under third-and-fifth chords on the backbeat; the second
        // layer answers on the off-beats.
        {"EvningGirls",
         {},
         {{kBass, 0,
           {
               //    0123456789012345
               { 2, "x..x............"},
               { 3, "..............x."},
               { 6, "......x...x....."},
               { 7, "............x..."},
               { 9, "........x......."},
           }},
          {kMain, 0,
           {
               //    0123456789012345
               { 4, "....x.......x..."},
               { 6, "....x.......x..."},
           }},
          {kMain, 1,
           {
               //    0123456789012345
               { 6, "......x.......x."},
               { 9, "......x.......x."},
           }}},
         true},

        // Oom-pah: root and fifth on the beats, the chord on every off-beat.
        {"GermanPolka",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 4, "..x...x...x...x."},
               { 6, "..x...x...x...x."},
               { 9, "..x...x...x...x."},
           }},
          {kBass, 0,
           {
               //    0123456789012345
               { 2, "x.......x......."},
               { 6, "....x.......x..."},
           }}},
         true},

        // A shamisen-like line in dotted pairs, long-short, down the yo scale from the octave.
        {"BonOdoriMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "............x..."},
               { 3, "...........x...x"},
               { 5, ".......x........"},
               { 6, "....x...x......."},
               { 7, "...x............"},
               { 9, "x..............."},
           }}},
         true},

        // Boom-chick guitar: root and fifth picked on one and three, the chord on two and four and
        // their off-beats.
        {"CountryMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 4, "....x.x.....x.x."},
               { 6, "....x.x.x...x.x."},
               { 9, "....x.x.....x.x."},
           }}},
         true},

        // The piano's chord on two and its "cha-cha" on four and the and of four.
        {"ChaChaChaMain",
         {},
         {{kMain, 0,
           {
               //    0123456789012345
               { 4, "....x.......x.x."},
               { 6, "....x.......x.x."},
           }}},
         true},

        // A long root, the fifth and the octave held as pick-ups; the chord on the after-beats;
        // cowbell (row 11) on every beat over a kick on one.
        {"Yodel",
         {},
         {{kBass, 0,
           {
               //    0123456789012345
               { 2, "x.......x......."},
               { 6, "......x.....x..."},
               { 9, "..............x."},
           },
           ".tttt..t.......t"},
          {kMain, 0,
           {
               //    0123456789012345
               { 4, "....x.x.....x.x."},
               { 6, "....x.x.....x.x."},
               { 9, "....x.x.....x.x."},
           }},
          {kDrums, 0,
           {
               //    0123456789012345
               { 1, "x..............."},
               {11, "x...x...x...x..."},
           },
           {},
           {{11, 21}}}},
         true},

        // Electric-piano chords held an eighth on one, on the and of three and on the and of four.
        {"ParroGlintSub",
         {},
         {{kSub, 0,
           {
               //    0123456789012345
               { 4, "x.........x...x."},
               { 6, "x.........x...x."},
               { 9, "x.........x...x."},
           },
           ".t.........t...t"}},
         true},

        // The ska upstroke: a triad on every off-beat.
        {"SkaSub",
         {},
         {{kSub, 0,
           {
               //    0123456789012345
               { 2, "..x...x...x...x."},
               { 4, "..x...x...x...x."},
               { 6, "..x...x...x...x."},
           }}},
         true},

        // A boogie of root with fifth and sixth on the off-beats, the octave held over the bar line.
        {"GlamRockSub",
         {},
         {{kSub, 0,
           {
               //    0123456789012345
               { 2, "..x...x...x....."},
               { 6, "..x.......x....."},
               { 7, "......x........."},
               { 9, "..............x."},
           },
           "t..............t"}},
         true},

        // Bluegrass rhythm guitar: root and fifth picked on one and three, strums on the
        // off-beats, full chords on the backbeat and upstroke ghosts before three and one.
        {"CountrySub",
         {},
         {{kSub, 0,
           {
               //    0123456789012345
               { 2, "x.......x......."},
               { 4, "..x.x.x...x.x.x."},
               { 6, "..x.x.x.x.x.x.x."},
               { 9, "..x.x.xx..x.x.xx"},
               {11, "....x..x....x..x"},
               {13, "....x.......x..."},
           }}},
         true},

        // An Alberti-like broken chord of eighths: root, octave, third and fifth, octave and third.
        {"LightPopsSub",
         {},
         {{kSub, 0,
           {
               //    0123456789012345
               { 2, "x.......x......."},
               { 4, "....x.......x..."},
               { 6, "....x.......x..."},
               { 9, "..x...x...x...x."},
               {11, "......x.......x."},
           }}},
         true},

        // A jaunty bass of roots, fifths and the octave whose last note anticipates the next bar.
        {"ParroGlintBass",
         {},
         {{kBass, 0,
           {
               //    0123456789012345
               { 2, "..x...x.......x."},
               { 6, "........x...x..."},
               { 9, "..........x....."},
           },
           "t..............t"}},
         true},

        // Alternating root and fifth with third pick-ups and a sixth walking to the next chord.
        {"CountryBass",
         {},
         {{kBass, 0,
           {
               //    0123456789012345
               { 2, "x.......x......."},
               { 4, "...x.......x...."},
               { 6, "....x.......x..."},
               { 7, "..............x."},
           },
           ".tt..ttt.tt..t.t"}},
         true},

        // Root on one, fifth on three and four, each held a beat.
        {"ChaChaChaBass",
         {},
         {{kBass, 0,
           {
               //    0123456789012345
               { 2, "x..............."},
               { 6, "........x...x..."},
           },
           ".ttt.....ttt.ttt"}},
         true},

        // A light octave bounce of eighths.
        {"LightPopsBass",
         {},
         {{kBass, 0,
           {
               //    0123456789012345
               { 2, "x...x...x...x..."},
               { 9, "..x...x...x...x."},
           }}},
         true},
    };
}
// clang-format on

} // namespace

std::span<const GridPresetData> GridPresetTable() {
    static const std::vector<GridPresetData> presets = MakePresets();
    return presets;
}

const GridPresetData& GridPresetDataFor(GridPresetId id) {
    return GridPresetTable()[static_cast<size_t>(id)];
}

} // namespace zep
