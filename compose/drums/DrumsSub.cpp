/*
 * Writes the second drum part as a list of notes in the workspace's melody list and turns that
 * list into a track. The list comes either from the melody generator or from a fixed sixteen-step
 * figure laid over the chords. Key changes are applied to the finished list, before it is appended
 * as a track.
 */
#include "compose/drums/DrumsSub.h"

#include "compose/chords/ChordAssembly.h"
#include "compose/chords/KeyChangeSteps.h"
#include "compose/melody/MelodicPartLine.h"
#include "compose/shared/ComposeWorkspace.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr std::array<bool, 16> kBonodoriSteps = {true, false, true,  false, true, false, false, false,
                                                 true, true,  false, true,  true, false, false, false};
constexpr int kBonodoriNote = 60;
constexpr int kTripletFeelAll = 3;

} // namespace

void WriteBonodoriRhythm(PartEventList& out) {
    KeyChangePlan& keys = TuneKeyChanges;
    // Both positions start at 0, so a plan whose chord index matches no chord here does not keep a
    // position from another list.
    keys.firstMelodyIndex = 0;
    keys.secondMelodyIndex = 0;
    int step = CurrentStyle.tripletFeel == kTripletFeelAll ? 32 : 48;
    size_t k = 0;
    for (int i = 0; i < Workspace.ChordCount(); ++i) {
        // The plan's positions came from another list; these are the ones in this list.
        if (i == keys.firstChordIndex)
            keys.firstMelodyIndex = out.Count();
        if (i == keys.secondChordIndex)
            keys.secondMelodyIndex = out.Count();
        // A chord of 100 ticks at step 48 gives notes of 48, 48 and 4 ticks. The short piece also
        // uses up a step of the figure, because k is not reset between chords.
        for (int32_t r = Workspace.ChordList[static_cast<size_t>(i)].length; r > 0; r -= step) {
            out.AddNote(std::min(r, step), kBonodoriSteps[k % kBonodoriSteps.size()] ? kBonodoriNote : 0);
            ++k;
        }
    }
}

void AddSubDrumTrack(ComposerState& state, PartTrackArray& tracks) {
    if (CurrentStyle.partVoice[kPartDrumsSub] == kVoiceOff)
        return;
    UnstableOrnamentPause pause;
    PartEventList& list = Workspace.melody;
    if (CurrentStyle.subDrumKind == kSubDrumsMelodyLine) {
        ComposeMelodicPartLine(state, kPartDrumsSub, list);
    } else {
        list.Clear();
        WriteBonodoriRhythm(list);
    }
    ApplyKeyChangeSteps(list, false);
    AppendMelodicPartTrack(list, kPartDrumsSub, tracks);
}

} // namespace zep
