#pragma once

#include "platform/Clock.h"
#include "platform/MidiOut.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zep {

struct RecordedMidiMessage {
    int64_t timeMs = 0; // the clock's time when it was sent
    std::vector<uint8_t> bytes;
};

// Test double: every port it opens writes the bytes it is given into one log, stamped with the time of
// the clock, and answers as scripted.
class RecordingMidiOutFactory : public MidiOutFactory {
public:
    explicit RecordingMidiOutFactory(Clock& clock);
    ~RecordingMidiOutFactory() override;

    std::vector<MidiOutDeviceInfo> ListDevices() override;
    MidiOutOpening Open(int device) override;

    // What ListDevices reports from now on; a synthesizer and one port unless set.
    void SetDevices(std::vector<MidiOutDeviceInfo> devices);
    // How the opens from now on end; Opened unless set.
    void SetOpenStatus(MidiOutOpenStatus status);
    void RefuseProgramChange(bool refuse);
    void RefuseSysEx(bool refuse);
    void RefuseClose(bool refuse);

    std::vector<RecordedMidiMessage> Messages() const;
    void Clear();
    int OpenCount() const;  // opens that gave a port
    int CloseCount() const; // Close calls on open ports
    int ResetCount() const;
    // Ports that exist and were not closed.
    int OpenPorts() const;
    std::vector<int> OpenedDevices() const;

    struct Log;

private:
    std::shared_ptr<Log> log_;
};

} // namespace zep
