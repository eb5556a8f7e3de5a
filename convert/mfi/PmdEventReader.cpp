/*
 * Splits one chunk of fixed four-byte records over four tracks. Each record's delta is added to
 * the waiting time of every track, and an event appended to a track takes that track's whole sum.
 * Part numbers in the records lead to channels through a small table that E5 rewrites, and SlotOf
 * then turns a channel, or a drum note, into a track and local channel. At the end each track has
 * its split notes merged, gets the chunk's timebase and is rescaled to the song's resolution.
 */
#include "convert/mfi/PmdEventReader.h"

#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiNoteCoding.h"
#include "convert/mfi/MFiTempo.h"
#include "convert/mfi/MFiTrackEdits.h"
#include "music/common/ByteReader.h"

#include <algorithm>

namespace zep {

namespace {

// C4, C7 and CF aren't listed and take the default of 96. The caller passes nothing outside C0 to
// CF.
int TimebaseOfStatus(int status) {
    switch (status) {
    case 0xC0:
        return 6;
    case 0xC1:
        return 12;
    case 0xC2:
        return 24;
    case 0xC3:
        return 48;
    case 0xC5:
        return 192;
    case 0xC6:
        return 384;
    case 0xC8:
        return 15;
    case 0xC9:
        return 30;
    case 0xCA:
        return 60;
    case 0xCB:
        return 120;
    case 0xCC:
        return 240;
    case 0xCD:
        return 480;
    case 0xCE:
        return 960;
    default:
        return 96;
    }
}

} // namespace

PmdEventReader::PmdEventReader(std::array<std::unique_ptr<MFiTrack>, kMFiMaxTracks>& tracks, MFiModel model,
                               MFiNotices& notices)
    : tracks_(tracks), model_(model), notices_(notices) {}

// The delta passed in is ignored. If records with deltas 10 and 20 go to tracks 0 and 1, track 1's
// event gets 30.
void PmdEventReader::Append(int track, MidiEvent event) {
    event.delta = ToDelta(pending_[track]);
    pending_[track] = 0;
    tracks_[track]->events.AppendCopy(event);
}

// Callers may leave the channel at 0, since it is set here from the slot: slot 6 is local channel
// 2 of track 1.
void PmdEventReader::AppendToSlot(int slot, MidiEvent event) {
    if (IsChannelEvent(event))
        event.channel = slot % kMFiTrackChannels;
    Append(slot / kMFiTrackChannels, std::move(event));
}

int PmdEventReader::SlotOf(int channel, int drumNote) {
    for (size_t s = 0; s < slots_.size(); ++s) {
        // A melody channel matches on its number alone, while on the drum channel each note has
        // its own slot: notes 40 and 42 take two. Drum events without a note share the slot held
        // under -1.
        if (slots_[s].channel == channel && (channel != kDrumChannel || slots_[s].drumNote == drumNote))
            return static_cast<int>(s);
    }
    if (static_cast<int>(slots_.size()) >= kMaxSlots) {
        // Four tracks of four channels are all there is: what needs a seventeenth goes.
        if (!fullShown_)
            notices_.Data(kMFiDataTooManyChannels);
        fullShown_ = true;
        return -1;
    }
    // The slot number is the index in slots_, and entries are never removed during a read, so it
    // stays good for later events.
    const int slot = static_cast<int>(slots_.size());
    slots_.push_back({channel, drumNote});
    MFiTrack& track = *tracks_[slot / kMFiTrackChannels];
    const int local = slot % kMFiTrackChannels;
    const bool drum = channel == kDrumChannel;
    track.channelKinds[local] = drum ? kMobileChannelDrum : kMobileChannelMelody;
    track.events.kind[local] = track.channelKinds[local];
    // The mark goes in without Append, so the track's waiting time isn't used up and still reaches
    // the next event.
    if (drum)
        track.events.AppendCopy(MFiMeta(0, local, kMobileKindMark, 1));
    return slot;
}

// Everything left from an earlier read is reset here, the tracks included, so pointers to the old
// tracks are no longer valid.
int PmdEventReader::Read(std::span<const uint8_t> bytes) {
    for (int k = 0; k < kMFiMaxTracks; ++k)
        tracks_[k] = std::make_unique<MFiTrack>(k, model_, &notices_);
    pending_.fill(0);
    slots_.clear();
    fullShown_ = false;
    std::array<int, kMFiTrackChannels> parts = {0, 1, 2, 3};
    // Banks are kept by channel, not by part, so they survive a part being given to another
    // channel.
    std::array<int, kMFiChannels> bank{};
    int timebase = kMFiUnsetTimebase;

    ByteReader in(bytes);
    // The four magic bytes are passed over without being compared.
    in.skip(4);
    const uint32_t declared = in.u32be();
    // Reading stops at the chunk's own end, or at the file's when the chunk claims more.
    ByteReader chunk = in.Chunk(declared);
    bool cut = in.failed() || chunk.size() < declared;
    while (chunk.remaining() > 0) {
        const int delta = chunk.u8();
        const int b1 = chunk.u8();
        const int b2 = chunk.u8();
        const int b3 = chunk.u8();
        if (chunk.failed()) {
            cut = true;
            break;
        }
        // All tracks advance together, because it isn't known yet which one this event goes to, if
        // any.
        for (int64_t& ticks : pending_)
            ticks += delta;
        if (b1 != 0xFF) {
            const int channel = parts[b1 / 64];
            const MFiNoteCode read{b1 % 64, b3 & 3};
            int note = read.code + kMFiMelodyBase + 12 * OctaveShift(read.octave);
            if (channel == kDrumChannel && !Drum255Note(read, note) &&
                notices_.TakeOnce(MFiNotices::DrumRange255))
                notices_.Track(kMFiTrackInternal);
            // The note must be decoded first, because on the drum channel it chooses the slot.
            // When no slot is left the note is dropped, but its time stays in pending_.
            const int slot = SlotOf(channel, channel == kDrumChannel ? note : -1);
            if (slot >= 0)
                AppendToSlot(slot, MFiNote(note, b2, (b3 / 4) * 2));
            continue;
        }
        const int channel = parts[b3 / 64];
        auto toSlot = [&](int code, int value) {
            const int slot = SlotOf(channel, -1);
            if (slot >= 0)
                AppendToSlot(slot, MFiMeta(0, 0, code, value));
        };
        if (b2 >= 0xC0 && b2 <= 0xCF) {
            // The last such status sets the timebase for the whole chunk, even where its tempo
            // byte is zero.
            timebase = TimebaseOfStatus(b2);
            if (b3 == 0)
                notices_.Track(kMFiTrackUnsupportedTempo);
            else
                Append(0, MFiMeta(0, kNoChannel, kMobileTempo, MFiTempoOfByte(b3)));
            continue;
        }
        switch (b2) {
        case 0xB0:
            // Events without a channel all go to track 0.
            Append(0, MFiMeta(0, kNoChannel, kMobileMasterVolume, b3));
            break;
        case 0xD0:
            Append(0, MFiMeta(0, kNoChannel, kMFiLoopPoint, b3 % 64));
            break;
        case 0xDE:
            Append(0, MidiEvent::WithDelta(0));
            break;
        case 0xDF:
            break;
        case 0xE1:
            bank[channel] = b3 & 1;
            break;
        case 0xE0:
            if (channel != kDrumChannel)
                toSlot(kMobileProgramChange, bank[channel] * 64 + b3 % 64);
            break;
        case 0xE2:
            if (channel != kDrumChannel)
                toSlot(kMobileVolume, (b3 % 64) * 2);
            break;
        case 0xE3:
            toSlot(kMobilePan, b3 != 0 ? 1 : 0);
            break;
        case 0xE4: {
            const int slot = SlotOf(channel, -1);
            if (slot >= 0)
                AppendToSlot(slot, MidiEvent::WithDelta(0));
            break;
        }
        case 0xE5:
            // Data 137 gives part 2 to channel 9, since 137 / 64 is 2 and 137 % 16 is 9. The
            // remainder also keeps the channel within the bank table.
            parts[b3 / 64] = b3 % 16;
            break;
        default:
            notices_.Data(kMFiDataUndefinedEvent);
            break;
        }
    }
    if (cut)
        notices_.Track(kMFiTrackError);
    for (std::unique_ptr<MFiTrack>& track : tracks_) {
        track->MergeSplitNotes();
        // The timebase must be in place before Rescale converts the track from it. A chunk without
        // a tempo status gets kMFiUntimedTimebase.
        track->timebase = timebase == kMFiUnsetTimebase ? kMFiUntimedTimebase : timebase;
        track->Rescale(kMFiSongResolution);
    }
    return static_cast<int>(std::min(bytes.size(), size_t{kMFiTrackHeaderSize} + chunk.position()));
}

} // namespace zep
