/*
 * Rebuilds a track's event list from one chunk, reading a delta and then either a note or an FF
 * control until the chunk is used up. The channel kinds come from a table shared by all tracks and
 * changes go back into it, so tracks must be parsed in file order for a later one to see what an
 * earlier one set. Problems are reported through the notices while reading goes on as far as the
 * bytes allow. Once all events are in, notes that were split are merged.
 */
#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiNoteCoding.h"
#include "convert/mfi/MFiTempo.h"
#include "convert/mfi/MFiTrack.h"
#include "convert/mfi/MFiTrackEdits.h"
#include "music/common/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace zep {

namespace {

// The bytes of an exclusive event after its delta, FF, F0 and first data byte.
constexpr size_t kExclusiveRest = 42;

// Besides steering the note merge, this list feeds HasPlainDrumCodes, so adding a model here also
// changes how its drum notes are decoded.
bool IsMergedByPitch(MFiModel model) {
    return model == kMFiDocomo32Voice || model == kMFiDocomo32VoiceF || model == kMFiDocomo32VoiceP211 ||
           model == kMFiDocomo16VoicePcm || model == kMFiDocomo64Voice;
}

bool HasPlainDrumCodes(MFiModel model) {
    return model == kMFiDocomo16Voice || model == kMFiDocomo16VoiceF || IsMergedByPitch(model);
}

} // namespace

