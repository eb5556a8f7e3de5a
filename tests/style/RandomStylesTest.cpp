/*
 * Checks how random styles are made: a base style is drawn, its settings are carried over, and
 * voices and tempo are then drawn again by class. Scripted draws fix single choices and record the
 * limits asked for, while seeded runs check rules that must hold for any result. The generated
 * style appears in CurrentStyle and, when saving is on, also in a file named after the tune
 * number. The style table, the random style records and the save failure state are global, so the
 * fixture resets them before and after each test. Groups count from 0 in GenerateRandomStyle and
 * the table, but kinds count from 1 in DrawBaseStyle.
 */
#include "style/builtin/RandomStyles.h"

#include "music/common/AppSettings.h"
#include "style/StyleFiles.h"
#include "style/StyleRandomizers.h"
#include "style/StyleTable.h"
#include "style/VoiceSuitability.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/ComposeStateGuard.h"
#include "support/ScriptedRandom.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace zep {
namespace {

using Source = BaseStyleChoice::Source;

class RandomStylesTest : public ::testing::Test {
protected:
    // Points the style folder at the temporary one before anything can be saved. Saving starts
    // switched off, and tune number 5 is what makes the saved file style05.dat.
    RandomStylesTest() {
        InitStyleTable();
        ResetRandomStyleRecords();
        ResetStyleSaveFailure();
        SetFixedText(AppSettings.StyleFolder, platform.folder.Path().string() + "/");
        AppSettings.SaveRandomStyle = 0;
        AppSettings.TuneNumber = 5;
    }
    // The table has to be rebuilt because a test may change an entry in place. This body runs
    // before the members are destroyed, so the platform and the guarded state are still there.
    ~RandomStylesTest() override {
        ResetRandomStyleRecords();
        ResetStyleSaveFailure();
        InitStyleTable();
    }

