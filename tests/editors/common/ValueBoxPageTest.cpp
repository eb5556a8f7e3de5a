/*
 * Drives a page of value boxes at two levels: first the logic that numbers its buttons, then the
 * shown page with real clicks and painted text. A recording model stands behind both, so the tests
 * compare the calls a click causes with the calls expected. The values the model adds up from
 * those steps come back through ValueText and are looked for in the painted boxes, which closes
 * the loop from click to display.
 */
#include "editors/common/ValueBoxPage.h"

#include "skin/SkinBitmaps.h"
#include "skin/SkinControl.h"
#include "support/TestPlatform.h"
#include "tests/editors/ScriptedOpeners.h"
#include "tests/skin/DrawnTexts.h"
#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace {

// A row title and three boxes, two of them with arrows, on the placeholders of the style definition.
constexpr ValueBox kBoxes[] = {
    {"Obligato", {2054, 17, 190, 79, 124, 594, 615}, {}, {}, true},
    {"Instrument",
     {2055, 203, 407, 79, 159, 595, 616},
     {2058, 208, 234, 124, 154, 603, 624},
     {2059, 380, 407, 124, 154, 609, 630}},
    {"Range",
     {2056, 416, 620, 79, 159, 596, 617},
     {2060, 420, 446, 124, 154, 604, 625},
     {2061, 589, 620, 124, 154, 610, 631}},
    {"Tempo", {2057, 203, 407, 186, 261, 598, 619}},
};
constexpr SectionBarPlace kBars[] = {{1445, 1, 701}};
constexpr ValueBoxPageLayout kLayout{274, "Sample Page", kBoxes, kBars};

// Keeps a number per box and notes what the page asked of it.
class CountingModel : public ValueBoxModel {
public:
    // Both logs only grow, so an expectation must list the calls made since the last clear, not
    // just the newest one.
    std::vector<std::pair<int, int>> steps;
    std::vector<int> chosen;
    std::map<int, int> values;

    void Step(int box, int step) override {
        steps.emplace_back(box, step);
        // The first step on a box creates its entry at 0, so a refresh with step 0 leaves the
        // value at 0.
        values[box] += step;
    }
    void Choose(int box, EditorOpeners&) override { chosen.push_back(box); }
    std::string ValueText(int box) const override {
        // A const method can't use the map's inserting operator, so a box that was never stepped
        // is looked up and read as 0.
        const auto it = values.find(box);
        return "v=" + std::to_string(it == values.end() ? 0 : it->second);
    }
    std::span<const int> OpeningOrder() const override { return order_; }

private:
    // Box 0, the row title, is left out, and the other boxes are not in index order, so the test
    // can tell this order from a plain loop.
    static constexpr int order_[] = {3, 1, 2};
};

class ValueBoxPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    test::TestPlatform platform;
    test::ScriptedOpeners openers;
    CountingModel model;
};

TEST_F(ValueBoxPageTest, ButtonsAreOkTheBoxesThenTheLeftAndTheRightArrows) {
    ValueBoxPageLogic logic(kBoxes, model, openers);
    using K = ValueBoxPageLogic::Target::Kind;
    // Nine buttons: OK, four boxes, two left arrows and two right ones. The row title does nothing
    // but keeps its slot, so box n is button n + 1, and Tempo adds no arrow buttons.
    const struct {
        K kind;
        int box, step, placeholder;
    } expected[] = {
        {K::Ok, -1, 0, 0},       {K::None, 0, 0, 2054},  {K::Box, 1, 0, 2055},
        {K::Box, 2, 0, 2056},    {K::Box, 3, 0, 2057},   {K::Arrow, 1, -1, 2058},
        {K::Arrow, 2, -1, 2060}, {K::Arrow, 1, 1, 2059}, {K::Arrow, 2, 1, 2061},
    };
    ASSERT_EQ(logic.ButtonCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < logic.ButtonCount(); ++i) {
        const auto target = logic.TargetOf(i);
        EXPECT_EQ(target.kind, expected[i].kind) << i;
        EXPECT_EQ(target.box, expected[i].box) << i;
        EXPECT_EQ(target.step, expected[i].step) << i;
        // OK has no placeholder in the box table, so the 0 in its row is filler and is not
        // compared.
        if (i > 0) {
            EXPECT_EQ(logic.KeyOf(i).placeholder, expected[i].placeholder) << i;
        }
    }
    EXPECT_EQ(logic.TargetOf(logic.ButtonCount()).kind, K::None);
}

