/*
 * Checks MIDI output at three levels: the bytes sent to a port, read back from a recording
 * factory; the system factory with its ALSA ports; and the FluidSynth renderer, judged by the
 * loudness of the blocks it fills. A port comes from a factory's Open, is used and then closed,
 * after which sending has to fail. What can be opened depends on the machine, so two tests split
 * on whether /dev/snd exists, and one of them is skipped.
 */
#include "platform/AlsaSeqMidiOut.h"
#include "platform/FluidSynthMidiOut.h"
#include "platform/SoundFont.h"
#include "platform/SystemMidiOut.h"
#include "platform/fakes/RecordingMidiOut.h"
#include "platform/fakes/VirtualClock.h"
#include "support/TestPlatform.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace zep {
namespace {

// The error_code overload returns false instead of throwing when the lookup itself fails, so such
// a machine counts as having no devices.
bool HasSoundDevices() {
    std::error_code error;
    return std::filesystem::exists("/dev/snd", error);
}

// Root mean square over all samples, whatever their channel: 3 and 4 give sqrt(25 / 2), about 3.5.
// The sum is kept in double because squares of 16-bit samples would soon overflow an int. An empty
// block gives 0, where the division would give NaN.
double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(MidiOutTest, ResetSendsAllNotesOffAndAllSoundOffOnEveryChannel) {
    VirtualClock clock;
    RecordingMidiOutFactory factory(clock);
    MidiOutOpening opening = factory.Open(kSoftSynthDevice);
    ASSERT_TRUE(opening.port);
    EXPECT_TRUE(SendAllNotesAndSoundOff(*opening.port));
    std::vector<RecordedMidiMessage> sent = factory.Messages();
    // Two messages for each of the 16 channels. Controller 123 comes before 120 within a channel,
    // so index 31 is the second message of the last channel, status 0xBF.
    ASSERT_EQ(sent.size(), 32u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0xB0, 123, 0}));
    EXPECT_EQ(sent[1].bytes, (std::vector<uint8_t>{0xB0, 120, 0}));
    EXPECT_EQ(sent[31].bytes, (std::vector<uint8_t>{0xBF, 120, 0}));
}

TEST(MidiOutTest, ShortMessagesHaveTheLengthOfTheirStatus) {
    // The high four bits decide: 0xC and 0xD carry one data byte, the other channel messages two.
    // 0x7F is no status byte, and the 0xF0 group belongs to no channel, so both give 0.
    const std::pair<uint8_t, int> cases[] = {{0x90, 3}, {0x8F, 3}, {0xA0, 3}, {0xB3, 3}, {0xC0, 2},
                                             {0xD9, 2}, {0xE1, 3}, {0x7F, 0}, {0xF0, 0}, {0xFF, 0}};
    for (auto [status, length] : cases)
        EXPECT_EQ(ShortMessageLength(status), length) << int{status};
}

TEST(MidiOutTest, RecordingPortStampsTheVirtualTime) {
    VirtualClock clock;
    RecordingMidiOutFactory factory(clock);
    MidiOutOpening opening = factory.Open(0);
    ASSERT_TRUE(opening.port);
    // A 0xC3 message has one data byte, so the third argument, 99, must not reach the record.
    opening.port->SendShort(0xC3, 10, 99);
    clock.SleepMs(250);
    opening.port->SendSysEx(std::vector<uint8_t>{0xF0, 0x7E, 0xF7});
    std::vector<RecordedMidiMessage> sent = factory.Messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0xC3, 10}));
    // The virtual clock moves only by the pause between the two sends, so the difference is exact.
    EXPECT_EQ(sent[1].timeMs - sent[0].timeMs, 250);
    EXPECT_EQ(factory.OpenedDevices(), std::vector<int>{0});
    EXPECT_TRUE(opening.port->Close());
    EXPECT_FALSE(opening.port->SendShort(0x90, 60, 1));
}

TEST(MidiOutTest, SoundFontSettingFallsBackToTheSystemOnes) {
    test::TempFolder folder;
    std::filesystem::path own = folder / "own.sf2";
    std::ofstream(own) << "x";
    // Existing is enough to be chosen: the content is no sound font, and the path still comes
    // back.
    EXPECT_EQ(FindSoundFont(own.string()), own);
    std::filesystem::path fallback = FindSoundFont((folder / "missing.sf2").string());
    // Which of the two comes back depends on the machine, so either passes.
    EXPECT_TRUE(fallback == kDefaultSoundFont || fallback == kFallbackSoundFont) << fallback;
}