    test::TestPlatform platform;
    test::ComposeStateGuard state;
};

TEST_F(RandomStylesTest, EveryDrawOfEveryKindSelectsItsBase) {
    auto builtin = [](int group, std::vector<int> slots) {
        std::vector<BaseStyleChoice> choices;
        for (int slot : slots)
            choices.push_back({Source::kBuiltin, group, slot});
        return choices;
    };
    auto range = [](int from, int to) {
        std::vector<int> slots;
        for (int slot = from; slot <= to; ++slot)
            slots.push_back(slot);
        return slots;
    };
    // Both lists come in by value, so the first can be extended and returned without changing the
    // caller's.
    auto join = [](std::vector<int> a, std::vector<int> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        int kind;
        int lo;
        int hi;
        std::vector<BaseStyleChoice> byDraw;
    };
    // The order of the slots is the order of the draws, not of the table: draws 12, 13 and 14 give
    // slots 13, 14 and 12. Draw 18 leaves the group for slot 12 of group 5.
    std::vector<BaseStyleChoice> ethnic = builtin(4, join(range(1, 11), {13, 14, 12, 15, 16, 17}));
    ethnic.push_back({Source::kBuiltin, 5, 12});
    std::vector<BaseStyleChoice> healing = builtin(7, range(1, 15));
    // "Country Side" is the sixteenth draw, which pushes slot 16 on to draw 17.
    healing.push_back({Source::kCountrySide, 7, 0});
    healing.push_back({Source::kBuiltin, 7, 16});
    // Draw 1 takes the random entry itself as the base, so draws 2 to 8 give slots 1 to 7.
    std::vector<BaseStyleChoice> techno = {{Source::kRandomEntry, 8, 0}};
    for (const BaseStyleChoice& choice : builtin(8, range(1, 7)))
        techno.push_back(choice);
    // Kind 1 has no slot 19, so draw 19 gives slot 20. Kind 4 starts at 2, which is why the lookup
    // below subtracts the lower limit.
    const Case cases[] = {
        {1, 1, 21, builtin(0, join(range(1, 18), {20, 21, 22}))},
        {2, 1, 7, builtin(1, range(1, 7))},
        {3, 1, 16, builtin(2, range(1, 16))},
        {4, 2, 13, builtin(3, range(2, 13))},
        {5, 1, 18, ethnic},
        {6, 1, 11, builtin(5, range(1, 11))},
        {7, 1, 9, builtin(6, range(1, 9))},
        {8, 1, 17, healing},
        {9, 1, 8, techno},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.byDraw.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.kind;
        for (int value = c.lo; value <= c.hi; ++value) {
            // The script hands out this one value, and Bounds must then list exactly one request
            // with the limits of the kind.
            test::ScriptedRandom draws({value});
            BaseStyleChoice choice = DrawBaseStyle(c.kind);
            const BaseStyleChoice& expected = c.byDraw[static_cast<size_t>(value - c.lo)];
            EXPECT_TRUE(choice == expected) << "kind " << c.kind << " draw " << value << ": got group "
                                            << choice.group << " slot " << choice.slot;
            ASSERT_EQ(draws.Bounds(), (std::vector<std::pair<int, int>>{{c.lo, c.hi}})) << c.kind;
        }
    }
}

// The drawn base carries into the random style every setting its kind does not draw again.
TEST_F(RandomStylesTest, TheDrawnBaseIsTheStartOfTheStyle) {
    struct Case {
        int kind;
        int draw;
        int baseGroup;
        int baseSlot; // 0: "Country Side"
    };
    const Case cases[] = {{1, 19, 0, 20}, {3, 5, 2, 5},  {4, 2, 3, 2},   {5, 14, 4, 12},
                          {5, 18, 5, 12}, {8, 16, 7, 0}, {8, 17, 7, 16}, {9, 2, 8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " draw " << c.draw);
        auto base = std::make_unique<StyleData>();
        // Style records are more than 22 KB each, so they are kept on the heap.
        if (c.baseSlot == 0) {
            // Lets DefineCountrySide(0, 0) build into base instead of the table entry. The scope
            // ends before the generator runs, which needs the real table again.
            ScopedStyleEntry into(0, 0, *base);
            DefineCountrySide(0, 0);
        } else {
            *base = *StyleTableEntry(c.baseGroup, c.baseSlot);
        }
        // An empty base would make the comparisons below say little.
        ASSERT_FALSE(base->StyleName().empty());
        {
            // Only the draw of the base is fixed; the settings compared below must match whatever
            // the later draws bring.
            test::ScriptedRandom draws({c.draw});
            GenerateRandomStyle(c.kind - 1, 0);
        }
        // The name is the exception to the carried settings: it comes from the random entry, not
        // from the drawn base.
        EXPECT_EQ(CurrentStyle.StyleName(), StyleTableEntry(c.kind - 1, 0)->StyleName());
        EXPECT_EQ(CurrentStyle.harmonyMainPattern, base->harmonyMainPattern);
        EXPECT_EQ(CurrentStyle.harmonySubPattern, base->harmonySubPattern);
        EXPECT_EQ(CurrentStyle.obligatoKind, base->obligatoKind);
        EXPECT_EQ(CurrentStyle.tuneBars, base->tuneBars);
        EXPECT_EQ(CurrentStyle.Description(), base->Description());
    }
}

TEST_F(RandomStylesTest, ARandomJazzStyleIsMadeWithoutTouchingTheTable) {
    // A copy of the whole record, compared byte by byte after each run to show that the table
    // entry is only read.
    auto entry = std::make_unique<StyleData>(*StyleTableEntry(2, 0));
    for (uint32_t seed : {1u, 2u}) {
        SeedRandom(seed);
        GenerateRandomStyle(2, 0);
        EXPECT_EQ(CurrentStyle.StyleName(), "Random Jazz");
        EXPECT_EQ(CurrentStyle.randomKind, 1);
        EXPECT_EQ(std::memcmp(StyleTableEntry(2, 0), entry.get(), sizeof(StyleData)), 0);
        // These are the three tempos that class 2 can draw.
        EXPECT_TRUE(CurrentStyle.tempo == 850000 || CurrentStyle.tempo == 750000 ||
                    CurrentStyle.tempo == 650000);
    }
    // Saving is off in the fixture, so the folder must still be empty.
    EXPECT_TRUE(std::filesystem::is_empty(platform.folder.Path()));
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(RandomStylesTest, SavedRandomStylesAreNumberedLikeTheirTune) {
    AppSettings.SaveRandomStyle = 1;
    SeedRandom(3);
    GenerateRandomStyle(2, 0);
    EXPECT_EQ(CurrentStyle.randomKind, 1);
    // With saving on, the style is renamed; the same call with saving off leaves "Random Jazz".
    EXPECT_EQ(CurrentStyle.StyleName(), "Random Generated");
    EXPECT_EQ(CurrentStyle.Description(), "This style was generated by random sytle.");
    auto saved = std::make_unique<StyleData>();
    ASSERT_EQ(LoadStyleFile(*saved, (platform.folder / "style05.dat").string()), kStyleLoaded);
    EXPECT_EQ(saved->StyleName(), "Random Generated");
    // The file holds 0 here while the style in memory holds 1, so the flag must not be written out
    // as it stands.
    EXPECT_EQ(saved->randomKind, 0);
    EXPECT_EQ(saved->tempo, CurrentStyle.tempo);

    // Numbers below ten are padded to two digits.
    EXPECT_EQ(RandomStyleFileName(0), "style00.dat");
    EXPECT_EQ(RandomStyleFileName(7), "style07.dat");
    EXPECT_EQ(RandomStyleFileName(99), "style99.dat");
}

TEST_F(RandomStylesTest, ARiffOfPattern40IsFixedIntoTheSavedStyle) {
    // An entry of no known kind builds nothing; the current style is saved as it is.
    StyleTableEntry(3, 20)->randomKind = 12;
    AppSettings.SaveRandomStyle = 1;
    ResetStyleData(CurrentStyle);
    FinishStyleData(CurrentStyle);
    CurrentStyle.harmonyMainPattern = 40;
    // Chosen to differ from every tempo RandomizeTempo is tested for, so finding it in the file
    // shows that the current style went through without a new draw.
    CurrentStyle.tempo = 612345;
    // Cleared first, so that a byte other than zero in the saved rhythm must come from this run.
    std::fill(std::begin(CurrentStyle.riffRhythm), std::end(CurrentStyle.riffRhythm), int8_t{0});
    SeedRandom(4);
    GenerateRandomStyle(3, 20);
    // Pattern 40 becomes 41 once its riff is stored in the style, both in memory and in the file.
    EXPECT_EQ(CurrentStyle.harmonyMainPattern, 41);
    EXPECT_EQ(CurrentStyle.randomKind, 1);
    auto saved = std::make_unique<StyleData>();
    ASSERT_EQ(LoadStyleFile(*saved, (platform.folder / "style05.dat").string()), kStyleLoaded);
    EXPECT_EQ(saved->tempo, 612345);
    EXPECT_EQ(saved->harmonyMainPattern, 41);
    EXPECT_TRUE(std::any_of(std::begin(saved->riffRhythm), std::end(saved->riffRhythm),
                            [](int8_t b) { return b != 0; }));
    EXPECT_EQ(std::memcmp(saved->riffRhythm, CurrentStyle.riffRhythm, kRiffBytes), 0);
}

TEST_F(RandomStylesTest, DrawnVoicesSuitTheirClassAndPart) {
    struct Use {
        int voiceClass;
        std::vector<int> parts;
    };
    // Not every class serves every part: class 2 leaves out part 2, and class 7 leaves out parts 4
    // and 7.
    const Use uses[] = {{0, {1, 4, 3, 7, 2}}, {2, {1, 4, 3, 7}}, {3, {1, 4, 3, 7, 2}}, {4, {1, 4, 3, 7, 2}},
                        {5, {1, 4, 3, 7, 2}}, {7, {1, 3, 2}},    {8, {1, 4, 3, 7, 2}}};
    auto style = std::make_unique<StyleData>();
    ResetStyleData(*style);
    SeedRandom(9);
    for (const Use& use : uses) {
        for (int part : use.parts) {
            std::optional<int> column = VoiceSuitabilityColumn(use.voiceClass, part);
            ASSERT_TRUE(column) << use.voiceClass << " " << part;
            std::set<int> seen;
            for (int i = 0; i < 20; ++i) {
                // Set to a program before each round, because a part that is off would not be
                // given a voice.
                style->partVoice[part] = 0;
                RandomizeVoice(*style, part, use.voiceClass);
                int voice = style->partVoice[part];
                ASSERT_GE(voice, 0);
                ASSERT_LT(voice, 125);
                EXPECT_EQ(VoiceSuitabilityTable[static_cast<size_t>(voice)][static_cast<size_t>(*column)], 1);
                seen.insert(voice);
            }
            // Twenty rounds must give at least two different voices, which a fixed choice would
            // not.
            EXPECT_GT(seen.size(), 1u);
        }
    }

    // An off part stays off; a pair without a column changes nothing and says so.
    style->partVoice[kPartMelody] = kVoiceOff;
    style->partMixer[kPartMelody].volume = 100;
    RandomizeVoice(*style, kPartMelody, 0);
    EXPECT_EQ(style->partVoice[kPartMelody], kVoiceOff);
    EXPECT_EQ(style->partMixer[kPartMelody].volume, 100);
    style->partVoice[kPartDrumsMain] = 0;
    RandomizeVoice(*style, kPartDrumsMain, 0);
    // Neither pair has a column: the main drums with class 0, and the melody with class 1. Each
    // adds one message.
    RandomizeVoice(*style, kPartMelody, 1);
    EXPECT_EQ(style->partVoice[kPartDrumsMain], 0);
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"undefined error!", "undefined error!"}));

    // The melody's boost and the bass's resonance for their programs, held to 127.
    style->partVoice[kPartMelody] = 0;
    style->partMixer[kPartMelody].volume = 120;
    {
        // The part ends on 22, the second scripted value. Its volume of 120 goes up but stops at
        // 127.
        test::ScriptedRandom draws({3, 22});
        RandomizeVoice(*style, kPartMelody, 0);
    }
    EXPECT_EQ(style->partVoice[kPartMelody], 22);
    EXPECT_EQ(style->partMixer[kPartMelody].volume, 127);
    style->partVoice[kPartBass] = 0;
    style->partMixer[kPartBass].resonance = 64;
    {
        // Program 38 is followed by 12, and the resonance rises from 64 to 64 + 12 = 76.
        test::ScriptedRandom draws({38, 12});
        RandomizeVoice(*style, kPartBass, 0);
    }
    EXPECT_EQ(style->partMixer[kPartBass].resonance, 76);
}

