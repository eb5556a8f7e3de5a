/*
 * Checks the model behind the mixer's knobs without opening a window. The globals MixerColumnParts
 * and MixerRowItems say which part and item a knob stands for, and BindKnobs turns them into byte
 * pointers, into CurrentStyle or to MixerSpareByte. Drags write through those pointers, and
 * SetAnglesFromValues reads them back. So a test changes the layout first, binds second, and
 * refreshes the angles after writing a byte itself.
 */
#include "editors/style/MixerKnobs.h"
#include "tests/editors/style/StyleEditorFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zep {
namespace {

class MixerKnobsTest : public test::StyleEditorFixture {
protected:
    // Voice 0 is a real voice, unlike kVoiceOff, so all six default columns are filled. The voices
    // must be written before DefaultMixerColumns, which looks at them, and binding comes last
    // because it uses both columns and rows.
    MixerKnobsTest() {
        ResetStyleData(CurrentStyle);
        for (int part : {kPartMelody, kPartBass, kPartHarmonyMain, kPartObligato, kPartDrumsSub,
                         kPartHarmonySub, kPartEnvironment, kPartDrumsMain})
            CurrentStyle.partVoice[part] = 0;
        DefaultMixerColumns();
        DefaultMixerRows();
        knobs.BindKnobs();
    }
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int kind : MixerColumnParts)
            titles.push_back(MixerColumnTitle(kind));
        return titles;
    }
    // Knob 0 is the first row of the first column. Being a reference, it shows the new angle after
    // a drag.
    const MixerKnob& MelodyVolume() const { return knobs.Knob(0); }
    // Presses the knob and drags it by (dx, dy) from its centre.
    bool DragBy(int index, int dx, int dy) {
        const MixerKnob& k = knobs.Knob(index);
        EXPECT_EQ(knobs.Press(k.CentreX(), k.CentreY()), index);
        // Drag takes the mouse position itself, not a distance. The result is kept so that the
        // release happens even after a refused move.
        const bool moved = knobs.Drag(k.CentreX() + dx, k.CentreY() + dy);
        knobs.Release();
        return moved;
    }
    MixerKnobs knobs;
};

TEST_F(MixerKnobsTest, TheColumnsStartWithTheMelodyAndThePartsThatHaveAVoice) {
    // The melody stays in front whatever else is silent. The other parts follow in a fixed order
    // and close up over the silent ones, so the dashes gather at the end.
    const struct {
        std::vector<int> silent;
        std::vector<std::string> titles;
    } cases[] = {
        {{kPartObligato, kPartHarmonySub, kPartDrumsSub},
         {"Melody", "Harmony", "Bass", "Drum", "Environment", "---"}},
        // Six fill before Sub Drum and Environment are reached.
        {{}, {"Melody", "Obligato", "Harmony", "Sub Harmony", "Bass", "Drum"}},
        {{kPartObligato, kPartHarmonyMain, kPartHarmonySub, kPartBass, kPartDrumsMain, kPartDrumsSub,
          kPartEnvironment},
         {"Melody", "---", "---", "---", "---", "---"}},
    };
    for (const auto& c : cases) {
        for (int part : {kPartObligato, kPartHarmonyMain, kPartHarmonySub, kPartBass, kPartDrumsMain,
                         kPartDrumsSub, kPartEnvironment})
            CurrentStyle.partVoice[part] = 0;
        for (int part : c.silent)
            CurrentStyle.partVoice[part] = kVoiceOff;
        DefaultMixerColumns();
        EXPECT_EQ(Titles(), c.titles);
    }
    std::vector<std::string> rows;
    for (int item : MixerRowItems)
        rows.push_back(MixerItemLabel(item));
    EXPECT_EQ(rows, (std::vector<std::string>{"vol", "reb", "cho", "bri", "res", "atk", "dcy", "rel"}));
}

