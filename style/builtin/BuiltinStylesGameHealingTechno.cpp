// The styles of the groups "Game Music", "Healing Music" and "Techno", and "Country Side".
#include "style/builtin/BuiltinStyleRow.h"

#include <iterator>

namespace zep::builtin {

namespace {

using P = GridPresetId;
// Stands for kKeep, as in the ethnic rows; each source file has its own copy in its unnamed
// namespace. It matters most in the Techno mixes. In {2, 115, 0, 40, _, 90} the fifth place is
// delay and stays at the default, while the 90 behind it reaches brightness. Writing 0 there
// instead would store a delay of 0 over the default.
constexpr int32_t _ = kKeep;
// Counted from zero, so it is General MIDI program 123. Deep sea drifting uses it as the
// environment voice and sets part 8 to volume 80 with reverb 110.
constexpr int32_t kSeashore = 122;
// General MIDI program 124 counting from one. Forest Music, Morning Music and Country Side pass it
// in the sixth place of Voices, with part 8 at volume 80, 85 and 80, below the melody in each
// case.
constexpr int32_t kBirdTweet = 123;
// General MIDI program 127 counting from one. Against War Song and Street Singers use it for their
// audience, at volumes 70 and 75 against a melody at 115, so that the clapping stays in the
// background.
constexpr int32_t kApplause = 126;

// Voices above 127 lie outside the 128 General MIDI programs, so the rows that use them add
// ByOption with a substitute. Fighting Theme names 143 for the melody and 141 for the main
// harmony; its entries {1, 143, 80} and {3, 141, 98} keep those when UseUndefinedVoices is 1 and
// otherwise put 80 and 98 in their place. The part number must match the place of the voice:
// Hero's Theme has 141 as third argument of Voices, which is part 4. Without its entry, 141 would
// be used whatever the setting.
constexpr BuiltinStyle kGameMusic[] = {
    Style(6, 1, "Against War Song", 1000000, 0, 1, 1, 30, 4, 47, 15, 13, 17, 140)
        .Text("A folk song against war, sung to a strummed guitar before a listening crowd.")
        .Feel(1)
        .Voices(32, 25, kOff, kOff, kOff, kApplause, 1)
        .ByOption({{1, 140, 53}})
        .Mix({{1, 115, 30, 90},
              {2, 95, 10, 60},
              {3, 100, 30, 80},
              {4, 90, 30, 80},
              {5, 60},
              {8, 70, 0, 90},
              {9, 80, 10, 70}})
        .Octaves({{3, -2}})
        .Melody({9, 6, 0, 5, _, 0, _, 77, 53, 6})
        .Presets({P::AgainstWarSongMain})
        .Hook(AgainstWarSongGrid)
        .Spare(),
    Style(6, 2, "Mystery Cave", 800000, 0, 2, 1, 30, 1, 47, 15, 13, 1, 88)
        .Text("The theme of a mysterious cave in an adventure game, dark and echoing.")
        .Files(kMinorFiles)
        .Voices(35, 11, 98, kOff, kOff, kOff, kOff)
        .Mix({{1, 100, 40, 120, 4},
              {2, 90, 20, 110},
              {3, 90, 40, 120, 3},
              {4, 80, 40, 120},
              {5, 60},
              {9, 80, 40, 120}})
        .Octaves({{3, -2}, {4, 1}})
        .Melody({7, 7, 0, 4, _, 0, _, 74, 50, 3})
        .Presets({P::MysteryCaveMain})
        .Hook(MysteryCaveByMidiType),
    Style(6, 3, "Piano Vocal", 1000000, 0, 1, 1, 40, 3, 41, 12, 7, 17, 22)
        .Text("A slow song to a piano riff, like the closing theme of a story game.")
        .Feel(1)
        .Voices(32, 0, kOff, kOff, 48, kOff, 1)
        .Mix({{1, 110, 30, 100, 3},
              {2, 95, 10, 70},
              {3, 100, 30, 90},
              {4, 90, 30, 90},
              {5, 60},
              {7, 80},
              {9, 75, 20, 80}})
        .Octaves({{3, -1}, {7, 1}})
        .Melody({10, 6, 0, 5, _, 10, _, 79, 55, 6})
        .Riff(),
    Style(6, 4, "Rap6", 850000, 0, 1, 5, 40, 1, 4, 15, 1, 1, 40)
        .Text("A quirky game tune: a violin lead in an odd scale over a springy electric piano.")
        .Voices(33, 4, kOff, kOff, kOff, kOff, 2)
        .Mix({{1, 110, 30, 90},
              {2, 100, 10, 60},
              {3, 95, 30, 80, 2},
              {4, 90, 30, 80},
              {5, 60},
              {9, 95, 10, 70}})
        .Octaves({{3, -1}})
        .Melody({8, 6, 1, 4, _, 0, _, 89, 65, 5}),
    Style(6, 5, "Hero's Theme", 650000, 0, 1, 1, 40, 1, 4, 15, 1, 2, 61)
        .Text("A heroic fanfare of brass and strings for the hero of a role-playing game.")
        .Voices(33, 48, 141, kOff, kOff, kOff, 1)
        .ByOption({{4, 141, 10}})
        .Mix({{1, 127, 30, 100, 2},
              {2, 105, 10, 60},
              {3, 45, 40, 100, 2},
              {4, 80, 30, 100},
              {5, 70},
              {9, 105, 20, 80}})
        .Octaves({{3, -2}, {4, 1}})
        .Melody({10, 3, 0, 4, _, 0, _, 79, 55, 6})
        .Spare(),
    Style(6, 6, "Fighting Theme", 650000, 0, 2, 1, 40, 1, 8, 15, 5, 8, 143)
        .Text("Battle music of a game: racing arpeggios, pounding drums and a sharp lead.")
        .Files(kMinorFiles)
        .Voices(38, 141, 30, kOff, kOff, kOff, 2)
        .ByOption({{1, 143, 80}, {3, 141, 98}})
        .Mix({{1, 110, 30, 80, 3},
              {2, 110, 0, 50},
              {3, 95, 30, 70, 2},
              {4, 80, 20, 70},
              {5, 70},
              {9, 115, 10, 60}})
        .Octaves({{3, -2}, {4, -1}})
        .Melody({8, 6, 1, 4, 0, 0, _, 84, 57, 6})
        .Rows(kRowsMachine)
        .Spare(),
    Style(6, 7, "Theme of Mouse", 440000, 0, 1, 1, 40, 4, 47, 47, 20, 4, 81)
        .Text("A comical chase for a little mouse character, bouncy and quick.")
        .Voices(38, 80, kOff, kOff, kOff, kOff, 2)
        .Mix({{1, 110, 20, 70},
              {2, 105, 0, 50},
              {3, 100, 20, 60},
              {4, 90, 20, 60},
              {5, 70},
              {7, 85},
              {9, 100, 0, 60}})
        .Octaves({{3, -1}})
        .Melody({9, 6, 1, 4, _, 0, _, 84, 60, 6})
        .Rows(kRowsFolk)
        .Scale(kScalePentatonic)
        .Presets({P::EvningGirls})
        .Spare(),
    Style(6, 8, "Japanese Tale", 850000, 0, 1, 13, 40, 2, 9, 15, 7, 1, 48)
        .Text("An old Japanese fairy tale told by strings, a koto and a shakuhachi.")
        .Voices(42, 107, 77, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 30, 110},
              {2, 95, 20, 90},
              {3, 95, 20, 100},
              {4, 85, 20, 110},
              {5, 60},
              {9, 80, 20, 100}})
        .Octaves({{4, 1}})
        .Melody({10, 6, 0, 4, _, 10, _, 79, 55, 6})
        .Obligato(4),
    Style(6, 9, "Theme of Stars", 1400000, 0, 1, 1, 20, 3, 3, 15, 1, 22, 91)
        .Text("A slow, twinkling theme for a starry night sky.")
        .Voices(32, 8, 9, kOff, kOff, kOff, 1)
        .Mix({{1, 105, 50, 120, 4},
              {2, 85, 20, 100},
              {3, 95, 40, 120, 4},
              {4, 80, 40, 120},
              {5, 60},
              {9, 60, 30, 110}})
        .Octaves({{1, 1}, {3, -1}, {4, 1}})
        .Melody({10, 6, 0, 5, _, 0, _, 79, 55, 6})
        .Rows(kRowsSinging),
};
// The group has nine rows, and kGroupStyleCounts[6] must say the same, since one definition is
// generated for each number counted. With ten, the tenth definition would index past the end of
// the array; with eight, Theme of Stars would have no definition and its slot would be filled with
// an empty style.
static_assert(std::size(kGameMusic) == kGroupStyleCounts[6]);

