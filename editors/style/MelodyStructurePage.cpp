/*
 * Describes the Melody Structure page as a table of ten boxes and passes it, together with the
 * model, to ValueBoxPage. The page adds no editing of its own; values are read and changed through
 * the model.
 */
#include "editors/style/MelodyStructurePage.h"

namespace zep {

namespace {

// Each box with its left and right arrows, which lie inside it.
constexpr ValueBox kBoxes[] = {
    {"Instrument",
     {2054, 26, 318, 58, 132, 541, 536},
     {2064, 31, 57, 101, 128, 546, 562},
     {2070, 287, 314, 101, 128, 554, 570}},
    {"Voicing",
     {2055, 327, 620, 58, 132, 542, 585},
     {2065, 332, 358, 101, 128, 547, 563},
     {2071, 589, 615, 101, 128, 555, 571}},
    {"Algorithm",
     {2056, 26, 318, 141, 212, 543, 538},
     {2066, 31, 57, 181, 212, 548, 564},
     {2072, 287, 314, 181, 212, 556, 572}},
    {"Effect/Abbelimenti",
     {2057, 327, 620, 141, 212, 578, 582},
     {2067, 332, 358, 181, 212, 549, 565},
     {2073, 589, 615, 181, 212, 557, 573}},
    {"Lowest",
     {2058, 26, 170, 221, 292, 589, 590},
     {2068, 21, 57, 261, 292, 550, 566},
     {2074, 148, 178, 261, 292, 558, 574}},
    {"Highest",
     {2059, 179, 318, 221, 292, 592, 591},
     {2069, 173, 202, 261, 292, 550, 566},
     {2075, 298, 332, 261, 292, 558, 574}},
    {"Rhythm",
     {2060, 327, 620, 221, 292, 579, 583},
     {2076, 332, 358, 261, 292, 551, 567},
     {2077, 589, 615, 261, 292, 559, 575}},
    {"Disonant",
     {2061, 26, 170, 306, 376, 589, 590},
     {2079, 21, 57, 345, 372, 552, 568},
     {2081, 148, 178, 345, 372, 560, 576}},
    {"Tension",
     {2062, 179, 318, 306, 376, 592, 591},
     {2080, 173, 202, 345, 372, 552, 568},
     {2082, 298, 332, 345, 372, 560, 576}},
    {"Rest note rate",
     {2063, 327, 620, 306, 376, 581, 584},
     {2083, 332, 358, 345, 372, 553, 569},
     {2084, 589, 615, 345, 372, 561, 577}},
};
// Catches a missing or extra row, but not two rows that are swapped. The rows carry no box number,
// so they have to stay in the order of the Box enum.
static_assert(std::size(kBoxes) == MelodyStructureModel::kBoxCount);

constexpr ValueBoxPageLayout kLayout{285, "Melody Structure", kBoxes};

} // namespace

// The holder is the first base, so the model has already checked its part when ValueBoxPage
// receives it. Destruction runs the other way round, so the model also outlives the page base.
MelodyStructurePage::MelodyStructurePage(int part, EditorOpeners& openers, QWidget* parent)
    : MelodyStructureHolder(part), ValueBoxPage(kLayout, model, openers, parent) {}

} // namespace zep