TEST_F(MixerKnobsTest, EachKnobIsBoundToItsPartsByteAndEmptyOnesToTheSpare) {
    // A column holds a part code and a row holds an item code, not positions. Column 0 holds 3,
    // the sub harmony, and row 5 holds 8, the delay, so the knob at (5, 0) is the sub harmony's
    // delay.
    MixerColumnParts = {3, 6, 7, kMixerEmpty, 4, 1};
    MixerRowItems = {0, 1, 2, 3, 4, 8, 9, kMixerEmpty};
    knobs.BindKnobs();
    const struct {
        int row, column;
        uint8_t* byte;
    } cases[] = {
        {0, 0, &CurrentStyle.partMixer[kPartHarmonySub].volume},
        {1, 1, &CurrentStyle.partMixer[kPartDrumsSub].reverb},
        {2, 2, &CurrentStyle.partMixer[kPartEnvironment].chorus},
        {3, 4, &CurrentStyle.partMixer[kPartBass].brightness},
        {4, 5, &CurrentStyle.partMixer[kPartObligato].resonance},
        {5, 0, &CurrentStyle.partMixer[kPartHarmonySub].delay},
        {6, 4, &CurrentStyle.partMixer[kPartBass].panpot},
        {0, 3, &MixerSpareByte},
        {7, 0, &MixerSpareByte},
    };
    for (const auto& c : cases)
        EXPECT_EQ(knobs.Knob(MixerKnobs::IndexOf(c.row, c.column)).value, c.byte) << c.row << "," << c.column;
    // The other items of a record, through the default rows.
    DefaultMixerRows();
    MixerColumnParts[0] = 0;
    knobs.BindKnobs();
    MixerRecord& melody = CurrentStyle.partMixer[kPartMelody];
    const uint8_t* expected[] = {&melody.volume,    &melody.reverb, &melody.chorus, &melody.brightness,
                                 &melody.resonance, &melody.attack, &melody.decay,  &melody.release};
    for (int row = 0; row < kMixerRows; ++row)
        EXPECT_EQ(knobs.Knob(MixerKnobs::IndexOf(row, 0)).value, expected[row]) << row;
}

TEST_F(MixerKnobsTest, AValueIsShownAsThreeDigitsWithThePointerAtItsAngle) {
    const MixerKnob& knob = MelodyVolume();
    EXPECT_EQ(knob.left, 32);
    EXPECT_EQ(knob.top, 89);
    EXPECT_EQ(knobs.Knob(47).left, 548);
    EXPECT_EQ(knobs.Knob(47).top, 366);
    // The angle is twice the value less 135, in degrees clockwise from straight up: 100 gives 65.
    // The dot fits a radius of 6 with fractions dropped: at 65 degrees it lies 5.4 to the right
    // and 2.5 up, which becomes (5, -2).
    const struct {
        uint8_t value;
        const char* text;
        int angle;
        int dotX, dotY; // from the centre
    } cases[] = {
        {100, "100", 65, 5, -2},
        {0, "000", -135, -4, 4},
        {64, "064", -7, 0, -5},
        {127, "127", 119, 5, 2},
    };
    for (const auto& c : cases) {
        CurrentStyle.partMixer[kPartMelody].volume = c.value;
        knobs.SetAnglesFromValues();
        EXPECT_EQ(knobs.ValueText(0), c.text);
        EXPECT_EQ(knob.angle, c.angle) << c.text;
        const PointerDot dot = knobs.Pointer(0);
        EXPECT_EQ(dot.x - knob.CentreX(), c.dotX) << c.text;
        EXPECT_EQ(dot.y - knob.CentreY(), c.dotY) << c.text;
    }
}

TEST_F(MixerKnobsTest, DraggingTurnsTheKnobOutsideTheDeadZoneAndAwayFromTheCentre) {
    // The value is the angle plus 135, halved, with the fraction dropped; angles past the dead
    // zone count as negative. Left is 270, or -90, so 45 / 2 gives 22. Angles 119 to 225 are
    // refused, and so is the centre, which has no direction. A refused drag leaves the starting
    // 90, which stands at 45 degrees.
    const struct {
        int dx, dy;
        bool moved;
        int angle, value;
    } cases[] = {
        {0, -10, true, 0, 67},    // straight up
        {10, 0, true, 90, 112},   // right
        {-10, 0, true, 270, 22},  // left
        {0, 10, false, 0, 0},     // straight down: the dead zone
        {-10, 10, false, 0, 0},   // 225, its last degree
        {30, 17, false, 0, 0},    // 119, its first degree
        {-30, 29, true, 226, 0},  // just outside on the lower left
        {30, 16, true, 118, 126}, // just outside on the lower right
        {0, 0, false, 0, 0},      // the centre
        {-20, -14, true, 305, 40},
    };
    for (const auto& c : cases) {
        CurrentStyle.partMixer[kPartMelody].volume = 90;
        knobs.SetAnglesFromValues();
        EXPECT_EQ(DragBy(0, c.dx, c.dy), c.moved) << c.dx << "," << c.dy;
        EXPECT_EQ(MelodyVolume().angle, c.moved ? c.angle : 45) << c.dx << "," << c.dy;
        EXPECT_EQ(CurrentStyle.partMixer[kPartMelody].volume, c.moved ? c.value : 90) << c.dx << "," << c.dy;
    }
}

