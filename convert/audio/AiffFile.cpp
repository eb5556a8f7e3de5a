/*
 * Builds and parses AIFF sound files in memory, with numbers stored high byte first. Writing puts
 * a head of fixed size in front of the samples, and the head can also be had alone by a caller
 * that streams the sound itself. Reading walks the chunks in whatever order they come, gathers the
 * format and the place of the samples, and decodes only when it has both.
 */
#include "convert/audio/AiffFile.h"

#include "music/common/ByteReader.h"

#include <bit>
#include <cstring>

namespace zep {

namespace {

// The array type takes a four-letter literal with its closing zero, which is not written.
void Append(std::vector<uint8_t>& out, const char (&id)[5]) {
    for (size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}
void Append16(std::vector<uint8_t>& out, uint32_t value) {
    for (uint8_t byte : {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)})
        out.push_back(byte);
}
void Append32(std::vector<uint8_t>& out, uint32_t value) {
    for (uint8_t byte : {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                         static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)})
        out.push_back(byte);
}

// A whole positive number as an 80-bit IEEE extended: sign and 15-bit exponent, 64-bit mantissa with
// its leading one.
void AppendExtended(std::vector<uint8_t>& out, uint32_t value) {
    if (value == 0) {
        out.insert(out.end(), 10, 0);
        return;
    }
    // The highest set bit gives the exponent, and shifting it up to bit 63 makes the leading one.
    // For 44100 that is bit 15, so the exponent is 16398 and the mantissa starts with AC44,
    // followed by zeros.
    const int top = std::bit_width(value) - 1;
    Append16(out, static_cast<uint32_t>(16383 + top));
    const uint64_t mantissa = static_cast<uint64_t>(value) << (63 - top);
    Append32(out, static_cast<uint32_t>(mantissa >> 32));
    Append32(out, static_cast<uint32_t>(mantissa));
}

// The whole part of an 80-bit extended; 0 for what is not a positive number below 2^31.
uint32_t ReadExtended(ByteReader& in) {
    const uint16_t signAndExponent = in.u16be();
    const uint64_t mantissa = static_cast<uint64_t>(in.u32be()) << 32 | in.u32be();
    // The mantissa's lowest bit is worth 2^(exponent - 16383 - 63), so this shift drops the
    // fraction: exponent 16398 gives 48. A shift above 63 belongs to a number below 1.
    const int shift = 16383 + 63 - static_cast<int>(signAndExponent & 0x7FFF);
    if ((signAndExponent & 0x8000) != 0 || shift < 32 || shift > 63)
        return 0;
    return static_cast<uint32_t>(mantissa >> shift);
}

bool IsId(ByteReader& in, const char (&id)[5]) {
    uint8_t bytes[4]{};
    return in.bytes(bytes) && std::memcmp(bytes, id, 4) == 0;
}

} // namespace

std::vector<uint8_t> AiffHeaderBytes(int channels, int sampleRate, uint32_t frames) {
    // The caller must keep the frames low enough for this product and the sizes below to fit 32
    // bits.
    const uint32_t soundBytes = frames * static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> out;
    out.reserve(kAiffHeaderSize);
    Append(out, "FORM");
    // The size counts what follows this field, which is the whole file less 8 bytes. One second of
    // stereo at 44100 has 176400 sound bytes, so 176446 stands here and 176408 in the SSND chunk.
    Append32(out, 4 + 8 + 18 + 8 + 8 + soundBytes);
    Append(out, "AIFF");
    Append(out, "COMM");
    Append32(out, 18);
    Append16(out, static_cast<uint32_t>(channels));
    Append32(out, frames);
    Append16(out, 16);
    AppendExtended(out, static_cast<uint32_t>(sampleRate));
    Append(out, "SSND");
    Append32(out, 8 + soundBytes);
    Append32(out, 0); // offset
    Append32(out, 0); // block size
    return out;
}

std::vector<uint8_t> AiffFileBytes(const PcmSound& sound) {
    std::vector<uint8_t> out =
        AiffHeaderBytes(sound.channels, sound.sampleRate, static_cast<uint32_t>(sound.Frames()));
    out.reserve(out.size() + sound.samples.size() * 2);
    for (int16_t sample : sound.samples)
        Append16(out, static_cast<uint16_t>(sample));
    return out;
}

bool ReadAiffSound(std::span<const uint8_t> bytes, PcmSound& sound) {
    ByteReader in(bytes);
    if (!IsId(in, "FORM"))
        return false;
    // The size of the whole form is read past and not used; the walk goes by the bytes that are
    // there.
    in.u32be();
    if (!IsId(in, "AIFF"))
        return false;
    bool haveFormat = false;
    bool haveSound = false;
    uint32_t frames = 0;
    ByteReader soundData;
    // A chunk head takes 8 bytes, so a shorter rest ends the walk. It also ends once both chunks
    // are found, and what follows them is not looked at.
    while (in.remaining() >= 8 && !(haveFormat && haveSound)) {
        uint8_t id[4]{};
        in.bytes(id);
        const uint32_t size = in.u32be();
        ByteReader chunk = in.Chunk(size);
        // Chunks of odd length are followed by a pad byte that their size does not count.
        if (size & 1)
            in.skip(1);
        if (std::memcmp(id, "COMM", 4) == 0) {
            // The fields go straight into the caller's sound, so channels and rate may have
            // changed even when the result is false.
            sound.channels = chunk.u16be();
            frames = chunk.u32be();
            const uint16_t bits = chunk.u16be();
            sound.sampleRate = static_cast<int>(ReadExtended(chunk));
            if (chunk.failed() || bits != 16 || sound.channels < 1 || sound.channels > 2 ||
                sound.sampleRate == 0)
                return false;
            haveFormat = true;
        } else if (std::memcmp(id, "SSND", 4) == 0) {
            // The samples start this many bytes after the two fields at the head of the chunk.
            const uint32_t offset = chunk.u32be();
            chunk.u32be();
            if (chunk.failed() || !chunk.skip(offset))
                return false;
            // Only the position is kept, because the COMM chunk with the frame count may come
            // later.
            soundData = chunk;
            haveSound = true;
        }
    }
    if (!haveFormat || !haveSound)
        return false;
    // Frames that the chunk does not hold are not there.
    const size_t wanted = static_cast<size_t>(frames) * static_cast<size_t>(sound.channels);
    // The memory is bounded by the bytes present: a head that claims a million frames over 400
    // bytes of sound gives 200 samples.
    sound.samples.assign(std::min(wanted, soundData.remaining() / 2), 0);
    for (int16_t& sample : sound.samples)
        sample = static_cast<int16_t>(soundData.u16be());
    return true;
}

} // namespace zep
