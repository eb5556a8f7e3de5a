/*
 * Checks what a MidiOutDevice puts on the wire and which failures it tells the user about. The
 * fixture's platform takes the place of the MIDI output and the message boxes and records both. A
 * test sets the refusals it wants, drives the device, then compares Sent() and the recorded texts.
 * The records span all devices of a test, so steps that are judged separately clear them in
 * between.
 */
#include "music/playback/MidiOutDevice.h"
#include "support/PlaybackFixture.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

using Bytes = std::vector<uint8_t>;

class MidiOutDeviceTest : public test::PlaybackTest {
protected:
    std::vector<Bytes> Sent() const {
        std::vector<Bytes> sent;
        for (const RecordedMidiMessage& message : platform.midiOut.Messages())
            sent.push_back(message.bytes);
        return sent;
    }
};

TEST_F(MidiOutDeviceTest, StoredSystemExclusiveGoesOutWithoutItsLength) {
    Bytes longPayload(200, 0x11);
    // The end byte is one of the 200 payload bytes, so the stored length counts it.
    longPayload.back() = 0xF7;
    // 0x81 carries 1 in its low seven bits and 0x48 carries 72: 1 * 128 + 72 = 200.
    Bytes longStored{0xF0, 0x81, 0x48}; // a length of 200 in two bytes
    longStored.insert(longStored.end(), longPayload.begin(), longPayload.end());
    Bytes longWire{0xF0};
    longWire.insert(longWire.end(), longPayload.begin(), longPayload.end());
    struct Case {
        const char* name;
        Bytes stored;
        Bytes wire;
    };
    // A stored 0xF0 is sent and only its length is dropped; with a stored 0xF7 both go, which
    // leaves 0xFA 0xFC.
    const std::vector<Case> cases{
        {"GM System On", {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
        {"a length of two bytes", longStored, longWire},
        {"an escape sends its bytes alone", {0xF7, 0x02, 0xFA, 0xFC}, {0xFA, 0xFC}},
        {"bytes of no stored form go as they are", {0x41, 0x10, 0x42}, {0x41, 0x10, 0x42}},
    };
    MidiOutDevice device(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.midiOut.Clear();
        device.SendSysEx(static_cast<int>(c.stored.size()), c.stored);
        EXPECT_EQ(Sent(), std::vector<Bytes>{c.wire});
    }
    // A length beyond the bytes held is cut to them.
    platform.midiOut.Clear();
    Bytes gmOn{0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    device.SendSysEx(1000, gmOn);
    EXPECT_EQ(Sent(), std::vector<Bytes>{test::kGmOnWire});
    EXPECT_EQ(platform.messages.BeepCount(), 0);
}

TEST_F(MidiOutDeviceTest, ChannelsAreMaskedAndDataBytesHeldToSevenBits) {
    MidiOutDevice device(-1);
    // Channel 255 keeps its low four bits, 15, giving 0x9F. Velocity 200 is cut to 127; masking it
    // would give 72.
    device.NoteOn(60, 200, 255);
    device.NoteOn(60, 0, 3);
    device.NoteOff(300, 16);
    device.SendShort(300, 7, 0xB0 | 2);
    // The status 0x30 lacks the high bit and goes out as 0xB0; the value -4 becomes 0.
    device.SendShort(-4, 7, 0x30);
    device.ProgramChange(130, 9);
    EXPECT_EQ(
        Sent(),
        (std::vector<Bytes>{
            {0x9F, 60, 127}, {0x93, 60, 0}, {0x80, 127, 0}, {0xB2, 7, 127}, {0xB0, 7, 0}, {0xC9, 127}}));
}

TEST_F(MidiOutDeviceTest, MissingDeviceIsReportedOncePerRequestAndARefusingOneEveryTime) {
    const std::string openFailed = "Midiデバイスのオープンに失敗しました。\n";
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    EXPECT_FALSE(MidiOutDevice(-1).IsOpen());
    EXPECT_FALSE(MidiOutDevice(-1).IsOpen());
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{openFailed + "MIDI output -1 did not open."});
    // The memory of a reported missing device belongs to no single device, so it outlives the two
    // temporaries above until this call.
    MidiOutDevice::ForgetNoDeviceReported();
    EXPECT_FALSE(MidiOutDevice(-1).IsOpen());
    EXPECT_EQ(platform.messages.Count(), 2u);

    platform.messages.Clear();
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::Failed);
    EXPECT_FALSE(MidiOutDevice(3).IsOpen());
    EXPECT_FALSE(MidiOutDevice(3).IsOpen());
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{openFailed + "MIDI output 3 did not open.",
                                        openFailed + "MIDI output 3 did not open."}));
}

TEST_F(MidiOutDeviceTest, RefusalsOfTheOpenDeviceAreReported) {
    MidiOutDevice device(-1);
    platform.midiOut.RefuseProgramChange(true);
    device.ProgramChange(5, 0);
    platform.midiOut.RefuseSysEx(true);
    device.SendGmSystemOn();
    // The refused system exclusive shows up as a beep and adds no text below, whereas the refused
    // close gives its text twice and still leaves the device not open.
    EXPECT_EQ(platform.messages.BeepCount(), 1);
    platform.midiOut.RefuseClose(true);
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{"Midiデバイスで音色を変更できませんでした。",
                                        "Midiデバイスのクローズに失敗しました。",
                                        "Midiデバイスのクローズに失敗しました。"}));
}

TEST_F(MidiOutDeviceTest, CloseSilencesThenClosesOnce) {
    {
        // The inner block destroys the device before the counts are read, so two calls of Close
        // and the destructor together may reset and close only once.
        MidiOutDevice device(-1);
        device.Close();
        device.Close();
    }
    EXPECT_EQ(platform.midiOut.ResetCount(), 1);
    EXPECT_EQ(platform.midiOut.CloseCount(), 1);
    EXPECT_EQ(platform.midiOut.OpenPorts(), 0);
}

} // namespace
} // namespace zep
