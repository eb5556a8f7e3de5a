#pragma once

#include "platform/MidiOut.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace zep {

inline constexpr int kSoftSynthSampleRate = 44100;

// The built-in software synthesizer (FluidSynth with a General MIDI soundfont), as a MIDI output.
class FluidSynthMidiOut : public MidiOutPort {
public:
    enum class Output {
        AudioDevice, // plays to the default audio output through FluidSynth's own driver
        Render,      // makes no sound; the caller takes the samples with Render
    };

    // None when the audio output cannot be opened (why: NoDevice) or the soundfont cannot be loaded
    // (why: Failed).
    static std::unique_ptr<FluidSynthMidiOut> Create(const std::filesystem::path& soundFont, Output output,
                                                     MidiOutOpenStatus* why = nullptr);
    ~FluidSynthMidiOut() override;

    bool SendShort(uint8_t status, uint8_t data1, uint8_t data2) override;
    bool SendSysEx(std::span<const uint8_t> message) override;
    bool Reset() override;
    bool Close() override;

    // The next samples, 16-bit interleaved stereo at kSoftSynthSampleRate (an even count); false for a
    // synthesizer that plays to the audio output.
    bool Render(std::span<int16_t> interleavedStereo);

    struct Impl;

private:
    explicit FluidSynthMidiOut(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace zep
