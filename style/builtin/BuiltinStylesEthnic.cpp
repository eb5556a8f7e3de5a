// The styles of the groups "Ethnic(Eastern)" and "Ethnic(Western)".
#include "style/builtin/BuiltinStyleRow.h"

#include <iterator>

namespace zep::builtin {

namespace {

using P = GridPresetId;
// Shorthand for kKeep inside the rows. RunStyle resets the entry first and then skips such values,
// so an underscore leaves the default in place, whereas a 0 is written like other numbers. In
// Aboriginal Music the melody words {8, 6, 0, 3, _, _, _, _, _, 7} set positions 0 to 3 and 9 and
// leave 4 to 8 alone. Words are matched by position, so a skipped word needs its underscore:
// without the five of them the 7 would land at position 4.
constexpr int32_t _ = kKeep;
// General MIDI lists Seashore as program 123 counting from one; voices here count from zero, hence
// 122. Okinawa Ocean and Hawaian pass it as the sixth argument of Voices, the place that RunStyle
// gives to kPartEnvironment. Both rows also carry a mix entry for part 8, {8, 85, 0, 100} and {8,
// 80, 0, 100}. A further row that uses the sound should have one too, or the part plays with the
// mixer values left by the reset.
constexpr int32_t kSeashore = 122;
// Bird Tweet is General MIDI program 124 counting from one, so 123 here. In this group of rows
// African Forest uses it, with part 8 at volume 80 under a melody at 110. It has to stay in the
// sixth place of Voices: one place earlier it would become the voice of kPartHarmonySub, and one
// place later that of kPartDrumsMain.
constexpr int32_t kBirdTweet = 123;

// The position in this array decides the slot: row 0 is slot 1, and RunStyle reads no slot number
// from the row. The last argument of Style is the melody voice, and Voices goes on in the order of
// kVoiceParts. African Forest thus gets melody 108, bass 32, main harmony 12, the bird sound as
// environment and 4 for the main drums. Each Mix entry starts with its part number, so {1, 110,
// 20, 90} gives part 1 volume 110, chorus 20 and reverb 90. Inserting a row in the middle moves
// the later styles to other slots.
constexpr BuiltinStyle kEthnicEastern[] = {
    Style(4, 1, "African Forest", 500000, 0, 1, 2, 40, 3, 17, 15, 3, 1, 108)
        .Text("Deep in an African forest: a kalimba tune among marimbas, drums and singing birds.")
        .Voices(32, 12, kOff, kOff, kOff, kBirdTweet, 4)
        .Mix({{1, 110, 20, 90},
              {2, 95, 10, 70},
              {3, 95, 20, 80},
              {4, 90, 20, 80},
              {5, 70},
              {8, 80, 0, 100},
              {9, 90, 10, 80}})
        .Octaves({{3, -1}})
        .Melody({8, 6, 1, 4, 0, 0, _, 79, 57, 6})
        .Rows(kRowsSinging)
        .Scale(kScalePentatonic)
        .Spare(),
    Style(4, 2, "Africa", 650000, 0, 1, 2, 40, 3, 6, 15, 3, 7, 12)
        .Text("African music: marimba and kalimba over rolling polyrhythmic drums.")
        .Voices(32, 108, kOff, 116, kOff, kOff, 1)
        .Mix({{1, 110, 20, 80},
              {2, 100, 10, 60},
              {3, 95, 20, 70},
              {4, 90, 20, 70},
              {5, 80, 0, 60},
              {9, 105, 10, 70}})
        .Octaves({{3, -2}, {5, -1}})
        .Melody({8, 6, 1, 4, 0, 0, _, 84, 62, 6})
        .Rows(kRowsSinging)
        .Scale(kScalePentatonic)
        .Spare(),
    Style(4, 3, "Aboriginal Music", 650000, 0, 1, 3, 40, 1, 16, 15, 1, 1, 90)
        .Text("Music of the Australian outback: a droning didgeridoo with clap sticks.")
        .Voices(kOff, 115, kOff, kOff, kOff, kOff, 4)
        .Mix({{1, 115, 10, 90}, {3, 90, 10, 80}, {4, 90, 10, 80}, {5, 70}, {9, 85, 10, 80}})
        .Melody({8, 6, 0, 3, _, _, _, _, _, 7})
        .Scale(kScaleRyukyu)
        .Hook(AboriginalByMidiType),
    Style(4, 4, "Arabian", 850000, 0, 1, 10, 40, 3, 26, 15, 2, 18, 111)
        .Text("Arabian music: a reedy shanai over a dulcimer and a drone, in an eastern scale.")
        .Voices(32, 15, 104, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 20, 90}, {2, 95, 10, 70}, {3, 95, 20, 80}, {4, 80, 20, 90}, {5, 70}, {9, 95, 10, 70}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({7, 5, 0, 4, 0, 10, _, 79, 57, 6})
        .Rows(kRowsSinging)
        .Spare(),
    Style(4, 5, "Hormey", 600000, 0, 2, 1, 40, 1, 8, 15, 10, 14, 43)
        .Text("Throat singing of the steppe: a deep humming drone voice with a horse-head fiddle.")
        .Files(kMinorFiles)
        .Voices(32, 110, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 115, 20, 100}, {2, 90, 10, 80}, {3, 90, 20, 90}})
        .Octaves({{3, -2}})
        .Melody({7, 6, 0, 3, _, 10, _, 74, 50, 2}),
    Style(4, 6, "Bon Odori", 500000, 0, 1, 1, 25, 6, 47, 15, 4, 28, 53)
        .Text("Bon dance music of a Japanese summer festival, with taiko, shamisen and a bamboo flute.")
        .Voices(32, 106, 77, 116, kOff, kOff, 1)
        .Mix({{1, 110, 20, 80},
              {2, 95, 10, 60},
              {3, 100, 20, 70},
              {4, 80, 20, 80},
              {5, 95, 0, 60},
              {9, 100, 10, 70}})
        .Octaves({{3, -1}, {4, 1}})
        .Melody({9, 2, 0, 4, _, 0, _, 79, 57, 6})
        .Rows(kRowsFolk)
        .Presets({P::BonOdoriMain})
        .Hook(BonOdoriDrums)
        .ChordLengths(1, 4)
        .SubDrums(1)
        .Spare(),
    Style(4, 7, "Japan Traditional", 2000000, 0, 1, 13, 40, 3, 4, 15, 6, 1, 107)
        .Text("Traditional Japanese music for the koto, slow and spacious.")
        .Voices(kOff, 107, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 115, 10, 100}, {3, 90, 10, 100}})
        .Octaves({{3, -2}})
        .Melody({9, 7, 0, 4, _, 0, _, 79, 55, 6}),
    Style(4, 8, "China Town", 750000, 0, 2, 2, 40, 3, 6, 15, 20, 1, 15)
        .Text("A Chinatown street tune: a dulcimer melody over plucked strings, a fiddle and gongs.")
        .Files(kMinorFiles)
        .Voices(kOff, 105, 110, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 20, 80, 2},
              {2, 100, 10, 60},
              {3, 95, 20, 70},
              {4, 80, 20, 90},
              {5, 70},
              {9, 90, 10, 70}})
        .Octaves({{3, -2}, {4, -1}})
        .Melody({8, 2, 0, 4, _, 0, _, 81, 57, 2})
        .Rows(kRowsFolk)
        .Scale(kScalePentatonic)
        .Presets({P::ChinaTownMain})
        .Spare(),
    Style(4, 9, "Matsuri Bayashi", 500000, 0, 1, 13, 40, 3, 17, 15, 4, 10, 75)
        .Text("Festival music of a Japanese shrine: a bamboo flute over taiko and bells.")
        .Voices(32, kOff, kOff, 116, kOff, kOff, 1)
        .Mix({{1, 115, 10, 70}, {2, 90, 10, 60}, {4, 90, 30, 80}, {5, 90, 0, 60}, {9, 110, 10, 60}})
        .Melody({8, 6, 1, 4, _, 10, _, 88, 64, 2})
        .Spare(),
    Style(4, 10, "Indian Traditional", 850000, 0, 1, 5, 40, 3, 26, 15, 2, 18, 104)
        .Text("Indian classical music: a sitar raga over a drone and tabla-like drums.")
        .Voices(32, 104, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 115, 20, 90}, {2, 90, 10, 70}, {3, 85, 20, 90}, {4, 90, 20, 90}, {5, 70}, {9, 95, 10, 70}})
        .Octaves({{3, -1}})
        .Melody({7, 5, 0, 4, 0, 17, _, 79, 55, 5})
        .Spare(),
    Style(4, 11, "Gamelan && Flute", 650000, 0, 1, 3, 30, 7, 49, 15, 1, 1, 75)
        .Text("Balinese gamelan with a bamboo flute floating over the gongs and metallophones.")
        .Files(kMinorFiles)
        .Voices(14, 13, 11, kOff, kOff, kOff, kOff)
        .Mix({{1, 115, 20, 100, 3}, {2, 90, 20, 90}, {3, 95, 20, 100}, {4, 80, 20, 100}, {9, 80, 20, 100}})
        .Octaves({{2, -1}, {4, 1}})
        .Melody({8, 7, 0, 4, _, 10, _, 84, 60, 6})
        .Scale(kScalePentatonic)
        .Spare(),
    Style(4, 12, "Gamelan", 750000, 0, 2, 2, 40, 3, 6, 15, 1, 1, 131)
        .Text("Gamelan music of Java and Bali: interlocking gongs and metallophones.")
        .Files(kMinorFiles)
        .Voices(14, 13, 131, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 20, 100}, {2, 90, 20, 90}, {3, 95, 20, 100}, {4, 85, 20, 100}, {9, 80, 20, 100}})
        .Octaves({{3, -2}, {4, 1}})
        .Melody({8, 2, 0, 3, _, 0, _, 84, 62, 6})
        .Rows(kRowsSinging)
        .Scale(kScalePentatonic)
        .Hook(GamelanByMidiType)
        .Spare(),
    Style(4, 13, "Okinawa", 850000, 0, 1, 3, 40, 3, 17, 15, 1, 1, 106)
        .Text("An Okinawan folk song on the sanshin, in the island's own scale.")
        .Voices(32, 106, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 115, 20, 90}, {2, 90, 10, 70}, {3, 90, 20, 80}, {9, 80, 20, 80}})
        .Octaves({{3, -1}})
        .Melody({9, 6, 0, 4, _, 0, _, 79, 55, 6})
        .Scale(kScaleRyukyu),
    Style(4, 14, "Okinawa Ocean", 850000, 0, 1, 3, 40, 3, 7, 15, 1, 1, 106)
        .Text("Okinawan melodies by the ocean: the sanshin, a harp and the sound of the waves.")
        .Voices(32, 46, kOff, kOff, kOff, kSeashore, kOff)
        .Mix({{1, 115, 20, 100},
              {2, 90, 10, 80},
              {3, 90, 20, 100},
              {4, 90, 20, 100},
              {8, 85, 0, 100},
              {9, 80, 20, 100}})
        .Octaves({{3, -2}})
        .Melody({10, 6, 0, 4, _, 0, _, 79, 55, 6})
        .Scale(kScaleRyukyu)
        .Spare(),
    Style(4, 15, "Gagaku", 2000000, 0, 1, 13, 30, 6, 52, 53, 2, 31, 75)
        .Text("Gagaku, the ancient court music of Japan: flute, reed, mouth organ and slow drums.")
        .Voices(kOff, 107, 68, kOff, 20, kOff, 4)
        .Mix({{1, 110, 10, 110}, {3, 90, 10, 100}, {4, 85, 10, 110}, {5, 60}, {7, 90}, {9, 90, 10, 100}})
        .Octaves({{3, -1}, {4, -1}, {7, 1}})
        .Melody({8, 7, 0, 3, _, 10, _, 84, 60, 2})
        .Hook(GagakuDrums)
        .ChordLengths(1, 0),
    Style(4, 16, "Chinese Spring", 1000000, 0, 1, 2, 40, 3, 7, 15, 1, 1, 40)
        .Text("A Chinese melody of spring on a bowed fiddle over a plucked dulcimer.")
        .Voices(32, 15, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 115, 30, 100}, {2, 90, 20, 80}, {3, 90, 20, 90}, {9, 80, 20, 90}})
        .Octaves({{3, -1}})
        .Melody({10, 6, 0, 4, _, 10, _, 89, 65, 6})
        .Rows(kRowsSinging)
        .Scale(kScalePentatonic)
        .Spare(),
    Style(4, 17, "China", 750000, 0, 1, 2, 40, 3, 7, 15, 1, 6, 10)
        .Text("Chinese music with bright bell-like melodies, a dulcimer, a fiddle and temple drums.")
        .Voices(32, 15, 110, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 20, 90}, {2, 95, 10, 70}, {3, 95, 20, 80}, {4, 80, 20, 90}, {5, 70}, {9, 95, 10, 70}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({7, 2, 0, 4, _, 0, _, 89, 65, 2})
        .Rows(kRowsFolk)
        .Scale(kScalePentatonic)
        .Spare(),
};
// Ties the 17 rows to the count from which BuiltinStyles.cpp makes its DefineRow instances. Those
// index the span at run time without a bounds check, so a count above the number of rows would
// read past the array, and a count below it would leave the last rows without a definition. Adding
// or removing a row therefore means changing kGroupStyleCounts[4] as well. The check compares
// numbers alone: two rows that trade places still compile, but trade their slots.
static_assert(std::size(kEthnicEastern) == kGroupStyleCounts[4]);