TEST_F(RandomStylesTest, TemposByClass) {
    struct Case {
        int tempoClass;
        std::vector<int32_t> byDraw;
    };
    // Repeated values give a tempo more weight: in classes 0 and 6, draws 3, 4 and 5 all mean
    // 650000, three chances in seven.
    const Case cases[] = {
        {0, {850000, 750000, 650000, 650000, 650000, 500000, 500000}},
        {6, {850000, 750000, 650000, 650000, 650000, 500000, 500000}},
        {2, {850000, 750000, 650000}},
        {7, {1000000, 750000, 850000}},
        {8, {500000, 400000, 300000}},
    };
    auto style = std::make_unique<StyleData>();
    for (const Case& c : cases) {
        for (size_t draw = 0; draw < c.byDraw.size(); ++draw) {
            // Draws count from 1 while the list counts from 0, so draw 1 must give the first
            // entry.
            test::ScriptedRandom draws({static_cast<int>(draw) + 1});
            RandomizeTempo(*style, c.tempoClass);
            EXPECT_EQ(style->tempo, c.byDraw[draw]) << c.tempoClass << " " << draw;
            // The upper limit asked for must match the length of the list, or some entries could
            // not be reached.
            EXPECT_EQ(draws.Bounds().back().second, static_cast<int>(c.byDraw.size()));
        }
    }
    style->tempo = 1234;
    test::ScriptedRandom draws;
    // Class 9 is unknown: the tempo stays as it was and no random number is used up, so later
    // draws are not shifted.
    RandomizeTempo(*style, 9);
    EXPECT_EQ(style->tempo, 1234);
    EXPECT_EQ(draws.Draws(), 0u);
}

