/*
 * Turns a source MIDI file into a melody list, a sub-melody list and the current style's chord
 * list. ExtractStyleFromSlot parses the file, detects its chords and passes the song to
 * BuildConvertSourceParts, which splits it by channel, merges the sub-melody tracks and shapes the
 * chosen lines into lists. Channel roles come from the shared SourceRoleAnalyzer, without which
 * nothing is built. Chord detection has to come first, because the build cuts the chord names to
 * the selected range before writing them out.
 */
#include "compose/run/ConvertSourceParts.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/common/FileHelpers.h"
#include "music/common/ProgressStars.h"
#include "music/midi/MidiEvent.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordNameParsing.h"
#include "music/theory/ChordRecognition.h"
#include "music/theory/ScaleString.h"
#include "style/StyleData.h"
#include "style/StyleSourceLoading.h"
#include "style/StyleSources.h"
#include "style/StyleTable.h"
#include "style/TuneTicks.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace zep {

namespace {

constexpr int kLowestKeptNote = 36;
constexpr int kHighestKeptNote = 108;
constexpr int kWindowsPerBar = 2;
constexpr int kTripletFeelTriplets = 3;

// The dropped events pass their deltas on, so the others keep their times.
template <class Pick> void DropEvents(MidiTrackData& track, Pick pick) {
    // Events are only marked here and removed in one go afterwards, so the indices hold during the
    // walk.
    for (int i = 0; i < track.EventCount(); ++i)
        if (pick(track.Event(i)))
            track.Event(i).type = kEventDeleted;
    track.Compact();
}

int ClampTicks(int64_t ticks) {
    return static_cast<int>(std::clamp<int64_t>(ticks, 0, INT_MAX));
}

// The notes before the range would pile up on its first tick if the trimming only moved them.
void KeepRange(MidiF1Data& song, int k, int division, const SourceRange& range) {
    MidiTrackData& track = *song.tracks[k];
    // A bar is taken as four quarters: at division 480 it has 1920 ticks, and startBar 2 begins at
    // tick 3840.
    int64_t bar = 4 * int64_t{division};
    int64_t from = bar * std::max(range.startBar, 0);
    std::vector<int64_t> ticks = track.Ticks();
    for (int i = 0; i < track.EventCount(); ++i)
        if (track.Event(i).type == kEventNote && ticks[static_cast<size_t>(i)] < from)
            track.Event(i).type = kEventDeleted;
    track.Compact();
    song.TrimTrackStart(k, ClampTicks(from));
    // The start is already trimmed off, so the end is counted from the new origin and is the
    // range's length alone.
    song.TruncateTrackAfter(k, bar * std::max(range.barCount, 0));
}

// A rest of its own fills each silence after a note, so that the list walk sees it.
void MakeRestsExplicit(MidiTrackData& track, int channel) {
    for (int i = 0; i + 1 < track.EventCount(); ++i) {
        const MidiEvent& note = track.Event(i);
        if (note.type != kEventNote || note.note == 0)
            continue;
        // For a note of 480 ticks with the next event 720 after its start, the gap is 240. The
        // rest goes in at 480 and the next event follows 240 later, so it keeps its time.
        int64_t gap = int64_t{track.Event(i + 1).delta} - note.duration;
        if (gap <= 0)
            continue;
        int duration = note.duration;
        track.Event(i + 1).delta = ToDelta(gap);
        MidiEvent rest;
        rest.type = kEventNote;
        rest.delta = duration;
        rest.channel = channel;
        if (track.InsertEvent(i, kInsertBehind, rest) < 0)
            return;
        // Steps over the rest just inserted.
        ++i;
    }
}

// A note is written when the next one arrives, with the time between the two starts as its length;
// its own duration is not read. Silences therefore need the explicit rests from MakeRestsExplicit.
// The initial note 0 turns time before the first note into a rest.
void FillPartList(const MidiTrackData& track, int division, PartEventList& list) {
    int note = 0;
    int64_t length = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        length += int64_t{event.delta} * kQuarterTicks / division;
        if (event.type != kEventNote)
            continue;
        // Of several events on one tick the last sounding note wins, and a rest does not displace
        // it.
        if (length == 0) {
            if (event.note != 0)
                note = event.note;
            continue;
        }
        if (length > kBarTicks) {
            // The note keeps one bar; the bars it is held beyond that become rests.
            int64_t bars = (length - kBarTicks - 1) / kBarTicks + 1;
            list.AddNote(kBarTicks, note);
            for (int64_t b = 1; b < bars; ++b)
                list.AddNote(kBarTicks, 0);
            length -= bars * kBarTicks;
            note = 0;
        }
        list.AddNote(static_cast<int32_t>(length), note);
        note = event.note;
        length = 0;
    }
    // The last note or rest has no successor to write it out.
    if (length > 0)
        list.AddNote(static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)), note);
}

