#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace zep {

// Renders a Standard MIDI File with the built-in software synthesizer, offline: no audio device is
// opened, the samples go to the caller as fast as they are made, 16-bit interleaved stereo at
// kSoftSynthSampleRate, at the synthesizer's gain and through its limiter, as the song would sound
// played. After the last event the voices sound out until none is left, at most maxTailSeconds.
struct SmfRenderRequest {
    std::filesystem::path soundFont;
    std::string smfPath;
    // The synthesizer's bank-select mode: "gm", "gs" or "xg".
    std::string bankSelectMode = "gm";
    double maxTailSeconds = 3.0;
    // The player's tick and the song's last tick, now and then while it plays.
    std::function<void(int tick, int totalTicks)> progress;
    // Each run of samples; false stops the rendering.
    std::function<bool(std::span<const int16_t>)> samples;
};

enum class SmfRenderResult { Rendered, NoSoundFont, NotMidi, Failed };

SmfRenderResult RenderSmfFile(const SmfRenderRequest& request);

} // namespace zep
