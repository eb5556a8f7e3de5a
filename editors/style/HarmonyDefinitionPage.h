#pragma once

#include "editors/common/ValueBoxPage.h"
#include "editors/style/HarmonyDefinitionModel.h"

namespace zep {

// Holds the model apart from the page, so that it is made before the page that uses it.
struct HarmonyDefinitionHolder {
    HarmonyDefinitionModel model;
};

// The Harmony Definition page over the current style: the voices and patterns of the obligato and the two
// harmony parts, every change written at once. No Q_OBJECT: the meta-object must come from the first base,
// and the holder has to be first.
class HarmonyDefinitionPage : private HarmonyDefinitionHolder, public ValueBoxPage {
public:
    explicit HarmonyDefinitionPage(EditorOpeners& openers, QWidget* parent = nullptr);
};

} // namespace zep
