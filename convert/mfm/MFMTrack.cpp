/*
 * Brings a merged track into a form the encoder can write without further checks. The constructor
 * works out which channels are drums, and Prepare then runs a fixed chain: cut long notes, settle
 * the deltas of controls, drop marks, drop what has no coding, and split long rests. Most steps
 * only mark events as deleted, and one sweep near the end removes them.
 */
#include "convert/mfm/MFMTrack.h"

#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiTrackEdits.h"
#include "convert/mfm/MFMNoteCoding.h"
#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kFullMasterVolume = 127;

} // namespace

bool MFMTrack::IsCodedMeta(const MidiEvent& event) {
    if (event.type != kEventMeta)
        return false;
    // The first four codes are written with a channel in the top two bits of a byte, so their
    // channel must be 0..3. The others belong to no channel and pass with any.
    switch (event.subType) {
    case kMobileProgramChange:
    case kMobileVolume:
    case kMobilePan:
    case kMobilePitchBend:
        return event.channel >= 0 && event.channel < kMFMTrackChannels;
    case kMobileTempo:
    case kMFMLongDelta:
    case kMFMCode81:
    case kMFMCode82:
        return true;
    default:
        return false;
    }
}

MFMTrack::MFMTrack(int index, MFiNotices& notices) : trackIndex(index), notices_(&notices) {}

// A channel is melody until one of its marks says drum; either sort of mark is enough. The drum
// channel of the third track is set last and needs no mark.
MFMTrack::MFMTrack(const MobileTrackData& merged, int index, MFiNotices& notices)
    : events(merged), trackIndex(index), notices_(&notices) {
    for (int c = 0; c < kMFMTrackChannels; ++c)
        channelKinds[c] = kMobileChannelMelody;
    for (int i = 0; i < events.EventCount(); ++i) {
        const MidiEvent& event = events.Event(i);
        if (event.channel < 0 || event.channel >= kMFMTrackChannels)
            continue;
        if ((IsMobileMeta(event, kMobileKindMark) && event.value == 1) ||
            (IsMobileMeta(event, kMobileDrumMark) && event.value == kMobileDrumMarkValue))
            channelKinds[event.channel] = kMobileChannelDrum;
    }
    if (trackIndex == kMFMDrumTrack)
        channelKinds[kMFMDrumLocalChannel] = kMobileChannelDrum;
}

void MFMTrack::ShowError() {
    notices_->Show(ErrorCodeText(kMFMErrorCode));
}

bool MFMTrack::IsDrum(int channel) const {
    return channel >= 0 && channel < kMFMTrackChannels && channelKinds[channel] == kMobileChannelDrum;
}

// The order matters. Marks go before the uncodable events because they have no coding either and
// would each raise the error. The kinds they stand for were read in the constructor, so nothing
// here needs them any more.
void MFMTrack::Prepare() {
    CutLongNotes(events);
    HandControlDeltasOn();
    DeleteMarks();
    DeleteUncodable();
    events.RemoveDeleted();
    // Last, so that no later step joins deltas past the long-delta events.
    SplitLongDeltas();
}

// Moves the waiting time of a control into an empty event of its own. A volume with delta 30
// becomes a volume with delta 0 and an empty event of 30, so the sum, and with it the time of all
// later events, stays the same.
void MFMTrack::HandControlDeltasOn() {
    for (int i = 0; i < events.EventCount(); ++i) {
        MidiEvent& event = events.Event(i);
        // A tempo sets the pace of all that follows, so it keeps its own time, as a bend does.
        if (event.type != kEventMeta || event.delta == 0 || event.subType == kMobilePitchBend ||
            event.subType == kMobileTempo)
            continue;
        MidiEvent empty = MidiEvent::WithDelta(event.delta);
        if (event.subType == kMFiLoopPoint && event.value == 1) {
            // A loop end keeps its time.
            event.delta = 0;
            events.InsertEventAt(i, kInsertInFront, std::move(empty));
        } else {
            // Cleared before the insert, which may move the events and leave the reference
            // pointing elsewhere.
            event.delta = 0;
            events.InsertEventAt(i, 0, std::move(empty));
        }
        // Steps over the second event of the pair just made.
        ++i;
    }
}

void MFMTrack::DeleteMarks() {
    for (int i = 0; i < events.EventCount(); ++i) {
        MidiEvent& event = events.Event(i);
        if (event.type != kEventMeta)
            continue;
        const int code = event.subType;
        // The drum marks have been read into the kinds. MFM has no master volume, and one at full,
        // which the song gets when it had none, changes nothing.
        const bool drumMark = code == kMobileDrumMark && event.value == kMobileDrumMarkValue;
        // A master volume other than full stays here and is then removed by DeleteUncodable, which
        // shows the error for it.
        const bool fullMasterVolume = (code == kMobileMasterVolumeSysEx || code == kMobileMasterVolume) &&
                                      event.value == kFullMasterVolume;
        if (code == kMobileKindMark || drumMark || fullMasterVolume || code == kMobileEndOfTrack ||
            code == kMFiNop ||
            (trackIndex == kMFMDrumTrack && code == kMobileProgramChange &&
             event.channel == kMFMDrumLocalChannel))
            event.type = kEventDeleted;
    }
}

// After this, each event left is a note whose key or pitch has a code, or a meta event that
// EncodeBody has a case for.
void MFMTrack::DeleteUncodable() {
    for (int i = 0; i < events.EventCount(); ++i) {
        MidiEvent& event = events.Event(i);
        if (event.type == kEventDeleted)
            continue;
        if (IsMobileNote(event) && IsDrum(event.channel)) {
            const int key = MFMDrumKey(event.note);
            if (key >= 0) {
                event.note = key;
                continue;
            }
            // Drum keys without a place show the error once however many there are; the other
            // uncodable events ask for it each time.
            if (notices_->TakeOnce(MFiNotices::DrumRange255))
                ShowError();
            event.type = kEventDeleted;
            continue;
        }
        // Only the yes or no is used here; EncodeBody works the code out again when it writes.
        MFiNoteCode code;
        const bool codable = IsMobileNote(event) ? event.channel >= 0 && event.channel < kMFMTrackChannels &&
                                                       MFMMelodyNoteCode(event.note, code)
                                                 : IsCodedMeta(event);
        if (!codable) {
            ShowError();
            event.type = kEventDeleted;
        }
    }
}

void MFMTrack::SplitLongDeltas() {
    for (int i = 0; i < events.EventCount(); ++i) {
        MidiEvent& event = events.Event(i);
        if (event.delta <= kMFiMaxDelta)
            continue;
        // One long delta holds 255 x 256 ticks; a longer rest takes several.
        const int value = std::min(event.delta / 256, 255);
        event.delta -= value * 256;
        events.InsertEventAt(i, kInsertInFront, MFiMeta(0, kNoChannel, kMFMLongDelta, value));
        // Makes the loop visit the same event again, now one place further on, until its rest fits
        // one byte. The inserted event has delta 0 and is passed over.
        --i;
    }
}

} // namespace zep
