/*
 * Checks the built-in style table against values written out here: the plain columns of each
 * style, whole records of four styles, values that depend on the settings, rare settings and
 * pattern grids. Each test first calls UseSettings, which stores the settings and rebuilds the
 * table, because a definition reads them when it runs and the table keeps the result. Built and
 * BuiltFromZero return references into that one shared table, so a later rebuild or run changes
 * what they refer to. Expected records start from ResetStyleData and end with FinishStyleData
 * before they are compared byte by byte.
 */
#include "style/builtin/BuiltinStyles.h"

#include "music/common/AppSettings.h"
#include "music/theory/ChordRecord.h"
#include "style/GridPresets.h"
#include "style/StyleTable.h"
#include "style/builtin/RandomEntries.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

namespace {

// Marks a melody voice that changes with the MIDI type or the option "Undefined". The table test
// skips such a voice, and SettingsChooseValuesWhenTheDefinitionRuns checks it instead, so a new
// row marked this way needs a case there.
constexpr int kBySettings = -1;
// The values index patternFiles and resolutFiles in the table test, so the order of all three must
// agree: kDbb is 2 and picks PATTERN.DBB and RESOLUT.DBB.
enum Files { kDb, kDb2, kDbb };

// The rows are filled by position, so a field added or moved here has to be added or moved in each
// row. AOR, for example, reads as tempo 750000, meter 0, keyMode 2, scaleCode 1, 40 bars,
// chordStyle 1, then harmony patterns 2 and 12, bass kind 1 and rhythm 9.
struct TableRow {
    int group;
    int slot; // -1: no place in the table
    const char* name;
    int32_t tempo, meter, keyMode, scaleCode, tuneBars, chordStyle;
    int32_t harmonyMain, harmonySub, bassKind, rhythm;
    int32_t melodyVoice;
    // A column of its own because it does not follow from keyMode: Latin Rock has keyMode 2 with
    // kDb, and Gamelan && Flute has keyMode 1 with kDb2.
    Files files;
};

// The library as its style table gives it.
const TableRow kStyleTable[] = {
    {0, 1, "Unpluged", 500000, 0, 2, 1, 25, 3, 47, 15, 13, 1, kBySettings, kDb2},
    {0, 2, "70s Pops", 500000, 0, 1, 1, 30, 3, 47, 15, 11, 1, kBySettings, kDb},
    {0, 3, "Rock Guitar", 500000, 0, 2, 1, 40, 3, 4, 13, 9, 1, 30, kDb2},
    {0, 4, "Soft Rock", 500000, 0, 1, 1, 40, 3, 4, 13, 1, 1, kBySettings, kDb},
    {0, 5, "AOR", 750000, 0, 2, 1, 40, 1, 2, 12, 1, 9, kBySettings, kDb2},
    {0, 6, "Mersey Beat", 500000, 0, 1, 1, 40, 4, 27, 27, 11, 19, 22, kDb},
    {0, 7, "Ballad", 600000, 0, 1, 1, 40, 3, 16, 13, 1, 1, kBySettings, kDb},
    {0, 8, "Parro Glint", 500000, 0, 1, 1, 25, 4, 47, 47, 20, 1, 65, kDb},
    {0, 9, "Rock", 575000, 0, 1, 1, 25, 4, 40, 12, 9, 1, kBySettings, kDb},
    {0, 10, "Dog Rap", 650000, 0, 1, 1, 40, 7, 14, 15, 10, 14, kBySettings, kDb},
    {0, 11, "American Rock", 500000, 0, 1, 1, 25, 4, 47, 12, 9, 19, kBySettings, kDb},
    {0, 12, "Rock Orchestra", 750000, 0, 1, 7, 16, 2, 9, 10, 7, 2, 30, kDb},
    {0, 13, "Rockabilly", 500000, 0, 2, 1, 30, 3, 33, 12, 14, 23, 65, kDb2},
    {0, 14, "SKA", 500000, 0, 2, 1, 25, 4, 51, 47, 20, 28, 65, kDb2},
    {0, 15, "90s Pops", 500000, 0, 1, 1, 25, 4, 47, 47, 20, 28, kBySettings, kDb},
    {0, 16, "Old days", 500000, 0, 2, 1, 30, 3, 33, 15, 14, 19, kBySettings, kDb2},
    {0, 17, "Hard Rock", 500000, 0, 2, 1, 40, 3, 25, 20, 11, 16, kBySettings, kDb2},
    {0, 18, "Hawaian Trevane", 500000, 0, 2, 1, 40, 3, 44, 15, 9, 1, 26, kDb2},
    {0, 19, "Progressive Rock", 500000, 2, 2, 1, 25, 5, 10, 15, 13, 20, 30, kDb2},
    {0, 20, "Bossanova Vocal", 750000, 0, 1, 1, 40, 1, 35, 10, 15, 24, kBySettings, kDb},
    {0, 21, "Pop Vocal", 610000, 0, 1, 1, 30, 1, 10, 12, 9, 12, kBySettings, kDb},
    {0, 22, "Glam Rock", 550000, 0, 1, 1, 30, 3, 54, 47, 11, 32, kBySettings, kDb},
    {1, 1, "Enka", 850000, 0, 2, 1, 30, 3, 22, 24, 11, 17, 65, kDb2},
    {1, 2, "Japanese Pops", 750000, 0, 1, 1, 40, 3, 22, 24, 11, 17, kBySettings, kDb},
    {1, 3, "JPOP DUO", 600000, 0, 1, 1, 40, 3, 4, 13, 9, 28, 53, kDb},
    {1, 4, "Evning Girls", 440000, 0, 1, 1, 40, 4, 47, 47, 20, 4, kBySettings, kDb},
    {1, 5, "Electronic chime", 500000, 0, 1, 1, 16, 3, 4, 15, 1, 1, 11, kDb},
    {1, 6, "Okinawan Pops", 950000, 0, 2, 1, 30, 4, 47, 47, 9, 28, kBySettings, kDb2},
    {1, 7, "Folk Song", 650000, 0, 1, 1, 40, 3, 25, 15, 3, 1, 22, kDb},
    {2, 1, "Fusion", 650000, 0, 2, 1, 40, 4, 10, 10, 9, 12, kBySettings, kDb2},
    {2, 2, "Jazz Quartet", 850000, 0, 1, 1, 40, 1, 10, 15, 8, 11, 65, kDb},
    {2, 3, "Blues Quartet", 500000, 0, 1, 6, 40, 6, 10, 15, 6, 11, 65, kDbb},
    {2, 4, "Blues Guitar2", 650000, 0, 1, 6, 40, 6, 10, 15, 6, 1, 26, kDbb},
    {2, 5, "Harmonica Blues", 500000, 0, 1, 6, 40, 6, 10, 15, 8, 11, 22, kDbb},
    {2, 6, "Vibraphone Jazz", 850000, 0, 1, 1, 40, 1, 16, 15, 8, 11, 11, kDb},
    {2, 7, "Jazz Piano Trio", 750000, 0, 1, 1, 40, 1, 16, 15, 8, 11, 1, kDb},
    {2, 8, "Rag Time", 350000, 0, 1, 1, 40, 4, 32, 15, 4, 1, 1, kDb},
    {2, 9, "Bossanova Piano", 750000, 0, 1, 1, 40, 1, 35, 10, 15, 24, 11, kDb},
    {2, 10, "Latin Rock", 650000, 0, 2, 1, 30, 3, 37, 15, 16, 25, 30, kDb},
    {2, 11, "Guitar Laundge", 850000, 0, 1, 1, 40, 3, 47, 10, 8, 1, 24, kDb},
    {2, 12, "Blues Piano", 650000, 0, 1, 6, 40, 6, 4, 15, 6, 1, 1, kDbb},
    {2, 13, "Blues Piano Trio", 500000, 0, 1, 6, 40, 6, 10, 15, 6, 9, 1, kDbb},
    {2, 14, "Blues Guitar", 850000, 0, 2, 1, 30, 6, 10, 15, 8, 1, 24, kDbb},
    {2, 15, "Jazz Guitar", 850000, 0, 2, 1, 40, 1, 10, 15, 8, 1, 24, kDb2},
    {2, 16, "Jazz Guitar Trio", 850000, 0, 1, 1, 40, 1, 10, 15, 8, 11, 26, kDb},
    {3, 1, "Modern Piano", 600000, 0, 1, 19, 40, 5, 4, 15, 4, 1, 1, kDb},
    {3, 2, "Wind Music", 750000, 0, 1, 7, 40, 2, 9, 15, 4, 1, 73, kDb},
    {3, 3, "Chamber Music", 850000, 0, 1, 7, 40, 3, 4, 15, 4, 1, 48, kDb},
    {3, 4, "Classic Piano", 800000, 0, 1, 1, 40, 2, 9, 15, 7, 1, 1, kDb},
    {3, 5, "Vrey Like", 1000000, 1, 1, 1, 40, 3, 16, 15, 9, 1, 0, kDb},
    {3, 6, "Flute Music", 850000, 0, 1, 7, 40, 2, 40, 15, 4, 1, 73, kDb},
    {3, 7, "Classical Guitar", 750000, 0, 1, 1, 40, 3, 45, 46, 3, 1, 24, kDb},
    {3, 8, "Bolero", 1000000, 1, 1, 7, 40, 7, 47, 50, 3, 29, 68, kDb},
    {3, 9, "Piano Solo", 750000, 0, 1, 1, 40, 1, 4, 15, 4, 1, 1, kDb},
    {3, 10, "Cembalo Solo", 750000, 0, 1, 7, 40, 1, 4, 15, 4, 1, 6, kDb},
    {3, 11, "Church Organ", 750000, 0, 1, 7, 40, 3, 4, 15, 7, 1, 19, kDb},
    {3, 12, "3/4 Piano", 850000, 1, 1, 1, 40, 1, 16, 15, 9, 1, 1, kDb},
    {3, 13, "Strings Quartet", 850000, 0, 1, 7, 20, 2, 9, 15, 7, 1, 48, kDb},
    {3, 14, "Vorlinde", 850000, 0, 1, 19, 20, 2, 9, 15, 7, 1, 48, kDb},
    {4, 1, "African Forest", 500000, 0, 1, 2, 40, 3, 17, 15, 3, 1, 108, kDb},
    {4, 2, "Africa", 650000, 0, 1, 2, 40, 3, 6, 15, 3, 7, 12, kDb},
    {4, 3, "Aboriginal Music", 650000, 0, 1, 3, 40, 1, 16, 15, 1, 1, kBySettings, kDb},
    {4, 4, "Arabian", 850000, 0, 1, 10, 40, 3, 26, 15, 2, 18, 111, kDb},
    {4, 5, "Hormey", 600000, 0, 2, 1, 40, 1, 8, 15, 10, 14, 43, kDb2},
    {4, 6, "Bon Odori", 500000, 0, 1, 1, 25, 6, 47, 15, 4, 28, 53, kDb},
    {4, 7, "Japan Traditional", 2000000, 0, 1, 13, 40, 3, 4, 15, 6, 1, 107, kDb},
    {4, 8, "China Town", 750000, 0, 2, 2, 40, 3, 6, 15, 20, 1, 15, kDb2},
    {4, 9, "Matsuri Bayashi", 500000, 0, 1, 13, 40, 3, 17, 15, 4, 10, 75, kDb},
    {4, 10, "Indian Traditional", 850000, 0, 1, 5, 40, 3, 26, 15, 2, 18, 104, kDb},
    {4, 11, "Gamelan && Flute", 650000, 0, 1, 3, 30, 7, 49, 15, 1, 1, 75, kDb2},
    {4, 12, "Gamelan", 750000, 0, 2, 2, 40, 3, 6, 15, 1, 1, 131, kDb2},
    {4, 13, "Okinawa", 850000, 0, 1, 3, 40, 3, 17, 15, 1, 1, 106, kDb},
    {4, 14, "Okinawa Ocean", 850000, 0, 1, 3, 40, 3, 7, 15, 1, 1, 106, kDb},
    {4, 15, "Gagaku", 2000000, 0, 1, 13, 30, 6, 52, 53, 2, 31, 75, kDb},
    {4, 16, "Chinese Spring", 1000000, 0, 1, 2, 40, 3, 7, 15, 1, 1, 40, kDb},
    {4, 17, "China", 750000, 0, 1, 2, 40, 3, 7, 15, 1, 6, 10, kDb},
    {5, 1, "Scotland", 750000, 0, 1, 2, 40, 3, 17, 15, 2, 3, 109, kDb},
    {5, 2, "Andes", 750000, 0, 2, 2, 40, 3, 5, 15, 1, 5, 75, kDb2},
    {5, 3, "Bossanova", 750000, 0, 1, 1, 40, 1, 35, 15, 15, 24, 73, kDb},
    {5, 4, "Paris Musette", 650000, 1, 1, 1, 25, 3, 29, 12, 13, 1, 21, kDb},
    {5, 5, "Hawaian", 900000, 0, 1, 1, 40, 9, 42, 43, 4, 1, 11, kDb},
    {5, 6, "Ethnic Guitar", 500000, 0, 1, 11, 40, 3, 47, 15, 1, 28, 24, kDb},
    {5, 7, "Samba", 500000, 0, 1, 1, 30, 3, 36, 10, 16, 25, 96, kDb},
    {5, 8, "German Polka", 450000, 0, 1, 1, 40, 2, 47, 15, 20, 30, 71, kDb},
    {5, 9, "Reggae", 800000, 0, 1, 2, 40, 4, 47, 47, 20, 28, 114, kDb},
    {5, 10, "Mambo", 500000, 0, 1, 1, 30, 3, 47, 10, 16, 28, 83, kDb},
    {5, 11, "European Tango", 500000, 0, 2, 1, 40, 4, 21, 23, 12, 1, 22, kDb2},
    {5, 12, "Country", 650000, 0, 1, 1, 16, 3, 47, 47, 20, 1, 22, kDb},
    {5, 13, "Cha Cha Cha", 500000, 0, 1, 1, 30, 3, 47, 55, 20, 33, 65, kDb},
    {5, 14, "Bulgarian Voice", 1000000, 2, 2, 1, 30, 3, 47, 55, 21, 33, 52, kDb2},
    {5, 15, "Yodel", 600000, 0, 1, 1, 30, 3, 47, 55, 20, 28, 53, kDb},
    {6, 1, "Against War Song", 1000000, 0, 1, 1, 30, 4, 47, 15, 13, 17, kBySettings, kDb},
    {6, 2, "Mystery Cave", 800000, 0, 2, 1, 30, 1, 47, 15, 13, 1, 88, kDb2},
    {6, 3, "Piano Vocal", 1000000, 0, 1, 1, 40, 3, 41, 12, 7, 17, 22, kDb},
    {6, 4, "Rap6", 850000, 0, 1, 5, 40, 1, 4, 15, 1, 1, 40, kDb},
    {6, 5, "Hero's Theme", 650000, 0, 1, 1, 40, 1, 4, 15, 1, 2, 61, kDb},
    {6, 6, "Fighting Theme", 650000, 0, 2, 1, 40, 1, 8, 15, 5, 8, kBySettings, kDb2},
    {6, 7, "Theme of Mouse", 440000, 0, 1, 1, 40, 4, 47, 47, 20, 4, 81, kDb},
    {6, 8, "Japanese Tale", 850000, 0, 1, 13, 40, 2, 9, 15, 7, 1, 48, kDb},
    {6, 9, "Theme of Stars", 1400000, 0, 1, 1, 20, 3, 3, 15, 1, 22, 91, kDb},
    {7, 1, "Music Box", 750000, 0, 1, 1, 16, 3, 4, 15, 1, 1, 10, kDb},
    {7, 2, "Silk Road", 2000000, 0, 1, 1, 40, 3, 47, 12, 9, 22, 75, kDb},
    {7, 3, "Nostalgic", 500000, 0, 2, 1, 40, 3, 47, 47, 20, 28, 108, kDb},
    {7, 4, "Forest Music", 1000000, 0, 1, 1, 16, 2, 47, 12, 7, 22, 48, kDb},
    {7, 5, "Morning Music", 850000, 0, 1, 1, 40, 3, 25, 15, 3, 28, 52, kDb},
    {7, 6, "Deep sea drifting", 650000, 0, 1, 1, 40, 1, 8, 18, 12, 22, 78, kDb},
    {7, 7, "Dream World", 2000000, 0, 1, 1, 40, 3, 47, 47, 9, 1, 42, kDb},
    {7, 8, "Local Town", 850000, 1, 1, 1, 40, 3, 16, 15, 9, 1, 43, kDb},
    {7, 9, "Fantasy", 800000, 0, 2, 1, 30, 1, 40, 15, 4, 1, 88, kDb2},
    {7, 10, "EZ Piano", 1000000, 0, 1, 1, 40, 3, 41, 12, 7, 17, 0, kDb},
    {7, 11, "Street Singers", 750000, 0, 1, 2, 40, 3, 34, 15, 18, 1, 53, kDb},
    {7, 12, "Healing Harp", 800000, 0, 2, 1, 30, 1, 34, 15, 9, 1, 46, kDb2},
    {7, 13, "Healing Piano", 800000, 0, 2, 1, 30, 1, 34, 15, 9, 1, 1, kDb2},
    {7, 14, "EZ Trio", 750000, 0, 1, 1, 40, 1, 4, 15, 4, 1, 1, kDb},
    {7, 15, "Space Sound", 850000, 0, 2, 12, 30, 5, 40, 12, 4, 1, 46, kDb2},
    {7, 16, "Light Pops", 650000, 0, 1, 1, 30, 3, 56, 47, 20, 34, 62, kDb},
    {7, -1, "Country Side", 650000, 0, 1, 1, 40, 3, 45, 15, 3, 1, 22, kDb},
    {8, 1, "Techno Dance", 500000, 0, 2, 1, 40, 4, 17, 15, 10, 13, 31, kDb2},
    {8, 2, "Techno Rock", 500000, 0, 1, 1, 40, 3, 4, 13, 1, 1, kBySettings, kDb},
    {8, 3, "Clab Techno", 440000, 0, 2, 1, 40, 3, 47, 47, 17, 26, 30, kDb2},
    {8, 4, "Transe", 500000, 0, 2, 1, 40, 3, 38, 39, 17, 26, 30, kDb2},
    {8, 5, "Techno Pop", 650000, 0, 1, 1, 25, 3, 30, 12, 9, 8, 81, kDb},
    {8, 6, "J-Techno Pop", 500000, 0, 1, 1, 40, 3, 47, 47, 5, 17, 80, kDb},
    {8, 7, "Euro Beat", 450000, 0, 2, 1, 30, 3, 47, 47, 20, 28, 83, kDb2},
    {8, 8, "", 450000, 0, 2, 1, 30, 3, 3, 12, 16, 1, 80, kDb2},
};

// The styles of a group fill the slots from 1 up to its count without a gap, and slot 0 is left to
// the random entry. The counts add up to 124; Country Side, which has no slot, makes the 125 rows
// above.
constexpr int kGroupStyleCounts[kStyleGroups] = {22, 7, 16, 14, 17, 15, 9, 16, 8};

// Keeps the settings and the table as the test found them.
class BuiltinStylesTest : public ::testing::Test {
protected:
    BuiltinStylesTest() : savedSettings_(AppSettings) {}
    ~BuiltinStylesTest() override {
        // The settings go back first: InitStyleTable runs the definitions, which read them, so the
        // other order would leave a table built for the test's settings.
        AppSettings = savedSettings_;
        InitStyleTable();
    }