TEST(MidiOutTest, WithoutSoundDevicesThereIsNoOutputToOpen) {
    if (HasSoundDevices())
        GTEST_SKIP() << "this machine has sound devices";
    EXPECT_TRUE(ListAlsaSeqPorts().empty());
    MidiOutOpening port = OpenAlsaSeqPort(0);
    EXPECT_EQ(port.status, MidiOutOpenStatus::NoDevice);
    EXPECT_EQ(port.description,
              "MIDI output 0 (an ALSA sequencer port) did not open: this system has no ALSA sequencer.");
    SystemMidiOutFactory factory;
    MidiOutOpening synth = factory.Open(kSoftSynthDevice);
    EXPECT_EQ(synth.status, MidiOutOpenStatus::NoDevice);
    EXPECT_FALSE(synth.port);
    // The user is told which output it was and why, in words of his.
    EXPECT_EQ(synth.description,
              "The software synthesizer (FluidSynth, the \"MIDI MAPPER\" output) did not open: "
              "there is no audio output to play to (no sound card or sound server).");
    // The synthesizer is there; the audio output is not.
    auto rendering = FluidSynthMidiOut::Create(kFallbackSoundFont);
    // Creating the synthesizer needs the sound font file but no audio output, which is why the two
    // steps can be told apart here.
    ASSERT_TRUE(rendering);
    EXPECT_FALSE(rendering->OpenAudio());
    std::vector<MidiOutDeviceInfo> devices = factory.ListDevices();
    // The synthesizer stays listed although opening it has just failed.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].id, kSoftSynthDevice);
}

TEST(MidiOutTest, SoundDevicesOpenWhenTheMachineHasThem) {
    if (!HasSoundDevices())
        GTEST_SKIP() << "needs /dev/snd";
    SystemMidiOutFactory factory;
    // The second round shows that Close gives the output back, so that it can be opened again.
    for (int open = 0; open < 2; ++open) {
        MidiOutOpening synth = factory.Open(kSoftSynthDevice);
        ASSERT_EQ(synth.status, MidiOutOpenStatus::Opened);
        EXPECT_TRUE(synth.port->SendShort(0x90, 60, 100));
        EXPECT_TRUE(synth.port->Reset());
        EXPECT_TRUE(synth.port->Close());
    }
    for (const MidiOutDeviceInfo& device : ListAlsaSeqPorts())
        EXPECT_FALSE(device.name.empty());
}

TEST(FluidSynthMidiOutTest, RendersSoundOnlyWhileNotesPlay) {
    auto synth = FluidSynthMidiOut::Create(kFallbackSoundFont);
    ASSERT_TRUE(synth) << "needs " << kFallbackSoundFont;
    // A tenth of a second for two channels: at a rate of 44100 that would be 4410 frames, or 8820
    // samples.
    std::vector<int16_t> block(kSoftSynthSampleRate / 10 * 2);
    ASSERT_TRUE(synth->Render(block));
    // Only the dither.
    EXPECT_LT(Rms(block), 2);

    // The General MIDI "system on" message, followed by program 0 on the first channel and one
    // note each on the first channel and on the tenth, the percussion channel.
    EXPECT_TRUE(synth->SendSysEx(std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_TRUE(synth->SendShort(0xC0, 0, 0));
    EXPECT_TRUE(synth->SendShort(0x90, 60, 110));
    EXPECT_TRUE(synth->SendShort(0x99, 38, 110));
    ASSERT_TRUE(synth->Render(block));
    double playing = Rms(block);
    EXPECT_GT(playing, 100);

    // The voices stop at once; what is left is the tail of the reverb.
    EXPECT_TRUE(synth->Reset());
    // Each round overwrites the block, so the loudness compared below is that of the third tenth
    // of a second after the reset.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(synth->Render(block));
    EXPECT_LT(Rms(block), playing / 10);
    EXPECT_TRUE(synth->Close());
    EXPECT_FALSE(synth->SendShort(0x90, 60, 110));
}

TEST(FluidSynthMidiOutTest, WhatCannotBeLoadedIsRefused) {
    test::TempFolder folder;
    std::ofstream(folder / "bad.sf2") << "not a soundfont";
    // Starts as a value that no failure reports, so the checks below prove that Create has written
    // the reason.
    MidiOutOpenStatus why = MidiOutOpenStatus::Opened;
    EXPECT_FALSE(FluidSynthMidiOut::Create(folder / "bad.sf2", &why));
    EXPECT_EQ(why, MidiOutOpenStatus::Failed);
    // An empty path means there is no sound font at all, which is told apart from one that fails
    // to load.
    EXPECT_FALSE(FluidSynthMidiOut::Create({}, &why));
    EXPECT_EQ(why, MidiOutOpenStatus::NoDevice);
}

} // namespace
} // namespace zep
