#pragma once

#include "platform/MidiOut.h"

#include <cstdint>
#include <memory>
#include <span>

namespace zep {

// A MIDI output device as the players use it. Every message is built from the channel's low four bits
// and data bytes held to 0..127, whatever the event carried.
class MidiOutDevice {
public:
    explicit MidiOutDevice(int deviceId);
    ~MidiOutDevice();
    MidiOutDevice(const MidiOutDevice&) = delete;
    MidiOutDevice& operator=(const MidiOutDevice&) = delete;

    // 1 when the device opened. A system without the device says so once per play request (see
    // ForgetNoDeviceReported), a device that refuses every time; the text names the output.
    int Open(int deviceId);
    // Silences and closes the device when it is open.
    void Close();
    bool IsOpen() const { return port_ != nullptr; }

    void NoteOn(int note, int velocity, int channel);
    void NoteOff(int note, int channel);
    void SendShort(int data2, int data1, int status);
    void ProgramChange(int program, int channel);
    // A message as a track stores it: F0, its length as a variable-length quantity, the bytes to F7.
    // F7 (an escape) is followed by its length too and sends only the bytes after it.
    void SendSysEx(int length, std::span<const uint8_t> bytes);
    void SendGmSystemOn();

    // The next open of a system without the device reports it again: called at each play request
    // of the user, so that a batch run says it once and every Play says it.
    static void ForgetNoDeviceReported();

private:
    std::unique_ptr<MidiOutPort> port_;
};

} // namespace zep
