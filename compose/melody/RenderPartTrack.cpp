/*
 * Turns a part's event list into a MIDI track: the channel's set-up first, then the notes in list
 * order, then the closing and effect passes. Chord events write nothing; they only update the
 * chord and tick count that some ornaments consult. RenderState carries the delta from note to
 * note, since each written slot returns the distance to the next one. The list is changed while it
 * is read and emptied at the end, so it can be rendered only once. Rendering the melody also
 * stores its program, which the second voice reads later.
 */
#include "compose/melody/RenderPartTrack.h"

#include "compose/melody/Ornaments.h"
#include "compose/shared/TrackEffects.h"
#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kMelody = kPartMelody;
constexpr int kTrackInfoError = 40;
constexpr int kRestBelow = 12;
constexpr int kVelocity = 64;
constexpr int kLastNoteVelocity = 48;

void SetUpChannel(MidiTrackData& track, int channel) {
    const StyleData& style = CurrentStyle;
    switch (channel) {
    case kPartMelody:
        RenderedPrograms.melody = ResolveVoice(style.partVoice[kMelody], kMelody);
        SetupPartTrack(track, kMelody, RenderedPrograms.melody, style.partMixer[kMelody], 0);
        track.AppendControlChange(kMelody, kControlPan, std::min<int>(style.partMixer[kMelody].panpot, 127));
        break;
    case kPartObligato:
        RenderedPrograms.obligato = ResolveVoice(style.partVoice[kPartObligato], kPartObligato);
        SetupPartTrack(track, kPartObligato, RenderedPrograms.obligato, style.partMixer[kPartObligato], 0);
        break;
    case kPartDrumsSub:
        SetupPartTrack(track, kPartDrumsSub, style.partVoice[kPartDrumsSub] & 0xFF,
                       style.partMixer[kPartDrumsSub], 0);
        break;
    // Reads the program stored by the last melody rendering, so the melody has to be rendered
    // before this channel for the two to match.
    case kPartSecondVoice:
        SetupPartTrack(track, kPartSecondVoice, RenderedPrograms.melody & 0xFF, style.partMixer[kMelody], 0);
        break;
    default:
        ShowNumberedError(kTrackInfoError);
        break;
    }
}

// What passes from one event to the next. delta is the time from the last written note start to
// the next; pendingPitch is 0 unless a trill still has to resolve; ticksIntoChord sums the slot
// lengths since the last chord event, the current note included.
struct RenderState {
    int delta = 0;
    int pendingPitch = 0;
    int ticksIntoChord = 0;
    // Notes before the first chord event are ornamented as under no chord.
    ChordRecord chord = MakeChordRecord(0, kEmptyChordCode);
};

// Returns the next delta as given by the chosen writer. The writers do not share one parameter
// order, so check each call against its declaration.
int WriteNote(RenderState& state, int ornament, const PartEvent& event, int index, int channel, int velocity,
              MidiTrackData& track) {
    int note = event.note;
    int length = event.length;
    int delta = state.delta;
    switch (ornament) {
    case kOrnamentClassical:
        return WriteOrnamentClassical(delta, note, length, channel, velocity, track, state.ticksIntoChord,
                                      state.chord, state.pendingPitch);
    case kOrnamentCrazyTrill:
        return WriteOrnamentCrazyTrill(length, channel, delta, note, velocity, track);
    case kOrnamentBlues:
        return WriteOrnamentBlues(delta, note, length, channel, velocity, track);
    case kOrnamentUnstable:
        return WriteOrnamentUnstable(delta, note, length, channel, velocity, track);
    case kOrnamentPercussive:
        return WriteOrnamentPercussive(delta, note, length, channel, velocity, track, index);
    case kOrnamentMurmur:
        // Murmur may turn the note into pitch 0, which still fills its slot as a plain note.
        return WritePlainNote(delta, ApplyMurmur(note), length, channel, velocity, track);
    case kOrnamentPops:
        return WriteOrnamentPops(delta, length, state.chord.code, note, track, channel, velocity);
    case kOrnamentRapVoice:
        return WriteOrnamentRapVoice(delta, note, length, channel, velocity, track);
    case kOrnamentAndes:
        return WriteOrnamentAndes(delta, note, length, channel, velocity, track);
    case kOrnamentScotland:
        return WriteOrnamentScotland(delta, note, length, channel, track);
    default:
        return WritePlainNote(delta, note, length, channel, velocity, track);
    }
}

} // namespace

PartPrograms RenderedPrograms;

void RenderPartTrack(PartEventList& list, MidiTrackData& track, int channel) {
    SetUpChannel(track, channel);
    RenderState state;
    state.delta = LeadInTicks();
    // Taken from the melody whatever the channel is, so the other parts follow its ornament code.
    int ornament = CurrentStyle.partParams[kMelody].ornament;
    for (int i = 0; i < list.Count(); ++i) {
        PartEvent& event = list[i];
        if (event.kind == kPartEventChord) {
            state.chord = MakeChordRecord(static_cast<uint16_t>(event.length), event.chordCode);
            state.ticksIntoChord = 0;
            continue;
        }
        // Chord events have already been skipped here, so a pending pitch survives a chord change.
        // It is applied before the rest test, so it also sounds in a slot that held a rest.
        if (state.pendingPitch != 0) {
            event.note = state.pendingPitch;
            state.pendingPitch = 0;
        }
        // A note longer than a bar (the final tonic of a fanfare) is written whole like any other;
        // a negative length from a damaged list would run time backwards and counts as none.
        event.length = std::max(event.length, 0);
        // Added before the note is written, so the ornaments see the chord time at which this note
        // ends.
        state.ticksIntoChord += event.length;
        // The softer velocity goes by list position; if the list ends with a chord event, no note
        // gets it.
        int velocity = i == list.Count() - 1 ? kLastNoteVelocity : kVelocity;
        if (event.note < kRestBelow || (event.note & 0xFF) == 0) {
            // A rest is written as a silent note at the pending delta, so the next delta is simply
            // the rest's length and no time needs to be carried over.
            track.AddClampedNote(channel, state.delta, 0, 0, event.length - kNoteGap);
            state.delta = event.length;
            continue;
        }
        state.delta = WriteNote(state, ornament, event, i, channel, velocity, track);
    }
    FinishPartTrack(track);
    ApplyPartEffects(track, channel);
    // Stays ahead of the channel test below, so the list is emptied for every part and not just
    // for the melody.
    list.Clear();
    if (channel != kMelody)
        return;
    const StyleData& style = CurrentStyle;
    if (style.partOctave[kMelody] == 1)
        track.DoubleOctaveUp();
    if (style.partMixer[kMelody].delay > 0) {
        // Song rendering doubles the melody on channel 10 with the pan turned the other way.
        int pan = (style.partMixer[kMelody].panpot + 168) % 128;
        // Rewrites every pan event in the track, including the one added at set-up.
        for (int i = 0; i < track.EventCount(); ++i)
            if (IsControlOf(track.Event(i), kControlPan))
                track.Event(i).value = pan;
    }
}

} // namespace zep
