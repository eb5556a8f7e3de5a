// The styles of the groups "Jazz" and "Classic".
#include "style/builtin/BuiltinStyleRow.h"

#include <iterator>

namespace zep::builtin {

namespace {

using P = GridPresetId;
// Fills a slot in a positional list so that a later slot can be reached. In the Fusion row the Mix
// entry {2, 110, 0, 40, _, 80} needs it in fifth place: without it, 80 would become the fifth
// value and the sixth would be missing. It is a different entry from kOff, and the Voices call of
// the same row uses both next to each other. The bare underscore is allowed as a name because it
// sits inside a namespace; at global scope the language reserves names that begin with one.
constexpr int32_t _ = kKeep;

// Each row starts with Style(...) and is filled in by chained calls. Because the array is
// constexpr, the whole chain runs at compile time, and a call that cannot run there breaks the
// build. The first value is the group, 2, and the second counts from 1 in array order, so row n
// sits at index n - 1: Rag Time has number 8 and is kJazz[7]. Calls can be left out, as the last
// two rows do with Text. The five rows with 6 as seventh value are also the ones that call
// Scale(kScaleBlues).
constexpr BuiltinStyle kJazz[] = {
    Style(2, 1, "Fusion", 650000, 0, 2, 1, 40, 4, 10, 10, 9, 12, 139)
        .Text("Jazz fusion: a slapped bass, electric piano and a wind lead over tight sixteenth beats.")
        .Files(kMinorFiles)
        .Voices(36, 4, kOff, _, 62, kOff, 1)
        .ByOption({{1, 139, 65}})
        .Mix({{1, 110, 40, 80},
              {2, 110, 0, 40, _, 80},
              {3, 100, 50, 80, 2},
              {4, 90, 50, 80},
              {7, 80},
              {9, 105, 10, 60}})
        .Octaves({{3, -1}})
        .Melody({6, 5, 1, 4, _, 0, _, 86, 60, 5, 1})
        .Spare(),
    Style(2, 2, "Jazz Quartet", 850000, 0, 1, 1, 40, 1, 10, 15, 8, 11, 65)
        .Text("A swinging jazz quartet: alto saxophone, piano, walking bass and drums.")
        .Feel(3)
        .Voices(32, 0, 56, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 30, 80}, {2, 105, 10, 50}, {3, 95, 30, 70}, {4, 80, 30, 80}, {5, 70}, {9, 90, 20, 60}})
        .Octaves({{3, -2}, {4, -1}})
        .Melody({5, 3, 1, 4, _, 13, _, 79, 53, 6, 1})
        .Rows(kRowsSinging)
        .Spare(),
    Style(2, 3, "Blues Quartet", 500000, 0, 1, 6, 40, 6, 10, 15, 6, 11, 65)
        .Text("A blues quartet: a crying saxophone over twelve bars of piano, bass and drums.")
        .Files(kBluesFiles)
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 30, 80}, {2, 105, 10, 50}, {3, 95, 30, 70}, {4, 90, 30, 70}, {5, 70}, {9, 90, 20, 60}})
        .Octaves({{3, -1}})
        .Melody({5, 9, 0, 4, 3, 5, _, 84, 58, 5})
        .Scale(kScaleBlues)
        .Spare(),
    Style(2, 4, "Blues Guitar2", 650000, 0, 1, 6, 40, 6, 10, 15, 6, 1, 26)
        .Text("Slow blues with a jazz guitar bending its notes over a shuffling band.")
        .Files(kBluesFiles)
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 30, 90}, {2, 105, 10, 50}, {3, 90, 30, 70}, {4, 90, 30, 70}, {5, 70}, {9, 85, 20, 70}})
        .Octaves({{3, -1}})
        .Melody({5, 9, 0, 4, 3, 17, _, 77, 52, 5})
        .Scale(kScaleBlues),
    Style(2, 5, "Harmonica Blues", 500000, 0, 1, 6, 40, 6, 10, 15, 8, 11, 22)
        .Text("Chicago blues: a wailing harmonica over a boogie piano and a walking bass.")
        .Files(kBluesFiles)
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 115, 20, 70}, {2, 105, 10, 50}, {3, 90, 30, 60}, {4, 90, 30, 60}, {5, 70}, {9, 95, 10, 60}})
        .Octaves({{3, -2}})
        .Melody({5, 3, 1, 4, 3, 13, _, 79, 55, 5})
        .Scale(kScaleBlues)
        .Spare(),
    Style(2, 6, "Vibraphone Jazz", 850000, 0, 1, 1, 40, 1, 16, 15, 8, 11, 11)
        .Text("Cool jazz with a shimmering vibraphone over piano, bass and brushed drums.")
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 3)
        .Mix({{1, 110, 40, 90}, {2, 100, 10, 50}, {3, 90, 30, 70}, {4, 90, 30, 70}, {5, 70}, {9, 80, 20, 70}})
        .Octaves({{3, -1}})
        .Melody({3, 3, 0, 4, _, 0, _, 84, 57, 6, 1})
        .Rows(kRowsLeaping),
    Style(2, 7, "Jazz Piano Trio", 750000, 0, 1, 1, 40, 1, 16, 15, 8, 11, 1)
        .Text("A jazz piano trio: piano, double bass and drums trading a swinging tune.")
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 3)
        .Mix({{1, 110, 20, 80}, {2, 105, 10, 50}, {3, 90, 20, 70}, {4, 90, 20, 70}, {5, 70}, {9, 80, 10, 60}})
        .Octaves({{3, -1}})
        .Melody({2, 3, 1, 4, _, 0, _, 86, 60, 6, 1})
        .Rows(kRowsLeaping)
        .Spare(),
    Style(2, 8, "Rag Time", 350000, 0, 1, 1, 40, 4, 32, 15, 4, 1, 1)
        .Text("Ragtime piano: a syncopated right hand over a striding left hand.")
        .Voices(0, 0, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 10, 60}, {2, 100, 10, 60}, {3, 95, 10, 60}, {4, 90, 10, 60}, {9, 80, 10, 60}})
        .Octaves({{2, -1}, {3, -1}})
        .Melody({9, 6, 1, 3, _, 0, _, 86, 62, 6})
        .Rows(kRowsClassic),
    Style(2, 9, "Bossanova Piano", 750000, 0, 1, 1, 40, 1, 35, 10, 15, 24, 11)
        .Text("Bossa nova on the piano: soft chords, a nylon guitar and a vibraphone melody.")
        .Voices(32, 0, kOff, kOff, 24, kOff, 1)
        .Mix({{1, 105, 40, 90, 3},
              {2, 95, 20, 60},
              {3, 95, 30, 80},
              {4, 90, 30, 80},
              {5, 70},
              {7, 85},
              {9, 80, 20, 70}})
        .Octaves({{3, -2}})
        .Melody({7, 6, 1, 5, _, 0, _, 81, 57, 6})
        .Spare(),
    Style(2, 10, "Latin Rock", 650000, 0, 2, 1, 30, 3, 37, 15, 16, 25, 30)
        .Text("Latin rock: a fiery guitar over a percussive organ and a Latin groove.")
        .Voices(33, 17, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 30, 70}, {2, 105, 0, 50}, {3, 95, 40, 70}, {4, 90, 40, 70}, {5, 70}, {9, 110, 10, 60}})
        .Octaves({{3, -1}})
        .Melody({8, 6, 1, 4, _, 17, _, 84, 60, 5})
        .Spare(),
    Style(2, 11, "Guitar Laundge", 850000, 0, 1, 1, 40, 3, 47, 10, 8, 1, 24)
        .Text("Relaxed lounge music: a nylon guitar over a gently swinging band.")
        .Feel(3)
        .Voices(32, 26, kOff, kOff, 0, kOff, 3)
        .Mix({{1, 110, 40, 90},
              {2, 100, 10, 50},
              {3, 95, 40, 80},
              {4, 90, 40, 80},
              {5, 70},
              {7, 75},
              {9, 75, 20, 70}})
        .Octaves({{3, -2}})
        .Melody({7, 3, 0, 5, _, 0, _, 77, 52, 6})
        .Rows(kRowsSinging)
        .Presets({P::GuitarLaundgeMain}),
    Style(2, 12, "Blues Piano", 650000, 0, 1, 6, 40, 6, 4, 15, 6, 1, 1)
        .Text("Blues on the piano, rolling through the twelve-bar changes.")
        .Files(kBluesFiles)
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 20, 70}, {2, 100, 10, 50}, {3, 90, 20, 60}, {4, 90, 20, 60}, {5, 70}, {9, 80, 10, 60}})
        .Octaves({{3, -1}})
        .Melody({5, 9, 1, 4, 3, 0, _, 89, 63, 5})
        .Scale(kScaleBlues)
        .Spare(),
    Style(2, 13, "Blues Piano Trio", 500000, 0, 1, 6, 40, 6, 10, 15, 6, 9, 1)
        .Text("A blues piano trio: a driving piano with bass and drums on a shuffle.")
        .Files(kBluesFiles)
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 20, 70}, {2, 105, 10, 50}, {3, 90, 20, 60}, {4, 90, 20, 60}, {5, 70}, {9, 90, 10, 60}})
        .Octaves({{3, -1}})
        .Melody({5, 3, 1, 4, 3, 0, _, 89, 63, 5})
        .Scale(kScaleBlues),
    Style(2, 14, "Blues Guitar", 850000, 0, 2, 1, 30, 6, 10, 15, 8, 1, 24)
        .Text("A slow minor blues on the guitar, dark and melancholy.")
        .Files(kBluesFiles)
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 1)
        .Mix({{1, 110, 30, 90}, {2, 100, 10, 50}, {3, 90, 30, 70}, {4, 90, 30, 70}, {5, 70}, {9, 80, 20, 70}})
        .Octaves({{3, -2}})
        .Melody({5, 3, 0, 4, 3, 5, _, 77, 52, 5}),
    Style(2, 15, "Jazz Guitar", 850000, 0, 2, 1, 40, 1, 10, 15, 8, 1, 24)
        .Files(kMinorFiles)
        .Feel(3)
        .Voices(32, 26, kOff, kOff, kOff, kOff, 3)
        .Mix({{1, 110, 30, 80}, {2, 100, 10, 50}, {3, 90, 30, 70}, {4, 90, 30, 70}, {5, 70}, {9, 80, 20, 60}})
        .Octaves({{3, -2}})
        .Melody({6, 9, 0, 4, _, 0, _, 77, 52, 6}),
    Style(2, 16, "Jazz Guitar Trio", 850000, 0, 1, 1, 40, 1, 10, 15, 8, 11, 26)
        .Feel(3)
        .Voices(32, 0, kOff, kOff, kOff, kOff, 3)
        .Mix({{1, 110, 30, 80}, {2, 100, 10, 50}, {3, 90, 30, 70}, {4, 90, 30, 70}, {5, 70}, {9, 80, 20, 60}})
        .Octaves({{3, -2}})
        .Melody({6, 3, 1, 4, _, 0, _, 77, 52, 2}),
};
// The index 2 must equal the group number that starts each row above. Only the count is compared,
// 16 rows here, so a row with a wrong group, a repeated number or a swapped position still
// compiles and has to be checked by hand. Two patterns are unchecked as well. The six rows with
// kBluesFiles all have 3 as fifth Melody value. Mix has an entry for key 7 exactly where the fifth
// Voices value is not kOff: Fusion, Bossanova Piano and Guitar Laundge.
static_assert(std::size(kJazz) == kGroupStyleCounts[2]);

