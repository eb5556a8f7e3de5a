/*
 * Reads one track chunk back into events, undoing what the encoder packs. The body is a run of
 * four-byte records, a delta and three bytes, so the loop never has to search for the next event.
 * Records that carry no event of their own become blanks, which keeps their delta and so the time
 * of all that follows. When the body is done, overlapping notes are merged.
 */
#include "convert/mfi/MFiTrackEdits.h"
#include "convert/mfm/MFMNoteCoding.h"
#include "convert/mfm/MFMTrack.h"
#include "music/common/ByteReader.h"
#include "music/common/NumberHelpers.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kBendCode = 63;
constexpr int kSlowestBpm = 20;

} // namespace

int MFMTrack::Parse(std::span<const uint8_t> bytes, std::array<int, kMFMChannels>& kinds) {
    ByteReader in(bytes);
    char magic[4] = {};
    // A wrong magic is reported, but the chunk is still read as if it were right.
    in.bytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(magic), sizeof magic));
    if (std::string_view(magic, sizeof magic) != "trac")
        ShowError();
    const uint32_t declared = in.u32be();
    const int base = trackIndex * kMFMTrackChannels;
    for (int c = 0; c < kMFMTrackChannels; ++c)
        kinds[base + c] = kMobileChannelMelody;
    if (trackIndex == kMFMDrumTrack) {
        kinds[base + kMFMDrumLocalChannel] = kMobileChannelDrum;
        // The mark carries the drum kind along with the events, in the form the building
        // constructor looks for.
        events.AppendMeta(0, kMFMDrumLocalChannel, kMobileKindMark, 1);
    }
    // Starts at zero, so a program without a bank control before it falls in 0..63. A bank stays
    // in force for its channel until another replaces it.
    std::array<int, kMFMTrackChannels> bank{};
    ByteReader body = in.Chunk(declared);
    while (body.remaining() >= 4) {
        const int delta = body.u8();
        const int b1 = body.u8();
        const int b2 = body.u8();
        const int b3 = body.u8();
        // 0xFF can't begin a note or bend the encoder writes for channels 0 to 2; for channel 3 it
        // is 3 * 64 + 63, and it is read as a control.
        if (b1 != 0xFF) {
            const int channel = b1 / 64;
            const int code = b1 % 64;
            if (code == kBendCode) {
                events.AppendMeta(delta, channel, kMobilePitchBend, 2 * std::min(b2, 63));
            } else if (b2 == 0) {
                events.AppendBlank(delta);
            } else {
                const int note = kinds[base + channel] == kMobileChannelDrum
                                     ? code
                                     : MFMMelodyNote(MFiNoteCode{code, b3 % 4});
                events.AppendNote(delta, channel, note, b2, b3 / 4 * 2);
            }
            continue;
        }
        const int channel = b3 / 64;
        switch (b2) {
        case 0xB0:
            // Value 2 with delta 188 becomes one blank of 2 * 256 + 188 = 700 ticks.
            events.AppendBlank(b3 * 256 + delta);
            break;
        case 0xBF:
            events.AppendMeta(delta, kNoChannel, kMobileTempo, TempoFromBpm(b3 + kSlowestBpm));
            break;
        case 0xD1:
            bank[channel] = b3 % 64;
            events.AppendBlank(delta);
            break;
        case 0xD2:
            // Joins the two halves: bank 1 and low part 36 give program 1 * 64 + 36 = 100.
            events.AppendMeta(delta, channel, kMobileProgramChange, bank[channel] * 64 + b3 % 64);
            break;
        case 0xD3:
            events.AppendMeta(delta, channel, kMobileVolume, b3 % 64 * 2);
            break;
        case 0xD4:
            events.AppendMeta(delta, channel, kMobilePan, b3 % 64 * 2);
            break;
        default:
            // The end-of-track control comes here too, so its delta stays in the track as a blank.
            events.AppendBlank(delta);
            break;
        }
    }
    // A declared length past the end claims the rest: nothing is read twice.
    length = static_cast<int>(std::min<uint64_t>(uint64_t{kMFMTrackHeaderSize} + declared, bytes.size()));
    MergeSameNotes(kinds);
    return length;
}

void MFMTrack::MergeSameNotes(const std::array<int, kMFMChannels>& kinds) {
    const int base = trackIndex * kMFMTrackChannels;
    channelKinds = kinds;
    // The table covers the whole song, so the span picks out this track's four entries, which
    // match the local channel numbers of the events.
    MergeOverlappingNotes(events, std::span<const int>(kinds.data() + base, kMFMTrackChannels), true);
}

} // namespace zep
