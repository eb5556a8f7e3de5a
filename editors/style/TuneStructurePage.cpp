/*
 * Describes the boxes of the page as data and hands that layout, together with the model, to
 * ValueBoxPage. An entry has the box's name and three groups of numbers: for the box, its left
 * arrow and its right arrow. The page adds no behaviour of its own beyond giving access to its
 * model.
 */
#include "editors/style/TuneStructurePage.h"

namespace zep {

namespace {

// Each box with its left and right arrows, which lie inside it; the name's arrows do nothing.
constexpr ValueBox kBoxes[] = {
    {"Style name",
     {2056, 26, 318, 58, 132, 541, 536},
     {2064, 31, 57, 101, 128, 546, 562},
     {2070, 287, 314, 101, 128, 554, 570}},
    {"Tempo",
     {2057, 327, 620, 58, 132, 542, 585},
     {2065, 332, 358, 101, 128, 547, 563},
     {2071, 589, 615, 101, 128, 555, 571}},
    {"Num of bars",
     {2058, 26, 318, 141, 212, 543, 538},
     {2066, 31, 57, 181, 212, 548, 564},
     {2072, 287, 314, 181, 212, 556, 572}},
    {"Key",
     {2059, 327, 620, 141, 212, 578, 582},
     {2067, 332, 358, 181, 212, 549, 565},
     {2073, 589, 615, 181, 212, 557, 573}},
    {"Time sign",
     {2060, 26, 318, 221, 292, 544, 539},
     {2068, 31, 57, 261, 292, 550, 566},
     {2074, 287, 314, 261, 292, 558, 574}},
    {"Scale",
     {2061, 327, 620, 221, 292, 579, 583},
     {2069, 332, 358, 261, 292, 551, 567},
     {2075, 589, 615, 261, 292, 559, 575}},
    {"Chord progression",
     {2062, 26, 318, 306, 376, 545, 540},
     {2076, 31, 57, 345, 372, 552, 568},
     {2077, 287, 314, 345, 372, 560, 576}},
    {"Basic beat",
     {2063, 327, 620, 306, 376, 581, 584},
     {2079, 332, 358, 345, 372, 553, 569},
     {2081, 589, 615, 345, 372, 561, 577}},
};
// Entries pair with the Box values by position, so both must keep the same order; this checks only
// that the counts agree.
static_assert(std::size(kBoxes) == TuneStructureModel::kBoxCount);

constexpr ValueBoxPageLayout kLayout{278, "Tune Structure", kBoxes};

} // namespace

// model can be passed on here because its holder is the first base, built before ValueBoxPage and
// destroyed after it.
TuneStructurePage::TuneStructurePage(EditorOpeners& openers, QWidget* parent)
    : ValueBoxPage(kLayout, model, openers, parent) {}

} // namespace zep
