#pragma once

#include "editors/common/ValueBoxPage.h"

#include <span>
#include <string>

namespace zep {

// What the Rhythm Definition page edits in the current style: the bass voice and pattern, the drum
// set and rhythm pattern of Drums(Main), the percussion voice and kind of Drums(Sub). The drum set
// and the percussion are stepped through their lists, "None" among them; a part without voice
// shows "---" for its pattern, which then takes neither steps nor choices.
class RhythmDefinitionModel : public ValueBoxModel {
public:
    enum Box {
        kBassTitle,
        kBassVoice,
        kBassPattern,
        kDrumsTitle,
        kDrumSet,
        kRhythmPattern,
        kSubTitle,
        kSubVoice,
        kSubKind,
        kBoxCount
    };

    void Step(int box, int step) override;
    void Choose(int box, EditorOpeners& openers) override;
    std::string ValueText(int box) const override;
    std::span<const int> OpeningOrder() const override;

private:
    // A stepped drum set or percussion voice is named from the page's list ("None" for no voice);
    // one the Instrument dialog gave, or the page opened on without voice, by its voice name.
    bool drumSetStepped_ = false;
    bool subVoiceStepped_ = false;
};

} // namespace zep
