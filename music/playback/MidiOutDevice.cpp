/*
 * Turns note, program and SysEx requests into MIDI bytes for a port that the platform's factory
 * opens. The port pointer is the only state of a device: while it is null, messages are dropped
 * silently. Stored SysEx is unpacked to its wire form before it is sent.
 */
#include "music/playback/MidiOutDevice.h"

#include "music/common/Messages.h"
#include "music/midi/SysEx.h"
#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace zep {

namespace {

constexpr char kOpenFailed[] = "Midiデバイスのオープンに失敗しました。";
constexpr char kCloseFailed[] = "Midiデバイスのクローズに失敗しました。";
constexpr char kProgramChangeFailed[] = "Midiデバイスで音色を変更できませんでした。";

// Shared by all devices, so a missing output is reported once until ForgetNoDeviceReported clears
// it.
std::atomic<bool> noDeviceReported{false};

// Clamps instead of masking: 200 becomes 127, not 72, and the high bit that marks a status byte
// stays clear.
uint8_t DataByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

uint8_t StatusByte(int base, int channel) {
    return static_cast<uint8_t>((base & 0xF0) | (channel & 0x0F));
}

} // namespace

MidiOutDevice::MidiOutDevice(int deviceId) {
    Open(deviceId);
}

MidiOutDevice::~MidiOutDevice() {
    Close();
}

int MidiOutDevice::Open(int deviceId) {
    MidiOutFactory* factory = CurrentPlatform().midiOut;
    MidiOutOpening opening = factory ? factory->Open(deviceId) : MidiOutOpening{};
    if (opening.status == MidiOutOpenStatus::Opened && opening.port) {
        port_ = std::move(opening.port);
        return 1;
    }
    port_.reset();
    // The exchange runs only for NoDevice, so a device that refuses neither sets the flag nor is
    // silenced by it.
    if (opening.status != MidiOutOpenStatus::NoDevice || !noDeviceReported.exchange(true)) {
        // The player's own words, then which output it was, for those who read no Japanese.
        const std::string what = opening.description.empty()
                                     ? "MIDI output " + std::to_string(deviceId) + " did not open."
                                     : opening.description;
        ShowMessage(std::string(kOpenFailed) + "\n" + what);
    }
    return 0;
}

void MidiOutDevice::Close() {
    if (!port_)
        return;
    // A failed Reset does not keep Close from being tried; each failure shows its own message.
    if (!port_->Reset())
        ShowMessage(kCloseFailed);
    if (!port_->Close())
        ShowMessage(kCloseFailed);
    port_.reset();
}

void MidiOutDevice::NoteOn(int note, int velocity, int channel) {
    SendShort(velocity, note, StatusByte(0x90, channel));
}

void MidiOutDevice::NoteOff(int note, int channel) {
    SendShort(0, note, StatusByte(0x80, channel));
}

// Takes the bytes in reverse of the wire order: NoteOn(60, 100, 0) arrives as (100, 60, 0x90) and
// leaves as 90 3C 64.
void MidiOutDevice::SendShort(int data2, int data1, int status) {
    if (port_)
        port_->SendShort(static_cast<uint8_t>(status | 0x80), DataByte(data1), DataByte(data2));
}

void MidiOutDevice::ProgramChange(int program, int channel) {
    if (port_ && !port_->SendShort(StatusByte(0xC0, channel), DataByte(program), 0))
        ShowMessage(kProgramChangeFailed);
}

void MidiOutDevice::SendSysEx(int length, std::span<const uint8_t> bytes) {
    if (!port_)
        return;
    // A negative length gives an empty span, and one beyond the data is cut to its size.
    std::span<const uint8_t> stored =
        bytes.first(static_cast<size_t>(std::clamp<int64_t>(length, 0, bytes.size())));
    if (stored.empty())
        return;
    std::vector<uint8_t> message;
    // The stored length is not part of the wire form: F0 05 7E 7F 09 01 F7 goes out as F0 7E 7F 09
    // 01 F7.
    if (stored[0] == 0xF0 || stored[0] == 0xF7) {
        std::span<const uint8_t> payload = stored.subspan(StoredSysExPayloadStart(stored));
        message.reserve(payload.size() + 1);
        if (stored[0] == 0xF0)
            message.push_back(0xF0);
        message.insert(message.end(), payload.begin(), payload.end());
    } else {
        message.assign(stored.begin(), stored.end());
    }
    if (message.empty() || !port_->SendSysEx(message))
        Beep(1000, 1000);
}

void MidiOutDevice::SendGmSystemOn() {
    SendSysEx(static_cast<int>(kGmSystemOnMessage.size()), kGmSystemOnMessage);
}

void MidiOutDevice::ForgetNoDeviceReported() {
    noDeviceReported = false;
}

} // namespace zep
