#pragma once

#include "editors/common/ValueBoxPage.h"
#include "editors/style/RhythmDefinitionModel.h"

namespace zep {

// Holds the model apart from the page, so that it is made before the page that uses it.
struct RhythmDefinitionHolder {
    RhythmDefinitionModel model;
};

// The Rhythm Definition page over the current style: the bass, the drum set and rhythm of Drums(Main), the
// percussion of Drums(Sub), every change written at once. No Q_OBJECT: the meta-object must come from the
// first base, and the holder has to be first.
class RhythmDefinitionPage : private RhythmDefinitionHolder, public ValueBoxPage {
public:
    explicit RhythmDefinitionPage(EditorOpeners& openers, QWidget* parent = nullptr);
};

} // namespace zep
