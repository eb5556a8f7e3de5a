#pragma once

#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessageSink.h"
#include "platform/MidiOut.h"
#include "platform/OneShotTimer.h"
#include "platform/PcmOut.h"

#include <filesystem>

namespace zep {

// What the program takes from the operating system, set once at start-up. The core reaches the OS
// only through this; tests install fakes with ScopedPlatform.
struct Platform {
    MessageSink* messages = nullptr;
    Clock* clock = nullptr;
    FileDialogs* dialogs = nullptr;
    std::filesystem::path programFolder;
    MidiOutFactory* midiOut = nullptr;
    OneShotTimer* timer = nullptr;
    PcmOut* pcmOut = nullptr;
};

// The context in force. Until something is installed it holds stderr boxes, the system clock,
// dialogs that cancel, the executable's folder, the system's MIDI outputs (the software synthesizer
// with the default soundfont, and the ALSA sequencer), the steady-clock timer and ALSA PCM output.
Platform& CurrentPlatform();
void InstallPlatform(const Platform& platform);

// Installs a context for the lifetime of the object and restores the previous one after.
class ScopedPlatform {
public:
    explicit ScopedPlatform(const Platform& platform);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform previous_;
};

} // namespace zep
