/*
 * Offers the software synthesizer and the ALSA ports as one set of devices. The synthesizer is
 * loaded at its first opening and shared: the factory holds one reference and each port another,
 * while opening and closing a port opens and closes only its audio. mutex_ guards the setting and
 * the loaded synthesizer.
 */
#include "platform/SystemMidiOut.h"

#include "platform/AlsaSeqMidiOut.h"
#include "platform/FluidSynthMidiOut.h"
#include "platform/SoundFont.h"

#include <atomic>
#include <string>

namespace zep {

namespace {

constexpr char kSoftSynthOutput[] = "The software synthesizer (FluidSynth, the \"MIDI MAPPER\" output)";

// One user of the shared synthesizer: its audio output stays open until this port closes.
class SoftSynthPort : public MidiOutPort {
public:
    explicit SoftSynthPort(std::shared_ptr<FluidSynthMidiOut> synth) : synth_(std::move(synth)) {}
    ~SoftSynthPort() override { Close(); }
    bool SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        return !closed_ && synth_->SendShort(status, data1, data2);
    }
    bool SendSysEx(std::span<const uint8_t> message) override {
        return !closed_ && synth_->SendSysEx(message);
    }
    bool Reset() override { return !closed_ && synth_->Reset(); }
    bool Close() override {
        // The exchange lets one caller through, so the destructor after an explicit Close, or two
        // threads closing at once, release the audio once.
        if (closed_.exchange(true))
            return false;
        synth_->CloseAudio();
        return true;
    }

private:
    // Keeps this synthesizer alive when the factory replaces its own with one for another
    // soundfont.
    std::shared_ptr<FluidSynthMidiOut> synth_;
    std::atomic<bool> closed_{false};
};

} // namespace

SystemMidiOutFactory::SystemMidiOutFactory(std::string soundFontSetting)
    : soundFontSetting_(std::move(soundFontSetting)) {}

// Takes effect at the next opening of the synthesizer; ports already open keep theirs.
void SystemMidiOutFactory::SetSoundFont(std::string setting) {
    std::lock_guard<std::mutex> lock(mutex_);
    soundFontSetting_ = std::move(setting);
}

std::string SystemMidiOutFactory::SoundFontSetting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return soundFontSetting_;
}

std::vector<MidiOutDeviceInfo> SystemMidiOutFactory::ListDevices() {
    std::vector<MidiOutDeviceInfo> devices;
    // Without a soundfont the synthesizer isn't listed, yet opening it still gives an answer that
    // says why.
    if (!FindSoundFont(SoundFontSetting()).empty())
        devices.push_back(MidiOutDeviceInfo{kSoftSynthDevice, "Software synthesizer (FluidSynth)"});
    for (MidiOutDeviceInfo& port : ListAlsaSeqPorts())
        devices.push_back(std::move(port));
    return devices;
}

MidiOutOpening SystemMidiOutFactory::Open(int device) {
    return device == kSoftSynthDevice ? OpenSoftSynth() : OpenAlsaSeqPort(device);
}

MidiOutOpening SystemMidiOutFactory::OpenSoftSynth() {
    // Held to the end, so the setting is read directly below: SoundFontSetting() would lock the
    // same non-recursive mutex again.
    std::lock_guard<std::mutex> lock(mutex_);
    std::filesystem::path soundFont = FindSoundFont(soundFontSetting_);
    // Compares the file found, not the setting: two settings that both fall back to the default
    // file cause no reload.
    if (!synth_ || soundFont != loadedSoundFont_) {
        MidiOutOpenStatus status = MidiOutOpenStatus::NoDevice;
        synth_ = FluidSynthMidiOut::Create(soundFont, &status);
        // After a failure both are empty, so the next opening tries the load again.
        loadedSoundFont_ = synth_ ? soundFont : std::filesystem::path();
        if (!synth_) {
            std::string why = soundFont.empty() ? "it has no General MIDI soundfont (" +
                                                      std::string(kDefaultSoundFont) + ")."
                                                : "the soundfont " + soundFont.string() + " did not load.";
            return MidiOutOpening{status, nullptr, std::string(kSoftSynthOutput) + " did not open: " + why};
        }
    }
    // A failure here leaves the synthesizer loaded for the next try.
    if (!synth_->OpenAudio())
        return MidiOutOpening{MidiOutOpenStatus::NoDevice, nullptr,
                              std::string(kSoftSynthOutput) +
                                  " did not open: there is no audio output to play to (no sound card or "
                                  "sound server)."};
    return MidiOutOpening{MidiOutOpenStatus::Opened, std::make_unique<SoftSynthPort>(synth_), {}};
}

} // namespace zep
