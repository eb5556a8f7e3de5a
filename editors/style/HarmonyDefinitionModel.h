#pragma once

#include "editors/common/ValueBoxPage.h"

#include <span>
#include <string>

namespace zep {

// What the Harmony Definition page edits in the current style: the voices of the obligato,
// Harmony(Main) and Harmony(Sub), the obligato's kind and the two harmony patterns. A part
// without voice (256) shows "---" for its pattern, which then takes neither steps nor choices.
class HarmonyDefinitionModel : public ValueBoxModel {
public:
    enum Box {
        kObligatoTitle,
        kObligatoVoice,
        kObligatoKind,
        kMainTitle,
        kMainVoice,
        kMainPattern,
        kSubTitle,
        kSubVoice,
        kSubPattern,
        kBoxCount
    };

    void Step(int box, int step) override;
    void Choose(int box, EditorOpeners& openers) override;
    std::string ValueText(int box) const override;
    std::span<const int> OpeningOrder() const override;
};

} // namespace zep