    // midiType is 0 for XG, 1 for GS and 2 for GM. voiceGroups turns the option on with the value
    // 1 alone; 2 counts as off. Changing AppSettings does not touch records already built, so the
    // table is built again here.
    static void UseSettings(int32_t midiType, int32_t voiceGroups) {
        AppSettings.MidiType = midiType;
        AppSettings.UseUndefinedVoices = voiceGroups;
        InitStyleTable();
    }

    // The built record of a style by its name; "Country Side" is run into the random entry of its
    // group, the only place it ever stands in.
    static const StyleData& Built(std::string_view name) {
        if (name == "Country Side") {
            // Each call writes entry (7, 0) anew, so the record takes the settings in force at
            // that moment and replaces whatever the entry held.
            DefineCountrySide(7, 0);
            return *StyleTableEntry(7, 0);
        }
        // The empty name is a valid one to ask for and finds group 8, slot 8. A row with slot -1
        // is passed over because it has no entry to return.
        for (const TableRow& row : kStyleTable)
            if (row.slot > 0 && name == row.name)
                return *StyleTableEntry(row.group, row.slot);
        // The failure is recorded here, and entry (0, 0) is returned just so that the caller has a
        // valid reference to go on with.
        ADD_FAILURE() << "no style " << name;
        return *StyleTableEntry(0, 0);
    }