// Returns the bytes taken, header included and never more than were given. The kinds table is both
// input and output.
int MFiTrack::Parse(std::span<const uint8_t> bytes, int index, MFiModel fileModel,
                    std::array<int, kMFiChannels>& kinds) {
    notices_->ClearOnce();
    trackIndex = std::clamp(index, 0, kMFiMaxTracks - 1);
    model = fileModel;
    timebase = kMFiUnsetTimebase;
    // The list is replaced before the kinds are copied in, because events.kind is part of it.
    events = MobileTrackData();
    channelKinds.fill(kMobileChannelUnset);
    for (int c = 0; c < kMFiTrackChannels; ++c) {
        // The shared table is indexed across the file: local channel 1 of track 2 is entry 2 * 4 +
        // 1 = 9.
        channelKinds[c] = kinds[trackIndex * kMFiTrackChannels + c];
        events.kind[c] = channelKinds[c];
    }
    // E1 sets the bank and a later E0 uses it, so it has to be remembered per channel; without an
    // E1 it stays 0.
    std::array<int, kMFiTrackChannels> bank{};

    ByteReader in(bytes);
    char magic[4] = {};
    in.bytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(magic), sizeof magic));
    // A wrong magic is reported but doesn't stop the parse.
    if (std::memcmp(magic, kMFiTrackMagic, sizeof magic) != 0)
        notices_->Track(kMFiTrackBadId);
    const uint32_t declared = in.u32be();
    ByteReader chunk = in.Chunk(declared);
    // A chunk that claims more than the file holds is read as far as it goes.
    if (in.failed() || chunk.size() < declared)
        notices_->Track(kMFiTrackError);

    const bool threeByte = !HasTwoByteNotes(model);
    // The kind is held twice, in channelKinds for decoding and in events.kind with the list, and
    // both must change together.
    auto setKind = [&](int channel, int kind) {
        channelKinds[channel] = kind;
        events.kind[channel] = kind;
    };
    while (chunk.remaining() > 0) {
        const int delta = chunk.u8();
        const int b1 = chunk.u8();
        if (b1 != 0xFF) {
            const int length = chunk.u8();
            const int b3 = threeByte ? chunk.u8() : 0;
            if (chunk.failed())
                break;
            // A first byte of 133 is channel 2 with code 5.
            const int ch = b1 >> 6;
            const MFiNoteCode read{b1 & 0x3F, b3 & 3};
            const bool drum = channelKinds[ch] == kMobileChannelDrum;
            // The melody reading is the starting point, and a channel with no usable kind keeps it
            // after being reported.
            int note = read.code + kMFiMelodyBase;
            if (drum && HasPlainDrumCodes(model)) {
                note = read.code + kMFiDrumBase;
            } else if (drum && model == kMFiPmdFourTracks) {
                if (!Drum255Note(read, note) && notices_->TakeOnce(MFiNotices::DrumRange255))
                    notices_->Track(kMFiTrackInternal);
            } else if (channelKinds[ch] != kMobileChannelMelody || drum) {
                notices_->Track(kMFiTrackChannelKind);
            }
            // Two-byte notes carry no velocity, so they all get this one.
            int velocity = 100;
            if (threeByte) {
                // A third byte of 201 gives 201 / 4 * 2 = 100 and octave code 1.
                velocity = (b3 / 4) * 2;
                // Drum255Note has already been given the octave bits, so shifting by them again
                // would move the drum to another note.
                if (!(drum && model == kMFiPmdFourTracks))
                    note += 12 * OctaveShift(read.octave);
            }
            events.AppendNote(delta, ch, note, length, velocity);
            continue;
        }
        const int status = chunk.u8();
        const int d = chunk.u8();
        if (chunk.failed())
            break;
        const int ch = d / 64;
        switch (status) {
        case 0xB0:
            events.AppendMeta(delta, kNoChannel, kMobileMasterVolume, d);
            break;
        case 0xBA: {
            const int n = d / 8;
            // Five bits of channel number reach 31, so the range is checked before kinds is
            // indexed.
            if (n >= kMFiChannels) {
                notices_->Track(kMFiTrackBadValue);
            } else {
                const int kind = (d & 1) ? kMobileChannelDrum : kMobileChannelMelody;
                // Data 73 means channel 9 as drum, which is local channel 1 of track 2. Other
                // tracks get the change through kinds when their turn comes.
                if (n / kMFiTrackChannels == trackIndex)
                    setKind(n % kMFiTrackChannels, kind);
                kinds[n] = kind;
            }
            events.AppendCopy(MFiMeta(delta, kMFiAssignmentChannel, kMFiChannelAssignment, d));
            break;
        }
        case 0xC3:
        case 0xC4:
            timebase = status == 0xC3 ? kMFiTimebase48 : kMFiSongResolution;
            // Zero is kept away from MFiTempoOfByte; the blank holds its place in time.
            if (d == 0) {
                notices_->Track(kMFiTrackUnsupportedTempo);
                events.AppendBlank(delta);
            } else {
                events.AppendMeta(delta, kNoChannel, kMobileTempo, MFiTempoOfByte(d));
            }
            break;
        // These leave no content in the list, but the blank keeps the delta.
        case 0xD0:
        case 0xDC:
        case 0xDD:
        case 0xDE:
            events.AppendBlank(delta);
            break;
        case 0xDF:
        case 0xE8:
        case 0xE9:
            break;
        case 0xE0:
            // With bank 1, data 70 on channel 1 gives 64 + 6 = program 70.
            events.AppendMeta(delta, ch, kMobileProgramChange, bank[ch] * 64 + d % 64);
            break;
        case 0xE1:
            bank[ch] = d & 1;
            events.AppendBlank(delta);
            break;
        // Six bits are doubled back to the 0..127 scale, so results are even and reach 126 at
        // most.
        case 0xE2:
            events.AppendMeta(delta, ch, kMobileVolume, (d % 64) * 2);
            break;
        case 0xE3:
            events.AppendMeta(delta, ch, kMobilePan, (d % 64) * 2);
            break;
        case 0xE4:
            events.AppendMeta(delta, ch, kMobilePitchBend, (d % 64) * 2);
            break;
        case 0xE5:
            if (d % 16 == kDrumChannel) {
                setKind(ch, kMobileChannelDrum);
                events.AppendMeta(delta, ch, kMobileKindMark, 1);
            } else {
                notices_->Track(kMFiTrackBadDrumSetting);
                events.AppendMeta(delta, ch, kMobileKindMark, 0);
            }
            break;
        case 0xE7:
            events.AppendMeta(delta, ch, kMFiBendRange, d % 64);
            break;
        case 0xF0:
            chunk.skip(kExclusiveRest);
            events.AppendBlank(delta);
            break;
        case 0xFF: {
            // The size is big-endian, with the data byte already read as its high half: 01 then 02
            // is 258 bytes to skip.
            const size_t size = static_cast<size_t>(d) * 256 + chunk.u8();
            chunk.skip(size);
            events.AppendBlank(delta);
            break;
        }
        default:
            if (status >= 0xC0 && status <= 0xCF)
                notices_->Track(kMFiTrackUnsupportedTempo);
            else if (status == 0xB1)
                notices_->Track(kMFiTrackUnknownEvent);
            else if (status == 0xE6)
                notices_->Track(kMFiTrackError);
            else if (status == 0xF1)
                notices_->Track(kMFiTrackBadVibrato);
            else
                notices_->Track(kMFiTrackBadEvent);
            // The event goes, its time stays.
            events.AppendBlank(delta);
            break;
        }
    }
    // This also covers an event cut off in the middle, where the loop was left early.
    if (chunk.failed())
        notices_->Track(kMFiTrackError);
    length = static_cast<int>(std::min(bytes.size(), size_t{kMFiTrackHeaderSize} + chunk.position()));
    MergeSplitNotes();
    return length;
}

// PmdEventReader::Read calls this too, after its tracks are filled. It needs the complete event
// list and the final channel kinds.
void MFiTrack::MergeSplitNotes() {
    MergeOverlappingNotes(events, std::span<const int>(channelKinds.data(), kMFiTrackChannels),
                          IsMergedByPitch(model));
}

} // namespace zep