TEST_F(MixerKnobsTest, OnlyAPressInsideASquareDragsAndNoDragReaches127) {
    const MixerKnob& knob = MelodyVolume();
    // The left and bottom edges lie outside the square. A press that misses returns -1 and leaves
    // nothing to drag.
    EXPECT_EQ(knobs.Press(knob.left, knob.top + 10), -1);
    EXPECT_EQ(knobs.Press(knob.left + 10, knob.bottom), -1);
    EXPECT_FALSE(knobs.Drag(knob.CentreX(), knob.top));
    EXPECT_EQ(knobs.Press(knob.right - 1, knob.bottom - 1), 0);
    EXPECT_EQ(knobs.Press(knobs.Knob(13).left + 1, knobs.Knob(13).top + 1), 13);

    // The last angle before the dead zone is 118, worth 253 / 2 = 126. A value of 127 needs 119,
    // so a style can hold it but the mouse cannot set it.
    int highest = 0;
    knobs.Press(knob.CentreX(), knob.CentreY());
    for (int dx = -40; dx <= 40; ++dx)
        for (int dy = -40; dy <= 40; ++dy)
            if (knobs.Drag(knob.CentreX() + dx, knob.CentreY() + dy))
                highest = std::max<int>(highest, CurrentStyle.partMixer[kPartMelody].volume);
    EXPECT_EQ(highest, 126);
    // A drag ends at the release.
    knobs.Release();
    EXPECT_FALSE(knobs.Drag(knob.CentreX(), knob.top));
}

TEST_F(MixerKnobsTest, AKnobOfAnEmptyColumnShowsZeroAndSnapsBackKeepingNothing) {
    CurrentStyle.partVoice[kPartDrumsSub] = kVoiceOff;
    CurrentStyle.partVoice[kPartEnvironment] = kVoiceOff;
    CurrentStyle.partVoice[kPartHarmonySub] = kVoiceOff;
    DefaultMixerColumns();
    knobs.BindKnobs();
    ASSERT_EQ(MixerColumnParts[5], kMixerEmpty);
    const StyleData before = CurrentStyle;
    const int empty = MixerKnobs::IndexOf(2, 5);
    EXPECT_EQ(knobs.ValueText(empty), "000");
    // Up and right is 45 degrees, worth 90, so the drag counts as a move, but the spare byte is
    // back at 0 afterwards. The whole style is compared because a wrong pointer could have hit any
    // part of it.
    EXPECT_TRUE(DragBy(empty, 10, -10));
    EXPECT_EQ(knobs.ValueText(empty), "000");
    EXPECT_EQ(knobs.Knob(empty).angle, -135);
    EXPECT_EQ(MixerSpareByte, 0);
    EXPECT_EQ(std::memcmp(&before, &CurrentStyle, sizeof before), 0);
}

TEST_F(MixerKnobsTest, TheDisplayChoicesFillInCodeOrderAndRefuseMoreThanFit) {
    const std::array<int, kMixerColumns> columns = MixerColumnParts;
    // The flags are indexed by part code. Seven are set for six columns, so the choice is refused
    // and the columns stay; one that fits is written in rising code order and padded with -1.
    EXPECT_FALSE(CollectTrackChoices({true, true, true, true, true, true, true, false}));
    EXPECT_EQ(MixerColumnParts, columns);
    EXPECT_TRUE(CollectTrackChoices({false, false, false, false, true, false, true, true}));
    EXPECT_EQ(MixerColumnParts, (std::array<int, kMixerColumns>{4, 6, 7, -1, -1, -1}));
    // Sub Drum and Environment are among six.
    EXPECT_TRUE(CollectTrackChoices({true, false, true, false, true, true, true, true}));
    EXPECT_EQ(MixerColumnParts, (std::array<int, kMixerColumns>{0, 2, 4, 5, 6, 7}));

    const std::array<int, kMixerRows> rows = MixerRowItems;
    EXPECT_FALSE(CollectItemChoices({true, true, true, true, true, true, true, true, true, false}));
    EXPECT_EQ(MixerRowItems, rows);
    EXPECT_TRUE(CollectItemChoices({false, true, false, false, false, false, false, false, true, true}));
    EXPECT_EQ(MixerRowItems, (std::array<int, kMixerRows>{1, 8, 9, -1, -1, -1, -1, -1}));
    // One message for each refusal, the tracks' first, and none for the choices that fitted.
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{"選択が多すぎます！", "Too many items are selected!"}));
}

} // namespace
} // namespace zep