    // The style's definition run alone into a zero-filled entry of its own place.
    static const StyleData& BuiltFromZero(int group, int slot) {
        StyleData& entry = *StyleTableEntry(group, slot);
        // Wipes what InitStyleTable left in the entry. A field that the definition should set but
        // does not would otherwise keep its earlier, correct value and go unnoticed.
        entry = StyleData{};
        // The first pair names the definition to run and the second the entry it writes to; they
        // are the same here, while other tests send the result to (0, 0).
        EXPECT_TRUE(RunBuiltinDefinition(group, slot, group, slot));
        return entry;
    }

private:
    AppSettingsBlock savedSettings_;
};

// The offset of the first byte where the records differ, or -1.
long FirstDifference(const StyleData& a, const StyleData& b) {
    // Compares the raw bytes of the whole record, so fields that have no check of their own are
    // covered as well. A failure gives an offset, which can be matched to a field with offsetof.
    auto x = reinterpret_cast<const uint8_t*>(&a);
    auto y = reinterpret_cast<const uint8_t*>(&b);
    for (size_t i = 0; i < sizeof(StyleData); ++i)
        if (x[i] != y[i])
            return static_cast<long>(i);
    return -1;
}

// The start of each expected record: zeroed, then given the defaults, so a test writes just the
// values in which a style departs from them.
StyleData DefaultRecord() {
    StyleData style{};
    ResetStyleData(style);
    return style;
}

// The eight values go to parts 1 to 5 and 7 to 9; part 6 is passed over and keeps its default. Of
// Enka's values the first, 65, lands in part 1, the sixth, 48, in part 7 and the last, 1, in part
// 9.
void SetVoices(StyleData& style, std::array<int32_t, 8> voices) {
    const int parts[] = {1, 2, 3, 4, 5, 7, 8, 9};
    for (size_t i = 0; i < voices.size(); ++i)
        style.partVoice[parts[i]] = voices[i];
}

// Sets these three fields alone: delay, brightness and resonance keep their defaults unless a test
// writes them separately. The casts narrow to one byte, so a value above 255 would wrap; the calls
// here stay within 127.
void SetMix(StyleData& style, int part, int volume, int chorus, int reverb) {
    style.partMixer[part].volume = static_cast<uint8_t>(volume);
    style.partMixer[part].chorus = static_cast<uint8_t>(chorus);
    style.partMixer[part].reverb = static_cast<uint8_t>(reverb);
}

// kPartParamWords turns an index into a pointer to a member of PartParams. Dog Rap under GM shows
// some of the mapping: word 5 is the effect, 18, and words 7 and 8 are the highest and lowest
// note, 80 and 50. An index left out keeps its default, as 6 does in all four styles.
void SetWords(PartParams& params, std::initializer_list<std::pair<int, int32_t>> words) {
    for (auto [index, value] : words)
        params.*kPartParamWords[index] = value;
}

// minorFiles chooses the DB2 pair of files over the DB pair. The DBB pair has no value here, as
// none of the four styles built this way uses it.
void SetTexts(StyleData& style, const char* name, const char* description, bool minorFiles) {
    style.SetStyleName(name);
    style.SetDescription(description);
    style.SetPatternFileName(minorFiles ? "PATTERN.DB2" : "PATTERN.DB");
    style.SetResolutFileName(minorFiles ? "RESOLUT.DB2" : "RESOLUT.DB");
}

// Takes the patterns in the order of TableRow's columns from chordStyle to rhythm, so a call can
// be held against the style's row: for Enka both read 3, 22, 24, 11, 17.
void SetPatterns(StyleData& style, int32_t chordStyle, int32_t main, int32_t sub, int32_t bass,
                 int32_t rhythm) {
    style.chordStyle = chordStyle;
    style.harmonyMainPattern = main;
    style.harmonySubPattern = sub;
    style.bassKind = bass;
    style.rhythmPattern = rhythm;
}

// Used for Parro Glint and Euro Beat. Enka's rows differ from these in the first cell alone, 10
// instead of 40, and Dog Rap keeps the default table.
constexpr int32_t kEvenRows[2][8] = {{40, 10, 70, 90, 90, 92, 94, 96}, {-25, -25, 0, 10, 20, 30, 40, 50}};

} // namespace

