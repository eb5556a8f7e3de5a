/*
 * Fits an event list to what the format can hold and writes it as bytes. The constructor settles
 * the end of sequence and the channel kinds; Encode then runs four passes over the same list, in
 * which shifts are folded into melody notes, melody notes are brought into range, drum notes are
 * replaced and bends are marked. WriteEvents walks the finished list once and hands each event to
 * EventWriter, first its time and then its bytes. The passes insert and delete events, so an index
 * is only good until the next insertion.
 */
#include "convert/mobile/MobileEvents.h"
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafSequenceDataChunk.h"
#include "convert/smaf/SmafToneTables.h"
#include "music/common/Messages.h"

#include <vector>
#include <algorithm>

namespace zep {

namespace {

constexpr int kLowestShift = -4;
constexpr int kHighestShift = 4;
// The note of octave 0, step 0 of the note byte.
constexpr int kNoteBase = 36;

MidiEvent ChannelMeta(int delta, int channel, int code, int value) {
    MidiEvent event;
    event.MusicEvent::CopyFrom(MobileMeta(delta, code, value));
    event.channel = channel;
    return event;
}

bool IsNoteOf(const MidiEvent& event, int channel) {
    return IsMobileNote(event) && event.channel == channel;
}

// Puts the event just before the one at the index, which hands it its delta. False when the list is
// full.
bool InsertBefore(MobileTrackData& track, int index, MidiEvent event) {
    // The time up to the old event stays the same: a delta of 10 moves to the new event and the
    // old one, now at index + 1, follows with 0.
    event.delta = track.Event(index).delta;
    if (track.InsertEventAt(index, kInsertInFront, std::move(event)) == 0)
        return false;
    track.Event(index + 1).delta = 0;
    return true;
}

int NoteOfByte(int noteByte) {
    return kNoteBase + 12 * ((noteByte >> 4) & 0x03) + (noteByte & 0x0F);
}

class EventWriter {
public:
    explicit EventWriter(ByteWriter& out) : out_(out) {}

    // A time beyond the two-byte form goes out in steps, each closed by an empty event.
    void Delta(int delta) {
        delta = std::max(delta, 0);
        while (delta > kSmafLongestTime) {
            WriteSmafTime(out_, kSmafLongestTime);
            Nothing();
            // With L as the longest time, 2L + 5 becomes L, empty event, L, empty event, 5.
            delta -= kSmafLongestTime;
        }
        WriteSmafTime(out_, delta);
    }

    void Nothing() { Bytes({0xFF, 0x00}); }

    // The delta is already written when a fault shows, so an empty event has to follow it, or the
    // reader would take the next time for an event.
    void Fault() {
        ShowMessage(kSmafSequenceFault);
        Nothing();
    }

    // The kind fills the low six bits, so 0x37 on channel 2 gives 0xB7.
    void Control(int channel, int kind, int value) {
        Bytes({0x00, static_cast<uint8_t>(((channel & 0x03) << 6) | kind), static_cast<uint8_t>(value)});
    }

    void Exclusive(uint8_t channelByte, uint8_t bendByte) {
        Bytes({0xFF, 0xF0, 0x06, 0x43, 0x03, 0x90, channelByte, bendByte, 0xF7});
    }

    void Note(const MidiEvent& event) {
        int note = event.note;
        if (note < kSmafLowestNote || note > kSmafHighestNote) {
            ShowMessage(kSmafSequenceFault);
            note = std::clamp(note, kSmafLowestNote, kSmafHighestNote);
        }
        int octave = (note - kSmafLowestNote) / 12;
        // Steps run from 1 to 12, not 0 to 11: note 48 is octave 0, step 12, note 49 is octave 1,
        // step 1. So no note byte equals 0x00 or 0xFF, which open the other events.
        int step = note - kNoteBase - 12 * octave;
        out_.u8(static_cast<uint8_t>(((event.channel & 0x03) << 6) | (octave << 4) | step));
        int gate = event.duration;
        if (gate < 1) {
            ShowMessage(kSmafSequenceFault);
            gate = 1;
        }
        WriteSmafTime(out_, std::min(gate, kSmafLongestTime));
    }