TEST_F(ValueBoxPageTest, OpensWithARefreshInItsOrderAndArrowsInsideABoxStepIt) {
    ValueBoxPage page(kLayout, model, openers);
    ASSERT_TRUE(test::ShowAndWait(page));
    EXPECT_EQ(page.windowTitle(), "Sample Page");
    EXPECT_EQ(page.size(), QSize(644, 464));
    EXPECT_EQ(page.Control(1445)->geometry(), QRect(19, 57, 610, 14));
    EXPECT_EQ(qobject_cast<SkinControl*>(page.Control(1445))->Shown(), SkinBitmap(701));
    EXPECT_EQ(model.steps, (std::vector<std::pair<int, int>>{{3, 0}, {1, 0}, {2, 0}}));
    // Drops the three refresh steps of the opening, so the table below counts from the first
    // click.
    model.steps.clear();

    const struct {
        QPoint at;
        std::vector<std::pair<int, int>> steps;
        std::vector<int> chosen;
    } clicks[] = {
        {{220, 140}, {{1, -1}}, {}},          // the left arrow, inside the Instrument box
        {{600, 140}, {{1, -1}, {2, 1}}, {}},  // the right arrow of Range
        {{300, 100}, {{1, -1}, {2, 1}}, {1}}, // the Instrument box itself: its chooser
        {{300, 240}, {{1, -1}, {2, 1}}, {1, 3}},
        {{100, 100}, {{1, -1}, {2, 1}}, {1, 3}}, // the row title does nothing
    };
    // Each row holds the running total after its click. Instrument ends at -1 and Range at 1, the
    // values the painted text must show later.
    for (const auto& click : clicks) {
        test::ClickAt(page, click.at);
        EXPECT_EQ(model.steps, click.steps) << click.at.x() << "," << click.at.y();
        EXPECT_EQ(model.chosen, click.chosen) << click.at.x() << "," << click.at.y();
    }

    // Each box shows its label in its upper half and its value in the window of its art.
    QCoreApplication::processEvents();
    const std::vector<test::DrawnText> texts = test::LastPasses(test::PaintTextsApart(page).texts);
    // The text's rectangle is rounded outwards to whole pixels, so a text that sticks out of the
    // area even slightly does not count as drawn in it.
    auto drawnIn = [&](const QString& text, const QRect& area) {
        for (const test::DrawnText& drawn : texts)
            if (drawn.text == text && area.contains(drawn.advance.toAlignedRect()))
                return true;
        return false;
    };
    // Position and size follow from the box table: 407 - 203 = 204 wide and 159 - 79 = 80 high.
    // Taking 40 off the bottom leaves the upper half for the label.
    const QRect instrument(203, 79, 204, 80);
    EXPECT_TRUE(drawnIn("Instrument", instrument.adjusted(0, 0, 0, -40)));
    EXPECT_TRUE(drawnIn("v=-1", SkinValueWindow(595).translated(instrument.topLeft())));
    EXPECT_TRUE(drawnIn("v=1", SkinValueWindow(596).translated(416, 79)));
    EXPECT_TRUE(drawnIn("Obligato", QRect(17, 79, 173, 45)));

    test::ClickAt(page, {540, 410});
    EXPECT_EQ(page.result(), QDialog::Accepted);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

} // namespace
} // namespace zep