TEST_F(BuiltinStylesTest, TheTableHoldsEveryStyleOfTheLibraryInItsPlace) {
    UseSettings(2, 1);
    for (int group = 0; group < kStyleGroups; ++group)
        EXPECT_EQ(BuiltinStyleDefinitions(group).size(), static_cast<size_t>(kGroupStyleCounts[group]));
    EXPECT_TRUE(BuiltinStyleDefinitions(9).empty());
    ASSERT_EQ(std::size(kStyleTable), 125u);

    const char* const patternFiles[] = {"PATTERN.DB", "PATTERN.DB2", "PATTERN.DBB"};
    const char* const resolutFiles[] = {"RESOLUT.DB", "RESOLUT.DB2", "RESOLUT.DBB"};
    for (const TableRow& row : kStyleTable) {
        SCOPED_TRACE(std::to_string(row.group) + "." + std::to_string(row.slot) + " " + row.name);
        // Looked up by place and not by name, so a style standing in the wrong slot fails on its
        // name. Country Side has no slot and has to be built first, which Built does.
        const StyleData& style = row.slot > 0 ? *StyleTableEntry(row.group, row.slot) : Built(row.name);
        EXPECT_EQ(style.StyleName(), row.name);
        EXPECT_EQ(style.tempo, row.tempo);
        EXPECT_EQ(style.meter, row.meter);
        EXPECT_EQ(style.keyMode, row.keyMode);
        EXPECT_EQ(style.scaleCode, row.scaleCode);
        EXPECT_EQ(style.tuneBars, row.tuneBars);
        EXPECT_EQ(style.chordStyle, row.chordStyle);
        EXPECT_EQ(style.harmonyMainPattern, row.harmonyMain);
        EXPECT_EQ(style.harmonySubPattern, row.harmonySub);
        EXPECT_EQ(style.bassKind, row.bassKind);
        EXPECT_EQ(style.rhythmPattern, row.rhythm);
        // The voices left out here are compared under all six combinations of settings in a later
        // test.
        if (row.melodyVoice != kBySettings) {
            EXPECT_EQ(style.partVoice[kPartMelody], row.melodyVoice);
        }
        EXPECT_EQ(style.PatternFileName(), patternFiles[row.files]);
        EXPECT_EQ(style.ResolutFileName(), resolutFiles[row.files]);
        EXPECT_EQ(style.randomKind, 0);
        // The chord list holds as many records as the tune has bars, such as 30 for Enka and 16
        // for Rock Orchestra, so a definition that changes tuneBars needs a list of the new
        // length.
        EXPECT_EQ(CountChordRecords(style.chordList), row.tuneBars);
    }

    // Every other slot but the random entries holds the empty style.
    StyleData empty = DefaultRecord();
    // An unused slot is not left at zero: it holds the default record after the same finishing
    // that a defined style gets, and is compared with that byte by byte.
    FinishStyleData(empty);
    int emptySlots = 0;
    for (int group = 0; group < kStyleGroups; ++group) {
        // Starts one past the last style of the group. Slot 0 is never reached, since it is the
        // random entry and may hold something else.
        for (int slot = kGroupStyleCounts[group] + 1; slot < kStyleSlots; ++slot) {
            EXPECT_EQ(FirstDifference(*StyleTableEntry(group, slot), empty), -1) << group << "." << slot;
            ++emptySlots;
        }
    }
    // Each of the nine groups has 23 slots besides slot 0, so 9 * 23 = 207 places less the 124
    // styles leave 83.
    EXPECT_EQ(emptySlots, 83);
    EXPECT_EQ(empty.StyleName(), "");
    EXPECT_EQ(empty.Description(), "No music style is defined.");
    EXPECT_EQ(empty.tuneBars, 40);
    EXPECT_EQ(empty.meter, 0);
    EXPECT_EQ(CountChordRecords(empty.chordList), 40);
    // The first two bytes of the list are read as one number, high byte first: 1 and 128 give 256
    // + 128 = 384.
    EXPECT_EQ(empty.chordList[0] * 256 + empty.chordList[1], 384);
    // Group 1 has seven styles, so slot 8 is one past its last, and slot 0 is the random entry.
    // Neither has a definition to run, which the call reports by returning false.
    EXPECT_FALSE(RunBuiltinDefinition(1, 8, 0, 0));
    EXPECT_FALSE(RunBuiltinDefinition(1, 0, 0, 0));
}

TEST_F(BuiltinStylesTest, EveryStyleTellsTheUserWhatItIs) {
    UseSettings(2, 1);
    std::set<std::string> descriptions;
    for (const TableRow& row : kStyleTable) {
        const StyleData& style = Built(row.name);
        // A copy, which the set can keep without holding on to the table entry.
        std::string text(style.Description());
        if (std::string_view(row.name).empty()) {
            EXPECT_EQ(text, "");
        } else if (std::string_view(row.name).starts_with("Jazz Guitar")) {
            // The prefix takes in two styles, Jazz Guitar and Jazz Guitar Trio, which both show
            // the text of the empty style. They stay out of the set, where the second would count
            // as a repeat.
            EXPECT_EQ(text, "No music style is defined.") << row.name;
        } else {
            EXPECT_GT(text.size(), 15u) << row.name;
            // insert() gives false for a text already in the set, so of two styles with one
            // description the later row is named. 122 of the 125 rows get this far.
            EXPECT_TRUE(descriptions.insert(text).second) << "shared by " << row.name;
        }
    }
}

