/*
 * Codes events for the PMD model, where one track carries up to sixteen channels through four
 * parts. PrepareForPmd rearranges the event list once, and EncodePmd then codes one event at a
 * time, putting any change of part into a prefix that Encode writes in front of the body. The
 * current assignment lives in pmdParts_, which Encode resets, so events must be coded in list
 * order.
 */
#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiNoteCoding.h"
#include "convert/mfi/MFiTempo.h"
#include "convert/mfi/MFiTrack.h"

#include <algorithm>

namespace zep {

namespace {

void Control(std::vector<uint8_t>& body, int status, int data) {
    body.insert(body.end(), {0xFF, static_cast<uint8_t>(status), static_cast<uint8_t>(data & 0xFF)});
}

} // namespace

void MFiTrack::PrepareForPmd() {
    // The drums belong where the writer announces them as channel 9; a melody on 9 must leave it.
    if (events.IsDrumChannel(kDrumChannel) == 0) {
        for (int c = 0; c < kMFiChannels; ++c) {
            if (c == kDrumChannel)
                continue;
            if (events.IsDrumChannel(c) == 1) {
                events.SwapChannels(c, kDrumChannel);
            } else if (events.HasChannel(c) == 0) {
                events.MoveChannel(kDrumChannel, c);
                break;
            }
        }
    }
    // The kinds are copied only now because the channel moves above can change them.
    for (int c = 0; c < kMFiChannels; ++c)
        channelKinds[c] = events.kind[c];
    for (int i = 0; i < events.EventCount(); ++i) {
        // Marks for melody channels have no bytes of their own here. They are just flagged, as
        // removing them now would shift the indexes used below.
        MidiEvent& event = events.Event(i);
        if (IsMobileMeta(event, kMobileKindMark) && event.value != 1)
            event.type = kEventDeleted;
    }
    // The first tempo goes to the first note after it, at that note's time.
    int tempo = -1;
    for (int i = 0; i < events.EventCount() && tempo < 0; ++i) {
        if (IsMobileMeta(events.Event(i), kMobileTempo))
            tempo = i;
    }
    if (tempo >= 0) {
        // With the first note at delta 12, the copy gets 12 and the note 0, so both fall at the
        // same time. If no note follows, the tempo stays where it is.
        for (int i = tempo + 1; i < events.EventCount(); ++i) {
            MidiEvent& note = events.Event(i);
            if (!IsMobileNote(note))
                continue;
            MidiEvent copy = MidiEvent::CopyOf(events.Event(tempo));
            copy.delta = note.delta;
            // The note's reference is finished with before the insertion below, which may move the
            // events.
            note.delta = 0;
            events.Event(tempo).type = kEventDeleted;
            events.InsertEventAt(i, kInsertInFront, std::move(copy));
            break;
        }
    }
    events.RemoveDeleted();
}

bool MFiTrack::EncodePmd(const MidiEvent& event, std::vector<uint8_t>& prefix, std::vector<uint8_t>& body) {
    const bool channelled = event.channel >= 0 && event.channel < kMFiChannels;
    const int channel = channelled ? event.channel : 0;
    // Channel 9 falls on part 1, so its data bytes start from 64.
    const int part = channel % kMFiTrackChannels;
    const int p = part * 64;
    // Channel 9 on part 1 is announced as 64 + 9 = 73. pmdParts_ keeps the event's own channel
    // even when a drum goes out under kDrumChannel, as the comparison below is made with that.
    auto assignPart = [&] {
        Control(prefix, 0xE5, p + (IsDrum(channel) ? kDrumChannel : channel));
        pmdParts_[part] = channel;
    };
    const bool announced = IsMobileNote(event) || IsMobileMeta(event, kMobileProgramChange) ||
                           IsMobileMeta(event, kMobileVolume);
    // Channels 1 and 5 share part 1, so notes that alternate between them need an announcement
    // every time. Other events don't trigger one.
    if (channelled && announced && pmdParts_[part] != channel) {
        if (channel == kDrumChannel && !IsDrum(channel))
            notices_->Track(kMFiTrackError);
        assignPart();
    }
    if (event.type == kEventDeleted) {
        Control(body, 0xDE, 0x00);
        return true;
    }
    if (IsMobileNote(event)) {
        MFiNoteCode code;
        if (IsDrum(channel)) {
            if (!Drum255NoteCode(event.note, code)) {
                notices_->Track(kMFiTrackError);
                return false;
            }
        } else if (!MelodyNoteCode(event.note, code) && notices_->TakeOnce(MFiNotices::OctaveRange)) {
            // The note is still written after this message, with the code that came back.
            notices_->Show(kMFiOctaveOutOfRange);
        }
        body.push_back(static_cast<uint8_t>(p + code.code));
        body.push_back(static_cast<uint8_t>(std::clamp(event.duration, 0, kMFiMaxDelta)));
        // Velocity 101 is stored as 50 * 4 = 200 plus the octave code, and PmdEventReader gets 100
        // from it.
        body.push_back(static_cast<uint8_t>(std::clamp(event.velocity, 0, 127) / 2 * 4 + code.octave));
        return true;
    }
    if (event.type != kEventMeta) {
        notices_->Track(kMFiTrackBadEventType);
        return false;
    }
    const int value = std::clamp(event.value, 0, 127);
    switch (event.subType) {
    case kMobileProgramChange:
        if (IsDrum(channel)) {
            Control(body, 0xDE, 0x00);
        } else {
            // Program 70 on part 1 gives E1 with 64 + 2 + 1 = 67 and E0 with 64 + 6 = 70, with a
            // zero delta between them.
            Control(body, 0xE1, p + 2 + value / 64);
            body.push_back(0x00);
            Control(body, 0xE0, p + value % 64);
        }
        return true;
    case kMobileKindMark:
        if (channelled && event.value == 1) {
            // The kind is set first because assignPart asks IsDrum which channel number to
            // announce.
            channelKinds[channel] = kMobileChannelDrum;
            prefix.clear();
            assignPart();
        }
        Control(body, 0xDE, 0x00);
        return true;
    case kMFiNop:
        Control(body, 0xDE, 0x00);
        return true;
    case kMobileVolume:
        Control(body, 0xE2, p + value / 2);
        return true;
    case kMobileTempo:
        // The tempo uses the event's own value, because the clamped one would hold every tempo to
        // 127.
        Control(body, 0xC4, MFiTempoByte(event.value, *notices_));
        return true;
    // Pan, bend, loop points and exclusives end here. Encode then writes an empty control, so the
    // time is kept.
    default:
        notices_->Track(kMFiTrackError);
        return false;
    }
}

} // namespace zep
