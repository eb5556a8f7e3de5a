#pragma once

#include "platform/MidiOut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace zep {

inline constexpr int kSoftSynthSampleRate = 44100;
// FluidSynth's own gain of 0.2 leaves a typical tune near -37 dBFS; this one puts it near -20 dBFS,
// and the peak limiter keeps the densest style below full scale.
inline constexpr double kSoftSynthGain = 1.3;
// Just below full scale, so that rounding to 16 bits never reaches it.
inline constexpr double kSoftSynthLimiterCeiling = 0.89;
inline constexpr double kSoftSynthLimiterReleaseSeconds = 0.08;

// A sample of the synthesizer (full scale 1) as a 16-bit sample.
inline int16_t SoftSynthSampleToInt16(float value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// The built-in software synthesizer (FluidSynth with a General MIDI soundfont), as a MIDI output. It
// makes no sound of its own: it plays to the audio output while that is open, else the caller takes its
// samples with Render.
class FluidSynthMidiOut : public MidiOutPort {
public:
    // None when no soundfont is given (why: NoDevice) or it cannot be loaded (why: Failed).
    static std::unique_ptr<FluidSynthMidiOut> Create(const std::filesystem::path& soundFont,
                                                     MidiOutOpenStatus* why = nullptr);
    ~FluidSynthMidiOut() override;

    // Plays to the default audio output through FluidSynth's own driver. The opens are counted, so
    // that the users of one synthesizer share one driver. False when there is no audio output.
    bool OpenAudio();
    void CloseAudio();

    bool SendShort(uint8_t status, uint8_t data1, uint8_t data2) override;
    bool SendSysEx(std::span<const uint8_t> message) override;
    bool Reset() override;
    // Stops the audio output and refuses every message after.
    bool Close() override;

    // The next samples, 16-bit interleaved stereo at kSoftSynthSampleRate (an even count), limited as
    // the audio output is; false while the synthesizer plays to the audio output.
    bool Render(std::span<int16_t> interleavedStereo);

    struct Impl;

private:
    explicit FluidSynthMidiOut(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace zep