TEST_F(BuiltinStylesTest, TheFourFullyGivenStylesHoldExactlyTheirValues) {
    // The records below hold for GM with the option on. Dog Rap depends on both: its melody voice
    // is 143 here, but 128 under XG or GS, and 53 under GM with the option off.
    UseSettings(2, 1);

    StyleData enka = DefaultRecord();
    SetTexts(enka, "Enka", "Enka is a popular music style among elder people in Japan.", true);
    enka.tempo = 850000;
    enka.keyMode = 2;
    enka.tuneBars = 30;
    enka.tripletFeel = 3;
    SetPatterns(enka, 3, 22, 24, 11, 17);
    enka.spareFlag = 1;
    SetVoices(enka, {65, 32, 24, 256, 256, 48, 256, 1});
    SetMix(enka, 1, 115, 60, 120);
    SetMix(enka, 2, 110, 60, 60);
    SetMix(enka, 3, 100, 60, 120);
    SetMix(enka, 4, 115, 60, 60);
    // Just the volume is written for part 7, so its chorus and reverb keep the defaults; SetMix
    // would overwrite them.
    enka.partMixer[7].volume = 100;
    SetMix(enka, 9, 100, 60, 120);
    SetWords(enka.partParams[1], {{0, 9}, {1, 8}, {2, 0}, {3, 3}, {5, 5}, {7, 80}, {8, 50}, {9, 6}});
    const int32_t enkaRows[2][8] = {{10, 10, 70, 90, 90, 92, 94, 96}, {-25, -25, 0, 10, 20, 30, 40, 50}};
    std::memcpy(enka.melodyTable, enkaRows, sizeof(enkaRows));
    // Has to come after the style's own values. The test never writes Enka's chord list or the
    // Obligato's parameters, yet the finished record has 30 chords for its 30 bars and an Obligato
    // equal to the melody, so this step works them out from what was set before it.
    FinishStyleData(enka);
    EXPECT_EQ(FirstDifference(BuiltFromZero(1, 1), enka), -1) << "Enka";

    StyleData parro = DefaultRecord();
    SetTexts(parro, "Parro Glint", "The jaunty pops with accompaniment of electronic piano", false);
    parro.tempo = 500000;
    parro.tuneBars = 25;
    SetPatterns(parro, 4, 47, 47, 20, 1);
    SetVoices(parro, {65, 32, 1, 256, 256, 4, 256, 1});
    SetMix(parro, 1, 125, 0, 100);
    parro.partMixer[1].delay = 2;
    SetMix(parro, 2, 100, 0, 60);
    SetMix(parro, 3, 120, 0, 100);
    parro.partMixer[3].delay = 2;
    SetMix(parro, 4, 115, 0, 60);
    parro.partMixer[7].volume = 100;
    SetMix(parro, 9, 80, 0, 100);
    SetWords(parro.partParams[1], {{0, 9}, {1, 2}, {2, 0}, {3, 5}, {5, 5}, {7, 83}, {8, 57}, {9, 6}});
    std::memcpy(parro.melodyTable, kEvenRows, sizeof(kEvenRows));
    parro.customGrid.variant[0] = 2;
    ApplyGridPresetParroGlintMain(parro.customGrid);
    ApplyGridPresetParroGlintSub(parro.customGrid);
    ApplyGridPresetParroGlintBass(parro.customGrid);
    FinishStyleData(parro);
    EXPECT_EQ(FirstDifference(BuiltFromZero(0, 8), parro), -1) << "Parro Glint";

    StyleData dog = DefaultRecord();
    SetTexts(dog, "Dog Rap", "Rap music of dog voice. In GM, dog voice does not come out.", false);
    dog.tempo = 650000;
    SetPatterns(dog, 7, 14, 15, 10, 14);
    dog.spareFlag = 1;
    SetVoices(dog, {143, 32, 141, 28, 117, 30, 256, 2});
    dog.partOctave[7] = -1;
    SetMix(dog, 1, 115, 60, 10);
    SetMix(dog, 2, 100, 60, 100);
    dog.partMixer[2].brightness = 20;
    SetMix(dog, 3, 115, 60, 100);
    SetMix(dog, 4, 100, 60, 100);
    SetMix(dog, 5, 60, 120, 100);
    dog.partMixer[7].volume = 115;
    SetMix(dog, 9, 100, 120, 90);
    // Words 5, 7 and 8 are the values for GM; under XG or GS they would be 0, 58 and 33. No melody
    // table is copied for this style, so the default one is expected.
    SetWords(dog.partParams[1], {{0, 0}, {1, 2}, {2, 0}, {3, 5}, {4, 14}, {5, 18}, {7, 80}, {8, 50}, {9, 1}});
    FinishStyleData(dog);
    EXPECT_EQ(FirstDifference(BuiltFromZero(0, 10), dog), -1) << "Dog Rap";

    StyleData euro = DefaultRecord();
    SetTexts(euro, "Euro Beat", "Euro Beat style music.", true);
    euro.tempo = 450000;
    euro.keyMode = 2;
    euro.tuneBars = 30;
    SetPatterns(euro, 3, 47, 47, 20, 28);
    euro.spareFlag = 1;
    SetVoices(euro, {83, 38, 102, 86, 256, 81, 256, 2});
    SetMix(euro, 1, 65, 100, 120);
    euro.partMixer[1].brightness = 90;
    euro.partMixer[1].resonance = 100;
    SetMix(euro, 2, 110, 64, 64);
    euro.partMixer[2].brightness = 80;
    SetMix(euro, 3, 90, 100, 127);
    euro.partMixer[3].brightness = 70;
    euro.partMixer[3].resonance = 80;
    SetMix(euro, 4, 30, 0, 64);
    euro.partMixer[4].resonance = 80;
    SetMix(euro, 5, 115, 0, 60);
    euro.partMixer[7].volume = 90;
    SetMix(euro, 9, 110, 0, 100);
    euro.partMixer[9].resonance = 80;
    SetWords(euro.partParams[1], {{0, 9}, {1, 4}, {2, 1}, {3, 5}, {5, 5}, {7, 84}, {8, 60}, {9, 6}});
    std::memcpy(euro.melodyTable, kEvenRows, sizeof(kEvenRows));
    // The grid and the riff are filled by the same preset functions the library offers, so this
    // comparison shows that the definition applies them, while the contents of the presets are
    // taken as given.
    ApplyGridPresetEuroBeat(euro.customGrid);
    SetRiffRhythmPreset(euro.riffRhythm);
    FinishStyleData(euro);
    EXPECT_EQ(FirstDifference(BuiltFromZero(8, 7), euro), -1) << "Euro Beat";

    // The style without a name is Euro Beat's sound with a melody of its own.
    const StyleData& unnamed = BuiltFromZero(8, 8);
    EXPECT_EQ(unnamed.styleName[0], '\0');
    EXPECT_EQ(unnamed.description[0], '\0');
    EXPECT_EQ(unnamed.enableTranspose, 1);
    EXPECT_EQ(unnamed.keyMode, 2);
    // euro is the expected record made above and not the table entry, so the unnamed style is held
    // to the same grid and riff that Euro Beat was checked against.
    EXPECT_EQ(std::memcmp(&unnamed.customGrid, &euro.customGrid, sizeof(CustomPatternGrid)), 0);
    EXPECT_EQ(std::memcmp(unnamed.riffRhythm, euro.riffRhythm, kRiffBytes), 0);
    EXPECT_NE(unnamed.partVoice[kPartMelody], kVoiceOff);
}

TEST_F(BuiltinStylesTest, EveryStylePlaysWithVoicesAndRangesThatExist) {
    UseSettings(2, 1);
    // The environment part may use one of these three programs or be off, and the main drums one
    // of the kits 1 to 4 or be off. A definition that brings in another one needs it added here.
    const std::set<int32_t> environments = {122, 123, 126, kVoiceOff};
    const std::set<int32_t> kits = {1, 2, 3, 4, kVoiceOff};
    // Bass and Drums(Sub) must name a plain program, 0 to 127, or be off. The parts checked with
    // voiceOrGroup may go on up to 151, which takes in values such as 138, 141 and 144 that the
    // definitions choose when the option is on.
    auto program = [](int32_t voice) { return voice == kVoiceOff || (voice >= 0 && voice < 128); };
    auto voiceOrGroup = [](int32_t voice) { return voice == kVoiceOff || (voice >= 0 && voice < 152); };
    for (const TableRow& row : kStyleTable) {
        SCOPED_TRACE(row.name);
        const StyleData& style = Built(row.name);
        EXPECT_TRUE(voiceOrGroup(style.partVoice[kPartMelody]));
        // kVoiceOff passes the check above, so it is ruled out separately: a style without a
        // sounding melody is not accepted.
        EXPECT_NE(style.partVoice[kPartMelody], kVoiceOff);
        EXPECT_TRUE(program(style.partVoice[kPartBass]));
        EXPECT_TRUE(voiceOrGroup(style.partVoice[kPartHarmonyMain]));
        EXPECT_TRUE(voiceOrGroup(style.partVoice[kPartObligato]));
        EXPECT_TRUE(program(style.partVoice[kPartDrumsSub]));
        EXPECT_TRUE(voiceOrGroup(style.partVoice[kPartHarmonySub]));
        EXPECT_TRUE(environments.contains(style.partVoice[kPartEnvironment]));
        EXPECT_TRUE(kits.contains(style.partVoice[kPartDrumsMain]));
        for (int part : {kPartMelody, kPartObligato}) {
            const PartParams& params = style.partParams[part];
            EXPECT_GE(params.lowestNote, 12);
            EXPECT_LE(params.highestNote, 127);
            // The range has to span at least twelve semitones. Dog Rap passes with 80 - 50 = 30; a
            // range given the wrong way round comes out negative and fails.
            EXPECT_GE(params.highestNote - params.lowestNote, 12) << part;
            EXPECT_GE(params.algorithm, 1);
            EXPECT_LE(params.algorithm, 7);
        }
        EXPECT_TRUE(style.tripletFeel == 0 || style.tripletFeel == 1 || style.tripletFeel == 3);
        // Parts are counted from 1 here, so index 0 is left out.
        for (int part = 1; part < 12; ++part) {
            EXPECT_LE(std::abs(style.partOctave[part]), 2) << part;
            EXPECT_LE(style.partMixer[part].volume, 127) << part;
        }
    }
}

