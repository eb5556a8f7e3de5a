/*
 * Turns the merged list into a one-track MIDI song, and takes single channels back out of it as
 * voices. Both song conversions call StartSong, append the tempo, convert event by event and end
 * with FinishSong. ConvertShared handles what they treat alike, and each conversion's own switch
 * takes the other metas. The order of events matters, because kind marks and drum programs change
 * how later notes are read. An event that yields no MIDI event becomes a deleted one with the
 * source's delta, so that its time is not lost.
 */
#include "convert/mobile/MobileChanelData.h"
#include "convert/mobile/MobileTrackData.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"

#include <algorithm>
#include <bitset>

namespace zep {

namespace {

// Each kind of trouble is shown once per conversion.
class ConversionNotices {
public:
    void Show(int code) {
        for (int shown : shown_) {
            if (shown == code)
                return;
        }
        shown_.push_back(code);
        MobileTrackData::ShowError(code);
    }

private:
    std::vector<int> shown_;
};

// The starting point of each conversion: if nothing fills it in, it goes into the track as a bare
// delta and stays there until FinishSong calls Compact.
MidiEvent Deleted(int delta) {
    MidiEvent event = MidiEvent::WithDelta(delta);
    event.type = kEventDeleted;
    return event;
}

// The MIDI events are made in place, in an event that holds the source's delta.
void SetNote(MidiEvent& out, const MidiEvent& source, int channel, int note) {
    out.type = kEventNote;
    out.channel = channel;
    out.note = note;
    out.duration = source.duration;
    out.velocity = source.velocity;
}

void SetProgramChange(MidiEvent& out, int channel, int program) {
    out.type = kEventProgramChange;
    out.channel = channel;
    out.value = program;
}

void SetGlobalMeta(MidiEvent& out, int metaType, int value) {
    out.type = kEventMeta;
    out.subType = metaType;
    out.value = value;
    out.channel = kNoChannel;
}

// What both conversions do alike: notes (as the note given), the events that are no metas and the
// metas they turn into the same MIDI events. False, out untouched, for the other metas.
bool ConvertShared(const MidiEvent& source, int channel, int note, ConversionNotices& notices,
                   MidiEvent& out) {
    if (source.type == kEventNote) {
        SetNote(out, source, channel, note);
        return true;
    }
    // True here also covers events that yield nothing: out is still the deleted event the caller
    // passed in. Only kinds other than deleted are reported.
    if (source.type != kEventMeta) {
        if (source.type != kEventDeleted)
            notices.Show(kTrackListUndefinedEvent);
        return true;
    }
    switch (source.subType) {
    case kMobileVolume:
        out.SetControlChange(channel, kControlVolume, source.value);
        return true;
    case kMobilePan:
        out.SetControlChange(channel, kControlPan, source.value);
        return true;
    case kMobileTempo:
        SetGlobalMeta(out, kMetaTempo, source.value);
        return true;
    case kMobileEndOfTrack:
        SetGlobalMeta(out, kMetaEndOfTrack, source.value);
        return true;
    // A bend travels in two fields, value and note, and both have to be handed on.
    case kMobilePitchBend:
        out.SetPitchBend(channel, source.value, source.note);
        return true;
    default:
        return false;
    }
}

// The head and the tail both conversions give the song's one track.
MidiTrackData& StartSong(MidiF0Data& song, int resolution, int timeSignature) {
    song.division = resolution;
    song.timeSignatureCode = timeSignature;
    // A track the song already has is reused, so the tempo and the events are appended behind what
    // it holds.
    if (!song.track)
        song.track = std::make_unique<MidiTrackData>(MidiTrackData::WithState(kTrackStateNotes));
    return *song.track;
}

// Has to run after the last append, since it compacts the track before making sure of the end
// meta. Its result becomes that of the whole conversion, so a missing place for the end meta also
// gives 0.
int FinishSong(MidiF0Data& song) {
    MidiTrackData& track = *song.track;
    track.Compact();
    int ended = track.EnsureEndOfTrack();
    track.state = kTrackStateNotes;
    song.state = kTrackStateNotes;
    return ended;
}

} // namespace

// Walks the whole list and appends one event to the voice for each one met. Those of other
// channels go in as deleted events with their delta, and RemoveDeleted clears them at the end. The
// voice is not emptied first.
void MobileTrackData::ExtractChannel(int channel, MobileChanelData& voice, int keepNotes) const {
    bool drums = false;
    int key = -1;
    for (const MidiEvent& event : events_) {
        MusicEvent copy = MusicEvent::WithDelta(event.delta);
        copy.type = kEventDeleted;
        if (event.channel == channel) {
            if (IsMobileNote(event)) {
                copy.CopyFrom(event);
                // The key comes from the last program met after a drum mark. Mark 1, program 38,
                // note 60 gives note 38 when keepNotes is 0; with no such program yet, the note
                // stays 60.
                if (drums && keepNotes == 0 && key >= 0)
                    copy.note = key;
            } else if (IsMobileMeta(event, kMobileProgramChange)) {
                copy.CopyFrom(event);
                if (drums)
                    key = event.value;
            } else if (IsMobileMeta(event, kMobileKindMark)) {
                copy.CopyFrom(event);
                // 0 is the melody mark that every melody channel carries; only other values are wrong.
                if (event.value == 1)
                    drums = true;
                else if (event.value == 0)
                    drums = false;
                else
                    ShowError(kTrackListError);
            } else if (IsMobileMeta(event, kMobilePitchBend) || IsMobileMeta(event, kMobileBendRange) ||
                       IsMobileMeta(event, kMobileVolume) || IsMobileMeta(event, kMobilePan)) {
                copy.CopyFrom(event);
            }
        }
        // A full voice ends the walk without a report; it keeps the events that fitted.
        if (voice.AppendEvent(copy) == 0)
            break;
    }
    voice.RemoveDeleted();
}

// Needs two passes. The first finds the channels a melody on 9 could move to, which must be known
// before its first event is converted; the second converts and follows the kind marks as they
// come.
int MobileTrackData::ToMidiSong(MidiF0Data& song, int resolution, int timeSignature, int tempo) {
    MidiTrackData& track = StartSong(song, resolution, timeSignature);
    if (track.AppendTempo(tempo) == 0)
        return 0;
    ConversionNotices notices;
    // Where a melody on channel 9 can go: the drum channels, which move to 9, then the empty ones.
    std::vector<int> freeChannels;
    std::bitset<kPlayerChannels> hasEvents;
    for (const MidiEvent& event : events_) {
        if (event.channel == kNoChannel)
            continue;
        if (!IsPlayerChannel(event.channel)) {
            notices.Show(kTrackListError);
            continue;
        }
        hasEvents.set(event.channel);
        // The search keeps a channel with several drum marks from being listed twice.
        if (IsMobileMeta(event, kMobileKindMark) && event.value == 1 &&
            std::find(freeChannels.begin(), freeChannels.end(), event.channel) == freeChannels.end())
            freeChannels.push_back(event.channel);
    }
    // Drum channels stand ahead of the empty ones. With events on 0, 3 and 9 and a drum mark only
    // on 3, the list is 3, 1, 2, 4 and so on: the melody on 9 goes to 3, while the drums of 3 go
    // to 9.
    for (int c = 0; c < kPlayerChannels; ++c) {
        if (!hasEvents.test(c))
            freeChannels.push_back(c);
    }

    std::bitset<kPlayerChannels> drumMarked;
    std::array<int, kPlayerChannels> drumKey;
    // -1 stands for no key yet, and the note then keeps its own number. Key 0 is a real key, hence
    // the test for >= 0.
    drumKey.fill(-1);
    auto convert = [&](const MidiEvent& event, int source, int target, bool drums) {
        MidiEvent out = Deleted(event.delta);
        // Also a melody on 9 with no channel left to go to.
        if (!IsPlayerChannel(target) && (target != kNoChannel || IsChannelEvent(event)))
            return out;
        int note = drums && drumKey[source] >= 0 ? drumKey[source] : event.note;
        if (ConvertShared(event, target, note, notices, out))
            return out;
        switch (event.subType) {
        // On a drum channel a program is no program change but the key for the notes that follow:
        // after program 38, a note 60 on that source channel sounds as 38. Keys are held by source
        // channel, so several drum channels sharing channel 9 do not disturb each other.
        case kMobileProgramChange:
            if (!drums)
                SetProgramChange(out, target, event.value);
            else
                drumKey[source] = event.value;
            break;
        case kMobileKindMark:
            // Takes effect from the next event on, because the loop below works out drums and
            // target before it calls convert. A value other than 1 turns the channel back to
            // melody.
            drumMarked.set(source, event.value == 1);
            break;
        case kMobileMasterVolume:
            // Its time stays with the events after it.
            track.InsertMasterVolume(event.value);
            break;
        default:
            notices.Show(kTrackListUndefinedCommand);
            break;
        }
        return out;
    };
    for (const MidiEvent& event : events_) {
        int source = event.channel;
        bool drums = IsPlayerChannel(source) && drumMarked.test(source);
        int target = drums ? kDrumChannel : source;
        // Only channel 9 is ever moved, so taking the front without removing it gives all its
        // melody events the same target. With nothing free the target is -1 and convert drops
        // them, leaving their deltas.
        if (!drums && source == kDrumChannel) {
            if (freeChannels.empty())
                ShowUnplayedVoices();
            target = freeChannels.empty() ? -1 : freeChannels.front();
        }
        if (track.Append(convert(event, source, target, drums)) < 0)
            return 0;
    }
    return FinishSong(song);
}

// Needs one pass only, since no channel moves and no drum key is tracked: notes keep their numbers
// and programs stay program changes on whatever channel they are.
int MobileTrackData::ToMidiSongKeepingChannels(MidiF0Data& song, int resolution, int timeSignature,
                                               int tempo) {
    MidiTrackData& track = StartSong(song, resolution, timeSignature);
    if (track.AppendTempo(tempo) == 0)
        return 0;
    ConversionNotices notices;
    auto convert = [&](const MidiEvent& event) {
        MidiEvent out = Deleted(event.delta);
        int channel = event.channel;
        if (channel != kNoChannel && !IsPlayerChannel(channel))
            notices.Show(kTrackListError);
        if (!IsPlayerChannel(channel) && (channel != kNoChannel || IsChannelEvent(event)))
            return out;
        if (ConvertShared(event, channel, event.note, notices, out))
            return out;
        switch (event.subType) {
        case kMobileProgramChange:
            SetProgramChange(out, channel, event.value);
            break;
        case kMobileMasterVolume:
            // The volume is inserted before this event's own delta is appended, so a nonzero delta
            // cannot hold it back; such a place is reported.
            if (event.delta != 0)
                notices.Show(kTrackListMasterVolumePlace);
            track.InsertMasterVolume(event.value);
            break;
        case kMobileKindMark:
            notices.Show(kTrackListError);
            break;
        // Known metas without a MIDI event here: they pass without a notice and leave only their
        // delta.
        case kMobileLoopMarker:
        case kMobileExpression:
        case kMobileMasterVolumeSysEx:
        case kMobileMetaNothing71:
            break;
        default:
            notices.Show(kTrackListUndefinedCommand);
            break;
        }
        return out;
    };
    for (const MidiEvent& event : events_) {
        // A bend range goes around convert, because the track appends it itself and takes the
        // delta directly. The two calls report failure differently, 0 against a negative number,
        // and are brought to one form here.
        int added = IsMobileMeta(event, kMobileBendRange) && IsPlayerChannel(event.channel)
                        ? track.AppendPitchBendRange(event.delta, event.channel, event.value)
                        : (track.Append(convert(event)) >= 0 ? 1 : 0);
        if (added == 0)
            return 0;
    }
    return FinishSong(song);
}

} // namespace zep