// Some rows share data, so a change reaches further than one style. Silk Road and Dream World both
// name the presets SilkRoadMain and SilkRoadSub, and editing either preset changes both styles.
// Silk Road and Forest Music share kRowsCalm in the same way, though RunStyle copies its 16
// values, so a defined entry can be edited without touching the other. Dream World swaps voice 141
// on part 3 for 11 when the option is off, and Space Sound swaps 142 on part 7 for 97. Space
// Sound's hook runs after that choice and finds the final voice in place.
constexpr BuiltinStyle kHealingMusic[] = {
    Style(7, 1, "Music Box", 750000, 0, 1, 1, 16, 3, 4, 15, 1, 1, 10)
        .Text("A little tune from a wind-up music box.")
        .Voices(10, 10, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 20, 100}, {2, 85, 20, 90}, {3, 90, 20, 100}})
        .Octaves({{1, 1}})
        .Melody({10, 2, 0, 4, _, 0, _, 84, 65, 6}),
    Style(7, 2, "Silk Road", 2000000, 0, 1, 1, 40, 3, 47, 12, 9, 22, 75)
        .Text("A slow journey along the Silk Road: a lonely flute over a harp and sweeping strings.")
        .Voices(32, 46, kOff, kOff, 49, kOff, 4)
        .Mix({{1, 110, 40, 120, 5},
              {2, 85, 20, 100},
              {3, 95, 40, 110, 4},
              {4, 90, 40, 110},
              {7, 85},
              {9, 60, 30, 110}})
        .Octaves({{3, -1}, {7, 1}})
        .Melody({10, 7, 0, 5, _, 10, _, 86, 62, 6})
        .Rows(kRowsCalm)
        .Presets({P::SilkRoadMain, P::SilkRoadSub})
        .Spare(),
    Style(7, 3, "Nostalgic", 500000, 0, 2, 1, 40, 3, 47, 47, 20, 28, 108)
        .Text("A nostalgic little kalimba tune, like a memory of childhood.")
        .Voices(32, 24, 73, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 30, 100, 3},
              {2, 90, 10, 70},
              {3, 95, 30, 90},
              {4, 75, 30, 100},
              {5, 60},
              {7, 80},
              {9, 75, 10, 70}})
        .Octaves({{3, -1}, {4, 1}})
        .Melody({10, 2, 0, 4, _, 0, _, 84, 62, 6})
        .Presets({P::Nostalgic}),
    Style(7, 4, "Forest Music", 1000000, 0, 1, 1, 16, 2, 47, 12, 7, 22, 48)
        .Text("Peaceful music of a forest: strings and a harp among singing birds.")
        .Voices(42, 46, kOff, kOff, 49, kBirdTweet, kOff)
        .Mix({{1, 105, 40, 120},
              {2, 90, 20, 100},
              {3, 95, 30, 110},
              {4, 90, 30, 110},
              {7, 80},
              {8, 80, 0, 110},
              {9, 80, 30, 110}})
        .Octaves({{3, -2}, {7, -1}})
        .Melody({10, 6, 0, 5, _, 10, _, 79, 55, 6})
        .Rows(kRowsCalm)
        .Presets({P::ForestMusicMain})
        .Spare(),
    Style(7, 5, "Morning Music", 850000, 0, 1, 1, 40, 3, 25, 15, 3, 28, 52)
        .Text("Fresh morning music: a soft choir over a rippling guitar and the birds' morning song.")
        .Voices(32, 24, kOff, kOff, kOff, kBirdTweet, 1)
        .Mix({{1, 105, 40, 110, 3},
              {2, 90, 10, 70},
              {3, 100, 30, 90},
              {4, 90, 30, 90},
              {5, 60},
              {8, 85, 0, 100},
              {9, 70, 10, 70}})
        .Octaves({{3, -1}})
        .Melody({10, 6, 0, 5, _, 0, _, 76, 55, 6})
        .Hook(MorningMusicDrums),
    Style(7, 6, "Deep sea drifting", 650000, 0, 1, 1, 40, 1, 8, 18, 12, 22, 78)
        .Text("Drifting in the deep sea: floating pads, slow arpeggios and distant waves.")
        .Voices(35, 11, kOff, kOff, 89, kSeashore, kOff)
        .Mix({{1, 100, 50, 120, 5},
              {2, 90, 20, 110, 4},
              {3, 90, 50, 120, 4},
              {4, 90, 50, 120},
              {7, 80},
              {8, 80, 0, 110},
              {9, 80, 50, 120}})
        .Octaves({{3, -1}, {7, -1}})
        .Melody({7, 7, 0, 5, _, 10, _, 86, 65, 4})
        .Motion(),
    Style(7, 7, "Dream World", 2000000, 0, 1, 1, 40, 3, 47, 47, 9, 1, 42)
        .Text("A dream world of a slow cello over shimmering keys and a warm pad.")
        .Voices(32, 141, kOff, kOff, 89, kOff, kOff)
        .ByOption({{3, 141, 11}})
        .Mix({{1, 105, 40, 120, 4},
              {2, 85, 20, 100},
              {3, 95, 40, 120, 4},
              {4, 90, 40, 120},
              {7, 80},
              {9, 80, 40, 120}})
        .Octaves({{3, -2}, {7, -1}})
        .Melody({10, 7, 0, 5, _, 10, _, 74, 50, 6})
        .Presets({P::SilkRoadMain, P::SilkRoadSub})
        .Feel(1),
    Style(7, 8, "Local Town", 850000, 1, 1, 1, 40, 3, 16, 15, 9, 1, 43)
        .Text("A quiet waltz of a small country town, plain and homely.")
        .Voices(32, 0, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 30, 100}, {2, 90, 10, 70}, {3, 95, 20, 90}, {4, 90, 20, 90}, {5, 60}, {9, 70, 10, 70}})
        .Octaves({{3, -1}})
        .Melody({10, 6, 0, 5, _, 10, _, 72, 48, 6})
        .Spare(),
    Style(7, 9, "Fantasy", 800000, 0, 2, 1, 30, 1, 40, 15, 4, 1, 88)
        .Text("A fantasy land of soft pads, a harp and crystal sounds.")
        .Files(kMinorFiles)
        .Voices(42, 46, 98, kOff, kOff, kOff, kOff)
        .Mix(
            {{1, 110, 40, 120, 4}, {2, 85, 20, 100}, {3, 90, 40, 120, 3}, {4, 80, 40, 120}, {9, 80, 40, 120}})
        .Octaves({{3, -1}, {4, 1}})
        .Melody({5, 7, 0, 5, _, 0, _, 84, 60, 4})
        .Hook(FantasyByMidiType),
    Style(7, 10, "EZ Piano", 1000000, 0, 1, 1, 40, 3, 41, 12, 7, 17, 0)
        .Text("Easy listening on the piano, over a gentle riff and soft strings.")
        .Feel(1)
        .Voices(32, 0, kOff, kOff, 49, kOff, 1)
        .Mix({{1, 110, 30, 100},
              {2, 90, 10, 70},
              {3, 95, 30, 90},
              {4, 90, 30, 90},
              {5, 60},
              {7, 75},
              {9, 70, 10, 80}})
        .Octaves({{3, -1}, {7, 1}})
        .Melody({10, 6, 0, 5, _, 0, _, 84, 60, 6})
        .Riff(),
    Style(7, 11, "Street Singers", 750000, 0, 1, 2, 40, 3, 34, 15, 18, 1, 53)
        .Text("Singers on a street corner with an acoustic guitar and the applause of passers-by.")
        .Voices(32, 24, kOff, kOff, kOff, kApplause, 1)
        .Mix({{1, 115, 30, 90},
              {2, 90, 10, 60},
              {3, 100, 20, 80},
              {4, 90, 20, 80},
              {5, 60},
              {8, 75, 0, 90},
              {9, 70, 10, 60}})
        .Octaves({{3, -1}})
        .Melody({9, 6, 0, 5, _, 0, _, 81, 60, 6})
        .Scale(kScalePentatonic),
    Style(7, 12, "Healing Harp", 800000, 0, 2, 1, 30, 1, 34, 15, 9, 1, 46)
        .Text("Soothing harp music with gentle, rippling arpeggios.")
        .Files(kMinorFiles)
        .Voices(32, 46, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 30, 120}, {2, 85, 20, 100}, {3, 90, 30, 110}, {4, 90, 30, 110}, {9, 80, 30, 110}})
        .Octaves({{3, -1}})
        .Melody({7, 6, 0, 4, _, 0, _, 84, 60, 3}),
    Style(7, 13, "Healing Piano", 800000, 0, 2, 1, 30, 1, 34, 15, 9, 1, 1)
        .Text("Calm piano music for rest and relaxation, softly held by strings.")
        .Files(kMinorFiles)
        .Voices(0, 0, 49, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 20, 110}, {2, 85, 20, 100}, {3, 90, 20, 110}, {4, 70, 30, 110}, {9, 80, 20, 110}})
        .Octaves({{4, -1}, {3, -1}})
        .Melody({10, 6, 0, 4, _, 0, _, 84, 60, 6})
        .Rows(kRowsSinging)
        .Hook(HealingPianoByMidiType),
    Style(7, 14, "EZ Trio", 750000, 0, 1, 1, 40, 1, 4, 15, 4, 1, 1)
        .Text("An easy-listening piano trio with a soft double bass and brushed drums.")
        .Voices(32, 0, kOff, kOff, kOff, kOff, 3)
        .Mix({{1, 110, 20, 90}, {2, 95, 10, 60}, {3, 90, 20, 80}, {4, 90, 20, 80}, {5, 60}, {9, 70, 10, 70}})
        .Octaves({{3, -1}})
        .Melody({8, 6, 0, 4, _, 0, _, 84, 60, 2})
        .Spare(),
    Style(7, 15, "Space Sound", 850000, 0, 2, 12, 30, 5, 40, 12, 4, 1, 46)
        .Text("Sounds of outer space: floating harp tones, a vast pad and crystal sparks.")
        .Files(kMinorFiles)
        .Voices(38, 88, 98, kOff, 142, kOff, kOff)
        .ByOption({{7, 142, 97}})
        .Mix({{1, 110, 50, 127, 5},
              {2, 85, 20, 110},
              {3, 90, 50, 127, 4},
              {4, 80, 50, 127},
              {7, 85},
              {9, 80, 50, 127}})
        .Octaves({{3, -1}, {4, 1}, {7, -1}})
        .Melody({7, 7, 0, 5, _, 0, _, 84, 57, 4})
        .Obligato(4)
        .Hook(SpaceSoundByMidiType)
        .AdjustToScale(),
    Style(7, 16, "Light Pops", 650000, 0, 1, 1, 30, 3, 56, 47, 20, 34, 62)
        .Text("Light, cheerful pops like a parade passing by.")
        .Voices(33, 0, kOff, kOff, 4, kOff, 1)
        .Mix({{1, 110, 20, 80, 2},
              {2, 100, 10, 60},
              {3, 95, 20, 70},
              {4, 90, 20, 70},
              {5, 70},
              {7, 85},
              {9, 95, 10, 60}})
        .Octaves({{1, 1}})
        .Melody({9, 2, 0, 4, 0, 0, _, 79, 57, 6})
        .Presets({P::LightPopsSub, P::LightPopsBass}),
};
// Covers the 16 rows of the array. Country Side also carries group number 7 but is a separate
// object, so it does not count here. Moving it into the array would need a count of 17 and would
// give it a slot of its own, from which InitStyleTable would then define it.
static_assert(std::size(kHealingMusic) == kGroupStyleCounts[7]);

