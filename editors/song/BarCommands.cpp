/*
 * Changes a finished song chord by chord or track by track. The chord commands work on the ticks
 * from one entry of chordStart to the next: they either move the notes in place or generate a part
 * apart from the song, clear the span except for its controls and insert the new events.
 * Recomposing goes through the composer's shared state, so it can overwrite the style's melody
 * table or the workspace's chord list. A recompose that returns 0 has left the notes of the song's
 * tracks as they were.
 */
#include "editors/song/BarCommands.h"

#include "compose/chords/KnowledgeFiles.h"
#include "compose/harmony/HarmonyParts.h"
#include "compose/melody/MelodyGenerator.h"
#include "compose/shared/PartEventList.h"
#include "compose/shared/PartTrack.h"
#include "editors/common/PatternPreview.h"
#include "editors/song/EditSong.h"
#include "music/common/Messages.h"
#include "music/midi/MidiEvent.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <utility>

namespace zep {

namespace {

constexpr int kUndefinedError = 0;
constexpr int kPolyphonicMelody = 1020;
// Counted from 0, this is the General MIDI percussion channel, where a note number picks a drum
// and not a pitch.
constexpr int kDrumTrackChannel = 9;
constexpr int kMelodyVelocity = 64;
// A rest of the composer is any pitch up to this.
constexpr int kHighestRest = 12;

constexpr int32_t kDefaultMelodyTable[2][8] = {{40, 10, 70, 90, 90, 92, 94, 96},
                                               {-25, -25, 0, 10, 20, 30, 40, 50}};

// How a tone letter changes: -1 down a semitone, +1 up, 0 else.
int ToneStep(char from, char to, char lower, char upper) {
    if (from == to)
        return 0;
    if (from == upper && to == lower)
        return -1;
    if (from == lower && to == upper)
        return 1;
    return 0;
}

} // namespace

// Works out how far each tone of the old chord moves to become the same tone of the new one. The
// root moves upward by 0 to 11. From C major (0) to A minor (9) the root and fifth go up 9 and the
// third 9 - 1 = 8, which takes E to C. Without both roots oldRoot is -1, which
// TransposeTracksForChordChange takes as a sign to do nothing.
bool ChordChangeIntervals(ChordChangeShift& shift, const ChordCode& oldCode, const ChordCode& newCode) {
    const int a = RootLetterPitchClass(oldCode.Root());
    const int b = RootLetterPitchClass(newCode.Root());
    shift.rootShift = shift.thirdShift = shift.fifthShift = shift.seventhShift = 0;
    if (a < 0 || b < 0) {
        // Without both roots no tone can be matched: every note stays.
        shift.oldRoot = shift.oldThird = shift.oldFifth = shift.oldSeventh = -1;
        return false;
    }
    shift.oldRoot = a;
    // The tones are counted up from the root without folding, so they can pass 11: the major third
    // on root 9 is 13. A letter other than M, P or S counts as the smaller interval.
    shift.oldThird = a + (oldCode.Third() == 'M' ? 4 : 3);
    shift.oldFifth = a + (oldCode.Fifth() == 'P' ? 7 : 6);
    shift.oldSeventh = a + (oldCode.Seventh() == 'S' ? 11 : 10);
    int d = b - a;
    if (d < 0)
        d += 12;
    shift.rootShift = d;
    shift.thirdShift = d + ToneStep(oldCode.Third(), newCode.Third(), 'm', 'M');
    shift.fifthShift = d + ToneStep(oldCode.Fifth(), newCode.Fifth(), 'd', 'P');
    shift.seventhShift = d + ToneStep(oldCode.Seventh(), newCode.Seventh(), 's', 'S');
    return true;
}

void TransposeTracksForChordChange(MidiF1ChordData& song, const ChordChangeShift& shift) {
    if (shift.oldRoot < 0)
        return;
    // Track 0 is left out: in a format 1 song it is by convention the one for tempo and markers.
    for (int k = 1; k < song.trackCount; ++k)
        if (song.TrackChannel(k) != kDrumTrackChannel)
            song.RemapSpan(shift, k);
}

void ApplyChordChange(EditSong& edit, int chordIndex, const ChordCode& oldCode, const ChordCode& newCode,
                      const std::string& newName) {
    MidiF1ChordData& song = *edit.song;
    if (chordIndex < 0 || chordIndex >= song.chordCount)
        return;
    ChordChangeShift shift;
    // The result can be ignored, since a failed match leaves oldRoot at -1 and no note is moved;
    // the chord still gets its new name.
    ChordChangeIntervals(shift, oldCode, newCode);
    shift.fromTick = song.chordStart[static_cast<size_t>(chordIndex)];
    // This relies on chordStart having one entry past the last chord, so that the last one has an
    // end too.
    shift.toTick = song.chordStart[static_cast<size_t>(chordIndex) + 1];
    TransposeTracksForChordChange(song, shift);
    song.SetChordMarkerText(newName, chordIndex);
    song.Validate();
    song.Refresh(edit.path);
    VoiceFromSong(song, kPartMelody, kMelodyChannel);
    // The chord list is built again only after the marker carries its new text.
    song.BuildChordList();
    song.Refresh(edit.path);
}

void VoiceFromSong(const MidiF1ChordData& song, int part, int channel) {
    // Only a real program is a voice of the style; none (256) and a bank (0xFFFF) keep the one it has.
    const int program = song.GetChannelProgram(channel);
    if (program >= 0 && program < 128)
        CurrentStyle.partVoice[part] = program;
}

// Turns the composer's list of notes and rests, given by length, into events given by delta: an
// event's delta is the length of the entry before it. Lengths 96, 96 and 192 in a span of 384 give
// deltas 0, 96 and 96. Returns the ticks from the span's start to the last event, 192 here, or -1
// with an empty list when there are too many.
int MakeMelodyEvents(std::vector<MidiEvent>& out, int channel, int from, int to, const PartEventList& list) {
    out.clear();
    const int span = to - from;
    int total = 0;
    int previousLength = -1;
    for (const PartEvent& source : list) {
        if (source.kind == kPartEventChord)
            continue;
        int delta = previousLength < 0 ? 0 : previousLength;
        // The delta is cut to what is left of the span, so no event lands past its end. An event
        // that falls right on the end is still put in and is the last.
        delta = std::min(delta, span - total);
        // Checked before adding, so a list of exactly kMaxSpanEvents events still passes.
        if (static_cast<int>(out.size()) == kMaxSpanEvents) {
            out.clear();
            return -1;
        }
        MidiEvent event = MidiEvent::WithDelta(delta);
        // Notes go into the song an octave above the composer's number: 60 becomes 72, while 120
        // would be 132 and folds back to 120.
        if (source.note > kHighestRest) {
            event.type = kEventNote;
            int pitch = source.note + 12;
            // Folded by octaves, as every moved note is.
            while (pitch > 127)
                pitch -= 12;
            event.note = pitch;
            // A note sounds for eight tenths of its length, rounded down: 96 ticks give 76. The
            // next delta still uses the full length.
            event.duration = source.length * 8 / 10;
            event.velocity = kMelodyVelocity;
            event.channel = channel;
        } else {
            // A rest stays in the list because its delta holds the length of the entry before it;
            // leaving it out would pull the later notes forward.
            event.type = kEventDeleted;
        }
        out.push_back(std::move(event));
        total += delta;
        previousLength = source.length;
        if (total == span && (delta > 0 || span == 0))
            break;
    }
    return total;
}

// Composes one new melody for the chord and writes it into the spans FindSameSpans gives for it.
// The melody is complete before the track is touched, so a failure on the way changes no notes.
// Returns 1 when the melody was written and 0 otherwise.
int RecomposeBarMelody(EditSong& edit, int chordIndex, ComposerState& state) {
    MidiF1ChordData& song = *edit.song;
    song.EstimateScale();
    const int track = song.FindTrackByChannel(kMelodyChannel);
    if (track < 0) {
        ShowNumberedError(kUndefinedError);
        return 0;
    }
    std::vector<int> spans;
    song.FindSameSpans(track, chordIndex, spans);
    if (LoadKnowledgeFiles() == 0)
        return 0;
    // The last chord is refused as well, without a message; RecomposeBarHarmony does accept it.
    if (chordIndex < 0 || chordIndex + 1 >= song.chordCount)
        return 0;
    const int length = song.ChordLength(chordIndex);
    PartEventList chords;
    chords.AddChord(ChordTones(
        MakeChordRecord(static_cast<uint16_t>(std::clamp(length, 0, 0xFFFF)), song.CodeOf(chordIndex))));
    // All sixteen values of the style's table are replaced, and they stay in the current style
    // after the call.
    std::copy(&kDefaultMelodyTable[0][0], &kDefaultMelodyTable[0][0] + 16, &CurrentStyle.melodyTable[0][0]);

    PartEventList melody;
    bool done = false;
    for (int tries = 0; tries < kMelodyTries && !done; ++tries) {
        // A failed try leaves nothing in front of the next one.
        melody.Clear();
        done = GenerateSectionMelody(state, 1, kPartMelody, chords, melody) == 1;
    }
    if (!done) {
        ShowNumberedError(kUndefinedError);
        return 0;
    }
    std::vector<MidiEvent> events;
    const int from = song.chordStart[static_cast<size_t>(chordIndex)];
    if (MakeMelodyEvents(events, kMelodyChannel, from, from + length, melody) < 0) {
        ShowNumberedError(kUndefinedError);
        return 0;
    }
    MidiF1TrackData& t = *song.tracks[static_cast<size_t>(track)];
    // The events were made once, for the length of the chosen chord. They are passed without a
    // move because the same list serves the next span.
    for (int c : spans) {
        const int start = song.chordStart[static_cast<size_t>(c)];
        const int end = song.chordStart[static_cast<size_t>(c) + 1];
        t.ClearRangeKeepControls(start, end);
        t.InsertEventsAtTick(start, end, events);
    }
    return 1;
}

// Copies the notes and pitch bends of the generated track into the song's harmony track in place
// of what the span held. A song without that track is left as it is.
void ReplaceHarmonyInSpan(MidiF1ChordData& song, const MidiTrackData& generated, int from, int to) {
    const int track = song.FindTrackByChannel(kHarmonyMainSongChannel);
    if (track < 0)
        return;
    std::vector<MidiEvent> events;
    int64_t at = 0;
    int64_t previous = 0;
    for (int i = 0; i < generated.EventCount(); ++i) {
        const MidiEvent& event = generated.Event(i);
        at += event.delta;
        if (event.type != kEventNote && event.type != kEventPitchBend)
            continue;
        MidiEvent copy = MidiEvent::CopyOf(event);
        // Skipped events take their deltas with them, so the delta is made anew from running
        // ticks. A note at tick 24, a skipped event at 34 and a note at 48 give the second note a
        // delta of 24.
        copy.delta = static_cast<int32_t>(at - previous);
        previous = at;
        events.push_back(std::move(copy));
    }
    MidiF1TrackData& t = *song.tracks[static_cast<size_t>(track)];
    t.ClearRangeKeepControls(from, to);
    t.InsertEventsAtTick(from, to, std::move(events));
}

int RecomposeBarHarmony(EditSong& edit, int chordIndex) {
    MidiF1ChordData& song = *edit.song;
    if (chordIndex < 0 || chordIndex >= song.chordCount || song.CodeOf(chordIndex) == kEmptyChordCode) {
        ShowNumberedError(kUndefinedError);
        return 0;
    }
    const int length = song.ChordLength(chordIndex);
    // The pattern writer is not given the chord as an argument: it goes in through the workspace's
    // chord list, which must be set before the writer runs.
    SetSingleChordProgression(song.CodeOf(chordIndex), length);
    if (LoadKnowledgeFiles() == 0)
        return 0;
    PartTrack generated(kTrackStateNotes);
    const int program = ResolveHarmonyVoice(CurrentStyle.partVoice[kPartHarmonyMain], kHarmonyMainChannel);
    // The program and tempo stay in the generated track, since ReplaceHarmonyInSpan copies just
    // notes and bends.
    if (program >= 0 && program < 128)
        generated.AppendProgramChange(kHarmonyMainChannel, program);
    generated.AppendTempo(CurrentStyle.tempo);
    WriteHarmonyPattern(kHarmonyMainChannel, generated, CurrentStyle.harmonyMainPattern, 0);
    // The style counts in octaves, Transpose in semitones: 2 becomes 24, and the limit is 120
    // either way.
    if (const int shift = CurrentStyle.partOctave[kPartHarmonyMain]; shift != 0)
        generated.Transpose(kHarmonyMainChannel, 12 * std::clamp(shift, -10, 10));
    // A pattern can run longer than the chord; the cut keeps it out of the next one.
    if (generated.EndTick() > length)
        generated.TruncateAtTick(length);
    // The pattern's lead-in rest is no note of the song.
    generated.DropEmptyNotes();
    const int from = song.chordStart[static_cast<size_t>(chordIndex)];
    ReplaceHarmonyInSpan(song, generated, from, from + length);
    return 1;
}

void TrackOctaveUp(MidiF1ChordData& song, int track) {
    if (track < 0 || track >= song.trackCount)
        return;
    MidiF1TrackData& t = *song.tracks[static_cast<size_t>(track)];
    for (int i = 0; i < t.EventCount(); ++i) {
        if (t.Event(i).type != kEventNote)
            continue;
        MidiEvent copy = MidiEvent::CopyOf(t.Event(i));
        // With a delta of 0 the copy adds no time, so the events after it keep their ticks.
        copy.delta = 0;
        // Where an octave up would pass 127 the copy goes an octave down: 60 gains 72, but 120
        // gains 108.
        copy.note = copy.note + 12 < 128 ? copy.note + 12 : std::max(copy.note - 12, 0);
        t.InsertEvent(i, 1, std::move(copy));
        // Steps over the copy just inserted, which would otherwise be doubled in its turn.
        ++i;
    }
}

void DeleteSongTrack(EditSong& edit, int track) {
    MidiF1ChordData& song = *edit.song;
    if (track < 0 || track >= song.trackCount)
        return;
    // Later tracks move down one place, so a track number above the deleted one that a caller
    // still holds is then one too high.
    for (int k = track; k + 1 < song.trackCount; ++k)
        song.tracks[static_cast<size_t>(k)] = std::move(song.tracks[static_cast<size_t>(k) + 1]);
    // When the deleted track is the last one the loop does not run, and this reset is what frees
    // it.
    song.tracks[static_cast<size_t>(song.trackCount) - 1].reset();
    --song.trackCount;
    song.Refresh(edit.path);
}

// Returns 1 and tells the user when two or more notes fall on one tick. A track number outside the
// song gives 0, the same as a melody of single notes.
int CheckMelodyPolyphony(const MidiF1ChordData& song, int track) {
    if (track < 0 || track >= song.trackCount)
        return 0;
    if (song.tracks[static_cast<size_t>(track)]->MaxNotesPerTick() >= 2) {
        ShowNumberedError(kPolyphonicMelody);
        return 1;
    }
    return 0;
}

} // namespace zep
