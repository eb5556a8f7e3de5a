#include "platform/SystemMidiOut.h"

#include "platform/AlsaSeqMidiOut.h"
#include "platform/FluidSynthMidiOut.h"
#include "platform/SoundFont.h"

namespace zep {

SystemMidiOutFactory::SystemMidiOutFactory(std::string soundFontSetting)
    : soundFontSetting_(std::move(soundFontSetting)) {}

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
    if (!FindSoundFont(SoundFontSetting()).empty())
        devices.push_back(MidiOutDeviceInfo{kSoftSynthDevice, "Software synthesizer (FluidSynth)"});
    for (MidiOutDeviceInfo& port : ListAlsaSeqPorts())
        devices.push_back(std::move(port));
    return devices;
}

MidiOutOpening SystemMidiOutFactory::Open(int device) {
    if (device != kSoftSynthDevice)
        return OpenAlsaSeqPort(device);
    MidiOutOpenStatus status = MidiOutOpenStatus::NoDevice;
    std::unique_ptr<FluidSynthMidiOut> synth = FluidSynthMidiOut::Create(
        FindSoundFont(SoundFontSetting()), FluidSynthMidiOut::Output::AudioDevice, &status);
    return MidiOutOpening{status, std::move(synth)};
}

} // namespace zep
