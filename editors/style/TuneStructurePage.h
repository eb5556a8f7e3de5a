#pragma once

#include "editors/common/ValueBoxPage.h"
#include "editors/style/TuneStructureModel.h"

namespace zep {

// Holds the model apart from the page, so that it is made before the page that uses it.
struct TuneStructureHolder {
    TuneStructureModel model;
};

// The Tune Structure page over the current style: eight value boxes, each with its arrows, every
// change written at once.
// No Q_OBJECT: the meta-object must come from the first base, and the holder has to be first.
class TuneStructurePage : private TuneStructureHolder, public ValueBoxPage {
public:
    explicit TuneStructurePage(EditorOpeners& openers, QWidget* parent = nullptr);

    TuneStructureModel& Model() { return model; }
};

} // namespace zep
