/*
 * Supplies the captions and layout of the Harmony Definition page and joins them to the model that
 * its base class edits.
 */
#include "editors/style/HarmonyDefinitionPage.h"

#include "editors/style/DefinitionPageKeys.h"

namespace zep {

namespace {

// The captions follow the order of the model's Box enum, and kLayout below is built from this
// array.
const std::array<ValueBox, kDefinitionBoxes> kBoxes =
    DefinitionPageBoxes({"Obligato", "Instrument", "Range", "Harmony(Main)", "Instrument", "Harmony pattern",
                         "Harmony(Sub)", "Instrument", "Haromony pattern"});
static_assert(kDefinitionBoxes == HarmonyDefinitionModel::kBoxCount);

const ValueBoxPageLayout kLayout{292, "Harmony Definition", kBoxes, DefinitionPageBars};

} // namespace

HarmonyDefinitionPage::HarmonyDefinitionPage(EditorOpeners& openers, QWidget* parent)
    : ValueBoxPage(kLayout, model, openers, parent) {}

} // namespace zep