// One channel's line, from its raw track to the work list.
void ShapeLine(MidiF1Data& song, int k, int division, const SourceRange& range) {
    MidiF1TrackData& track = *song.tracks[k];
    KeepOnlyNotes(track);
    track.KeepHighestNote();
    track.NotesToOnOff();
    // Below four ticks a quarter the sixteenth grid would be under one tick: nothing to move.
    if (division >= 4) {
        if (CurrentStyle.tripletFeel == kTripletFeelTriplets)
            QuantizeTripletLine(track, division);
        else
            track.Quantize(4, division);
    }
    track.OnOffToNotes();
    // Quantizing can bring notes together that were apart before, so the line is reduced to its
    // highest note again.
    track.KeepHighestNote();
    DropNotesOutsideRange(track);
    // Cutting comes last, so the grid is applied at the positions of the whole song.
    KeepRange(song, k, division, range);
}

void WriteChordList(int count) {
    ChordNameList chords;
    chords.Build(count, SourceChordNames.windowTicks, SourceChordNames.Fields());
    chords.ToChordRecords(kQuarterTicks, std::max(SourceDivision, 1), CurrentStyle.chordList);
}

} // namespace

// The end-of-track event stays because FillPartList counts the time up to it.
void KeepOnlyNotes(MidiTrackData& track) {
    DropEvents(track, [](const MidiEvent& e) { return e.type != kEventNote && !IsEndOfTrack(e); });
}

// Expects the track in on/off form and leaves it so; the window placement in between works on
// whole notes.
void QuantizeTripletLine(MidiTrackData& track, int division) {
    track.Quantize(4, division);
    track.OnOffToNotes();
    track.PlaceNotesInWindows(division);
    track.NotesToOnOff();
}

// Both limits are kept. Rests are note 0 and would be dropped as well, so this has to run before
// MakeRestsExplicit.
void DropNotesOutsideRange(MidiTrackData& track) {
    DropEvents(track, [](const MidiEvent& e) {
        return e.type == kEventNote && (e.note < kLowestKeptNote || e.note > kHighestKeptNote);
    });
}

// Folds later sub-melody tracks into the first: with that role on tracks 3, 5 and 8, the notes of
// 5 and 8 end up in 3.
void MergeSubMelodyTracks(MidiF1Data& song) {
    ChannelRoleAnalyzer* analyzer = SourceRoleAnalyzer;
    if (!analyzer)
        return;
    int first = -1;
    for (int k = 0; k < kRoleMidiChannels && k < song.trackCount; ++k) {
        if (analyzer->role[k] != kRoleSubMelody)
            continue;
        if (first < 0) {
            first = k;
            continue;
        }
        MidiF1TrackData& target = *song.tracks[first];
        // Read before the merge and set again after it, so the merged track has one channel; a
        // target without one takes the channel of the track being merged.
        int channel = target.GetChannel();
        if (channel == kNoChannel)
            channel = song.tracks[k]->GetChannel();
        target.MergeFrom(*song.tracks[k]);
        target.SetChannel(channel);
        // An empty track takes the place of the merged one, so track numbers still match the role
        // indices.
        song.tracks[k] = std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes));
        song.tracks[k]->AppendEndOfTrack();
        analyzer->role[k] = kRoleNone;
    }
}

