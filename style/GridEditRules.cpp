/*
 * Treats the first steps of a layer as a ring where a tied step carries on its left neighbour,
 * with StrikingGridStep walking left and FlipGridCell walking right, each counting its moves so
 * that a fully tied ring still ends.
 */
#include "style/GridEditRules.h"

#include "style/CustomGrid.h"

#include <algorithm>

namespace zep {

namespace {
int Bounded(int steps) {
    return std::clamp(steps, 1, kGridSteps);
}
} // namespace

int PreviousGridStep(int step, int steps) {
    return step <= 0 ? Bounded(steps) - 1 : step - 1;
}

int StrikingGridStep(const GridBlock& layer, int steps, int step) {
    steps = Bounded(steps);
    if (step < 0 || step >= steps)
        return step;
    for (int walked = 0; walked < steps; ++walked) {
        if (layer.tie[step] != 1)
            return step;
        step = PreviousGridStep(step, steps);
    }
    return 0;
}

void FlipGridCell(GridBlock& layer, int steps, int row, int step) {
    steps = Bounded(steps);
    if (row < 0 || row >= kGridRows || step < 0 || step >= steps)
        return;
    // Any value other than 1 counts as off and turns on.
    const int32_t value = GridCell(layer, row, step) == 1 ? 0 : 1;
    GridCell(layer, row, step) = value;
    for (int next = (step + 1) % steps, walked = 1; walked < steps && layer.tie[next] == 1;
         next = (next + 1) % steps, ++walked)
        GridCell(layer, row, next) = value;
}

int CountGridTies(const GridBlock& layer, int steps) {
    steps = Bounded(steps);
    return static_cast<int>(std::count(layer.tie, layer.tie + steps, 1));
}

bool GridTieRefused(const GridBlock& layer, int steps, int step) {
    if (step < 0 || step >= kGridSteps)
        return true;
    // With 16 steps and 15 ties the one untied step is refused, while a tied step passes so its
    // tie can be removed.
    return CountGridTies(layer, steps) >= Bounded(steps) - 1 && layer.tie[step] != 1;
}

} // namespace zep
