/*
 * Turns MIDI messages into calls on one FluidSynth synthesizer and takes its sound out by one of
 * two paths: an audio driver that calls PlayLimited, or Render, which the caller pulls. Both paths
 * advance the same synthesizer and limiter, so audioMutex guards the creation and deletion of the
 * driver and the check in Render that there is none. SendShort, SendSysEx and Reset do not take
 * that mutex; they test the atomic closed flag, which Close sets and nothing clears.
 */
#include "platform/FluidSynthMidiOut.h"

#include "platform/FluidSynthInstance.h"
#include "platform/PeakLimiter.h"
#include "platform/QuietAlsa.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace zep {

struct FluidSynthMidiOut::Impl {
    // The driver calls PlayLimited with this object, so it must be gone before the members, the
    // limiter and the synthesizer among them, are destroyed.
    ~Impl() {
        if (driver)
            delete_fluid_audio_driver(driver);
    }
    FluidSynthInstance fluid;
    std::mutex audioMutex;
    fluid_audio_driver_t* driver = nullptr;
    int audioUsers = 0;
    std::atomic<bool> closed{false};
    // Used by the audio output or by Render, never by both at once.
    PeakLimiter limiter{kSoftSynthLimiterCeiling, kSoftSynthLimiterReleaseSeconds, kSoftSynthSampleRate};
    std::vector<float> left;
    std::vector<float> right;
};

namespace {

// The audio output's callback: the synthesizer's sound, its reverb and chorus mixed in, limited.
int PlayLimited(void* data, int frames, int effectCount, float* effects[], int outCount, float* out[]) {
    auto* impl = static_cast<FluidSynthMidiOut::Impl*>(data);
    int result = FLUID_OK;
    if (effectCount == 0) {
        // Reverb and chorus each want a stereo pair. Pointing both pairs at the dry outputs makes
        // fluid_synth_process add the effects into the same two buffers.
        float* mixed[4] = {out[0], out[1], out[0], out[1]};
        result = fluid_synth_process(impl->fluid.synth, frames, 4, mixed, outCount, out);
    } else {
        result = fluid_synth_process(impl->fluid.synth, frames, effectCount, effects, outCount, out);
    }
    if (outCount >= 2)
        impl->limiter.Process(out[0], out[1], frames);
    return result;
}

} // namespace

FluidSynthMidiOut::FluidSynthMidiOut(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FluidSynthMidiOut::~FluidSynthMidiOut() = default;

std::unique_ptr<FluidSynthMidiOut> FluidSynthMidiOut::Create(const std::filesystem::path& soundFont,
                                                             MidiOutOpenStatus* why) {
    auto refuse = [&](MidiOutOpenStatus status) {
        if (why)
            *why = status;
        return nullptr;
    };
    if (soundFont.empty())
        return refuse(MidiOutOpenStatus::NoDevice);
    auto impl = std::make_unique<Impl>();
    if (!impl->fluid.Open(soundFont))
        return refuse(MidiOutOpenStatus::Failed);
    if (why)
        *why = MidiOutOpenStatus::Opened;
    return std::unique_ptr<FluidSynthMidiOut>(new FluidSynthMidiOut(std::move(impl)));
}

bool FluidSynthMidiOut::OpenAudio() {
    SilenceAlsaLibraryErrors();
    std::lock_guard<std::mutex> lock(impl_->audioMutex);
    // Tested under the mutex that Close also takes, so no driver can be started after Close has
    // deleted the last one.
    if (impl_->closed)
        return false;
    if (!impl_->driver)
        impl_->driver = new_fluid_audio_driver2(impl_->fluid.settings, PlayLimited, impl_.get());
    if (!impl_->driver)
        return false;
    // Counted only once a driver exists, so a failed open needs no CloseAudio.
    ++impl_->audioUsers;
    return true;
}

void FluidSynthMidiOut::CloseAudio() {
    std::lock_guard<std::mutex> lock(impl_->audioMutex);
    // With two users the first close takes the count from 2 to 1 and the sound goes on; the second
    // reaches 0 and deletes the driver. A surplus close finds 0 and leaves the count alone.
    if (impl_->audioUsers > 0 && --impl_->audioUsers == 0 && impl_->driver) {
        delete_fluid_audio_driver(impl_->driver);
        impl_->driver = nullptr;
    }
}

bool FluidSynthMidiOut::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    // Data bytes and system statuses have length 0 and stop here, which leaves 0xE0 as the one
    // kind that reaches the default case below.
    if (impl_->closed || ShortMessageLength(status) == 0)
        return false;
    fluid_synth_t* synth = impl_->fluid.synth;
    int channel = status & 0x0F;
    int key = data1 & 0x7F;
    int value = data2 & 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        // A note-off for a note that no longer sounds is no refusal.
        fluid_synth_noteoff(synth, channel, key);
        return true;
    case 0x90:
        fluid_synth_noteon(synth, channel, key, value);
        return true;
    case 0xA0:
        return fluid_synth_key_pressure(synth, channel, key, value) == FLUID_OK;
    case 0xB0:
        return fluid_synth_cc(synth, channel, key, value) == FLUID_OK;
    case 0xC0:
        return fluid_synth_program_change(synth, channel, key) == FLUID_OK;
    case 0xD0:
        return fluid_synth_channel_pressure(synth, channel, key) == FLUID_OK;
    default:
        // Pitch bend carries 14 bits, the low seven first: data bytes 0 and 64 give 0 | 64 << 7 =
        // 8192, the centre position.
        return fluid_synth_pitch_bend(synth, channel, key | value << 7) == FLUID_OK;
    }
}

