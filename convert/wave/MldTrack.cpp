/*
 * Builds the body of a ringtone's track chunk as one run of bytes for a phone family.
 * BuildMldTrack writes the common start, the family's prologue, the coded sound in one or more
 * data blocks, the trailer and then the play part. The family number picks both a table row and a
 * block header layout, so the two must agree for each family. The functions share no changing
 * state; the bytes are appended in file order and not patched afterwards.
 */
#include "convert/wave/MldTrack.h"

#include <algorithm>

namespace zep {

namespace {

using Bytes = std::vector<uint8_t>;

// A block's length field has two bytes and counts the family header as well as the coded bytes, so
// both together must stay within this.
constexpr size_t kMaxBlockBody = 65535;

// What differs between families around the data blocks. With manyBlocks false the sound gets a
// single block, cut to its capacity.
struct FamilyBlocks {
    Bytes prologue; // after the common start
    bool manyBlocks;
    Bytes trailer;
    uint8_t notePrefix; // 0: the play part waits
};

// The row number is the family number, so row 0 only keeps the others in place and a new family
// goes at the end. The table is static, so the returned reference stays valid.
const FamilyBlocks& BlocksOf(int family) {
    static const FamilyBlocks kFamilies[] = {
        {{}, false, {}, 0},
        {{}, false, {0x00, 0xFF, 0xDE, 0x00}, 0x11},
        {{}, false, {0x00, 0xFF, 0xFF, 0x00, 0x06, 0x11, 0x01, 0xF1, 0x03, 0x00, 0x7F}, 0},
        {{}, true, {0x00, 0xFF, 0xDE, 0x00}, 0},
        {{}, true, {0x00, 0xFF, 0xDE, 0x00}, 0},
        {{}, false, {0x00, 0xFF, 0xDE, 0x00}, 0},
        {{0x00, 0xFF, 0xFF, 0x00, 0x03, 0x41, 0x81, 0x3F}, true, {0x00, 0xFF, 0xDE, 0x00}, 0},
        {{}, false, {0x00, 0xFF, 0xFF, 0x00, 0x05, 0x31, 0x10, 0x09, 0x00, 0x64}, 0x31},
        {{0x00, 0xFF, 0xFF, 0x00, 0x03, 0x31, 0x81, 0x3F}, true, {0x00, 0xFF, 0xD0, 0x00}, 0},
        {{0x00, 0xFF, 0xFF, 0x00, 0x03, 0x71, 0x81, 0x3F}, true, {0x00, 0xFF, 0xDE, 0x00}, 0},
        {{0x00, 0xFF, 0xFF, 0x00, 0x0E, 0x71, 0x8F, 0x81, 0x01, 0x01, 0x89, 0x01, 0x01, 0x83,
          0x01, 0x01, 0x8B, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x03, 0x71, 0x81, 0x3F},
         true,
         {0x00, 0xFF, 0xDE, 0x00},
         0},
        {{}, false, {0x00, 0xFF, 0xDE, 0x00}, 0},
    };
    return kFamilies[std::clamp(family, 0, 11)];
}

// Any rate other than 4,000 and 8,000 gets the code of 16,000.
uint8_t RateCode(int sampleRate) {
    return sampleRate == 4000 ? 0x44 : sampleRate == 8000 ? 0x45 : 0x4D;
}

void Append(Bytes& to, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes)
        to.push_back(byte);
}

void Append32(Bytes& to, uint32_t value) {
    Append(to, {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

// The header of a data block: first tells whether it is the first block, more whether others follow.
Bytes BlockHeader(int family, int sampleRate, bool first, bool more, uint64_t codedLength) {
    // The header's size depends on the family alone, not on the other arguments. BuildMldTrack
    // relies on this when it measures a header before the real values are known.
    const uint8_t r = RateCode(sampleRate);
    const uint8_t m = more ? 0x01 : 0x00;
    // The rate goes high byte first: 8,000 is 0x1F40, so 0x1F and then 0x40.
    const uint8_t rateHigh = static_cast<uint8_t>(sampleRate >> 8);
    const uint8_t rateLow = static_cast<uint8_t>(sampleRate);
    Bytes header;
    switch (family) {
    case 1:
        return {0x11, 0xF0, 0x02, 0x01, static_cast<uint8_t>(sampleRate == 4000 ? 0x00 : 0x01)};
    case 2:
        return {0x11, 0x01, 0xF0, 0x07, 0x00, 0x01, rateHigh, rateLow};
    case 3:
        return {0x61, 0x83, 0x00, r, m};
    case 4:
        return {0x21, 0x83, 0x00, r, m};
    case 5:
        return {0x41, 0x83, 0x00, r, 0x00};
    case 7:
        return {0x31, 0x10, 0x07, 0x00, 0x01, rateHigh, rateLow};
    case 9:
        return {0x71, 0x83, 0x00, r, m};
    case 11:
        return {0x81, 0x83, 0x00, r, 0x00};
    default: // 6, 8 and 10 carry the whole coded length in their first block
        header = {static_cast<uint8_t>(family == 6 ? 0x41 : family == 8 ? 0x31 : 0x71), 0x84, 0x00, r, m};
        // Later blocks keep the four bytes but hold zero, so the header stays 9 bytes long in each
        // block.
        Append32(header, first ? static_cast<uint32_t>(codedLength) : 0);
        return header;
    }
}

// The length, high byte first, leaves out the five bytes written before the header. The caller
// must keep it within kMaxBlockBody, or its upper bits are lost.
void AppendBlock(Bytes& body, const Bytes& header, std::span<const uint8_t> coded) {
    const size_t length = header.size() + coded.size();
    Append(body, {0x00, 0xFF, 0xFF, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    body.insert(body.end(), header.begin(), header.end());
    body.insert(body.end(), coded.begin(), coded.end());
}

} // namespace

std::vector<uint8_t> BuildMldPlayPart(uint8_t notePrefix, uint64_t codedLength, int sampleRate) {
    // Two samples share a byte, so a second takes half the rate in bytes. The rate must be at
    // least 2, since this is a divisor below.
    const uint64_t perSecond = static_cast<uint64_t>(sampleRate) / 2;
    // Time is split into whole units of two seconds, 256 ticks each, and a rest in ticks of 1/128
    // second. For 20,000 bytes at 8,000 Hz, perSecond is 4,000, count is 2 and rest is 640 % 256 =
    // 128.
    const uint64_t count = codedLength / perSecond / 2;
    const uint8_t rest = static_cast<uint8_t>(codedLength * 128 / perSecond % 256);
    Bytes part;
    if (notePrefix != 0) {
        // This runs count + 1 times: a note for each full unit and a last one that carries the
        // rest, so even a sound under two seconds gets a note.
        for (uint64_t i = 0; i <= count; ++i)
            Append(part, {static_cast<uint8_t>(i == 0 ? 0x00 : 0xFE), 0xFF, 0xFF, 0x00, 0x05, notePrefix,
                          0xF1, 0x20, 0x01, static_cast<uint8_t>(i == count ? rest : 0xFF)});
    } else {
        for (uint64_t i = 0; i < count; ++i)
            Append(part, {0xFF, 0xFF, 0xDE, 0x00});
    }
    Append(part, {rest, 0xFF, 0xDF, 0x00});
    return part;
}

std::vector<uint8_t> BuildMldTrack(int family, int sampleRate, std::span<const uint8_t> coded) {
    const FamilyBlocks& blocks = BlocksOf(family);
    Bytes body;
    body.reserve(64 + coded.size() + coded.size() / 8192);
    Append(body, {0x00, 0xFF, 0xD0, 0x00, 0x00, 0xFF, 0xCA, 0x80});
    body.insert(body.end(), blocks.prologue.begin(), blocks.prologue.end());
    // For family 6 this is 65535 - 9 = 65526 coded bytes per block, for family 3 it is 65530.
    const size_t capacity = kMaxBlockBody - BlockHeader(family, sampleRate, true, false, 0).size();
    if (!blocks.manyBlocks) {
        // The rest of a longer sound is left out; the play part still covers all of it.
        AppendBlock(body, BlockHeader(family, sampleRate, true, false, coded.size()),
                    coded.first(std::min(coded.size(), capacity)));
    } else {
        size_t at = 0;
        // The test comes last so that an empty sound still gets one block. With family 3, 100,000
        // bytes become a block of 65,530 with the more flag set and one of 34,470 without it.
        do {
            const size_t take = std::min(capacity, coded.size() - at);
            const bool more = at + take < coded.size();
            AppendBlock(body, BlockHeader(family, sampleRate, at == 0, more, coded.size()),
                        coded.subspan(at, take));
            at += take;
        } while (at < coded.size());
    }
    body.insert(body.end(), blocks.trailer.begin(), blocks.trailer.end());
    const Bytes play = BuildMldPlayPart(blocks.notePrefix, coded.size(), sampleRate);
    body.insert(body.end(), play.begin(), play.end());
    return body;
}

} // namespace zep