    void Meta(const MidiEvent& event) {
        const int channel = event.channel;
        switch (event.subType) {
        case kMobileProgramChange:
            Control(channel, 0x30, event.value & 0x7F);
            return;
        case kMobileKindMark:
            if (event.value == 1)
                Control(channel, 0x31, 0x80);
            else
                Fault();
            return;
        case kSmafBankSelect:
            Control(channel, 0x31, event.value & 0xFF);
            return;
        case kSmafOctaveShift:
            if (channel == kNoChannel || event.value < kLowestShift || event.value > kHighestShift)
                Fault();
            else
                Control(channel, 0x32, SmafOctaveShiftCode(event.value));
            return;
        case kMobileVolume:
            Control(channel, 0x37, event.value & 0x7F);
            return;
        case kSmafExpression:
            Control(channel, 0x3B, event.value & 0x7F);
            return;
        // The channel byte keeps the channel in its low four bits, so that reading finds it again.
        case kMobilePitchBend:
            Exclusive(static_cast<uint8_t>(0xB0 | (channel & 0x03)),
                      static_cast<uint8_t>(SmafBendCode(event.value)));
            return;
        case kSmafBendMarker:
            Exclusive(0xC0, event.value == 0 ? 0x31 : 0x11);
            return;
        // Neither has bytes of its own here, but the delta before it must be followed by an event.
        // WriteEvents adds the real end.
        case kMobileLoopMarker:
        case kSmafEndOfSequence:
            Nothing();
            return;
        default:
            Fault();
            return;
        }
    }

    void SysEx(const MidiEvent& event) {
        std::vector<uint8_t> room;
        out_.bytes(event.data.First(std::min<size_t>(event.dataLength, event.data.size()), room));
    }

    void Event(const MidiEvent& event) {
        if (IsMobileNote(event))
            Note(event);
        else if (event.type == kEventMeta)
            Meta(event);
        else if (event.type == kEventSysEx && event.dataLength > 0)
            SysEx(event);
        else
            Nothing();
    }

private:
    void Bytes(std::initializer_list<uint8_t> bytes) { out_.bytes(std::span(bytes.begin(), bytes.size())); }

