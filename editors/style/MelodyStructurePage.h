#pragma once

#include "editors/common/ValueBoxPage.h"
#include "editors/style/MelodyStructureModel.h"

namespace zep {

// Holds the model apart from the page, so that it is made before the page that uses it.
struct MelodyStructureHolder {
    explicit MelodyStructureHolder(int part) : model(part) {}
    MelodyStructureModel model;
};

// The Melody Structure page over one melody-type part of the current style: ten value boxes, each
// with its arrows, every change written at once.
// No Q_OBJECT: the meta-object must come from the first base, and the holder has to be first.
class MelodyStructurePage : private MelodyStructureHolder, public ValueBoxPage {
public:
    MelodyStructurePage(int part, EditorOpeners& openers, QWidget* parent = nullptr);

    int Part() const { return model.Part(); }
};

} // namespace zep
