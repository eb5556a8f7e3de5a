/*
 * Adds the tracks of the second voice, the Obligato and the Environment to the song, each left out
 * when the style does not ask for it. The first two take their notes from workspace lists, while
 * the Environment is written directly from the chords. The functions share CurrentStyle and the
 * workspace, and the Obligato changes both while it works.
 */
#include "compose/render/MinorPartTracks.h"

#include "compose/chords/KeyChangeSteps.h"
#include "compose/melody/MelodicPartLine.h"
#include "compose/melody/RenderPartTrack.h"
#include "compose/render/EnvironmentPart.h"
#include "compose/shared/ComposeWorkspace.h"
#include "style/StyleTable.h"

#include <memory>

namespace zep {

namespace {

constexpr int kObligatoMelodyParams = 6;
constexpr int kSecondVoiceSofter = -25;

} // namespace

void AddSecondVoiceTrack(PartTrackArray& tracks) {
    // The melody's voicing decides here, not a setting of the second voice.
    if (CurrentStyle.partParams[kPartMelody].voicing == 0)
        return;
    PartEventList& list = Workspace.secondVoice;
    ApplyKeyChangeSteps(list, false);
    auto track = std::make_unique<MelodicPartTrack>(kTrackStateNotes);
    RenderPartTrack(list, *track, kPartSecondVoice);
    // Has to come before DropEmptyNotes, which removes the notes this has silenced.
    track->AddVelocity(kSecondVoiceSofter);
    // A note softened to nothing would reach the file as a stray note-off; it stays a rest.
    track->DropEmptyNotes();
    tracks.push_back(std::move(track));
}

void AddObligatoTrack(ComposerState& state, PartTrackArray& tracks) {
    StyleData& style = CurrentStyle;
    if (style.partVoice[kPartObligato] == kVoiceOff)
        return;
    // This copy stays in CurrentStyle after the call, unlike the melody list, which is restored.
    if (style.obligatoKind == kObligatoMelodyParams)
        style.partParams[kPartObligato] = style.partParams[kPartMelody];
    PartEventList& list = Workspace.melody;
    PartEventList saved;
    saved.CopyFrom(list);
    {
        // The pause covers composing and rendering the line and ends with this block.
        UnstableOrnamentPause pause;
        ComposeMelodicPartLine(state, kPartObligato, list);
        ApplyKeyChangeSteps(list, false);
        AppendMelodicPartTrack(list, kPartObligato, tracks);
    }
    list.CopyFrom(saved);
}

void AddEnvironmentTrack(PartTrackArray& tracks) {
    const StyleData& style = CurrentStyle;
    if (style.partVoice[kPartEnvironment] == kVoiceOff)
        return;
    // A voice group becomes one program here, so that the program written and the effect chosen
    // are the same sound.
    int voice = ResolveVoice(style.partVoice[kPartEnvironment] & 0xFF, kPartEnvironment);
    auto track = std::make_unique<PartTrack>(kTrackStateNotes);
    // The lead-in passed here becomes the first delta, which the pattern writer reads back, so the
    // set-up must come first.
    SetupPartTrack(*track, kPartEnvironment, voice, style.partMixer[kPartEnvironment], LeadInTicks());
    WriteEnvironmentPattern(*track, voice);
    FinishPartTrack(*track);
    tracks.push_back(std::move(track));
}

} // namespace zep