void BuildConvertSourceParts(const MidiF0Data& song) {
    const ChannelRoleAnalyzer* analyzer = SourceRoleAnalyzer;
    int division = song.division;
    if (!analyzer || division < 1 || song.state != kTrackStateNotes)
        return;
    MidiF1Data parts = MidiF1Data::FromF0Data(song);
    parts.OneTrackPerChannel();
    const SourceRange range = CurrentSourceRange;

    int names = 0;
    if (range.barCount > 0) {
        // Chords are held in half-bar windows: startBar 4 with barCount 8 skips 8 windows and
        // keeps 16. Without a positive barCount no chord is kept.
        int64_t first = int64_t{kWindowsPerBar} * std::max(range.startBar, 0);
        int64_t length = int64_t{kWindowsPerBar} * range.barCount;
        SourceChordNames.KeepWindows(static_cast<int>(std::min<int64_t>(first, INT_MAX)),
                                     static_cast<int>(std::min<int64_t>(length, INT_MAX)));
        names = SourceChordNames.Count();
    }
    SourceChordNames.count = names;

    // Has to precede the loop, which takes just one sub-melody track and would pass over the
    // others.
    MergeSubMelodyTracks(parts);
    bool melodyFound = false;
    bool subMelodyFound = false;
    for (int k = 0; k < kRoleMidiChannels && k < parts.trackCount; ++k) {
        ConvertWorkList.Clear();
        int role = analyzer->role[k];
        if (k == kDrumChannel || (role != kRoleMelody && role != kRoleSubMelody))
            continue;
        // An empty track does not use up its role, so a later one with notes can still supply the
        // line.
        if (parts.tracks[k]->NoteCount() == 0)
            continue;
        bool melody = role == kRoleMelody;
        if ((melody && melodyFound) || (!melody && subMelodyFound))
            continue;
        ShapeLine(parts, k, division, range);
        MakeRestsExplicit(*parts.tracks[k], k);
        FillPartList(*parts.tracks[k], division, ConvertWorkList);
        if (melody) {
            // Copied out because the next pass clears the work list.
            SourceMelodyList.CopyFrom(ConvertWorkList);
            melodyFound = true;
        } else {
            SourceSubMelodyList.CopyFrom(ConvertWorkList);
            subMelodyFound = true;
        }
    }
    // A source without such a line must not play the line of the source before it.
    if (!melodyFound)
        SourceMelodyList.Clear();
    if (!subMelodyFound)
        SourceSubMelodyList.Clear();
    WriteChordList(names);
}

int ExtractStyleFromSlot() {
    const ChannelRoleAnalyzer* analyzer = SourceRoleAnalyzer;
    if (!analyzer || CurrentSourcePath.empty())
        return 0;
    std::vector<uint8_t> buffer(kFileImageCapacity, 0);
    std::string path = CurrentSourcePath.string();
    int size = 0;
    if (ReadMidiFileOrAsk(path, buffer, size) == 0)
        return 0;
    MidiF0Data song;
    if (ParseSmfForAnalysis(song, buffer, size) == 0 || CheckSmfDivision(song) == 0)
        return 0;
    SourceChordNames.Clear();
    int windowTicks = 0;
    int count = DetectChords(
        song, SourceChordNames.Fields(), SourceChordNames.key, SourceKeyMode, GlobalScaleString,
        SourceDivision, *analyzer, [] { return AdvanceProgressStars(), 0; },
        [] { return ClearProgressStars(), 0; }, windowTicks);
    // Set before the build, which uses the window length to write the chord list.
    SourceChordNames.count = count;
    SourceChordNames.windowTicks = windowTicks;
    BuildConvertSourceParts(song);
    return 1;
}

} // namespace zep
