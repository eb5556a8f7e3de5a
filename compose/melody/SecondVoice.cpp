/*
 * Derives a second voice from the melody's event lists, one output note for each melody note or
 * rest. Chord events on the way replace the scale that the following notes are fitted to. The
 * moving reference pitch is passed along by the caller, while the last note and the count of rests
 * live in VoiceState, so the result depends on the order in which notes and sections are
 * processed.
 */
#include "compose/melody/SecondVoice.h"

#include "compose/chords/EventChord.h"
#include "compose/melody/MelodyEndings.h"
#include "compose/melody/Ornaments.h"
#include "compose/melody/PitchHelpers.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Chance.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kHoldingVoicing = 2;
constexpr int kHeldRests = 4;
constexpr int kStrongWeight = 8;

// Writes the second voice of a list of melody events; chord events pass and set the scale.
void AddSecondVoiceOf(VoiceState& voice, int part, const PartEventList& melody, PartEventList& out,
                      bool copyChords, ScaleString scale, int& reference) {
    for (const PartEvent& event : melody) {
        if (event.kind == kPartEventNote) {
            out.AddNote(event.length, SecondVoicePitch(voice, part, reference, event.note, scale));
        } else if (event.kind == kPartEventChord) {
            if (copyChords)
                out.AddChord(MakeEventChord(event));
            scale = ScaleOf(event.chordCode);
        }
    }
}

} // namespace

void MakeSecondVoiceSections(ComposerState& state, int part) {
    ComposeWorkspace& w = Workspace;
    int sections = std::clamp(w.sectionCount, 0, kMaxSections);
    // Zero means not yet set. The sections share this one reference, so the line runs on across
    // their borders, while each starts again in the C major scale.
    int reference = 0;
    for (int i = 0; i < sections; ++i) {
        PartEventList& out = w.sectionSecondVoice[static_cast<size_t>(i)];
        out.Clear();
        AddSecondVoiceOf(state.voice, part, w.sectionParts[static_cast<size_t>(i)], out, true,
                         ScaleString{kCMajorScale}, reference);
    }
}

int SecondVoicePitch(VoiceState& voice, int part, int& reference, int n, const ScaleString& scale) {
    const PartParams& params = CurrentStyle.partParams[part];
    if (n == 0) {
        if (voice.secondVoiceNote == 0 || params.voicing != kHoldingVoicing) {
            voice.secondVoiceNote = 0;
            return 0;
        }
        int result;
        // One rest in seven echoes an octave up; of the others a quarter are silent. The
        // remembered note itself stays as it was.
        if (OneIn(7))
            result = voice.secondVoiceNote + 12;
        else if (OneIn(4))
            result = 0;
        else
            result = voice.secondVoiceNote;
        // From the fifth rest in a row the note may be forgotten, which silences later rests until
        // the melody sounds again.
        if (++voice.secondVoiceRests > kHeldRests && OneIn(2))
            voice.secondVoiceNote = 0;
        return result;
    }
    voice.secondVoiceRests = 0;
    if (reference == 0)
        reference = n - 2;
    // With n 72 and a new reference of 70, b is 2 and the mirror is 68; a following 74 mirrors to
    // 66. A melody note at or below the reference resets it, and the mirror becomes n - 5.
    int b = n - reference;
    if (b < 1) {
        reference = n - 2;
        b = 3;
    }
    int mirrored = reference - b;
    // When the walk gives no usable tone, the voice doubles the melody note.
    int pitch = n;
    if (mirrored >= 1) {
        int found = WalkToWeight(scale, mirrored, -1, kStrongWeight);
        // The walk ends at 0: below that there is nothing to play.
        if (found != mirrored && found > 0)
            pitch = found;
    }
    // Under 72, a pitch of 55 is lifted to 67. Raising the reference by 2 puts the next mirror 4
    // higher, so the voice drifts back up.
    if (pitch < n - 12) {
        while (pitch < n - 12)
            pitch += 12;
        reference += 2;
    }
    voice.secondVoiceNote = pitch;
    return pitch;
}

void AddSecondVoiceEnding(ComposerState& state, const PartEventList& ending, PartEventList& out, int last,
                          int part) {
    int note = EndingStartNote(last, part);
    if (CurrentStyle.progressionMethod == kChordMethodCustom)
        return;
    if (CurrentStyle.partParams[part].ornament != kOrnamentClassical) {
        EndOnTonic(part, out, note);
        return;
    }
    // The ending starts with a fresh reference and the final chord's scale; its chord events
    // change the scale but are not copied.
    int reference = 0;
    AddSecondVoiceOf(state.voice, part, ending, out, false, ScaleOf(Workspace.finalChord), reference);
}

} // namespace zep
