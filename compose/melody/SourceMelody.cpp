#include "compose/melody/SourceMelody.h"

#include "compose/run/ComposeWorkspace.h"
#include "music/common/AppSettings.h"
#include "style/StyleData.h"

namespace zep {

int AssembleSourcePart(int part, PartEventListArray& sections) {
    bool keepMelody = part == kPartMelody && LoadSetting(AppSettings.UseOriginalMelody) == 1;
    if (keepMelody || part == kPartDrumsSub)
        Workspace.melody.CopyFrom(SourceMelodyList);
    // Fitting the source lines to the new chords (the second voice from the melody's contour, the
    // Obligato from the sub-melody) is not built yet: those parts stay empty.
    ClearPartEventListArray(sections);
    return 0;
}

} // namespace zep
