#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zep {

// Device -1: the built-in software synthesizer. Devices 0..n-1 are the system's MIDI output ports.
inline constexpr int kSoftSynthDevice = -1;

// One open MIDI output. Every call returns false when the device refused it.
class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;
    // A channel message of two or three bytes; data2 is not sent for program change and channel pressure.
    virtual bool SendShort(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // A whole system-exclusive message, F0 to F7, as it goes on the wire.
    virtual bool SendSysEx(std::span<const uint8_t> message) = 0;
    // Silences the device: All Notes Off and All Sound Off on the 16 channels.
    virtual bool Reset() = 0;
    virtual bool Close() = 0;
};

// All Notes Off (controller 123) and All Sound Off (controller 120) on every channel.
bool SendAllNotesAndSoundOff(MidiOutPort& port);

// The number of bytes of a channel message with this status, 0 for a status that is none.
int ShortMessageLength(uint8_t status);

// Why the system could not tell the name of a device.
enum class MidiOutNameError { None, BadDeviceId, NoDriver, NoMemory, InvalidParameter, Other };

struct MidiOutDeviceInfo {
    int id = kSoftSynthDevice;
    std::string name; // meaningful only without a name error
    MidiOutNameError nameError = MidiOutNameError::None;
};

enum class MidiOutOpenStatus {
    Opened,
    // The system has no such output at all (no synthesizer or sound output, no sequencer, no such port).
    NoDevice,
    // The output is there but refused to open.
    Failed,
};

struct MidiOutOpening {
    MidiOutOpenStatus status = MidiOutOpenStatus::NoDevice;
    std::unique_ptr<MidiOutPort> port; // set only when opened
    // Without a port: the output that did not open and why, in a sentence for the user.
    std::string description;
};

// The MIDI outputs of the system. Callable from any thread.
class MidiOutFactory {
public:
    virtual ~MidiOutFactory() = default;
    // The software synthesizer (when a soundfont is there) and the ports 0..n-1, with their names.
    virtual std::vector<MidiOutDeviceInfo> ListDevices() = 0;
    virtual MidiOutOpening Open(int device) = 0;
};

} // namespace zep
