#pragma once

#include "platform/MidiOut.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace zep {

class FluidSynthMidiOut;

// The real outputs: device -1 is the software synthesizer playing to the default audio output,
// devices 0..n-1 the ALSA sequencer's writable ports. The synthesizer is made once, with the soundfont
// loaded, and kept between playbacks; each open only opens the audio output.
class SystemMidiOutFactory : public MidiOutFactory {
public:
    explicit SystemMidiOutFactory(std::string soundFontSetting = {});

    // The soundfont the software synthesizer should use; when it is no file the system's default
    // General MIDI soundfont is taken.
    void SetSoundFont(std::string setting);
    std::string SoundFontSetting() const;

    std::vector<MidiOutDeviceInfo> ListDevices() override;
    MidiOutOpening Open(int device) override;

private:
    MidiOutOpening OpenSoftSynth();

    mutable std::mutex mutex_;
    std::string soundFontSetting_;
    std::filesystem::path loadedSoundFont_;
    std::shared_ptr<FluidSynthMidiOut> synth_;
};

} // namespace zep
