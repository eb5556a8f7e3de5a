#pragma once

#include "editors/common/EditorOpeners.h"

#include <array>
#include <string>

namespace zep {

// The logic of the Style Definition dialog, the hub of style editing: the voices of the eight parts
// of the current style, and the launchers of the pages that edit the rest. Button 0 is OK, 1..8
// the part voices, 9..12 the Tune, Melody, Harmony and Rhythm pages, 13 Volume (the mixer) and 14
// Operation. In the Tone Definition mode (caption flag 1) only the voices, Volume and OK are
// offered.
class StyleDefinitionModel {
public:
    static constexpr int kOk = 0;
    static constexpr int kFirstVoice = 1;
    static constexpr int kVoices = 8;
    static constexpr int kVolume = 13;
    static constexpr int kButtons = 15;
    static constexpr int kToneDefinition = 1;

    StyleDefinitionModel(int captionFlag, EditorOpeners& openers);

    const char* Title() const;
    bool Offered(int button) const;
    static const char* Caption(int button);
    // The part a voice button shows, 0 for the other buttons.
    static int PartOf(int button);
    const std::string& ValueText(int button) const;

    // The value texts of every voice, as the dialog opens with them.
    void LayoutButtons();
    // The mouse-up on the button pressed at the mouse-down; true when it was OK.
    bool Release(int button);

private:
    void ChooseVoice(int button);
    void RefreshVoice(int button);

    int captionFlag_;
    EditorOpeners& openers_;
    std::array<std::string, kButtons> values_;
};

} // namespace zep
