#pragma once

#include "platform/MidiOut.h"

#include <mutex>
#include <string>

namespace zep {

// The real outputs: device -1 is the software synthesizer playing to the default audio output,
// devices 0..n-1 the ALSA sequencer's writable ports.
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
    mutable std::mutex mutex_;
    std::string soundFontSetting_;
};

} // namespace zep