namespace {

using Field = int32_t (*)(const StyleData&);

// This and the readers below are plain functions because Field is a bare function pointer. They
// all return int32_t, so one comparison serves both the byte-sized mixer values and the wider
// words.
int32_t MelodyVoice(const StyleData& s) {
    return s.partVoice[kPartMelody];
}
int32_t HarmonyMainVoice(const StyleData& s) {
    return s.partVoice[kPartHarmonyMain];
}
int32_t ObligatoVoice(const StyleData& s) {
    return s.partVoice[kPartObligato];
}
int32_t HarmonySubVoice(const StyleData& s) {
    return s.partVoice[kPartHarmonySub];
}
int32_t HighestNote(const StyleData& s) {
    return s.partParams[kPartMelody].highestNote;
}
int32_t LowestNote(const StyleData& s) {
    return s.partParams[kPartMelody].lowestNote;
}
int32_t MelodyEffect(const StyleData& s) {
    return s.partParams[kPartMelody].effect;
}
int32_t MelodyVolume(const StyleData& s) {
    return s.partMixer[kPartMelody].volume;
}
int32_t MelodyBrightness(const StyleData& s) {
    return s.partMixer[kPartMelody].brightness;
}
int32_t HarmonyVolume(const StyleData& s) {
    return s.partMixer[kPartHarmonyMain].volume;
}
int32_t ObligatoBrightness(const StyleData& s) {
    return s.partMixer[kPartObligato].brightness;
}
int32_t HarmonySubVolume(const StyleData& s) {
    return s.partMixer[kPartHarmonySub].volume;
}

// A value by the option "Undefined" (on, off) and the MIDI type (XG, GS, GM).
struct SettingCase {
    const char* style;
    Field field;
    // Both arrays are indexed by AppSettings.MidiType, which makes the first element XG, the
    // second GS and the third GM.
    std::array<int32_t, 3> whenOn;
    std::array<int32_t, 3> whenOff;
};

// For a value that follows the option alone: it is repeated for the three MIDI types, so a
// definition that makes it depend on the type as well fails.
SettingCase ByOption(const char* style, Field field, int32_t on, int32_t off) {
    return {style, field, {on, on, on}, {off, off, off}};
}

// For a value that follows the MIDI type alone: the same three numbers are expected with the
// option on and off.
SettingCase ByMidiType(const char* style, Field field, int32_t xg, int32_t gs, int32_t gm) {
    return {style, field, {xg, gs, gm}, {xg, gs, gm}};
}

} // namespace

TEST_F(BuiltinStylesTest, SettingsChooseValuesWhenTheDefinitionRuns) {
    // Two melodies need both settings and are written out in full. Unpluged has 144 with the
    // option on, but with it off 22 for XG and 53 for GS and GM. Dog Rap has 128 for XG and GS
    // either way and follows the option under GM alone.
    const SettingCase cases[] = {
        {"Unpluged", MelodyVoice, {144, 144, 144}, {22, 53, 53}},
        ByOption("70s Pops", MelodyVoice, 141, 11),
        ByOption("70s Pops", HarmonyMainVoice, 138, 1),
        ByOption("70s Pops", ObligatoVoice, 142, 48),
        ByOption("Soft Rock", MelodyVoice, 140, 65),
        ByOption("AOR", MelodyVoice, 144, 52),
        ByOption("AOR", HarmonySubVoice, 138, 30),
        ByOption("Ballad", MelodyVoice, 140, 100),
        ByOption("Ballad", HarmonyMainVoice, 138, 30),
        ByOption("Rock", MelodyVoice, 140, 65),
        ByOption("Rock", HarmonySubVoice, 138, 30),
        {"Dog Rap", MelodyVoice, {128, 128, 143}, {128, 128, 53}},
        ByOption("Dog Rap", HarmonyMainVoice, 141, 11),
        ByMidiType("Dog Rap", HighestNote, 58, 58, 80),
        ByMidiType("Dog Rap", LowestNote, 33, 33, 50),
        ByMidiType("Dog Rap", MelodyEffect, 0, 0, 18),
        ByOption("American Rock", MelodyVoice, 140, 53),
        ByOption("SKA", HarmonySubVoice, 138, 26),
        ByOption("90s Pops", MelodyVoice, 140, 53),
        ByOption("90s Pops", HarmonySubVoice, 136, 1),
        ByOption("Old days", MelodyVoice, 140, 53),
        ByOption("Hard Rock", MelodyVoice, 140, 100),
        ByOption("Bossanova Vocal", MelodyVoice, 140, 53),
        ByOption("Bossanova Vocal", HarmonyMainVoice, 138, 1),
        ByOption("Pop Vocal", MelodyVoice, 140, 53),
        ByMidiType("Pop Vocal", MelodyVolume, 118, 115, 115),
        ByMidiType("Pop Vocal", MelodyBrightness, 80, 100, 100),
        ByOption("Glam Rock", MelodyVoice, 140, 22),
        ByOption("Japanese Pops", MelodyVoice, 140, 100),
        ByOption("JPOP DUO", ObligatoVoice, 141, 98),
        ByOption("Evning Girls", MelodyVoice, 140, 81),
        ByOption("Okinawan Pops", MelodyVoice, 140, 22),
        ByOption("Okinawan Pops", HarmonySubVoice, 138, 26),
        ByOption("Fusion", MelodyVoice, 139, 65),
        ByMidiType("Aboriginal Music", MelodyVoice, 90, 133, 90),
        ByMidiType("Aboriginal Music", HighestNote, 48, 68, 48),
        ByMidiType("Aboriginal Music", LowestNote, 28, 38, 28),
        ByMidiType("Aboriginal Music", MelodyEffect, 9, 0, 9),
        ByMidiType("Gamelan", ObligatoVoice, 131, 131, 9),
        ByMidiType("Andes", MelodyVolume, 115, 127, 127),
        ByOption("Against War Song", MelodyVoice, 140, 53),
        ByMidiType("Mystery Cave", MelodyVolume, 100, 90, 90),
        ByMidiType("Mystery Cave", MelodyBrightness, 50, 60, 60),
        ByMidiType("Mystery Cave", HarmonyVolume, 90, 80, 80),
        ByMidiType("Mystery Cave", ObligatoBrightness, 45, 50, 50),
        ByOption("Hero's Theme", ObligatoVoice, 141, 10),
        ByOption("Fighting Theme", MelodyVoice, 143, 80),
        ByOption("Fighting Theme", HarmonyMainVoice, 141, 98),
        ByOption("Dream World", HarmonyMainVoice, 141, 11),
        ByMidiType("Fantasy", MelodyVolume, 110, 100, 100),
        ByMidiType("Fantasy", MelodyBrightness, 50, 60, 60),
        ByMidiType("Fantasy", HarmonyVolume, 90, 80, 80),
        ByMidiType("Fantasy", ObligatoBrightness, 45, 50, 50),
        ByMidiType("Healing Piano", MelodyVolume, 110, 100, 100),
        ByMidiType("Healing Piano", MelodyBrightness, 50, 60, 60),
        ByMidiType("Healing Piano", HarmonyVolume, 90, 80, 80),
        ByMidiType("Healing Piano", ObligatoBrightness, 45, 50, 50),
        ByOption("Space Sound", HarmonySubVoice, 142, 97),
        ByMidiType("Space Sound", MelodyVolume, 120, 112, 112),
        ByMidiType("Space Sound", MelodyBrightness, 50, 60, 60),
        ByMidiType("Space Sound", HarmonyVolume, 90, 80, 80),
        ByMidiType("Space Sound", ObligatoBrightness, 45, 50, 50),
        ByMidiType("Space Sound", HarmonySubVolume, 90, 80, 80),
        ByOption("Techno Rock", MelodyVoice, 143, 80),
        ByOption("Clab Techno", HarmonyMainVoice, 143, 80),
    };
    for (int32_t midiType = 0; midiType <= 2; ++midiType) {
        for (int32_t option = 0; option <= 1; ++option) {
            SCOPED_TRACE("MIDI type " + std::to_string(midiType) + ", option " + std::to_string(option));
            // Rebuilds the whole table for each of the six combinations. Without it Built would
            // return the records of the combination before.
            UseSettings(midiType, option);
            for (const SettingCase& c : cases) {
                // With MIDI type 1 and the option off, for example, Unpluged is compared with
                // whenOff[1], which is 53.
                const auto& expected = option == 1 ? c.whenOn : c.whenOff;
                EXPECT_EQ(c.field(Built(c.style)), expected[static_cast<size_t>(midiType)]) << c.style;
            }
        }
    }

    // Only the value 1 sets the option, and a random entry that runs a definition later takes the
    // settings of that moment.
    UseSettings(2, 2);
    // 53 is the GM value for the option off, though the setting is 2 and not 0.
    EXPECT_EQ(MelodyVoice(Built("Unpluged")), 53);
    // Assigned directly, because UseSettings would rebuild the table too. Entry (0, 0), run after
    // the change, gets 144, while the record of the same style built before it keeps 53.
    AppSettings.UseUndefinedVoices = 1;
    ASSERT_TRUE(RunBuiltinDefinition(0, 1, 0, 0));
    EXPECT_EQ(MelodyVoice(*StyleTableEntry(0, 0)), 144);
    EXPECT_EQ(MelodyVoice(Built("Unpluged")), 53);
}

