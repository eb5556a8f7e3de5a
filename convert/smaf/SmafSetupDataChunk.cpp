/*
 * Builds, reads and writes the list of voice messages a SMAF file carries for its tones. A chunk
 * starts either from a tone list, where tones are turned into ready byte messages, or from a read
 * body, which Read splits back into such messages. Both ways fill tones, prefix and toneLength,
 * and Write joins the stored messages into body. The constructor that takes a tone list does not
 * touch body, so Write has to run before the chunk goes into a file.
 */
#include "convert/smaf/SmafSetupDataChunk.h"

#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"

#include <algorithm>

namespace zep {

namespace {

constexpr uint8_t k4VoicePrefix[] = {0xFF, 0xF0, 0x05, 0x43, 0x02, 0x80, 0x11, 0xF7};
constexpr int k4VoiceToneLength = 22;
constexpr int k16VoiceToneLength = 21;
constexpr uint8_t kPrefixLength = 0x05;
constexpr uint8_t k16VoiceLength = 0x12;
constexpr uint8_t k4VoiceLength = 0x13;

// The length byte counts what follows it: five fixed bytes, the parameters and the closing F7. So
// 0x12 (18) goes with 12 parameter bytes and makes 3 + 18 = 21 bytes in all, and 0x13 goes with 13
// and makes 22. Change length and parameters together, because Read looks for F7 exactly where the
// length points.
std::vector<uint8_t> ToneMessage(uint8_t length, uint8_t family, int place, uint8_t bank, int program,
                                 std::span<const uint8_t> parameters) {
    std::vector<uint8_t> message = {0xFF,   0xF0,
                                    length, 0x43,
                                    family, static_cast<uint8_t>(place),
                                    bank,   static_cast<uint8_t>(program & 0x7F)};
    message.insert(message.end(), parameters.begin(), parameters.end());
    message.push_back(0xF7);
    return message;
}

} // namespace

SmafSetupDataChunk::SmafSetupDataChunk(std::span<const SmafTone> list, int contentType) {
    tag = MakeSmafTag("Mtsu");
    const SmafTone fallback[] = {SmafTone{}};
    if (list.empty()) {
        ShowSmafChunkMessage(kSmafNoTones);
        list = fallback;
    }
    list = list.first(std::min<size_t>(list.size(), kSmafMaxTones));
    if (contentType == kSmafContent16Voice) {
        toneLength = k16VoiceToneLength;
        for (size_t i = 0; i < list.size(); ++i) {
            const SmafTone& tone = list[i];
            if (tone.bank == kSmafDrumBank)
                tones.push_back(ToneMessage(k16VoiceLength, 0x03, static_cast<int>(i), 0x80, tone.program,
                                            Smaf16VoiceDrumTone(tone.program)));
            else
                tones.push_back(ToneMessage(k16VoiceLength, 0x03, static_cast<int>(i), 0x00, tone.program,
                                            Smaf16VoiceMelodyTone(tone.program)));
        }
        return;
    }
    toneLength = k4VoiceToneLength;
    prefix.assign(std::begin(k4VoicePrefix), std::end(k4VoicePrefix));
    if (list.size() > kSmaf4VoiceTones) {
        ShowSmafChunkMessage(kSmafNoTones);
        list = list.first(kSmaf4VoiceTones);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const SmafTone& tone = list[i];
        // The 4-voice phones have melody tones only; a drum tone gets no message, its place stays
        // empty.
        if (tone.bank != 0) {
            ShowSmafChunkMessage(kSmafChunkFault);
            continue;
        }
        tones.push_back(ToneMessage(k4VoiceLength, 0x02, static_cast<int>(i), 0x00, tone.program,
                                    Smaf4VoiceTone(tone.program)));
    }
}

SmafSetupDataChunk::SmafSetupDataChunk(const SmafChunkData& chunk, SmafReadNotices* notices)
    : SmafChunkData(chunk) {
    SmafReadNotices own;
    Read(notices ? *notices : own);
    own.Show();
}

void SmafSetupDataChunk::Read(SmafReadNotices& notices) {
    ByteReader in(body);
    while (in.remaining() > 0) {
        uint8_t first = in.u8();
        // A plain F0 message holds no tone and is skipped up to its F7, or to the end of the body
        // when there is none.
        if (first == 0xF0) {
            while (in.remaining() > 0 && in.u8() != 0xF7) {
            }
            continue;
        }
        uint8_t second = in.u8();
        uint8_t length = in.u8();
        bool known = first == 0xFF && second == 0xF0 &&
                     (length == kPrefixLength || length == k16VoiceLength || length == k4VoiceLength);
        ByteReader data = in.Chunk(length);
        // The order of these tests matters: the byte before the position is looked at only once
        // all length bytes are known to be there. What was read before a bad message is kept.
        if (!known || in.failed() || data.size() < length || length == 0 || body[in.position() - 1] != 0xF7) {
            notices.Chunk(kSmafChunkFault);
            return;
        }
        std::vector<uint8_t> message = {first, second, length};
        // The reader already stands behind the data, so the span starts length bytes back.
        std::span<const uint8_t> rest(body.data() + in.position() - length, length);
        message.insert(message.end(), rest.begin(), rest.end());
        if (length == kPrefixLength) {
            prefix = std::move(message);
            continue;
        }
        // A 33rd tone ends the reading; the 32 before it stay.
        if (tones.size() >= kSmafMaxTones) {
            notices.Chunk(kSmafTooManyTones);
            return;
        }
        toneLength = static_cast<int>(message.size());
        tones.push_back(std::move(message));
    }
}

// Joins the messages as stored and converts nothing: a chunk built for 16 voices has no prefix to
// put in front for 4. For an unknown type the old body stays.
int SmafSetupDataChunk::Write(int contentType) {
    if (contentType != kSmafContent4Voice && contentType != kSmafContent16Voice) {
        ShowSmafChunkMessage(kSmafChunkFault);
        return 0;
    }
    body.clear();
    if (contentType == kSmafContent4Voice)
        body = prefix;
    for (const std::vector<uint8_t>& message : tones)
        body.insert(body.end(), message.begin(), message.end());
    return 1;
}

} // namespace zep
