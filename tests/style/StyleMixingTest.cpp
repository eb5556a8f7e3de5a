/*
 * Tests MixStyles, which blends a partner style into CurrentStyle field by field, a random draw
 * deciding each choice. The styles are built from byte patterns, so a field copied from the wrong
 * side shows up as a wrong value. One test uses real seeds with an identical partner, while the
 * others script the draws to force known outcomes. MixStyles works in place on CurrentStyle, so
 * each run first assigns that global a fresh copy. The forced mix also checks the knowledge names
 * and the final chord that end up in Workspace.
 */
#include "style/StyleMixing.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zep {
namespace {

// A usable style whose every other byte follows a pattern of its own.
std::unique_ptr<StyleData> PatternStyle(uint8_t step, int32_t keyMode, int32_t meter) {
    // The pattern goes in first, so whatever ResetStyleData and FinishStyleData leave alone still
    // carries it. The named fields are set last because an earlier value could be overwritten by
    // the pattern or by those two calls.
    auto style = std::make_unique<StyleData>();
    auto* bytes = reinterpret_cast<uint8_t*>(style.get());
    // The cast wraps at 256: with step 7 the bytes run 7, 14, 21 and so on, and byte 36 is 259,
    // stored as 3. Steps 7 and 13 therefore give two styles that differ in most places.
    for (size_t i = 0; i < sizeof(StyleData); ++i)
        bytes[i] = static_cast<uint8_t>(i * step + step);
    ResetStyleData(*style);
    FinishStyleData(*style);
    style->keyMode = keyMode;
    style->meter = meter;
    style->chordStyle = 2;
    // The file name depends on the key mode, so a style of mode 1 and one of mode 2 can be told
    // apart by this field as well.
    style->SetPatternFileName(keyMode == 1 ? "PATTERN.DB" : "PATTERN.DB2");
    return style;
}

// Everything but the name, the description and the spare word the mix always takes.
bool SameButAlwaysMixed(StyleData a, StyleData b) {
    // Both styles arrive by value, so clearing the fields here leaves the caller's styles
    // untouched.
    for (StyleData* s : {&a, &b}) {
        std::memset(s->styleName, 0, sizeof(s->styleName));
        std::memset(s->description, 0, sizeof(s->description));
        s->spareWord1 = 0;
    }
    return std::memcmp(&a, &b, sizeof(StyleData)) == 0;
}

// GoogleTest builds a new fixture object, and with it a new guard, for every test.
class StyleMixingTest : public ::testing::Test {
protected:
    test::ComposeStateGuard state;
};

// With an identical partner it makes no difference which side a draw picks, so real seeds can be
// used and still give one exact result.
TEST_F(StyleMixingTest, MixingWithAnIdenticalCopyChangesOnlyTheNameAndDescription) {
    auto style = PatternStyle(7, 1, 0);
    for (uint32_t seed : {1u, 2u, 3u}) {
        CurrentStyle = *style;
        SeedRandom(seed);
        MixStyles(*style);
        EXPECT_EQ(CurrentStyle.StyleName(), "Mixed Style");
        EXPECT_EQ(CurrentStyle.Description(), "No music style is defined.");
        EXPECT_TRUE(SameButAlwaysMixed(CurrentStyle, *style)) << seed;
    }
}

// A draw of 2 keeps the current style's field and a draw of 1 takes the partner's. Scripting all
// draws to one value therefore shows the complete set of mixed fields. The number of draws must be
// kMixDraws both times, whatever the draws return.
TEST_F(StyleMixingTest, ForcedDrawsTakeEveryListedFieldOrNone) {
    auto current = PatternStyle(7, 1, 0);
    auto partner = PatternStyle(13, 2, 1);
    // A value of its own makes the spare word recognizable: it has to arrive even when every draw
    // says to keep the current style.
    partner->spareWord1 = 99;

    {
        // The inner block ends this script before the second one is created.
        test::ScriptedRandom draws({}, [](int, int) { return 2; });
        CurrentStyle = *current;
        MixStyles(*partner);
        EXPECT_EQ(draws.Draws(), static_cast<size_t>(kMixDraws));
        EXPECT_EQ(CurrentStyle.spareWord1, 99);
        EXPECT_TRUE(SameButAlwaysMixed(CurrentStyle, *current));
    }

    test::ScriptedRandom draws({}, [](int, int) { return 1; });
    CurrentStyle = *current;
    MixStyles(*partner);
    EXPECT_EQ(draws.Draws(), static_cast<size_t>(kMixDraws));
    const StyleData& mixed = CurrentStyle;
    const PartParams& melody = mixed.partParams[kPartMelody];
    const PartParams& partnerMelody = partner->partParams[kPartMelody];
    EXPECT_EQ(mixed.keyMode, 2);
    EXPECT_EQ(mixed.meter, 1);
    EXPECT_EQ(mixed.tempo, partner->tempo);
    EXPECT_EQ(mixed.tuneBars, partner->tuneBars);
    EXPECT_EQ(mixed.spareTable[5], partner->spareTable[5]);
    EXPECT_EQ(std::memcmp(&mixed.customGrid, &partner->customGrid, sizeof(CustomPatternGrid)), 0);
    EXPECT_EQ(std::memcmp(mixed.riffRhythm, partner->riffRhythm, kRiffBytes), 0);
    EXPECT_EQ(std::memcmp(mixed.melodyTable, partner->melodyTable, sizeof(mixed.melodyTable)), 0);
    EXPECT_EQ(mixed.PatternFileName(), "PATTERN.DB2");
    for (int part : {1, 2, 3, 4, 5, 7, 8, 9})
        EXPECT_EQ(mixed.partVoice[part], partner->partVoice[part]) << part;
    // Mixer records and part parameters are mixed by single fields, not as whole records:
    // Environment gives its delay here, while its volume is checked further down to be still the
    // current style's.
    EXPECT_EQ(mixed.partMixer[kPartEnvironment].delay, partner->partMixer[kPartEnvironment].delay);
    EXPECT_EQ(mixed.partMixer[kPartMelody].panpot, partner->partMixer[kPartMelody].panpot);
    EXPECT_EQ(melody.highestNote, partnerMelody.highestNote);
    EXPECT_EQ(melody.noteLengthMode, partnerMelody.noteLengthMode);
    EXPECT_EQ(melody.tension, partnerMelody.tension);
    // Fields the mix does not name keep the current style's.
    EXPECT_EQ(std::memcmp(mixed.scaleString, current->scaleString, sizeof(mixed.scaleString)), 0);
    EXPECT_EQ(std::memcmp(mixed.chordList, current->chordList, kChordListBytes), 0);
    EXPECT_EQ(mixed.partVoice[kPartSecondVoice], current->partVoice[kPartSecondVoice]);
    EXPECT_EQ(mixed.partOctave[kPartObligato], current->partOctave[kPartObligato]);
    EXPECT_EQ(mixed.partMixer[kPartEnvironment].volume, current->partMixer[kPartEnvironment].volume);
    EXPECT_EQ(melody.effect, current->partParams[kPartMelody].effect);
    EXPECT_EQ(mixed.partParams[kPartBass].restRate, current->partParams[kPartBass].restRate);
    EXPECT_EQ(mixed.formatVersion, current->formatVersion);
    EXPECT_EQ(std::memcmp(mixed.savedName, current->savedName, sizeof(mixed.savedName)), 0);
    // The knowledge files are those of the mixed key and meter.
    EXPECT_EQ(FixedTextView(Workspace.timechtName), "TIMECHT3.DB");
    EXPECT_EQ(Workspace.finalChord, ChordCode("AmPs"));
}

// The tune length is decided at draw 20 and again at draw 41, and a 1 at either is enough to take
// the partner's 32 bars.
TEST_F(StyleMixingTest, TheTuneLengthHasTwoDraws) {
    auto current = PatternStyle(7, 1, 0);
    auto partner = PatternStyle(13, 1, 0);
    current->tuneBars = 16;
    partner->tuneBars = 32;
    struct Case {
        int firstDraw;
        int secondDraw;
        int32_t bars;
    };
    // In {2, 1, 32} draw 20 keeps 16 bars and draw 41 then takes 32. In {1, 2, 32} the length
    // taken at draw 20 survives the 2 at draw 41.
    const Case cases[] = {{2, 2, 16}, {1, 2, 32}, {2, 1, 32}, {1, 1, 32}};
    for (const Case& c : cases) {
        size_t draw = 0;
        test::ScriptedRandom draws({}, [&](int, int) {
            // Counted before the comparison, so the first draw is number 1. The positions 20 and
            // 41 depend on the order of draws inside MixStyles and must follow any change to it.
            ++draw;
            return draw == 20 ? c.firstDraw : draw == 41 ? c.secondDraw : 2;
        });
        CurrentStyle = *current;
        MixStyles(*partner);
        EXPECT_EQ(CurrentStyle.tuneBars, c.bars) << c.firstDraw << c.secondDraw;
    }
}

} // namespace
} // namespace zep
