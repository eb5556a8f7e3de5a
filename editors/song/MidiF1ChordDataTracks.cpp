/*
 * Queries and edits a song's tracks by channel, by tick and by chord span. Events carry only the
 * delta from the one before, so a walk that needs a position adds the deltas up from the start of
 * the track. FitSpanToChord raises notes onto the tones of a given chord, while RemapSpan shifts
 * them from an old chord to a new one; both take a note by its start tick, so one held over from
 * before the span keeps its pitch.
 */
#include "editors/song/MidiF1ChordData.h"

#include "music/midi/MetaTypes.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "music/theory/ScaleString.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kNoProgram = 256;
constexpr int kProgramBlocked = 0xFFFF;
constexpr uint8_t kXgPartHead[] = {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08};

// In C++ the remainder keeps the sign, so -1 % 12 is -1; adding 12 turns it into 11.
int PitchClass(int note) {
    return ((note % 12) + 12) % 12;
}

// Notes moved past either end of the keyboard come back by octaves.
int FoldIntoKeyboard(int note) {
    while (note > 127)
        note -= 12;
    while (note < 0)
        note += 12;
    return note;
}

bool IsXgPartParameter(const MidiEvent& event, int channel) {
    if (event.type != kEventSysEx || event.dataLength < 7 || event.data.size() < 7)
        return false;
    return std::equal(std::begin(kXgPartHead), std::end(kXgPartHead), event.data.begin()) &&
           event.data[6] == channel;
}

} // namespace

int FitNoteToChordTone(int note, const ChordTones& chord) {
    const int root = PitchClass(chord.root);
    if (PitchClass(note) == root)
        return note;
    auto chordTone = [&](int pc) {
        return pc == PitchClass(chord.third) || pc == PitchClass(chord.fifth) ||
               pc == PitchClass(chord.seventh);
    };
    // With the tones C, E and G, 61 climbs to 64. The root is not in chordTone but stops the climb
    // as well, so it ends within twelve steps. With F, A and C, 127 climbs to 129 and folds to
    // 117, so the result can lie below the note.
    for (int steps = 0; steps < 12 && !chordTone(PitchClass(note)); ++steps) {
        ++note;
        if (PitchClass(note) == root)
            break;
    }
    return FoldIntoKeyboard(note);
}

int RemapNoteForChordChange(int note, const ChordChangeShift& shift) {
    const int pc = PitchClass(note);
    int moved = shift.rootShift;
    // The first match wins when two old tones share a pitch class, and a note outside the chord
    // moves with the root. From C major to C minor the third's shift is -1: 64 becomes 63, while
    // 62 stays.
    if (pc == PitchClass(shift.oldRoot))
        moved = shift.rootShift;
    else if (pc == PitchClass(shift.oldThird))
        moved = shift.thirdShift;
    else if (pc == PitchClass(shift.oldFifth))
        moved = shift.fifthShift;
    else if (pc == PitchClass(shift.oldSeventh))
        moved = shift.seventhShift;
    return FoldIntoKeyboard(note + moved);
}

int SameEvents(std::span<const MidiEvent> a, std::span<const MidiEvent> b) {
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Equals(b[i]) == 0)
            return 0;
    return 1;
}

int MidiF1ChordData::TrackChannel(int track) const {
    if (!ValidTrack(track))
        return -1;
    const MidiF1TrackData& t = *tracks[static_cast<size_t>(track)];
    // The whole track is walked, so the last note or volume change decides; a track with neither
    // gives -1.
    int channel = -1;
    for (int i = 0; i < t.EventCount(); ++i) {
        const MidiEvent& event = t.Event(i);
        if (event.type == kEventNote ||
            (event.type == kEventControlChange && event.subType == kControlVolume))
            channel = event.channel;
    }
    return channel;
}

int MidiF1ChordData::FindTrackByChannel(int channel) const {
    for (int k = 1; k < trackCount; ++k)
        if (TrackChannel(k) == channel)
            return k;
    return -1;
}

// Each volume change of the channel gets the same value, which flattens fades; a channel that has
// none is not given one.
void MidiF1ChordData::SetChannelVolume(int channel, int value) {
    value = std::clamp(value, 0, 127);
    for (int k = 0; k < trackCount; ++k) {
        MidiF1TrackData& t = *tracks[static_cast<size_t>(k)];
        for (int i = 0; i < t.EventCount(); ++i) {
            MidiEvent& event = t.Event(i);
            if (event.type == kEventControlChange && event.subType == kControlVolume &&
                event.channel == channel)
                event.value = value;
        }
    }
}

