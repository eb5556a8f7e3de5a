/*
 * Builds 16-bit PCM WAVE data in memory, writing each number low byte first by shifts, whatever
 * the byte order of the machine. The header needs only the frame count, so it can be made without
 * the samples; the whole file is that header with the samples behind it.
 */
#include "convert/audio/WaveFileWriter.h"

namespace zep {

namespace {

void Append(std::vector<uint8_t>& out, const char (&id)[5]) {
    for (size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}
void Append16(std::vector<uint8_t>& out, uint32_t value) {
    for (uint8_t byte : {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)})
        out.push_back(byte);
}
void Append32(std::vector<uint8_t>& out, uint32_t value) {
    for (uint8_t byte : {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                         static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)})
        out.push_back(byte);
}

} // namespace

std::vector<uint8_t> WaveHeaderBytes(int channels, int sampleRate, uint32_t frames) {
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    // 32-bit arithmetic: the caller keeps the sound plus 36 bytes within 32 bits.
    const uint32_t dataBytes = frames * blockAlign;
    std::vector<uint8_t> out;
    out.reserve(kWaveHeaderSize);
    Append(out, "RIFF");
    // Counts what follows this field, the file less 8 bytes: one second of 44,100 Hz stereo gives
    // 36 + 176,400 = 176,436.
    Append32(out, 4 + 8 + 16 + 8 + dataBytes);
    Append(out, "WAVE");
    Append(out, "fmt ");
    Append32(out, 16);
    Append16(out, 1); // PCM
    Append16(out, static_cast<uint32_t>(channels));
    Append32(out, static_cast<uint32_t>(sampleRate));
    Append32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    Append16(out, blockAlign);
    Append16(out, 16);
    Append(out, "data");
    Append32(out, dataBytes);
    return out;
}

std::vector<uint8_t> WaveFileBytes(const PcmSound& sound) {
    std::vector<uint8_t> out =
        WaveHeaderBytes(sound.channels, sound.sampleRate, static_cast<uint32_t>(sound.Frames()));
    out.reserve(out.size() + sound.samples.size() * 2);
    // The cast keeps the two's complement bits: -2 is written as FE FF.
    for (int16_t sample : sound.samples)
        Append16(out, static_cast<uint16_t>(sample));
    return out;
}

} // namespace zep
