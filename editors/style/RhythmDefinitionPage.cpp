/*
 * Describes the page's boxes and passes them with the model to ValueBoxPage, which does the work.
 */
#include "editors/style/RhythmDefinitionPage.h"

#include "editors/style/DefinitionPageKeys.h"

namespace zep {

namespace {

// The texts follow the model's Box enum by position: the second, "Instrument", belongs to
// kBassVoice.
const std::array<ValueBox, kDefinitionBoxes> kBoxes =
    DefinitionPageBoxes({"Bass", "Instrument", "Bass pattern", "Drum(Main)", "Instrument", "Rhythm pattern",
                         "Drum(Sub)", "Instrument", "Rhythm pattern"});
// This checks the count, not the order.
static_assert(kDefinitionBoxes == RhythmDefinitionModel::kBoxCount);

const ValueBoxPageLayout kLayout{297, "Rhythm Definition", kBoxes, DefinitionPageBars};

} // namespace

RhythmDefinitionPage::RhythmDefinitionPage(EditorOpeners& openers, QWidget* parent)
    : ValueBoxPage(kLayout, model, openers, parent) {}

} // namespace zep