void MidiF1ChordData::SetChannelProgram(int channel, int program) {
    // A program out of range is ignored, not clamped as the volume is.
    if (program < 0 || program > 127)
        return;
    for (int k = 0; k < trackCount; ++k) {
        MidiF1TrackData& t = *tracks[static_cast<size_t>(k)];
        for (int i = 0; i < t.EventCount(); ++i) {
            MidiEvent& event = t.Event(i);
            if (event.type == kEventProgramChange && event.channel == channel)
                event.value = program;
        }
    }
}

void MidiF1ChordData::SetChannelBankProgram(int channel, int msb, int lsb, int program) {
    if (program < 0 || program > 127)
        return;
    msb = std::clamp(msb, 0, 127);
    const bool needsBank = msb != 0 || lsb > 0;
    for (int k = 0; k < trackCount; ++k) {
        MidiF1TrackData& t = *tracks[static_cast<size_t>(k)];
        bool selectsBank = false;
        // This pass has to finish before the program changes are handled, as a bank select that
        // comes late in the track also sets selectsBank.
        for (int i = 0; i < t.EventCount(); ++i) {
            MidiEvent& event = t.Event(i);
            if (event.channel != channel || event.type != kEventControlChange)
                continue;
            if (event.subType == kControlBankMsb) {
                event.value = msb;
                selectsBank = true;
            } else if (event.subType == kControlBankLsb) {
                event.value = std::clamp(lsb, 0, 127);
            }
        }
        for (int i = 0; i < t.EventCount(); ++i) {
            MidiEvent& event = t.Event(i);
            if (event.type != kEventProgramChange || event.channel != channel)
                continue;
            event.value = program;
            if (selectsBank || !needsBank)
                continue;
            // The bank goes just before the program change, on its tick.
            std::vector<MidiEvent> bank{MidiEvent::ControlChange(channel, kControlBankMsb, msb, event.delta)};
            if (lsb >= 0)
                bank.push_back(MidiEvent::ControlChange(channel, kControlBankLsb, lsb));
            if (!t.HasRoomFor(static_cast<int>(bank.size())))
                continue;
            // The first bank event has taken over the delta, so the program change keeps its tick:
            // of a delta of 96, the bank gets 96 and 0 stays here. This comes before the
            // insertions, after which the reference may no longer be valid.
            event.delta = 0;
            // i moves on with each insertion and ends on the program change again, so the outer
            // loop does not handle it twice.
            for (MidiEvent& select : bank)
                t.InsertEvent(i++, kInsertInFront, std::move(select));
        }
    }
}

int MidiF1ChordData::GetChannelProgram(int channel) const {
    int program = kNoProgram;
    for (int k = 0; k < trackCount; ++k) {
        const MidiF1TrackData& t = *tracks[static_cast<size_t>(k)];
        for (int i = 0; i < t.EventCount(); ++i) {
            const MidiEvent& event = t.Event(i);
            // A bank select or part parameter counts only ahead of its track's first program
            // change, where the scan of that track ends. Bank 0 does not block.
            if (event.type == kEventControlChange && event.subType == kControlBankMsb &&
                event.channel == channel && event.value != 0)
                return kProgramBlocked;
            if (IsXgPartParameter(event, channel))
                return kProgramBlocked;
            if (event.type == kEventProgramChange && event.channel == channel) {
                program = event.value;
                // Ends this track only; a program change in a later track replaces the value.
                break;
            }
        }
    }
    return program;
}

int MidiF1ChordData::LastNoteBefore(int track, int64_t tick) const {
    return LastNoteWalk(track, tick, false);
}

int MidiF1ChordData::LastNoteUpTo(int track, int64_t tick) const {
    return LastNoteWalk(track, tick, true);
}

// Returns an event index, but also 0 when there is no note, so a caller has to look at event 0 to
// tell the two apart.
int MidiF1ChordData::LastNoteWalk(int track, int64_t tick, bool withStop) const {
    if (!ValidTrack(track))
        return 0;
    const MidiF1TrackData& t = *tracks[static_cast<size_t>(track)];
    int found = 0;
    int64_t at = 0;
    for (int i = 0; i < t.EventCount(); ++i) {
        at += t.Event(i).delta;
        // Only the first event at or after the tick can still be included; others on the same tick
        // are not reached.
        const bool stop = at >= tick;
        if (stop && !withStop)
            break;
        if (t.Event(i).type == kEventNote)
            found = i;
        if (stop)
            break;
    }
    return found;
}

