#pragma once

#include "platform/Platform.h"
#include "platform/fakes/FakeOneShotTimer.h"
#include "platform/fakes/FakePcmOut.h"
#include "platform/fakes/RecordingMessageSink.h"
#include "platform/fakes/RecordingMidiOut.h"
#include "platform/fakes/ScriptedFileDialogs.h"
#include "platform/fakes/VirtualClock.h"

#include <filesystem>
#include <memory>

namespace zep::test {

// A fresh scratch folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The clock's waits wait for the player's workers: what a wait of the program waits for is done by one.
void WaitWhileThePlayerWorks(VirtualClock& clock);

// Installs recording boxes, a virtual clock, scripted dialogs, a scratch program folder, a recording
// MIDI output stamped with the virtual time, timers driven by the virtual clock and a fake PCM output
// for the lifetime of the object.
class TestPlatform {
public:
    TestPlatform();
    RecordingMessageSink messages;
    VirtualClock clock;
    ScriptedFileDialogs dialogs;
    TempFolder folder;
    RecordingMidiOutFactory midiOut{clock};
    FakeOneShotTimer timer{clock};
    FakePcmOut pcmOut;

private:
    std::unique_ptr<ScopedPlatform> scope_;
};

} // namespace zep::test
