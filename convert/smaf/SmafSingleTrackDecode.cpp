#include "convert/smaf/SmafSingleTrackSequence.h"

#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"
#include "music/common/ByteReader.h"

#include <vector>

namespace zep {

namespace {

constexpr int kDefaultVelocity = 64;

// The inverse of what the writer writes: 0x80 | (v >> 7), then v & 0x7F.
int ReadTime(ByteReader& in) {
    const int b0 = in.u8();
    if (b0 < 0x80)
        return b0;
    return (b0 & 0x7F) << 7 | (in.u8() & 0x7F);
}

} // namespace

MobileTrackData DecodeSmafSingleTrackEvents(std::span<const uint8_t> body, SmafReadNotices& notices) {
    MobileTrackData track;
    std::array<int, kSmafSingleTrackChannels> last;
    last.fill(kDefaultVelocity);
    ByteReader in(body);
    auto fault = [&notices] { notices.Chunk(kSmafChunkFault); };
    while (in.remaining() > 0) {
        const int delta = ReadTime(in);
        const int status = in.u8();
        if (in.failed())
            break;
        const int ch = status & 0x0F;
        switch (status & 0xF0) {
        case 0x90: {
            const int note = in.u8() & 0x7F;
            last[ch] = in.u8() & 0x7F;
            track.AppendNote(delta, ch, note, ReadTime(in), last[ch]);
            continue;
        }
        case 0x80: {
            const int note = in.u8() & 0x7F;
            track.AppendNote(delta, ch, note, ReadTime(in), last[ch]);
            continue;
        }
        case 0xB0: {
            const int controller = in.u8();
            const int value = in.u8() & 0x7F;
            if (controller == 7)
                track.AppendMeta(delta, ch, kMobileVolume, value);
            else if (controller == 10)
                track.AppendMeta(delta, ch, kMobilePan, value);
            else {
                if (controller != 0 && controller != 1 && controller != 11 && controller != 32 &&
                    controller != 64)
                    fault();
                track.AppendBlank(delta);
            }
            continue;
        }
        case 0xC0:
            track.AppendMeta(delta, ch, kMobileProgramChange, in.u8() & 0x7F);
            continue;
        case 0xA0:
        case 0xD0:
            // Key and channel pressure: their lengths are known, so they are passed over.
            in.skip((status & 0xF0) == 0xA0 ? 2 : 1);
            fault();
            track.AppendBlank(delta);
            continue;
        case 0xE0: {
            MidiEvent bend;
            bend.type = kEventMeta;
            bend.subType = kMobilePitchBend;
            bend.delta = delta;
            bend.channel = ch;
            bend.note = in.u8() & 0x7F;
            bend.value = in.u8() & 0x7F;
            track.AppendCopy(bend);
            continue;
        }
        default:
            break;
        }
        if (status == 0xF0) {
            const size_t length = in.u8();
            std::vector<uint8_t> bytes = {0xF0, static_cast<uint8_t>(length)};
            ByteReader data = in.Chunk(length);
            bytes.resize(2 + data.size());
            data.bytes(std::span<uint8_t>(bytes).subspan(2));
            MidiEvent exclusive;
            exclusive.type = kEventSysEx;
            exclusive.delta = delta;
            exclusive.channel = kNoChannel;
            exclusive.ResizeData(static_cast<int>(bytes.size()));
            exclusive.data.Write(0, bytes);
            exclusive.dataLength = static_cast<int>(bytes.size());
            track.AppendCopy(exclusive);
            continue;
        }
        if (status == 0xFF) {
            const int kind = in.u8();
            if (kind == 0x00) {
                track.AppendBlank(delta);
                continue;
            }
            if (kind == 0x2F && in.u8() == 0x00) {
                track.AppendMeta(delta, kNoChannel, kMobileFormatCode54, 0);
                continue;
            }
        }
        // No length to pass it by: what follows cannot be read.
        fault();
        break;
    }
    return track;
}

} // namespace zep