// RunStyle applies a finished row in its own fixed order, whatever the order of the chained calls.
// Country shows the layers: its main, bass and sub presets go into the custom grid in that order,
// and then CountryGrid runs on the result. Ethnic Guitar brings its own scale string, which is set
// in addition to scale code 11. Paris Musette, a waltz, has meter 1, and Bulgarian Voice, in
// seven-eight, has meter 2, while the other rows have 0. A changed meter should go with patterns
// and text that fit it.
constexpr BuiltinStyle kEthnicWestern[] = {
    Style(5, 1, "Scotland", 750000, 0, 1, 2, 40, 3, 17, 15, 2, 3, 109)
        .Text("Scottish pipes: a bagpipe tune over its own drone and a marching snare.")
        .Voices(109, kOff, kOff, kOff, kOff, kOff, 4)
        .Mix({{1, 115, 10, 80}, {2, 85, 10, 70}, {4, 90, 30, 80}, {5, 70}, {9, 100, 10, 70}})
        .Octaves({{2, 1}})
        .Melody({8, 6, 0, 3, 0, 0, _, 81, 55, 2})
        .Scale(kScalePentatonic)
        .Spare(),
    Style(5, 2, "Andes", 750000, 0, 2, 2, 40, 3, 5, 15, 1, 5, 75)
        .Text("Folk music of the Andes: pan pipes over a bright strum and folklore drums.")
        .Files(kMinorFiles)
        .Voices(32, 24, 73, kOff, kOff, kOff, 1)
        .Mix({{1, 115, 20, 90, 3},
              {2, 95, 10, 60},
              {3, 100, 20, 80},
              {4, 80, 20, 90},
              {5, 70},
              {9, 95, 10, 70}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({7, 2, 0, 4, 0, 10, _, 84, 60, 2})
        .Rows(kRowsFolk)
        .Hook(AndesByMidiType)
        .Spare(),
    Style(5, 3, "Bossanova", 750000, 0, 1, 1, 40, 1, 35, 15, 15, 24, 73)
        .Text("Bossa nova from Rio: a cool flute over nylon guitar and a gentle samba rhythm.")
        .Voices(32, 24, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 40, 90, 3},
              {2, 95, 10, 60},
              {3, 100, 30, 80},
              {4, 90, 30, 80},
              {5, 70},
              {9, 80, 20, 70}})
        .Octaves({{3, -1}})
        .Melody({7, 6, 1, 5, _, 0, _, 89, 65, 6})
        .Spare(),
    Style(5, 4, "Paris Musette", 650000, 1, 1, 1, 25, 3, 29, 12, 13, 1, 21)
        .Text("A Parisian musette waltz led by the accordion, with a guitar and soft strings.")
        .Voices(32, 24, kOff, kOff, 48, kOff, 1)
        .Mix({{1, 115, 40, 80, 2},
              {2, 95, 10, 60},
              {3, 95, 20, 70},
              {4, 90, 20, 70},
              {5, 60},
              {7, 80},
              {9, 75, 10, 60}})
        .Melody({9, 2, 0, 4, 0, 10, _, 84, 60, 6}),
    Style(5, 5, "Hawaian", 900000, 0, 1, 1, 40, 9, 42, 43, 4, 1, 11)
        .Text("Hawaiian music: a sliding steel guitar, a ukulele and the breeze from the sea.")
        .Feel(1)
        .Voices(32, 25, kOff, kOff, 24, kSeashore, 1)
        .Mix({{1, 110, 40, 100, 3},
              {2, 95, 10, 70},
              {3, 100, 30, 90, 3},
              {4, 90, 30, 90},
              {5, 60},
              {7, 85},
              {8, 80, 0, 100},
              {9, 75, 20, 80}})
        .Octaves({{3, -1}, {7, 1}})
        .Melody({9, 6, 0, 5, _, 10, _, 84, 60, 6})
        .Spare(),
    Style(5, 6, "Ethnic Guitar", 500000, 0, 1, 11, 40, 3, 47, 15, 1, 28, 24)
        .Text("Flamenco-flavoured guitar music in an exotic scale of its own.")
        .Voices(32, 24, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 115, 20, 80}, {2, 95, 10, 60}, {3, 100, 20, 70}, {4, 90, 20, 70}, {5, 70}, {9, 95, 10, 60}})
        .Octaves({{1, 1}})
        .Melody({8, 6, 1, 4, _, 0, _, 79, 55, 5})
        .Scale("xxxx990099099009")
        .Presets({P::EthnicGuitar})
        .AdjustToScale(),
    Style(5, 7, "Samba", 500000, 0, 1, 1, 30, 3, 36, 10, 16, 25, 96)
        .Text("A Brazilian samba carnival: a bright lead, brass and busy percussion.")
        .Voices(33, 24, kOff, 113, 61, kOff, 1)
        .Mix({{1, 110, 30, 80},
              {2, 105, 10, 50},
              {3, 95, 20, 70},
              {4, 90, 20, 70},
              {5, 85, 0, 60},
              {7, 90},
              {9, 110, 10, 60}})
        .Melody({9, 6, 1, 4, _, 0, _, 84, 60, 5}),
    Style(5, 8, "German Polka", 450000, 0, 1, 1, 40, 2, 47, 15, 20, 30, 71)
        .Text("A German polka: an oom-pah tuba, an accordion and a jolly clarinet.")
        .Voices(58, 21, 56, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 20, 70},
              {2, 105, 10, 50},
              {3, 100, 20, 60},
              {4, 80, 20, 70},
              {5, 70},
              {9, 100, 10, 60}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({9, 2, 0, 4, _, 0, _, 84, 60, 6})
        .Presets({P::GermanPolka})
        .Spare(),
    Style(5, 9, "Reggae", 800000, 0, 1, 2, 40, 4, 47, 47, 20, 28, 114)
        .Text("Reggae from Jamaica: offbeat guitar skanks, a bubbling organ and a deep bass.")
        .Voices(33, 27, kOff, kOff, 16, kOff, 1)
        .Mix({{1, 110, 30, 90, 3},
              {2, 115, 0, 50, 3},
              {3, 95, 30, 70},
              {4, 90, 30, 70},
              {5, 70},
              {7, 85},
              {9, 100, 10, 70}})
        .Octaves({{3, -2}})
        .Melody({9, 6, 1, 5, _, 0, _, 81, 57, 6})
        .Rows(kRowsSinging)
        .Presets({P::Reggae})
        .Spare(),
    Style(5, 10, "Mambo", 500000, 0, 1, 1, 30, 3, 47, 10, 16, 28, 83)
        .Text("Cuban mambo: piano montunos, blaring brass and Latin percussion.")
        .Voices(32, 0, kOff, kOff, 61, kOff, 1)
        .Mix({{1, 110, 20, 80},
              {2, 105, 10, 50},
              {3, 95, 20, 70},
              {4, 90, 20, 70},
              {5, 70},
              {7, 95},
              {9, 105, 10, 60}})
        .Octaves({{3, -1}})
        .Melody({9, 6, 1, 4, _, 0, _, 89, 65, 6})
        .Rows(kRowsLeaping)
        .Presets({P::Mambo})
        .Spare(),
    Style(5, 11, "European Tango", 500000, 0, 2, 1, 40, 4, 21, 23, 12, 1, 22)
        .Text("A European tango: sharp, dramatic accents under a reedy, passionate lead.")
        .Files(kMinorFiles)
        .Voices(32, 0, kOff, kOff, 40, kOff, kOff)
        .Mix(
            {{1, 115, 30, 80}, {2, 105, 10, 60}, {3, 100, 20, 70}, {4, 90, 20, 70}, {7, 85}, {9, 80, 20, 70}})
        .Octaves({{3, -1}, {7, 1}})
        .Melody({9, 6, 1, 4, _, 0, _, 84, 60, 5})
        .Spare(),
    Style(5, 12, "Country", 650000, 0, 1, 1, 16, 3, 47, 47, 20, 1, 22)
        .Text("Country and western: a steel guitar, a banjo and a harmonica on a two-step beat.")
        .Feel(1)
        .Voices(32, 25, kOff, kOff, 105, kOff, 1)
        .Mix(
            {{1, 110, 20, 70}, {2, 100, 10, 50}, {3, 100, 20, 60}, {4, 90, 20, 60}, {5, 70}, {9, 95, 10, 60}})
        .Octaves({{1, 1}})
        .Melody({6, 6, 0, 4, _, 0, _, 79, 55, 2})
        .Presets({P::CountryMain, P::CountryBass, P::CountrySub})
        .Hook(CountryGrid),
    Style(5, 13, "Cha Cha Cha", 500000, 0, 1, 1, 30, 3, 47, 55, 20, 33, 65)
        .Text("Cha-cha-cha: a saxophone lead over piano and its own steady Latin beat.")
        .Voices(32, 0, kOff, kOff, 61, kOff, 1)
        .Mix({{1, 110, 20, 80},
              {2, 105, 10, 50},
              {3, 95, 20, 70},
              {4, 90, 20, 70},
              {5, 70},
              {7, 85},
              {9, 100, 10, 60}})
        .Octaves({{3, -1}})
        .Melody({9, 6, 1, 4, _, 0, _, 79, 55, 6})
        .Presets({P::ChaChaChaMain, P::ChaChaChaBass})
        .Spare(),
    Style(5, 14, "Bulgarian Voice", 1000000, 2, 2, 1, 30, 3, 47, 55, 21, 33, 52)
        .Text("A Bulgarian women's choir: close, ringing harmonies in seven-eight time.")
        .Files(kMinorFiles)
        .Voices(52, kOff, 53, kOff, kOff, kOff, 1)
        .Mix({{1, 115, 30, 110},
              {2, 90, 20, 100},
              {3, 95, 30, 100},
              {4, 90, 30, 110},
              {5, 60},
              {9, 80, 20, 90}})
        .Octaves({{4, -1}})
        .Melody({7, 6, 0, 2, 7, 0, _, 76, 57, 2})
        .Obligato(7, {10, 2, 0, 2, 0, 0, _, 72, 52})
        .Spare(),
    Style(5, 15, "Yodel", 600000, 0, 1, 1, 30, 3, 47, 55, 20, 28, 53)
        .Text("An Alpine yodel with an accordion, a tuba and the call of an alphorn.")
        .Voices(58, 21, 60, kOff, 21, kOff, 1)
        .Mix({{1, 115, 20, 90},
              {2, 100, 10, 60},
              {3, 95, 20, 70},
              {4, 85, 20, 90},
              {5, 60},
              {7, 80},
              {9, 90, 10, 60}})
        .Octaves({{3, -1}, {4, -1}})
        .Melody({7, 2, 0, 4, _, 10, _, 84, 60, 2})
        .Obligato(7, {10, 5, 0, 4, 0, 0, _, 80, 50})
        .Presets({P::Yodel})
        .Spare(),
};
// Guards the 15 rows of group 5 in the same way, at compile time, so a mismatch stops the build
// before a wrong style can be defined. The index 5 has to agree with two other places: the
// position of EthnicWesternStyles in kGroupData and the template argument of kDefinitions<5>. If
// the groups were renumbered, all of these would have to move together, because the check cannot
// tell which group the rows belong to.
static_assert(std::size(kEthnicWestern) == kGroupStyleCounts[5]);

} // namespace

// Reached through entry 4 of kGroupData. DefineRow calls it anew each time a style of the group is
// defined and then picks one row by its index, so it has to stay cheap and return the rows in the
// same order on each call. The array itself is hidden in the unnamed namespace, which makes this
// function the way in for other source files.
std::span<const BuiltinStyle> EthnicEasternStyles() {
    // The array converts to a span that carries its length of 17, and no rows are copied. The span
    // stays valid for the whole run because a constexpr array at namespace scope has static
    // storage. It is also initialized at compile time, so a call made while other globals are
    // still being set up finds complete rows.
    return kEthnicEastern;
}

// Reached through entry 5 of kGroupData, so group 5, slot 1 is Scotland and slot 15 is Yodel.
// Returning the eastern rows here by mistake would still compile, because both functions have the
// same signature, and the 15 definitions of the group would then quietly pick eastern styles.
std::span<const BuiltinStyle> EthnicWesternStyles() {
    // The elements are const, so a caller cannot alter a built-in style through the span. RunStyle
    // reads the row and writes into the table entry; hooks, too, are handed the StyleData and not
    // the row. Defining a style a second time therefore starts again from the same values, even
    // after the entry has been edited.
    return kEthnicWestern;
}

} // namespace zep::builtin