// Kept apart from the arrays so that no table slot leads to it. The -1 stands where the other rows
// have their slot; RunStyle does not read it, because the destination comes from the caller of
// DefineCountrySide. As a slot number it could not work either, since RunBuiltinDefinition refuses
// values below 1. Apart from that the row is built and applied like the others: melody voice 22,
// bass 32, main harmony 25, and bird song on part 8 at volume 80.
constexpr BuiltinStyle kCountrySide =
    Style(7, -1, "Country Side", 650000, 0, 1, 1, 40, 3, 45, 15, 3, 1, 22)
        .Text("A walk in the country side: a strummed guitar, a harmonica and birdsong.")
        .Voices(32, 25, kOff, kOff, kOff, kBirdTweet, 1)
        .Mix({{1, 110, 30, 90},
              {2, 90, 10, 60},
              {3, 100, 20, 80},
              {4, 90, 20, 80},
              {5, 60},
              {8, 80, 0, 100},
              {9, 75, 10, 70}})
        .Octaves({{3, -1}})
        .Melody({8, 6, 0, 5, _, 0, _, 79, 55, 2})
        .Spare();

// These mixes go further than those of the other groups. In Clab Techno {3, 95, 40, 80, 2, 90, 90}
// sets volume, chorus, reverb, delay, brightness and resonance of part 3; in Euro Beat {9, 110, 0,
// 100, _, _, 80} skips delay and brightness to reach resonance. Five of the eight rows ask for
// Riff, whose rhythm preset is written after the grid presets and the hook, so a hook cannot
// change it. The EuroBeat preset serves slots 7 and 8, and an edit to it is heard in both.
constexpr BuiltinStyle kTechno[] = {
    Style(8, 1, "Techno Dance", 500000, 0, 2, 1, 40, 4, 17, 15, 10, 13, 31)
        .Text("Techno for the dance floor: a pumping four-on-the-floor beat and synth stabs.")
        .Files(kMinorFiles)
        .Voices(38, 81, kOff, kOff, kOff, kOff, 2)
        .Mix({{1, 105, 40, 80, 3},
              {2, 115, 0, 40, _, 90},
              {3, 95, 40, 70, 2, 90},
              {4, 90, 40, 70},
              {5, 70},
              {9, 120, 0, 50}})
        .Octaves({{3, -1}})
        .Melody({9, 6, 1, 4, _, 0, _, 81, 57, 6})
        .Rows(kRowsMachine)
        .Spare(),
    Style(8, 2, "Techno Rock", 500000, 0, 1, 1, 40, 3, 4, 13, 1, 1, 143)
        .Text("Techno rock: distorted guitars meet sequenced synths.")
        .Voices(38, 30, kOff, kOff, 81, kOff, 2)
        .ByOption({{1, 143, 80}})
        .Mix({{1, 110, 30, 70},
              {2, 115, 0, 40, _, 80},
              {3, 95, 20, 60},
              {4, 90, 20, 60},
              {5, 70},
              {7, 85},
              {9, 115, 0, 60}})
        .Octaves({{3, -2}})
        .Melody({8, 6, 1, 4, _, 17, _, 79, 55, 5}),
    Style(8, 3, "Clab Techno", 440000, 0, 2, 1, 40, 3, 47, 47, 17, 26, 30)
        .Text("Club techno: hard synth riffs over a driving trance beat.")
        .Files(kMinorFiles)
        .Voices(38, 143, kOff, kOff, 90, kOff, 2)
        .ByOption({{3, 143, 80}})
        .Mix({{1, 105, 30, 70, 3, 90},
              {2, 115, 0, 40, _, 90},
              {3, 95, 40, 80, 2, 90, 90},
              {4, 90, 40, 80},
              {5, 70},
              {7, 85},
              {9, 120, 0, 50}})
        .Octaves({{3, -2}})
        .Melody({9, 6, 1, 4, _, 0, _, 79, 55, 6})
        .Rows(kRowsMachine)
        .Presets({P::ClabTechno})
        .Riff()
        .Spare(),
    Style(8, 4, "Transe", 500000, 0, 2, 1, 40, 3, 38, 39, 17, 26, 30)
        .Text("Trance: hypnotic arpeggios and sweeping synths over a steady pulse.")
        .Files(kMinorFiles)
        .Voices(38, 90, kOff, kOff, 81, kOff, 2)
        .Mix({{1, 105, 40, 90, 4, 90},
              {2, 115, 0, 40, _, 90},
              {3, 95, 60, 100, 3, 90, 90},
              {4, 90, 60, 100},
              {5, 70},
              {7, 80},
              {9, 115, 0, 60}})
        .Octaves({{3, -2}})
        .Melody({9, 6, 1, 5, _, 0, _, 91, 67, 6})
        .Riff(),
    Style(8, 5, "Techno Pop", 650000, 0, 1, 1, 25, 3, 30, 12, 9, 8, 81)
        .Text("Eighties techno pop: bright synth leads over a sequenced bass.")
        .Voices(38, 80, kOff, kOff, 89, kOff, 2)
        .Mix({{1, 110, 40, 80, 3, 90},
              {2, 110, 0, 40, _, 80},
              {3, 95, 30, 70, 2},
              {4, 90, 30, 70},
              {5, 70},
              {7, 80},
              {9, 110, 0, 60}})
        .Octaves({{3, -2}})
        .Melody({9, 6, 1, 4, _, 0, _, 81, 57, 6}),
    Style(8, 6, "J-Techno Pop", 500000, 0, 1, 1, 40, 3, 47, 47, 5, 17, 80)
        .Text("Japanese techno pop with chirpy square-wave melodies and tight synths.")
        .Voices(38, 81, kOff, kOff, 80, kOff, 2)
        .Mix({{1, 105, 30, 70, 2, 90},
              {2, 110, 0, 40, _, 80},
              {3, 95, 30, 70, 2},
              {4, 90, 30, 70},
              {5, 70},
              {7, 85},
              {9, 110, 0, 60}})
        .Octaves({{3, -1}, {7, 1}})
        .Melody({9, 6, 1, 4, _, 0, _, 89, 65, 6})
        .Rows(kRowsMachine)
        .Presets({P::JTechnoPop})
        .Riff()
        .Spare(),
    Style(8, 7, "Euro Beat", 450000, 0, 2, 1, 30, 3, 47, 47, 20, 28, 83)
        .Text("Euro Beat style music.")
        .Files(kMinorFiles)
        .Voices(38, 102, 86, kOff, 81, kOff, 2)
        .Mix({{1, 65, 100, 120, _, 90, 100},
              {2, 110, 64, 64, _, 80},
              {3, 90, 100, 127, _, 70, 80},
              {4, 30, 0, 64, _, _, 80},
              {5, 115, 0, 60},
              {7, 90},
              {9, 110, 0, 100, _, _, 80}})
        .Melody({9, 4, 1, 5, _, 5, _, 84, 60, 6})
        .Rows(kRowsEven)
        .Presets({P::EuroBeat})
        .Riff()
        .Spare(),
    // A complete style that carries no name.
    Style(8, 8, "", 450000, 0, 2, 1, 30, 3, 3, 12, 16, 1, 80)
        .Text("")
        .Files(kMinorFiles)
        .Voices(38, 81, kOff, kOff, 89, kOff, 2)
        .Mix({{1, 105, 40, 90, 3, 90},
              {2, 110, 0, 40, _, 80},
              {3, 95, 40, 80, 2},
              {4, 90, 40, 80},
              {5, 70},
              {7, 85},
              {9, 110, 0, 60}})
        .Octaves({{3, -1}})
        .Melody({9, 6, 1, 5, _, 5, _, 84, 60, 6})
        .Presets({P::EuroBeat})
        .Riff()
        .Transpose()
        .Spare(),
};
// Counts the row with the empty name as well, which makes eight. That row is a normal definition
// for slot 8, so leaving it out of kGroupStyleCounts[8] would fail here, and removing it would
// turn the slot into one filled by DefineEmptyStyle.
static_assert(std::size(kTechno) == kGroupStyleCounts[8]);

} // namespace

