/*
 * Limits the number of voices, turns pitch bends into notes, and tidies drum tracks and
 * controllers. Limiting the voices takes the whole song through a single format-0 track and back;
 * the other operations work track by track and keep the number of tracks.
 */
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"

namespace zep {

int MidiF1Data::ThinToVoices(int voices) {
    // No voice at all would leave nothing to hear.
    if (voices < 1) {
        MidiF1TrackData::ShowError(kThinToZeroVoices);
        return 0;
    }
    if (!RequireState(kTrackStateNotes))
        return 0;
    std::array<std::string, kSplitTrackCount> names;
    // This also takes the names off the tracks, so they are put back below even when the thinning
    // failed.
    SaveTrackNames(names);
    MidiF0Data merged;
    // Each step runs only if the one before it succeeded, and the song is replaced last.
    bool thinned = ToF0Data(merged) == 1 && merged.NotesToOnOff() == 1;
    if (thinned) {
        merged.track->LimitPolyphony(voices);
        thinned = merged.OnOffToNotes() == 1 && ReplaceFromF0Data(merged) == 1;
    }
    RestoreTrackNames(names);
    return thinned ? 1 : 0;
}

void MidiF1Data::BendsToNotes() {
    for (int k = 0; k < trackCount; ++k) {
        if (IsDrumTrack(k) == 1)
            continue;
        int range = tracks[k]->GetBendRange();
        if (range != 0)
            tracks[k]->BendsToNotes(range);
    }
}

// The result 1 means that the check ran, not that the drum tracks passed it.
int MidiF1Data::CheckDrumTracks(int report) {
    if (!RequireState(kTrackStateNotes))
        return 0;
    for (int k : DrumTrackIndexes()) {
        MidiF1TrackData& track = *tracks[k];
        track.ClampDrumRange(report);
        int program = track.FirstProgram();
        if (program != 0 && program != -1 && report == 1)
            ShowError(kF1ProgramOnDrums);
    }
    return 1;
}

void MidiF1Data::CutDrumOverlaps() {
    for (int k : DrumTrackIndexes())
        tracks[k]->CutOverlappingSameNotes();
}

int MidiF1Data::RemoveRedundantControllers(std::span<const int> keep) {
    if (state != kTrackStateOnOff && state != kTrackStateNotes) {
        ShowError(kF1InternalError);
        return 0;
    }
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->RemoveRedundantControllers(keep);
    return 1;
}

} // namespace zep