void MidiF1ChordData::KeepFirstNoteAtEachTick(int track) {
    if (!ValidTrack(track))
        return;
    MidiF1TrackData& t = *tracks[static_cast<size_t>(track)];
    int notesHere = 0;
    for (int i = 0; i < t.EventCount(); ++i) {
        MidiEvent& event = t.Event(i);
        if (event.delta != 0)
            notesHere = 0;
        if (event.type != kEventNote)
            continue;
        // A note marked here has a delta of 0, since any other delta resets the count, so dropping
        // it moves nothing in time.
        if (notesHere > 0)
            event.type = kEventDeleted;
        ++notesHere;
    }
    t.Compact();
}

int MidiF1ChordData::FindSameSpans(int track, int chordIndex, std::vector<int>& found) const {
    found.clear();
    if (!ValidTrack(track) || chordIndex < 0 || chordIndex >= chordCount)
        return 0;
    const MidiF1TrackData& t = *tracks[static_cast<size_t>(track)];
    std::vector<MidiEvent> mine;
    t.CopyEventsInRange(chordStart[chordIndex], chordStart[chordIndex + 1], mine);
    for (int c = 0; c < chordCount; ++c) {
        // Code and length come first, which spares copying the events of other chords. The chord
        // asked about is not skipped, so it is compared with itself as well.
        if (!(CodeOf(c) == CodeOf(chordIndex)) || ChordLength(c) != ChordLength(chordIndex))
            continue;
        std::vector<MidiEvent> theirs;
        t.CopyEventsInRange(chordStart[c], chordStart[c + 1], theirs);
        if (SameEvents(mine, theirs) == 1)
            found.push_back(c);
    }
    return static_cast<int>(found.size());
}

void MidiF1ChordData::FitSpanToChord(int64_t from, int64_t to, const ChordCode& code, int track) {
    if (!ValidTrack(track))
        return;
    const ChordTones chord(MakeChordRecord(0, code));
    MidiF1TrackData& t = *tracks[static_cast<size_t>(track)];
    int64_t at = 0;
    for (int i = 0; i < t.EventCount(); ++i) {
        MidiEvent& event = t.Event(i);
        at += event.delta;
        if (at >= to)
            break;
        if (at >= from && event.type == kEventNote)
            event.note = FitNoteToChordTone(event.note, chord);
    }
}

void MidiF1ChordData::FitChannelSpanToChord(int chordIndex, int channel) {
    if (chordIndex < 0 || chordIndex >= chordCount)
        return;
    // The last chord works too, as chordStart holds the song's end behind it. Track 0 is included,
    // unlike in FindTrackByChannel.
    for (int k = 0; k < trackCount; ++k)
        if (TrackChannel(k) == channel)
            FitSpanToChord(chordStart[chordIndex], chordStart[chordIndex + 1], CodeOf(chordIndex), k);
}

void MidiF1ChordData::RemapSpan(const ChordChangeShift& shift, int track) {
    if (!ValidTrack(track))
        return;
    MidiF1TrackData& t = *tracks[static_cast<size_t>(track)];
    int64_t at = 0;
    for (int i = 0; i < t.EventCount(); ++i) {
        MidiEvent& event = t.Event(i);
        at += event.delta;
        // A shift left at its defaults has toTick 0, so the walk ends at the first event and no
        // note changes.
        if (at >= shift.toTick)
            break;
        if (at >= shift.fromTick && event.type == kEventNote)
            event.note = RemapNoteForChordChange(event.note, shift);
    }
}

// Counts notes by pitch class, whatever their duration, and marks the seven most frequent.
// Although const, it overwrites the shared GlobalScaleString.
void MidiF1ChordData::EstimateScale() const {
    std::array<int, 12> count{};
    for (int k = 0; k < trackCount; ++k) {
        if (TrackChannel(k) == kDrumChannel)
            continue;
        const MidiF1TrackData& t = *tracks[static_cast<size_t>(k)];
        for (int i = 0; i < t.EventCount(); ++i)
            if (t.Event(i).type == kEventNote)
                ++count[static_cast<size_t>(PitchClass(t.Event(i).note))];
    }
    // Holds the pitch classes by falling count. Without any notes nothing is swapped, and 0 to 6
    // are the ones marked.
    std::array<int, 12> order{};
    for (int i = 0; i < 12; ++i)
        order[static_cast<size_t>(i)] = i;
    for (size_t j = 0; j < 11; ++j)
        for (size_t k = j + 1; k < 12; ++k)
            if (count[order[k]] > count[order[j]])
                std::swap(order[j], order[k]);
    std::string text = "xxxx333333333333";
    // Pitch classes start at character 4: G, pitch class 7, turns character 11 into '9'.
    for (size_t j = 0; j < 7; ++j)
        text[4 + static_cast<size_t>(order[j])] = '9';
    GlobalScaleString.Assign(text);
}

} // namespace zep
