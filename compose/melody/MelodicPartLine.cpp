/*
 * Runs the melody generator for one part, renders a finished list into a track, and switches the
 * melody's ornament off in the shared style for as long as a guard object lives.
 */
#include "compose/melody/MelodicPartLine.h"

#include "compose/melody/MelodyEndings.h"
#include "compose/melody/MelodyGenerator.h"
#include "compose/melody/Ornaments.h"
#include "compose/melody/RenderPartTrack.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/PartTrack.h"
#include "style/StyleTable.h"

#include <memory>

namespace zep {

void ComposeMelodicPartLine(ComposerState& state, int part, PartEventList& out) {
    ComposeWorkspace& w = Workspace;
    ComposeSectionMelodies(state, part);
    // The returned value becomes the ending's starting note when it lies in 24..127.
    int last = AssemblePart(part, w.sectionParts, out);
    AddMelodyEnding(part, out, last);
}

UnstableOrnamentPause::UnstableOrnamentPause() {
    int32_t& ornament = CurrentStyle.partParams[kPartMelody].ornament;
    if (ornament == kOrnamentUnstable) {
        ornament = 0;
        paused_ = true;
    }
}

// Only the object that did the switching restores it, so a nested pause leaves the ornament at 0
// until the outer one ends.
UnstableOrnamentPause::~UnstableOrnamentPause() {
    if (paused_)
        CurrentStyle.partParams[kPartMelody].ornament = kOrnamentUnstable;
}

void AppendMelodicPartTrack(PartEventList& list, int part, PartTrackArray& tracks) {
    auto track = std::make_unique<MelodicPartTrack>(kTrackStateNotes);
    RenderPartTrack(list, *track, part);
    TransposeByPartOctave(*track, part);
    tracks.push_back(std::move(track));
}

} // namespace zep
