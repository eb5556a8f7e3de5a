/*
 * Computes the places and numbers of the boxes on a page of three rows by three columns.
 * Coordinates come from the small tables, indexed by row or column, while control and bitmap
 * numbers are counted up from a base. The first column holds titles, which are shorter and get no
 * arrows.
 */
#include "editors/style/DefinitionPageKeys.h"

namespace zep {

namespace {

constexpr int kRowTop[] = {79, 186, 292};
constexpr int kTitleBottom[] = {124, 230, 336};
constexpr int kBoxBottom[] = {159, 261, 367};
constexpr int kArrowTop[] = {124, 230, 336};
constexpr int kArrowBottom[] = {154, 260, 367};
constexpr int kBoxLeft[] = {17, 203, 416}, kBoxRight[] = {190, 407, 620};
// The arrows of the instrument box (column 1) and of the pattern box (column 2).
constexpr int kLeftArrowLeft[] = {0, 208, 420}, kLeftArrowRight[] = {0, 234, 446};
// The 0 at the front is never read, because column 0 leaves the loop before its arrows.
constexpr int kRightArrowLeft[] = {0, 380, 589}, kRightArrowRight[] = {0, 407, 620};

} // namespace

const std::array<SectionBarPlace, 3> DefinitionPageBars = {{{1445, 1, 701}, {1446, 3, 703}, {1447, 4, 704}}};

std::array<ValueBox, kDefinitionBoxes>
DefinitionPageBoxes(const std::array<const char*, kDefinitionBoxes>& labels) {
    std::array<ValueBox, kDefinitionBoxes> boxes{};
    for (int b = 0; b < kDefinitionBoxes; ++b) {
        // Box 5 is row 1, column 2: key 2059, from 416 to 620 across and 186 to 261 down.
        const int row = b / 3, column = b % 3;
        ValueBox& box = boxes[static_cast<size_t>(b)];
        box.label = labels[static_cast<size_t>(b)];
        box.key = {2054 + b,
                   kBoxLeft[column],
                   kBoxRight[column],
                   kRowTop[row],
                   column == 0 ? kTitleBottom[row] : kBoxBottom[row],
                   594 + b,
                   615 + b};
        box.title = column == 0;
        if (box.title)
            continue;
        // Arrows are numbered by value box: 0 and 1 in the first row, then 2, 3 and 4, 5.
        const int arrow = 2 * row + column - 1;
        // Box 5 has arrow 2 * 1 + 2 - 1 = 3, so its left arrow is 2067 and its right arrow 2073.
        // Left arrows fill 2064 to 2069 and right arrows 2070 to 2075, so the two runs don't meet.
        box.leftArrow = {2064 + arrow,   kLeftArrowLeft[column], kLeftArrowRight[column],
                         kArrowTop[row], kArrowBottom[row],      603 + arrow,
                         624 + arrow};
        box.rightArrow = {2070 + arrow,   kRightArrowLeft[column], kRightArrowRight[column],
                          kArrowTop[row], kArrowBottom[row],       609 + arrow,
                          630 + arrow};
    }
    return boxes;
}

} // namespace zep
