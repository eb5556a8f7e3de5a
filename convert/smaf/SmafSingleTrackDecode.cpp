#include "convert/smaf/SmafSingleTrackSequence.h"

#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"
#include "music/common/ByteReader.h"
#include "music/midi/MetaTypes.h"

#include <vector>

namespace zep {

namespace {

constexpr int kDefaultVelocity = 64;
// Registered parameters as 101 << 7 | 100: 0/0 the pitch-bend range; 127/127 none chosen, as at the
// start and after a reset of all controllers.
constexpr int kBendRangeRpn = 0;
constexpr int kNoRpn = 0x3FFF;
constexpr int kControlDataEntryLsb = 38;
constexpr int kControlNrpnLsb = 98;
constexpr int kControlNrpnMsb = 99;
constexpr int kControlResetAll = 121;

// Controllers that change nothing a ringtone keeps: bank select, modulation, expression, the sustain
// pedal and the channel-mode messages.
bool IsPassedOverController(int controller) {
    return controller == 0 || controller == 1 || controller == 11 || controller == 32 || controller == 64 ||
           (controller >= 120 && controller <= 127);
}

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
    // The parameter each channel's data entry sets, as 101 and 100 chose it.
    std::array<int, kSmafSingleTrackChannels> rpns;
    rpns.fill(kNoRpn);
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
            if (controller == kControlVolume)
                track.AppendMeta(delta, ch, kMobileVolume, value);
            else if (controller == kControlPan)
                track.AppendMeta(delta, ch, kMobilePan, value);
            else if (controller == kControlDataEntry && rpns[ch] == kBendRangeRpn)
                track.AppendMeta(delta, ch, kMobileBendRange, value);
            else {
                if (controller == kControlRpnMsb) {
                    rpns[ch] = value << 7 | (rpns[ch] & 0x7F);
                } else if (controller == kControlRpnLsb) {
                    rpns[ch] = (rpns[ch] & ~0x7F) | value;
                } else if (controller == kControlResetAll) {
                    rpns[ch] = kNoRpn;
                } else if (controller == kControlNrpnLsb || controller == kControlNrpnMsb) {
                    // A non-registered parameter takes the data entries that follow.
                    rpns[ch] = kNoRpn;
                    fault();
                } else if (controller != kControlDataEntry && controller != kControlDataEntryLsb &&
                           !IsPassedOverController(controller)) {
                    // A data entry of another parameter sets nothing a ringtone keeps, nor does the
                    // fine part of any (a bend range is kept in whole semitones); other controllers
                    // are noticed.
                    fault();
                }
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