TEST_F(BuiltinStylesTest, RareSettingsBelongToTheirFewStyles) {
    UseSettings(2, 1);
    // field reduces a record to one number, which must be value in the listed styles and otherwise
    // in the rest. As each case is tried on all 125 rows, a style that gains a setting by mistake
    // fails just as one that loses it does. The field is a std::function because some of the
    // lambdas capture.
    struct RareCase {
        const char* what;
        std::function<int32_t(const StyleData&)> field;
        int32_t value;
        int32_t otherwise;
        std::set<std::string> styles;
    };
    // Holds the preset's bytes for comparison. The lambda for "riff preset" refers to this array,
    // so it has to outlive the cases.
    std::array<int8_t, kRiffBytes> riff{};
    SetRiffRhythmPreset(riff);
    // Makes a reader that gives 1 when a style's own scale is exactly this text. The view is
    // captured by value and points into a string literal, which lasts as long as the program.
    auto ownScale = [](std::string_view text) {
        return [text](const StyleData& s) { return static_cast<int32_t>(s.OwnScale().View() == text); };
    };
    // Where a setting is the usual one, the numbers are turned round and the list names the
    // exceptions. Obligato kind 6 leaves out the two styles of kind 7 and the two of kind 4, and
    // the major scale leaves out 12 pentatonic, 3 island, 5 blues and 1 own, 21 in all. A style
    // moved to another scale or kind therefore has to change in two lists.
    const RareCase cases[] = {
        {"chord length",
         [](const StyleData& s) { return s.chordLength; },
         1,
         0,
         {"Evning Girls", "Bon Odori", "Gagaku"}},
        {"pattern length",
         [](const StyleData& s) { return s.patternLength; },
         4,
         0,
         {"Evning Girls", "Bon Odori"}},
        {"adjust to scale",
         [](const StyleData& s) { return s.adjustToScale; },
         1,
         0,
         {"Ethnic Guitar", "Space Sound"}},
        {"motion", [](const StyleData& s) { return s.progressionMethod; }, 1, 0, {"Deep sea drifting"}},
        {"transpose", [](const StyleData& s) { return s.enableTranspose; }, 1, 0, {""}},
        {"Drums(Sub) kind", [](const StyleData& s) { return s.subDrumKind; }, 1, 0, {"Bon Odori"}},
        {"melody octave",
         [](const StyleData& s) { return s.partOctave[kPartMelody]; },
         1,
         0,
         {"70s Pops", "Electronic chime", "Ethnic Guitar", "Country", "Music Box", "Light Pops",
          "Theme of Stars"}},
        {"riff preset",
         [&riff](const StyleData& s) {
             return static_cast<int32_t>(std::memcmp(s.riffRhythm, riff.data(), kRiffBytes) == 0);
         },
         1,
         0,
         {"Piano Vocal", "EZ Piano", "Clab Techno", "Transe", "J-Techno Pop", "Euro Beat", ""}},
        {"Obligato kind 7",
         [](const StyleData& s) { return s.obligatoKind == 7; },
         1,
         0,
         {"Bulgarian Voice", "Yodel"}},
        {"Obligato kind 4",
         [](const StyleData& s) { return s.obligatoKind == 4; },
         1,
         0,
         {"Japanese Tale", "Space Sound"}},
        {"Obligato kind 6",
         [](const StyleData& s) { return s.obligatoKind == 6; },
         0,
         1,
         {"Bulgarian Voice", "Yodel", "Japanese Tale", "Space Sound"}},
        {"pentatonic scale",
         ownScale("xxxx909090090900"),
         1,
         0,
         {"Evning Girls", "Bolero", "African Forest", "Scotland", "Africa", "China Town", "Gamelan && Flute",
          "Gamelan", "Chinese Spring", "China", "Theme of Mouse", "Street Singers"}},
        {"island scale",
         ownScale("xxxx900099090009"),
         1,
         0,
         {"Aboriginal Music", "Okinawa", "Okinawa Ocean"}},
        {"blues scale",
         ownScale("xxxx909909090990"),
         1,
         0,
         {"Blues Quartet", "Blues Guitar2", "Harmonica Blues", "Blues Piano", "Blues Piano Trio"}},
        {"own scale", ownScale("xxxx990099099009"), 1, 0, {"Ethnic Guitar"}},
        {"major scale",
         ownScale("xxxx909099090909"),
         0,
         1,
         {"Evning Girls",   "Bolero",           "African Forest",   "Scotland",       "Africa",
          "China Town",     "Gamelan && Flute", "Gamelan",          "Chinese Spring", "China",
          "Theme of Mouse", "Street Singers",   "Aboriginal Music", "Okinawa",        "Okinawa Ocean",
          "Blues Quartet",  "Blues Guitar2",    "Harmonica Blues",  "Blues Piano",    "Blues Piano Trio",
          "Ethnic Guitar"}},
        {"scale code 11", [](const StyleData& s) { return s.scaleCode == 11; }, 1, 0, {"Ethnic Guitar"}},
    };
    int spareFlags = 0;
    for (const TableRow& row : kStyleTable) {
        const StyleData& style = Built(row.name);
        for (const RareCase& c : cases) {
            // The lookup turns the name into a std::string; the style without a name is listed as
            // the empty string.
            bool listed = c.styles.contains(row.name);
            EXPECT_EQ(c.field(style), listed ? c.value : c.otherwise) << c.what << ": " << row.name;
        }
        EXPECT_EQ(style.onChord, 0);
        EXPECT_EQ(style.fixBass, 0);
        // Summed over the rows instead of listing the styles. Enka, Dog Rap and Euro Beat each add
        // 1 and Parro Glint nothing; a definition that starts or stops setting the flag moves the
        // total.
        spareFlags += style.spareFlag;
    }
    EXPECT_EQ(spareFlags, 66);

    // The two Obligatos of their own play their own range.
    const PartParams& bulgarian = Built("Bulgarian Voice").partParams[kPartObligato];
    // Gathered into vectors so that a failure prints all eight values together. The last two are
    // the highest and lowest note: 72 and 52 here, a range of 20 semitones, and 80 and 50 for
    // Yodel.
    EXPECT_EQ(std::vector<int32_t>({bulgarian.dissonance, bulgarian.noteLengthMode, bulgarian.syncopation,
                                    bulgarian.restRate, bulgarian.ornament, bulgarian.effect,
                                    bulgarian.highestNote, bulgarian.lowestNote}),
              std::vector<int32_t>({10, 2, 0, 2, 0, 0, 72, 52}));
    const PartParams& yodel = Built("Yodel").partParams[kPartObligato];
    EXPECT_EQ(std::vector<int32_t>({yodel.dissonance, yodel.noteLengthMode, yodel.syncopation, yodel.restRate,
                                    yodel.ornament, yodel.effect, yodel.highestNote, yodel.lowestNote}),
              std::vector<int32_t>({10, 5, 0, 4, 0, 0, 80, 50}));
    // With kind 6 the Obligato plays with the melody's parameters.
    const StyleData& enka = Built("Enka");
    // Enka stands for the styles of kind 6, since it is not among that case's exceptions. The
    // whole structure is compared, so a parameter set for one of the two parts alone would show.
    EXPECT_EQ(std::memcmp(&enka.partParams[kPartObligato], &enka.partParams[kPartMelody], sizeof(PartParams)),
              0);
}