bool FluidSynthMidiOut::SendSysEx(std::span<const uint8_t> message) {
    if (impl_->closed || message.size() < 2 || message.front() != 0xF0)
        return false;
    // FluidSynth takes the bytes between F0 and F7; what it does not know it ignores.
    size_t length = message.size() - (message.back() == 0xF7 ? 2 : 1);
    // Starts one byte in, past F0. A six-byte message ending in F7 passes four bytes; without the
    // F7 it passes five.
    return fluid_synth_sysex(impl_->fluid.synth, reinterpret_cast<const char*>(message.data() + 1),
                             static_cast<int>(length), nullptr, nullptr, nullptr, 0) == FLUID_OK;
}

bool FluidSynthMidiOut::Reset() {
    if (impl_->closed)
        return false;
    return SendAllNotesAndSoundOff(*this);
}

bool FluidSynthMidiOut::Close() {
    std::lock_guard<std::mutex> lock(impl_->audioMutex);
    // The exchange lets one call do the closing; a later one gets true back and reports false.
    if (impl_->closed.exchange(true))
        return false;
    if (impl_->driver) {
        delete_fluid_audio_driver(impl_->driver);
        impl_->driver = nullptr;
    }
    impl_->audioUsers = 0;
    return true;
}

bool FluidSynthMidiOut::Render(std::span<int16_t> interleavedStereo) {
    std::lock_guard<std::mutex> lock(impl_->audioMutex);
    // The mutex stays held for the whole block, so OpenAudio cannot start a driver on the
    // synthesizer while samples are being taken here.
    if (impl_->driver || interleavedStereo.size() % 2 != 0)
        return false;
    int frames = static_cast<int>(interleavedStereo.size() / 2);
    impl_->left.resize(static_cast<size_t>(frames));
    impl_->right.resize(static_cast<size_t>(frames));
    // Offset 0 and step 1 fill a separate buffer for each channel, the layout the limiter works
    // on.
    if (fluid_synth_write_float(impl_->fluid.synth, frames, impl_->left.data(), 0, 1, impl_->right.data(), 0,
                                1) != FLUID_OK)
        return false;
    impl_->limiter.Process(impl_->left.data(), impl_->right.data(), frames);
    for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
        // Frame 0 lands at indexes 0 and 1, frame 1 at 2 and 3.
        interleavedStereo[2 * i] = SoftSynthSampleToInt16(impl_->left[i]);
        interleavedStereo[2 * i + 1] = SoftSynthSampleToInt16(impl_->right[i]);
    }
    return true;
}

} // namespace zep
