/*
 * Plays a song through the program's player into a buffer of samples and measures their level.
 * PlayThroughSoftSynth installs a platform whose MIDI factory leads to the caller's synthesizer,
 * then alternates between moving the virtual clock and rendering the same stretch of audio. The
 * level functions work on the samples it returns.
 */
#include "support/SoftSynthRendering.h"

#include "music/playback/MidiPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zep::test {

namespace {

// Hands the player's messages to one synthesizer that the test renders.
class RenderingPort : public MidiOutPort {
public:
    explicit RenderingPort(FluidSynthMidiOut& synth) : synth_(synth) {}
    bool SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        return synth_.SendShort(status, data1, data2);
    }
    bool SendSysEx(std::span<const uint8_t> message) override { return synth_.SendSysEx(message); }
    bool Reset() override { return synth_.Reset(); }
    // The synthesizer belongs to the caller, so closing a port leaves it alone.
    bool Close() override { return true; }

private:
    FluidSynthMidiOut& synth_;
};

class RenderingFactory : public MidiOutFactory {
public:
    explicit RenderingFactory(FluidSynthMidiOut& synth) : synth_(synth) {}
    std::vector<MidiOutDeviceInfo> ListDevices() override { return {{kSoftSynthDevice, "render"}}; }
    MidiOutOpening Open(int) override {
        return {MidiOutOpenStatus::Opened, std::make_unique<RenderingPort>(synth_), {}};
    }

private:
    FluidSynthMidiOut& synth_;
};

constexpr int kStepMs = 10;
constexpr double kFullScale = 32768.0;

} // namespace

std::vector<int16_t> PlayThroughSoftSynth(TestPlatform& platform, FluidSynthMidiOut& synth, MidiF0Data& song,
                                          int maxSeconds) {
    RenderingFactory factory(synth);
    // Declared after the factory and before the player, so the player goes first and the factory
    // outlives the platform that points to it.
    ScopedPlatform rendering(Platform{&platform.messages, &platform.clock, &platform.dialogs,
                                      platform.folder.Path(), &factory, &platform.timer, &platform.pcmOut});
    std::vector<int16_t> samples;
    MidiPlayer player;
    EXPECT_EQ(player.Start(song, kSoftSynthDevice), 1);
    constexpr int kStepFrames = kSoftSynthSampleRate * kStepMs / 1000;
    std::vector<int16_t> step(kStepFrames * 2);
    for (int i = 0; player.IsRunning() && i < maxSeconds * 1000 / kStepMs; ++i) {
        // The clock moves first, so that what falls due in this step can reach the synthesizer
        // before the step is rendered.
        platform.clock.SleepMs(kStepMs);
        EXPECT_TRUE(synth.Render(step));
        samples.insert(samples.end(), step.begin(), step.end());
    }
    // A player still running here has hit the time limit, which fails the test.
    EXPECT_FALSE(player.IsRunning());
    player.Close();
    return samples;
}

double RmsDbfs(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    // The lower bound of 1 avoids dividing by zero when there are no samples. Silence gives minus
    // infinity; a constant 16384 gives about -6.02.
    return 10 * std::log10(sum / std::max<size_t>(samples.size(), 1) / (kFullScale * kFullScale));
}

double PeakDbfs(const std::vector<int16_t>& samples) {
    // Starting from 1 keeps the logarithm finite, so silence gives about -90.3.
    int peak = 1;
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return 20 * std::log10(peak / kFullScale);
}

} // namespace zep::test