// Entry 6 of kGroupData. The three groups in these arrays follow each other as 6, 7 and 8, and the
// order in kGroupData, not the group number written in the rows, decides which one is used.
std::span<const BuiltinStyle> GameMusicStyles() {
    // Converts the array to a span with its length, without copying; the rows are constants that
    // live as long as the program.
    return kGameMusic;
}

// Entry 7 of kGroupData. It gives out the 16 rows that have a slot, so code that walks the group
// through this span does not meet Country Side.
std::span<const BuiltinStyle> HealingMusicStyles() {
    // Row 0 is Music Box and becomes slot 1; row 15 is Light Pops and becomes slot 16.
    return kHealingMusic;
}

// Entry 8 of kGroupData and the last group. A further group would need its own function, an entry
// there, a count in kGroupStyleCounts and one more kDefinitions line in BuiltinStyleDefinitions.
std::span<const BuiltinStyle> TechnoStyles() {
    // DefineRow takes its row out of this span by a reference that RunStyle uses during the call,
    // which works because the array outlasts the temporary span.
    return kTechno;
}

// Gives DefineCountrySide its row directly, since there is no index by which the row could be
// found. RunStyle then treats it like a row from an array, including the reset before it and the
// finishing step after it.
const BuiltinStyle& CountrySideStyle() {
    // A reference is enough: the object is a constant with static storage, so it stays valid after
    // the return and cannot be changed by the caller.
    return kCountrySide;
}

} // namespace zep::builtin