    ByteWriter& out_;
};

} // namespace

SmafSequenceDataChunk::SmafSequenceDataChunk(const MobileTrackData& list) : track(list) {
    tag = MakeSmafTag("Mtsq");
    for (int i = 0; i < track.EventCount(); ++i) {
        // Renamed first, so that KeepLastMeta sees the ends of both codes as one kind.
        if (IsMobileMeta(track.Event(i), kMobileEndOfTrack))
            track.Event(i).subType = kSmafEndOfSequence;
    }
    track.KeepLastMeta(kSmafEndOfSequence);
    TakeKinds();
}

void SmafSequenceDataChunk::TakeKinds() {
    for (int c = 0; c < kSmafTrackChannels; ++c) {
        kinds[c] = track.ChannelKind(c);
        track.kind[c] = kinds[c];
    }
}

// The order counts. Folding comes first, because the next pass takes each melody note as its true
// pitch; run after that pass, folding would remove the shifts just inserted and undo them.
int SmafSequenceDataChunk::Encode(uint32_t& startPoint, uint32_t& stopPoint) {
    FoldMelodyShifts();
    ShiftMelodyIntoRange();
    MapDrumNotes();
    MarkPitchBends();
    return WriteEvents(startPoint, stopPoint);
}

void SmafSequenceDataChunk::FoldMelodyShifts() {
    for (int c = 0; c < kSmafTrackChannels; ++c) {
        if (kinds[c] != kMobileChannelDrum && kinds[c] != kMobileChannelMelody)
            ShowMessage(kSmafSequenceFault);
        if (kinds[c] != kMobileChannelMelody)
            continue;
        int shift = 0;
        for (int i = 0; i < track.EventCount(); ++i) {
            MidiEvent& event = track.Event(i);
            if (event.channel != c)
                continue;
            if (IsMobileMeta(event, kSmafOctaveShift)) {
                shift = event.value;
                event.type = kEventDeleted;
            } else if (IsMobileNote(event)) {
                event.note += 12 * shift;
            }
        }
    }
    track.RemoveDeleted();
}

void SmafSequenceDataChunk::ShiftMelodyIntoRange() {
    for (int c = 0; c < kSmafTrackChannels; ++c) {
        if (kinds[c] != kMobileChannelMelody)
            continue;
        int shift = 0;
        for (int i = 0; i < track.EventCount(); ++i) {
            if (!IsNoteOf(track.Event(i), c))
                continue;
            int note = track.Event(i).note;
            // Places 1 to 48 are notes 37 to 84 under the current shift. A new shift is worked out
            // only when a note falls outside, so notes that still fit need no further shift event.
            int place = note + 12 * shift - kNoteBase;
            // Note 90 at shift 0 has place 54, so the shift becomes -(5 / 12) - 1 = -1: an octave
            // shift of 1 goes in front and the note is written as 78, which reads back as 90. Note
            // 30 gives 6 / 12 + 1 = 1 and becomes 42 behind an octave shift of -1.
            if (place < 1 || place > 48) {
                if (note < kSmafLowestNote)
                    shift = (kNoteBase - note) / 12 + 1;
                else if (note > kSmafHighestNote)
                    shift = -((note - (kSmafHighestNote + 1)) / 12) - 1;
                else
                    shift = 0;
                if (InsertBefore(track, i, ChannelMeta(0, c, kSmafOctaveShift, -shift)))
                    ++i;
            }
            track.Event(i).note = note + 12 * shift;
        }
        if (shift != 0)
            track.InsertEventAt(track.LastNoteIndex(), 0, ChannelMeta(0, c, kSmafOctaveShift, 0));
    }
}

void SmafSequenceDataChunk::MapDrumNotes() {
    for (int c = 0; c < kSmafTrackChannels; ++c) {
        if (kinds[c] != kMobileChannelDrum || track.FindMeta(c, kSmafOctaveShift) != -1)
            continue;
        int program = kSmafFirstDrumProgram;
        bool first = true;
        for (int i = 0; i < track.EventCount(); ++i) {
            const MidiEvent& event = track.Event(i);
            if (event.channel != c)
                continue;
            if (IsMobileMeta(event, kMobileProgramChange)) {
                program = event.value;
                continue;
            }
            if (!IsMobileNote(event))
                continue;
            // The sound comes from the program alone; the drum's own note number is dropped.
            SmafDrumMapEntry entry = Smaf4VoiceDrumMap(program);
            if (first) {
                int shift = 0;
                SmafOctaveShiftOfCode(entry.shiftCode, shift);
                if (InsertBefore(track, i, ChannelMeta(0, c, kSmafOctaveShift, shift)))
                    ++i;
                first = false;
            }
            // Asked for again by index, since the insertion may have moved the note.
            track.Event(i).note = NoteOfByte(entry.noteByte);
        }
    }
}

void SmafSequenceDataChunk::MarkPitchBends() {
    for (int i = 0; i < track.EventCount(); ++i) {
        if (!IsMobileMeta(track.Event(i), kMobilePitchBend))
            continue;
        // The first bend of a run gets marker 0 behind it, and the last further one before the
        // next note gets marker 1. Bend, volume, bend, note at 3 to 6 becomes bend, marker 0,
        // volume, bend, marker 1, note at 3 to 8, and the walk goes on at the note.
        track.InsertEventAt(i, 0, ChannelMeta(0, track.Event(i).channel, kSmafBendMarker, 0));
        ++i;
        int lastBend = -1;
        for (int j = i + 1; j < track.EventCount() && !IsMobileNote(track.Event(j)); ++j) {
            if (IsMobileMeta(track.Event(j), kMobilePitchBend))
                lastBend = j;
        }
        if (lastBend < 0)
            continue;
        track.InsertEventAt(lastBend, 0, ChannelMeta(0, track.Event(lastBend).channel, kSmafBendMarker, 1));
        i = lastBend + 1;
    }
}

int SmafSequenceDataChunk::WriteEvents(uint32_t& startPoint, uint32_t& stopPoint) {
    SmafBodyWriter body;
    ByteWriter& out = body.Out();
    EventWriter writer(out);
    bool noteSeen = false;
    startPoint = 0;
    int remaining = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (!noteSeen && IsMobileNote(event)) {
            // Taken before the delta is written, so play starts with the wait in front of the
            // first note.
            startPoint = static_cast<uint32_t>(out.position());
            noteSeen = true;
        }
        writer.Delta(event.delta);
        writer.Event(event);
        // Time still needed by sounding notes. A gate of 100, a delta of 30, then a gate of 20
        // leaves 70, so the end waits 70.
        remaining = std::max(remaining - event.delta, 0);
        // The longest sounding note decides when the sequence may end.
        if (IsMobileNote(event))
            remaining = std::max(remaining, std::clamp(event.duration, 1, kSmafLongestTime));
    }
    writer.Delta(remaining);
    writer.Nothing();
    stopPoint = static_cast<uint32_t>(out.position());
    // Four zero bytes close the body and lie behind the stop point. They read back as a delta of 0
    // and an end of sequence.
    out.u32be(0);
    // The local writer hides the member of the same name, hence this->.
    this->body = body.Written();
    if (body.Overflowed()) {
        ShowMessage(kSmafSequenceFault);
        return 0;
    }
    return 1;
}

} // namespace zep