// Most classical pieces have no drums, and the keyboard pieces give the bass to the keyboard itself.
constexpr BuiltinStyle kClassic[] = {
    Style(3, 1, "Modern Piano", 600000, 0, 1, 19, 40, 5, 4, 15, 4, 1, 1)
        .Text("Modern piano music in an unusual scale, with chords that wander freely.")
        .Voices(0, 0, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 10, 90}, {2, 95, 10, 90}, {3, 90, 10, 90}, {4, 90, 10, 90}, {9, 80, 10, 90}})
        .Octaves({{3, -1}})
        .Melody({4, 5, 0, 4, 0, 0, _, 86, 57, 4}),
    Style(3, 2, "Wind Music", 750000, 0, 1, 7, 40, 2, 9, 15, 4, 1, 73)
        .Text("A woodwind ensemble: flute, oboe, clarinet and bassoon in a light classical piece.")
        .Voices(70, 71, 68, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 30, 100}, {2, 95, 30, 90}, {3, 95, 30, 100}, {4, 85, 30, 100}, {9, 80, 30, 100}})
        .Octaves({{4, -1}})
        .Melody({10, 6, 0, 4, 0, 10, _, 86, 60, 6})
        .Rows(kRowsClassic),
    Style(3, 3, "Chamber Music", 850000, 0, 1, 7, 40, 3, 4, 15, 4, 1, 48)
        .Text("Baroque chamber music: strings and a harpsichord in a graceful small ensemble.")
        .Voices(42, 6, 40, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 30, 100}, {2, 100, 30, 90}, {3, 90, 20, 90}, {4, 85, 30, 100}, {9, 80, 20, 90}})
        .Octaves({{3, -2}, {4, 1}})
        .Melody({10, 6, 0, 4, 0, 10, _, 79, 55, 6}),
    Style(3, 4, "Classic Piano", 800000, 0, 1, 1, 40, 2, 9, 15, 7, 1, 1)
        .Text("Romantic classical piano with flowing arpeggios.")
        .Voices(0, 0, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 10, 90}, {2, 95, 10, 90}, {3, 90, 10, 90}, {4, 90, 10, 90}, {9, 80, 10, 90}})
        .Melody({10, 6, 0, 4, 0, 0, _, 86, 60, 6})
        .Rows(kRowsClassic),
    Style(3, 5, "Vrey Like", 1000000, 1, 1, 1, 40, 3, 16, 15, 9, 1, 0)
        .Text("A tender piano waltz in three-four time.")
        .Voices(0, 0, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 10, 100}, {2, 90, 10, 100}, {3, 90, 10, 100}, {4, 90, 10, 100}, {9, 80, 10, 100}})
        .Melody({7, 6, 0, 4, 0, 0, _, 84, 60, 1}),
    Style(3, 6, "Flute Music", 850000, 0, 1, 7, 40, 2, 40, 15, 4, 1, 73)
        .Text("A flute solo over harp and cello, graceful and clear.")
        .Voices(42, 46, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 115, 30, 100}, {2, 95, 30, 90}, {3, 95, 30, 100}, {4, 90, 30, 100}, {9, 80, 30, 100}})
        .Octaves({{3, -1}})
        .Melody({10, 6, 0, 4, 0, 10, _, 88, 62, 6}),
    Style(3, 7, "Classical Guitar", 750000, 0, 1, 1, 40, 3, 45, 46, 3, 1, 24)
        .Text("Classical guitar music, plucked and strummed on nylon strings.")
        .Voices(24, 24, kOff, kOff, 24, kOff, kOff)
        .Mix({{1, 115, 20, 90}, {2, 95, 20, 80}, {3, 95, 20, 90}, {4, 90, 20, 90}, {7, 80}, {9, 80, 20, 90}})
        .Octaves({{3, -1}, {7, 1}})
        .Melody({8, 6, 0, 4, 0, 0, _, 79, 55, 2}),
    Style(3, 8, "Bolero", 1000000, 1, 1, 7, 40, 7, 47, 50, 3, 29, 68)
        .Text("A bolero: one snare rhythm repeated under an oboe theme that the orchestra builds up.")
        .Voices(42, 45, 73, kOff, 48, kOff, 4)
        .Mix(
            {{1, 110, 30, 100}, {2, 95, 30, 90}, {3, 90, 30, 90}, {4, 80, 30, 100}, {7, 85}, {9, 80, 20, 90}})
        .Octaves({{4, 1}})
        .Melody({10, 6, 0, 3, 0, 10, _, 84, 60, 6})
        .Rows(kRowsClassic)
        .Scale(kScalePentatonic)
        .Presets({P::BoleroMain}),
    Style(3, 9, "Piano Solo", 750000, 0, 1, 1, 40, 1, 4, 15, 4, 1, 1)
        .Text("A solo piano piece with rich, complex harmony.")
        .Voices(0, 0, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 10, 90}, {2, 95, 10, 90}, {3, 90, 10, 90}, {4, 90, 10, 90}, {9, 80, 10, 90}})
        .Octaves({{3, -1}})
        .Melody({7, 5, 0, 4, 0, 0, _, 86, 60, 3}),
    Style(3, 10, "Cembalo Solo", 750000, 0, 1, 7, 40, 1, 4, 15, 4, 1, 6)
        .Text("A harpsichord solo in the baroque manner.")
        .Voices(6, 6, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 10, 80}, {2, 95, 10, 80}, {3, 90, 10, 80}, {4, 90, 10, 80}})
        .Octaves({{3, -2}})
        .Melody({10, 7, 0, 3, 0, 0, _, 84, 60, 6})
        .Rows(kRowsClassic),
    Style(3, 11, "Church Organ", 750000, 0, 1, 7, 40, 3, 4, 15, 7, 1, 19)
        .Text("Sacred music on a church pipe organ, echoing through the nave.")
        .Voices(19, 19, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 105, 20, 120}, {2, 100, 20, 120}, {3, 90, 20, 120}, {4, 90, 20, 120}})
        .Octaves({{3, -1}})
        .Melody({8, 6, 0, 3, 0, 0, _, 84, 60, 2}),
    Style(3, 12, "3/4 Piano", 850000, 1, 1, 1, 40, 1, 16, 15, 9, 1, 1)
        .Text("A piano waltz with rich chords in three-four time.")
        .Voices(0, 0, kOff, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 10, 100}, {2, 90, 10, 100}, {3, 90, 10, 100}, {4, 90, 10, 100}, {9, 80, 10, 100}})
        .Melody({10, 6, 0, 4, 0, 0, _, 84, 60, 6}),
    Style(3, 13, "Strings Quartet", 850000, 0, 1, 7, 20, 2, 9, 15, 7, 1, 48)
        .Text("A string quartet: two violins, a viola and a cello in a classical movement.")
        .Voices(42, 41, 40, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 30, 100}, {2, 100, 30, 90}, {3, 95, 30, 100}, {4, 85, 30, 100}, {9, 80, 30, 100}})
        .Octaves({{4, 1}})
        .Melody({10, 6, 0, 4, 0, 10, _, 84, 60, 6})
        .Rows(kRowsClassic),
    Style(3, 14, "Vorlinde", 850000, 0, 1, 19, 20, 2, 9, 15, 7, 1, 48)
        .Text("A lyrical piece for strings and harp in an old, unusual mode.")
        .Voices(42, 46, 73, kOff, kOff, kOff, kOff)
        .Mix({{1, 110, 30, 110}, {2, 95, 30, 100}, {3, 95, 30, 110}, {4, 80, 30, 110}, {9, 80, 30, 110}})
        .Octaves({{4, 1}})
        .Melody({10, 6, 0, 4, 0, 10, _, 84, 60, 2}),
};
// Adding or removing one of the 14 rows needs the same change in element 3 of the counts. Some
// values above belong together without any check. The piano, harpsichord and organ rows repeat one
// number in the first two Voices slots, so a new instrument means changing both and the last value
// of Style: Cembalo Solo has 6 in all three places. Bolero is the one row whose seventh Voices
// value is not kOff. Twelve rows have a Mix entry for key 9, so such an entry does not show that
// the seventh slot is in use.
static_assert(std::size(kClassic) == kGroupStyleCounts[3]);

} // namespace

// The array has internal linkage, so code in other source files gets at these rows through this
// function. It hands out a view, which is a pointer and a length, and copies no row. The array is
// initialized at compile time, so a call works even while the global objects of another source
// file are still being set up, whatever order the files are initialized in.
std::span<const BuiltinStyle> JazzStyles() {
    // The array turns into a span without a cast, and the length, 16, is taken from the array
    // type. There is no separate number here to keep in step when a row is added. The elements are
    // const, so a caller that wants a changed style has to work on an object of its own.
    return kJazz;
}

// The return type is the same as that of JazzStyles although the arrays have 14 and 16 rows,
// because the length is held in the span at run time. A caller can therefore treat the groups
// alike, but has to ask for size() and not assume a fixed count. Positions start at 0 while the
// numbers in the rows start at 1: Bolero has number 8 and is found at index 7.
std::span<const BuiltinStyle> ClassicStyles() {
    // The span does not own what it points to, so it has to refer to an array with static storage
    // duration, as kClassic has. An array built inside the function would be gone on return and
    // leave the span dangling. Repeated calls refer to the same objects, so the address of a row
    // stays the same for the whole run.
    return kClassic;
}

} // namespace zep::builtin