namespace {

using Preset = void (*)(CustomPatternGrid&);

// What a style writes into its grid: presets in their order, then entries of its own.
struct GridCase {
    const char* style;
    std::vector<Preset> presets;
    // Each pair is a row of the drum block and the steps switched on in it: {2, {4, 12}} sets
    // steps 4 and 12 of row 2.
    std::vector<std::pair<int, std::vector<int>>> drumCells = {};
    // In this field and the three after it -1 means that the style writes nothing there. 0 is a
    // real value: Country sets its main variant to 0.
    int32_t firstDrumSound = -1;
    int32_t mainVariant = -1;
    int32_t subStroke = -1;
    int32_t mainContinuous = -1;
};

// Fields at the end of a row go by position and may be left off. SKA's {}, -1, 2, 1 reads as no
// drum cells, no first drum sound, main variant 2 and sub stroke 1. A style missing here is
// expected to keep the default grid, so one that is given a preset needs a row.
const GridCase kGridCases[] = {
    {"Mystery Cave", {ApplyGridPresetMysteryCaveMain}},
    {"70s Pops", {ApplyGridPreset70sPopsMain}},
    {"90s Pops",
     {ApplyGridPreset90sPopsMain, ApplyGridPresetParroGlintSub, ApplyGridPresetParroGlintBass,
      ApplyGridPreset90sPopsDrums}},
    {"SKA", {ApplyGridPresetSkaSub, ApplyGridPresetParroGlintBass, ApplyGridPresetSkaDrums}, {}, -1, 2, 1},
    {"JPOP DUO", {ApplyGridPresetJpopDuoDrums}},
    {"Silk Road", {ApplyGridPresetSilkRoadMain, ApplyGridPresetSilkRoadSub}},
    {"Dream World", {ApplyGridPresetSilkRoadMain, ApplyGridPresetSilkRoadSub}},
    {"Parro Glint",
     {ApplyGridPresetParroGlintMain, ApplyGridPresetParroGlintSub, ApplyGridPresetParroGlintBass},
     {},
     -1,
     2},
    {"Against War Song", {ApplyGridPresetAgainstWarSongMain}, {}, -1, -1, -1, 1},
    {"Forest Music", {ApplyGridPresetForestMusicMain}},
    {"Clab Techno", {ApplyGridPresetClabTechno}},
    {"Ethnic Guitar", {ApplyGridPresetEthnicGuitar}},
    {"Guitar Laundge", {ApplyGridPresetGuitarLaundgeMain}},
    {"Euro Beat", {ApplyGridPresetEuroBeat}},
    {"", {ApplyGridPresetEuroBeat}},
    {"Mambo", {ApplyGridPresetMambo}},
    {"Reggae", {ApplyGridPresetReggae}},
    {"Bolero", {ApplyGridPresetBoleroMain}},
    {"China Town", {ApplyGridPresetChinaTownMain}},
    {"American Rock", {ApplyGridPresetAmericanRockMain}},
    {"Unpluged", {ApplyGridPresetUnplugedMain}},
    {"Nostalgic", {ApplyGridPresetNostalgic}},
    {"J-Techno Pop", {ApplyGridPresetJTechnoPop}},
    {"Evning Girls", {ApplyGridPresetEvningGirls}},
    {"Theme of Mouse", {ApplyGridPresetEvningGirls}},
    {"German Polka", {ApplyGridPresetGermanPolka}},
    {"Bon Odori", {ApplyGridPresetBonOdoriMain}, {{0, {10, 11, 12, 14}}}, 21},
    {"Country",
     {ApplyGridPresetCountryMain, ApplyGridPresetCountryBass, ApplyGridPresetCountrySub},
     {},
     -1,
     0,
     1},
    {"Cha Cha Cha", {ApplyGridPresetChaChaChaMain, ApplyGridPresetChaChaChaBass}},
    {"Yodel", {ApplyGridPresetYodel}},
    {"Glam Rock", {ApplyGridPresetGlamRockSub}},
    {"Okinawan Pops", {ApplyGridPresetSkaSub}, {{0, {0, 8, 10}}, {2, {4, 12}}, {6, {2, 6, 10, 14}}}},
    {"Light Pops", {ApplyGridPresetLightPopsSub, ApplyGridPresetLightPopsBass}},
    {"Gagaku", {}, {{0, {0, 8, 12, 14}}}, 25},
    {"Morning Music", {}, {{0, {4, 12}}}, 46},
};

CustomPatternGrid ExpectedGrid(const GridCase& c) {
    // Starts from the default grid, so whatever the presets and the style's entries leave alone is
    // expected to keep its default.
    CustomPatternGrid grid = DefaultRecord().customGrid;
    // The presets run in their listed order and before the style's own entries, so where two write
    // the same place the later one counts.
    for (Preset preset : c.presets)
        preset(grid);
    GridBlock& drums = grid.blocks[2];
    // The cells lie row after row with kGridSteps to a row, so step 4 of row 2 is cell 2 *
    // kGridSteps + 4. Cells are only switched on here; those a preset has set stay as they are.
    for (const auto& [row, steps] : c.drumCells)
        for (int step : steps)
            drums.cells[kGridSteps * row + step] = 1;
    if (c.firstDrumSound >= 0)
        drums.rowAssign[0] = c.firstDrumSound;
    if (c.mainVariant >= 0)
        grid.variant[0] = c.mainVariant;
    if (c.subStroke >= 0)
        grid.stroke[1] = c.subStroke;
    if (c.mainContinuous >= 0)
        grid.continuous[0] = c.mainContinuous;
    return grid;
}

} // namespace

TEST_F(BuiltinStylesTest, GridsHoldTheirPresetsAndTheirOwnEntries) {
    UseSettings(2, 1);
    int presetStyles = 0;
    for (const TableRow& row : kStyleTable) {
        // The case for a style that kGridCases does not list: no presets and no entries, which
        // makes ExpectedGrid return the default grid.
        GridCase none{row.name, {}};
        const GridCase* c = &none;
        for (const GridCase& candidate : kGridCases)
            if (std::string_view(candidate.style) == row.name)
                c = &candidate;
        presetStyles += c->presets.empty() ? 0 : 1;
        CustomPatternGrid expected = ExpectedGrid(*c);
        EXPECT_EQ(std::memcmp(&Built(row.name).customGrid, &expected, sizeof expected), 0) << row.name;
    }
    // kGridCases has 35 rows, but Gagaku and Morning Music write entries of their own without any
    // preset, which leaves 33.
    EXPECT_EQ(presetStyles, 33);
}

TEST_F(BuiltinStylesTest, RunningADefinitionAgainGivesTheSameRecordInAnyEntry) {
    UseSettings(2, 1);
    for (int group = 0; group < kStyleGroups; ++group) {
        for (int slot = 1; slot <= kGroupStyleCounts[group]; ++slot) {
            SCOPED_TRACE(std::to_string(group) + "." + std::to_string(slot));
            // A copy and not a reference, because the runs below write over the entry it comes
            // from.
            StyleData first = BuiltFromZero(group, slot);
            // This run meets an entry that is already filled. A definition that adds to old
            // contents instead of setting them would give a different record here.
            ASSERT_TRUE(RunBuiltinDefinition(group, slot, group, slot));
            EXPECT_EQ(FirstDifference(*StyleTableEntry(group, slot), first), -1);
            *StyleTableEntry(0, 0) = StyleData{};
            // Sends the same definition to an entry of another place, wiped just before, as a
            // random entry does when it takes on a style. The record must not depend on where it
            // is written.
            ASSERT_TRUE(RunBuiltinDefinition(group, slot, 0, 0));
            EXPECT_EQ(FirstDifference(*StyleTableEntry(0, 0), first), -1);
        }
    }
    *StyleTableEntry(7, 0) = StyleData{};
    // Country Side gets the same treatment: the first run starts from zeros and the second from
    // the finished record, and both must agree. The first result is copied in between, as both
    // runs write to one entry.
    DefineCountrySide(7, 0);
    StyleData countrySide = *StyleTableEntry(7, 0);
    DefineCountrySide(7, 0);
    EXPECT_EQ(FirstDifference(*StyleTableEntry(7, 0), countrySide), -1);
    EXPECT_EQ(countrySide.StyleName(), "Country Side");
    // It has no place of its own.
    for (int group = 0; group < kStyleGroups; ++group)
        for (int slot = 0; slot < kStyleSlots; ++slot)
            if (group != 7 || slot != 0) {
                // Entry (7, 0) is passed over because it was filled just above. The random entries
                // of the other groups, at slot 0, are looked at along with the styles.
                EXPECT_NE(StyleTableEntry(group, slot)->StyleName(), "Country Side");
            }
}

} // namespace zep
