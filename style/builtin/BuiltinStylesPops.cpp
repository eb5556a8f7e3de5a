// The styles of the groups "Pops(World)" and "Pops(Japan)".
#include "style/builtin/BuiltinStyleRow.h"

#include <iterator>

namespace zep::builtin {

namespace {

using P = GridPresetId;
// Leaves a slot to kKeep where a list has to go on to a later value. Dog Rap shows why it is
// needed: Melody({0, 2, 0, 5, 14, _, _, _, _, 1}) sets the first five values and the tenth, and
// the four placeholders keep 1 from landing in sixth place. BuiltinStylesJazzClassic.cpp defines
// the same name in its own unnamed namespace. That works while the two are separate translation
// units; if both were included into one, the second definition would be a redefinition error.
constexpr int32_t _ = kKeep;

// ByOption has to agree with numbers set earlier in the same row. An entry holds a key, the number
// already given for that key, and a second number. Key 1 repeats the last value of Style; keys 3,
// 4 and 7 repeat the second, third and fifth of Voices. 70s Pops ends Style with 141 and has
// Voices(33, 138, 142, ...), hence {1, 141, 11}, {3, 138, 1} and {4, 142, 48}. Change such a
// number in both places. Numbers from 128 up have an entry here, except the 128 of Dog Rap, a row
// with the hook DogRapByMidiType.
constexpr BuiltinStyle kPopsWorld[] = {
    Style(0, 1, "Unpluged", 500000, 0, 2, 1, 25, 3, 47, 15, 13, 1, 144)
        .Text("Unplugged pops: a strummed steel guitar and a soft lead, as in an acoustic live set.")
        .Files(kMinorFiles)
        .Voices(32, 25, kOff, kOff, kOff, kOff, 1)
        .ByOption({{1, 144, 53}})
        .Mix({{1, 110, 30, 80, 3},
              {2, 100, 20, 50},
              {3, 110, 40, 80},
              {4, 90, 40, 80},
              {5, 70},
              {9, 90, 20, 70}})
        .Octaves({{3, -2}})
        .Melody({9, 2, 0, 5, _, 5, _, 79, 55, 6})
        .Rows(kRowsSinging)
        .Presets({P::UnplugedMain})
        .Hook(UnplugedByMidiType)
        .Spare(),
    Style(0, 2, "70s Pops", 500000, 0, 1, 1, 30, 3, 47, 15, 11, 1, 141)
        .Text("Pops of the seventies: a bright lead over electric keys, a busy bass and lush strings.")
        .Voices(33, 138, 142, kOff, kOff, kOff, 1)
        .ByOption({{1, 141, 11}, {3, 138, 1}, {4, 142, 48}})
        .Mix({{1, 50, 50, 90, 3},
              {2, 105, 20, 50},
              {3, 105, 60, 90},
              {4, 85, 60, 100},
              {5, 70},
              {9, 100, 30, 80}})
        .Octaves({{1, 1}, {3, -1}, {4, -1}})
        .Melody({9, 2, 0, 5, 0, 0, _, 76, 55, 6})
        .Presets({P::SeventiesPopsMain})
        .Spare(),
    Style(0, 3, "Rock Guitar", 500000, 0, 2, 1, 40, 3, 4, 13, 9, 1, 30)
        .Text("Guitar rock: a distorted lead guitar that chokes its notes over a driving eight beat.")
        .Files(kMinorFiles)
        .Voices(34, 29, kOff, kOff, 27, kOff, 1)
        .Mix({{1, 105, 30, 70},
              {2, 110, 0, 40},
              {3, 95, 30, 60},
              {4, 90, 30, 60},
              {5, 70},
              {7, 85},
              {9, 115, 0, 60}})
        .Octaves({{3, -2}})
        .Melody({8, 6, 1, 4, _, 17, _, 76, 52, 5}),
    Style(0, 4, "Soft Rock", 500000, 0, 1, 1, 40, 3, 4, 13, 1, 1, 140)
        .Text("Soft rock: a mellow lead, electric piano and an easy, steady beat.")
        .Voices(33, 4, 48, kOff, 25, kOff, 1)
        .ByOption({{1, 140, 65}})
        .Mix({{1, 110, 40, 90, 2},
              {2, 100, 10, 50},
              {3, 100, 50, 80, 2},
              {4, 80, 60, 100},
              {5, 70},
              {7, 90},
              {9, 95, 20, 70}})
        .Octaves({{3, -2}, {4, -1}})
        .Melody({9, 2, 0, 5, _, 5, _, 80, 55, 6})
        .Rows(kRowsSinging)
        .Spare(),
    Style(0, 5, "AOR", 750000, 0, 2, 1, 40, 1, 2, 12, 1, 9, 144)
        .Text("Adult oriented rock: polished and relaxed, with rich chords under a smooth lead.")
        .Files(kMinorFiles)
        .Voices(35, 4, 66, kOff, 138, kOff, 1)
        .ByOption({{1, 144, 52}, {7, 138, 30}})
        .Mix({{1, 110, 50, 100, 3},
              {2, 100, 20, 60},
              {3, 100, 60, 100, 2},
              {4, 85, 40, 90},
              {5, 70},
              {7, 85},
              {9, 90, 30, 90}})
        .Octaves({{3, -2}, {4, -1}})
        .Melody({8, 6, 0, 4, _, 5, _, 78, 55, 5})
        .Spare(),
    Style(0, 6, "Mersey Beat", 500000, 0, 1, 1, 40, 4, 27, 27, 11, 19, 22)
        .Text("Beat music from Liverpool: jangling guitars, a harmonica and a four-piece band.")
        .Voices(34, 27, kOff, kOff, 25, kOff, 1)
        .Mix({{1, 105, 20, 60}, {2, 105, 0, 40}, {3, 100, 30, 50}, {4, 90, 30, 50}, {5, 70}, {9, 105, 0, 50}})
        .Octaves({{7, 1}})
        .Melody({6, 6, 1, 4, 0, 0, _, 79, 60, 2}),
    Style(0, 7, "Ballad", 600000, 0, 1, 1, 40, 3, 16, 13, 1, 1, 140)
        .Text("A slow, tender ballad with a singing lead over gentle keys and strings.")
        .Voices(33, 138, 48, kOff, 24, kOff, 1)
        .ByOption({{1, 140, 100}, {3, 138, 30}})
        .Mix({{1, 110, 50, 110, 4},
              {2, 95, 20, 60},
              {3, 95, 60, 100, 3},
              {4, 80, 70, 110},
              {5, 60},
              {7, 85},
              {9, 85, 40, 100}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({10, 6, 0, 5, _, 10, _, 79, 55, 6})
        .Rows(kRowsCalm)
        .Spare(),
    Style(0, 8, "Parro Glint", 500000, 0, 1, 1, 25, 4, 47, 47, 20, 1, 65)
        .Text("The jaunty pops with accompaniment of electronic piano")
        .Voices(32, 1, kOff, kOff, 4, kOff, 1)
        .Mix({{1, 125, 0, 100, 2},
              {2, 100, 0, 60},
              {3, 120, 0, 100, 2},
              {4, 115, 0, 60},
              {7, 100},
              {9, 80, 0, 100}})
        .Melody({9, 2, 0, 5, _, 5, _, 83, 57, 6})
        .Rows(kRowsEven)
        .Presets({P::ParroGlintMain, P::ParroGlintSub, P::ParroGlintBass})
        .Hook(ParroGlintGrid),
    Style(0, 9, "Rock", 575000, 0, 1, 1, 25, 4, 40, 12, 9, 1, 140)
        .Text("Straight rock: a long guitar riff, a solid bass and a hard eight beat.")
        .Voices(34, 29, kOff, kOff, 138, kOff, 1)
        .ByOption({{1, 140, 65}, {7, 138, 30}})
        .Mix({{1, 110, 20, 60},
              {2, 110, 0, 40},
              {3, 100, 20, 60},
              {4, 90, 20, 60},
              {5, 70},
              {7, 80},
              {9, 115, 0, 60}})
        .Octaves({{3, -1}})
        .Melody({8, 2, 0, 4, _, 17, _, 78, 52, 5})
        .Spare(),
    Style(0, 10, "Dog Rap", 650000, 0, 1, 1, 40, 7, 14, 15, 10, 14, 128)
        .Text("Rap music of dog voice. In GM, dog voice does not come out.")
        .Voices(32, 141, 28, 117, 30, kOff, 2)
        .ByOption({{3, 141, 11}})
        .Mix({{1, 115, 60, 10},
              {2, 100, 60, 100, _, 20},
              {3, 115, 60, 100},
              {4, 100, 60, 100},
              {5, 60, 120, 100},
              {7, 115},
              {9, 100, 120, 90}})
        .Octaves({{7, -1}})
        .Melody({0, 2, 0, 5, 14, _, _, _, _, 1})
        .Hook(DogRapByMidiType)
        .Spare(),
    Style(0, 11, "American Rock", 500000, 0, 1, 1, 25, 4, 47, 12, 9, 19, 140)
        .Text("Wide-open American rock with ringing steel guitars and a big chorus feel.")
        .Voices(34, 25, 22, kOff, 29, kOff, 1)
        .ByOption({{1, 140, 53}})
        .Mix({{1, 110, 30, 80, 3},
              {2, 105, 0, 50},
              {3, 105, 40, 70},
              {4, 80, 30, 70},
              {5, 70},
              {7, 80},
              {9, 110, 0, 70}})
        .Octaves({{3, -1}, {4, 1}})
        .Melody({9, 6, 0, 4, _, 5, _, 84, 60, 6})
        .Rows(kRowsSinging)
        .Presets({P::AmericanRockMain})
        .Spare(),
    Style(0, 12, "Rock Orchestra", 750000, 0, 1, 7, 16, 2, 9, 10, 7, 2, 30)
        .Text("A rock band with a symphony orchestra: a guitar lead over strings and brass.")
        .Voices(33, 48, 61, kOff, 29, kOff, 1)
        .Mix({{1, 105, 40, 90, 3},
              {2, 105, 10, 60},
              {3, 100, 60, 110},
              {4, 90, 40, 100},
              {5, 70},
              {7, 80},
              {9, 105, 20, 90}})
        .Octaves({{3, 1}, {4, -1}})
        .Melody({10, 6, 0, 4, _, 17, _, 79, 55, 5}),
    Style(0, 13, "Rockabilly", 500000, 0, 2, 1, 30, 3, 33, 12, 14, 23, 65)
        .Text("Fifties rockabilly: a slapped bass, a twangy guitar and a honking saxophone on a shuffle.")
        .Files(kMinorFiles)
        .Feel(3)
        .Voices(32, 27, kOff, kOff, 0, kOff, 1)
        .Mix({{1, 110, 20, 60},
              {2, 110, 0, 40},
              {3, 100, 20, 50, 2},
              {4, 90, 20, 50},
              {5, 70},
              {9, 105, 0, 60}})
        .Octaves({{3, -1}})
        .Melody({5, 9, 1, 4, 3, 13, _, 79, 55, 2})
        .Spare(),
    Style(0, 14, "SKA", 500000, 0, 2, 1, 25, 4, 51, 47, 20, 28, 65)
        .Text("Jamaican ska: offbeat guitar upstrokes, a walking bass line and a bright horn section.")
        .Files(kMinorFiles)
        .Voices(33, 16, 56, kOff, 138, kOff, 1)
        .ByOption({{7, 138, 26}})
        .Mix({{1, 110, 20, 70, 2},
              {2, 110, 0, 40},
              {3, 95, 30, 60},
              {4, 85, 20, 70},
              {5, 70},
              {7, 95},
              {9, 105, 0, 60}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({9, 6, 1, 4, 0, 0, _, 79, 57, 6})
        .Rows(kRowsLeaping)
        .Presets({P::SkaSub, P::ParroGlintBass, P::SkaDrums})
        .Hook(SkaGrid)
        .Spare(),
    Style(0, 15, "90s Pops", 500000, 0, 1, 1, 25, 4, 47, 47, 20, 28, 140)
        .Text("Nineties pops with a programmed beat, a synth bass and sparkling electric piano.")
        .Voices(38, 4, 89, kOff, 136, kOff, 2)
        .ByOption({{1, 140, 53}, {7, 136, 1}})
        .Mix({{1, 115, 40, 90, 3},
              {2, 110, 10, 50, _, 80},
              {3, 105, 50, 90, 2},
              {4, 75, 70, 100},
              {5, 70},
              {7, 90},
              {9, 105, 10, 80}})
        .Octaves({{3, -2}, {4, -1}})
        .Melody({9, 6, 1, 5, _, 5, _, 81, 57, 6})
        .Presets({P::NinetiesPopsMain, P::ParroGlintSub, P::ParroGlintBass, P::NinetiesPopsDrums})
        .Spare(),
    Style(0, 16, "Old days", 500000, 0, 2, 1, 30, 3, 33, 15, 14, 19, 140)
        .Text("The good old days: a nostalgic shuffle with an old-fashioned guitar and an upright bass.")
        .Files(kMinorFiles)
        .Feel(3)
        .Voices(32, 26, 22, kOff, kOff, kOff, 1)
        .ByOption({{1, 140, 53}})
        .Mix(
            {{1, 110, 30, 80}, {2, 105, 10, 50}, {3, 100, 30, 70}, {4, 80, 30, 80}, {5, 70}, {9, 95, 10, 70}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({9, 9, 0, 4, _, 0, _, 79, 55, 6}),
    Style(0, 17, "Hard Rock", 500000, 0, 2, 1, 40, 3, 25, 20, 11, 16, 140)
        .Text("Heavy hard rock: distorted power chords and a pounding, heavy eight beat.")
        .Files(kMinorFiles)
        .Voices(34, 30, kOff, kOff, 29, kOff, 1)
        .ByOption({{1, 140, 100}})
        .Mix({{1, 110, 20, 60},
              {2, 115, 0, 40},
              {3, 100, 20, 60},
              {4, 90, 20, 60},
              {5, 70},
              {7, 85},
              {9, 120, 0, 60}})
        .Octaves({{3, -1}})
        .Melody({8, 6, 1, 3, _, 17, _, 81, 55, 5})
        .Spare(),
    Style(0, 18, "Hawaian Trevane", 500000, 0, 2, 1, 40, 3, 44, 15, 9, 1, 26)
        .Text("A lazy tropical tune with a sliding guitar lead and an old-time strum.")
        .Files(kMinorFiles)
        .Feel(1)
        .Voices(32, 24, 25, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 40, 100, 3},
              {2, 100, 10, 60},
              {3, 100, 40, 90},
              {4, 80, 40, 100},
              {5, 70},
              {9, 85, 20, 80}})
        .Octaves({{3, -1}, {4, 1}})
        .Melody({8, 2, 0, 5, _, 10, _, 79, 55, 6})
        .Rows(kRowsSinging),
    Style(0, 19, "Progressive Rock", 500000, 2, 2, 1, 25, 5, 10, 15, 13, 20, 30)
        .Text("Progressive rock in seven-eight time, with an organ and a soaring guitar.")
        .Files(kMinorFiles)
        .Voices(34, 18, 81, kOff, kOff, kOff, 1)
        .Mix({{1, 105, 40, 80},
              {2, 105, 10, 50},
              {3, 100, 50, 80, 3},
              {4, 80, 40, 90},
              {5, 70},
              {9, 105, 20, 70}})
        .Octaves({{3, -1}, {4, 1}})
        .Melody({7, 5, 0, 4, _, 17, _, 86, 57, 6})
        .Rows(kRowsSinging)
        .Spare(),
    Style(0, 20, "Bossanova Vocal", 750000, 0, 1, 1, 40, 1, 35, 10, 15, 24, 140)
        .Text("A soft bossa nova song: a breathy voice over nylon guitar and a gentle Brazilian rhythm.")
        .Voices(32, 138, 73, kOff, 49, kOff, 1)
        .ByOption({{1, 140, 53}, {3, 138, 1}})
        .Mix({{1, 110, 50, 100, 2},
              {2, 95, 20, 60},
              {3, 95, 40, 90, 2},
              {4, 75, 50, 100},
              {5, 70},
              {7, 75},
              {9, 80, 30, 80}})
        .Octaves({{3, -2}, {4, 1}, {7, 1}})
        .Melody({7, 6, 1, 5, _, 0, _, 77, 55, 6})
        .Spare(),
    Style(0, 21, "Pop Vocal", 610000, 0, 1, 1, 30, 1, 10, 12, 9, 12, 140)
        .Text("A vocal pop song on a live stage, with rich chords, strings and the audience's applause.")
        .Voices(33, 4, 61, kOff, 48, 126, 1)
        .ByOption({{1, 140, 53}})
        .Mix({{1, 115, 50, 100, 3},
              {2, 100, 20, 60},
              {3, 100, 50, 90, 3},
              {4, 85, 40, 90},
              {5, 70},
              {7, 80},
              {8, 90, 0, 80},
              {9, 95, 20, 80}})
        .Octaves({{3, -1}, {4, -1}, {7, 1}})
        .Melody({9, 6, 0, 5, _, 10, _, 79, 55, 6})
        .Rows(kRowsSinging)
        .Hook(PopVocalByMidiType)
        .Spare(),
    Style(0, 22, "Glam Rock", 550000, 0, 1, 1, 30, 3, 54, 47, 11, 32, 140)
        .Text("Seventies glam rock: stomping drums, glittering guitars and a swaggering lead.")
        .Voices(34, 29, 62, kOff, 30, kOff, 1)
        .ByOption({{1, 140, 22}})
        .Mix({{1, 110, 30, 70},
              {2, 110, 0, 40},
              {3, 100, 30, 60},
              {4, 80, 30, 70},
              {5, 70},
              {7, 85},
              {9, 115, 0, 70}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({9, 6, 1, 4, 0, 17, _, 84, 60, 6})
        .Rows(kRowsLeaping)
        .Presets({P::GlamRockSub})
        .Spare(),
};
// Compares the 22 rows with element 0 of the counts, but not what is in them. Grid presets are
// shared between rows: ParroGlintBass is used by Parro Glint, SKA and 90s Pops, and ParroGlintSub
// by Parro Glint and 90s Pops, so editing a preset for one style also reaches the others. The
// sixth value of Style and the Files call go together too: the rows with 2 there are exactly those
// with kMinorFiles. When changing one of the two, look at the other.
static_assert(std::size(kPopsWorld) == kGroupStyleCounts[0]);

// Group 1 is built by the same rules as the array above, including the match between ByOption and
// the earlier numbers: JPOP DUO has 141 as third Voices value and so {4, 141, 98}. JPOP DUO and
// Evning Girls are the only rows in both arrays that set the seventh Melody value, to 1 and 2,
// where the others have the placeholder. Okinawan Pops takes its preset SkaSub from the SKA style,
// so the two groups are not independent: a change to that preset affects a row in each.
constexpr BuiltinStyle kPopsJapan[] = {
    Style(1, 1, "Enka", 850000, 0, 2, 1, 30, 3, 22, 24, 11, 17, 65)
        .Text("Enka is a popular music style among elder people in Japan.")
        .Files(kMinorFiles)
        .Feel(3)
        .Voices(32, 24, kOff, kOff, 48, kOff, 1)
        .Mix({{1, 115, 60, 120},
              {2, 110, 60, 60},
              {3, 100, 60, 120},
              {4, 115, 60, 60},
              {7, 100},
              {9, 100, 60, 120}})
        .Melody({9, 8, 0, 3, _, 5, _, 80, 50, 6})
        .Rows(kRowsEnka)
        .Spare(),
    Style(1, 2, "Japanese Pops", 750000, 0, 1, 1, 40, 3, 22, 24, 11, 17, 140)
        .Text("Japanese pops of an older day: a sweet lead over guitar, strings and a gentle beat.")
        .Feel(1)
        .Voices(33, 24, 73, kOff, 48, kOff, 1)
        .ByOption({{1, 140, 100}})
        .Mix({{1, 115, 50, 110, 3},
              {2, 105, 40, 60},
              {3, 100, 50, 100},
              {4, 90, 50, 90},
              {5, 70},
              {7, 95},
              {9, 100, 40, 100}})
        .Octaves({{3, -2}, {4, 1}})
        .Melody({9, 6, 0, 4, _, 5, _, 80, 52, 6})
        .Rows(kRowsEnka)
        .Spare(),
    Style(1, 3, "JPOP DUO", 600000, 0, 1, 1, 40, 3, 4, 13, 9, 28, 53)
        .Text("J-pop sung by a duo: two voices in harmony over a crisp programmed beat.")
        .Voices(33, 4, 141, kOff, 25, kOff, 2)
        .ByOption({{4, 141, 98}})
        .Mix({{1, 115, 40, 90, 2},
              {2, 105, 10, 50},
              {3, 100, 40, 80, 2},
              {4, 80, 50, 90},
              {5, 70},
              {7, 90},
              {9, 105, 10, 70}})
        .Octaves({{3, -1}, {4, 1}})
        .Melody({9, 6, 1, 5, _, 0, 1, 84, 62, 6})
        .Rows(kRowsSinging)
        .Presets({P::JpopDuoDrums})
        .Spare(),
    Style(1, 4, "Evning Girls", 440000, 0, 1, 1, 40, 4, 47, 47, 20, 4, 140)
        .Text("A cheerful song of an idol girls' group, with bouncy synths and a pentatonic tune.")
        .Voices(38, 4, kOff, kOff, kOff, kOff, 2)
        .ByOption({{1, 140, 81}})
        .Mix({{1, 115, 30, 80},
              {2, 110, 0, 50},
              {3, 100, 30, 70},
              {4, 90, 30, 70},
              {5, 70},
              {7, 90},
              {9, 105, 0, 70}})
        .Octaves({{3, -1}})
        .Melody({9, 6, 1, 4, 0, 0, 2, 81, 60, 6})
        .Rows(kRowsFolk)
        .Scale(kScalePentatonic)
        .Presets({P::EvningGirls})
        .ChordLengths(1, 4)
        .Spare(),
    Style(1, 5, "Electronic chime", 500000, 0, 1, 1, 16, 3, 4, 15, 1, 1, 11)
        .Text("A short chime tune of vibraphone and celesta, like the bell of a station or a school.")
        .Voices(32, 8, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 40, 110}, {2, 90, 20, 80}, {3, 95, 50, 110}, {4, 90, 50, 110}, {9, 80, 50, 110}})
        .Octaves({{1, 1}})
        .Melody({5, 2, 0, 3, _, 0, _, 79, 60, 3}),
    Style(1, 6, "Okinawan Pops", 950000, 0, 2, 1, 30, 4, 47, 47, 9, 28, 140)
        .Text("Pops from Okinawa: a lilting tune over the three-stringed sanshin and island drums.")
        .Files(kMinorFiles)
        .Voices(33, kOff, 75, kOff, 138, kOff, 1)
        .ByOption({{1, 140, 22}, {7, 138, 26}})
        .Mix({{1, 115, 30, 90, 3},
              {2, 100, 10, 60},
              {3, 100, 30, 80, 3},
              {4, 80, 40, 90},
              {5, 70},
              {7, 90},
              {9, 95, 10, 80}})
        .Octaves({{4, 1}})
        .Melody({8, 6, 0, 5, _, 5, _, 79, 55, 6})
        .Rows(kRowsFolk)
        .Presets({P::SkaSub})
        .Hook(OkinawanPopsDrums)
        .Spare(),
    Style(1, 7, "Folk Song", 650000, 0, 1, 1, 40, 3, 25, 15, 3, 1, 22)
        .Text("A simple folk song with a picked acoustic guitar and a harmonica.")
        .Voices(32, 25, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 30, 80}, {2, 95, 10, 60}, {3, 105, 30, 80}, {4, 90, 30, 80}, {5, 60}, {9, 80, 10, 70}})
        .Octaves({{3, -1}})
        .Melody({8, 6, 0, 5, _, 0, _, 79, 55, 2}),
};
// To append a style, give it the next number, here Style(1, 8, ...), and raise element 1 of the
// counts from 7 to 8 in the same change, or the build stops at this line. The lists inside a row
// are not compared with each other. Evning Girls has a Mix entry for key 7 while its fifth Voices
// value is kOff, and Mersey Beat and Rockabilly have that value but no such entry. Neither list
// can therefore be worked out from the other.
static_assert(std::size(kPopsJapan) == kGroupStyleCounts[1]);

} // namespace

// Gives other source files read access to the rows of group 0, which they cannot name directly
// because the array is in the unnamed namespace. The 22 rows have the indexes 0 to 21. The number
// stored in a row must be lowered by one before it is used as an index: Glam Rock has number 22
// and sits at index 21, and index 22 is already outside the span. A number that comes from
// elsewhere has to be checked against the range 1 to size() first.
std::span<const BuiltinStyle> PopsWorldStyles() {
    // The conversion from array to span picks up the length from the array type, so a new row
    // appears to callers without an edit here. Keep the extent out of the return type: with a
    // fixed extent of 22 the signature would have to change with each added row, and so would the
    // code that names the type.
    return kPopsWorld;
}

// The rows of group 1 are in an array of their own, so a caller that wants both pops groups has to
// make both calls and cannot run on from the last row of one into the first of the other. A style
// number alone does not identify a row, since the numbering starts again at 1 in each group:
// Unpluged and Enka both have number 1, and only the group value, 0 or 1, tells them apart.
std::span<const BuiltinStyle> PopsJapanStyles() {
    // The array exists for the whole run, so a caller may keep the span or a pointer to a row as
    // long as it likes and has nothing to release. The rows are fixed at compile time and the view
    // is to const elements, so repeated calls give the same contents.
    return kPopsJapan;
}

} // namespace zep::builtin