TEST_F(RandomStylesTest, TechnoFromThePlainDefaultsPlaysOnlyAMelody) {
    // The value 1 picks the random entry itself as the base, and that entry has just the plain
    // defaults.
    test::ScriptedRandom draws({1});
    GenerateRandomStyle(8, 0);
    EXPECT_EQ(draws.Bounds().front(), (std::pair<int, int>{1, 8}));
    EXPECT_EQ(CurrentStyle.StyleName(), "Random Techno");
    for (int part : {2, 3, 4, 5, 7, 8, 9})
        EXPECT_EQ(CurrentStyle.partVoice[part], kVoiceOff) << part;
    // The melody is still drawn again, so its program must be marked as suitable in column 17.
    EXPECT_EQ(VoiceSuitabilityTable[static_cast<size_t>(CurrentStyle.partVoice[kPartMelody])][17], 1);
    EXPECT_TRUE(CurrentStyle.tempo == 500000 || CurrentStyle.tempo == 400000 || CurrentStyle.tempo == 300000);
}

TEST_F(RandomStylesTest, HealingDrumsAreOnOrOff) {
    for (int drums : {1, 2}) {
        auto style = std::make_unique<StyleData>();
        ResetStyleData(*style);
        style->rhythmPattern = 5;
        // Both parts are switched on so that they take their share of the scripted draws; the
        // order of the script depends on it.
        style->partVoice[kPartBass] = 0;
        style->partVoice[kPartHarmonyMain] = 0;
        style->partMixer[kPartHarmonyMain].volume = 10;
        // Melody program 0, Harmony(Main) drawn as 100, bass 0, then the drums.
        test::ScriptedRandom draws({0, 2, 100, 0, drums});
        RandomizeHealingVoices(*style);
        EXPECT_EQ(style->partVoice[kPartHarmonyMain], 100);
        EXPECT_EQ(style->partMixer[kPartHarmonyMain].volume, 0);
        // A draw of 1 turns the main drums on with program 1 and sets rhythm pattern 22. A draw of
        // 2 turns them off and keeps pattern 5.
        EXPECT_EQ(style->partVoice[kPartDrumsMain], drums == 1 ? 1 : kVoiceOff);
        EXPECT_EQ(style->rhythmPattern, drums == 1 ? 22 : 5);
    }
}

} // namespace
} // namespace zep
