/*
 * Pins down how single events are copied, compared, resized and built from mobile events, and how
 * a byte buffer is checked, saved and loaded. The conversions start from a MusicEvent whose type,
 * subType and value describe the source; FromMobileEvent takes notes and metas, while
 * FromMobileMeta is called directly for the table of meta codes. What has no counterpart becomes
 * kEventDeleted instead of failing, so callers have to look at the type afterwards. Messages and
 * files go through a TestPlatform, which each test that needs one makes for itself.
 */
#include "music/common/DataBuffer.h"
#include "music/midi/MidiEvent.h"
#include "music/midi/MobileMetaCode.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace zep {

// The copy is sized by dataLength and not by the source's buffer, which holds 300 bytes in both
// halves. With a length of 255 the target stays at its 256 bytes; with 300 it grows to exactly
// 300.
TEST(EventsTest, CopyFromKeepsSmallBuffersAndSizesLargeOnesToTheData) {
    MidiEvent source;
    source.ResizeData(300);
    source.dataLength = 255;
    source.data[254] = 0x7E;
    MidiEvent small;
    small.CopyFrom(source);
    EXPECT_EQ(small.data.size(), 256u);
    EXPECT_EQ(small.data[254], 0x7E);

    source.dataLength = 300;
    MidiEvent large;
    large.CopyFrom(source);
    EXPECT_EQ(large.data.size(), 300u);
    EXPECT_EQ(large.dataLength, 300);
}

TEST(EventsTest, MusicEventCopyLeavesTheChannelAlone) {
    MidiEvent source;
    source.channel = 3;
    source.type = kEventNote;
    MidiEvent target;
    target.channel = 7;
    // The cast picks the base class's CopyFrom, which leaves the channel at 7. Called on the
    // MidiEvent itself, the same name also takes over channel 3.
    static_cast<MusicEvent&>(target).CopyFrom(source);
    EXPECT_EQ(target.channel, 7);
    target.CopyFrom(source);
    EXPECT_EQ(target.channel, 3);
}

// Resizing wipes what was there, even the 9 in the first byte, so data must be filled in after the
// call. dataLength stays at 5 and has to be set separately.
TEST(EventsTest, ResizeDataZeroFillsAndKeepsTheLength) {
    MidiEvent event;
    event.data[0] = 9;
    event.dataLength = 5;
    event.ResizeData(512);
    EXPECT_EQ(event.dataLength, 5);
    EXPECT_EQ(event.data.size(), 512u);
    EXPECT_EQ(std::count(event.data.begin(), event.data.end(), 0), 512);
}

TEST(EventsTest, EqualsIgnoresTheDataBytesAndPitchBendCentre) {
    MidiEvent a, b;
    a.type = b.type = kEventMeta;
    a.subType = b.subType = 1;
    a.dataLength = b.dataLength = 2;
    a.data[0] = 'a';
    b.data[0] = 'b';
    // Type, subType and dataLength agree, so the events count as equal although their first bytes
    // are 'a' and 'b'. Code that must tell two texts apart cannot rely on Equals.
    EXPECT_EQ(a.Equals(b), 1);
    b.channel = 0;
    EXPECT_EQ(a.Equals(b), 0);

    MidiEvent bend;
    bend.value = 64;
    // The value is the upper seven bits of a 14-bit bend: 64 * 128 = 8192, the centre.
    EXPECT_EQ(bend.PitchBendValue(), 8192);
}

TEST(EventsTest, SetTempoAppendsItsBytes) {
    MidiEvent event;
    event.SetTempo(500000);
    EXPECT_EQ(event.type, kEventMeta);
    EXPECT_EQ(event.subType, 81);
    EXPECT_EQ(event.dataLength, 3);
    // 500000 is 0x07A120, written as three bytes with the highest first.
    EXPECT_EQ(event.data[0], 0x07);
    EXPECT_EQ(event.data[1], 0xA1);
    EXPECT_EQ(event.data[2], 0x20);
}

TEST(EventsTest, FromMobileMeta) {
    struct Case {
        int code;
        int value;
        int kind;
        int type;
        int subType;
        int channel;
        bool message;
    };
    // The voice's channel 2 survives where the result is a channel event; SysEx, meta and deleted
    // results carry 255. A program change is kept for a melody voice and deleted for a drum voice.
    // A message does not mean that the event is lost: the bend of 130 brings one and still yields
    // a pitch bend, while code 99 brings one and is deleted.
    const Case cases[] = {
        {kMobileProgramChange, 5, kMobileChannelMelody, kEventProgramChange, 0, 2, false},
        {kMobileProgramChange, 5, kMobileChannelDrum, kEventDeleted, 0, 255, false},
        {kMobileVolume, 100, kMobileChannelMelody, kEventControlChange, 7, 2, false},
        {kMobilePan, 64, kMobileChannelMelody, kEventControlChange, 10, 2, false},
        // A tempo belongs to the song, not to the voice's channel.
        {kMobileTempo, 500000, kMobileChannelMelody, kEventMeta, 81, 255, false},
        {kMobilePitchBend, 130, kMobileChannelMelody, kEventPitchBend, 0, 2, true},
        {kMobileMasterVolume, 100, kMobileChannelMelody, kEventSysEx, 1, 255, false},
        {kMobileMasterVolumeSysEx, 100, kMobileChannelMelody, kEventSysEx, 1, 255, false},
        {kMobileExpression, 90, kMobileChannelMelody, kEventControlChange, 11, 2, false},
        {kMobileLoopMarker, kMobileLoopStop, kMobileChannelMelody, kEventMeta, 6, 255, false},
        // Codes valid files carry without a MIDI event of their own go without a box.
        {38, 1, kMobileChannelMelody, kEventDeleted, 0, 255, false},
        {kMobileKindMark, 0, kMobileChannelMelody, kEventDeleted, 0, 255, false},
        {kMobileBendRange, 2, kMobileChannelMelody, kEventDeleted, 0, 255, false},
        {kMobileDrumMark, 128, kMobileChannelMelody, kEventDeleted, 0, 255, false},
        {kMobileFormatCode54, 0, kMobileChannelMelody, kEventDeleted, 0, 255, false},
        {68, 73, kMobileChannelMelody, kEventDeleted, 0, 255, false},
        {99, 1, kMobileChannelMelody, kEventDeleted, 0, 255, true},
    };
    for (const auto& c : cases) {
        // A fresh platform for each case starts the message count at zero, so a text from one code
        // cannot be counted for the next.
        test::TestPlatform platform;
        MusicEvent source;
        source.type = kEventMeta;
        source.subType = c.code;
        source.value = c.value;
        MidiEvent event;
        event.FromMobileMeta(source, 2, c.kind);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(event.type, c.type);
        EXPECT_EQ(event.subType, c.subType);
        EXPECT_EQ(event.channel, c.channel);
        EXPECT_EQ(platform.messages.Count(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(platform.messages.Texts()[0], "MidiEventでエラーが発生しました。");
        }
    }
}

TEST(EventsTest, MasterVolumeBytesAndDrumNotes) {
    MusicEvent meta;
    meta.type = kEventMeta;
    meta.subType = kMobileMasterVolume;
    meta.value = 0x64;
    MidiEvent volume;
    volume.FromMobileEvent(meta, 0, kMobileChannelMelody);
    // The second byte, 0x07, counts the bytes after it, the closing 0xF7 included. The volume 0x64
    // goes into the upper of the two data bytes and the lower one stays 0.
    const std::vector<uint8_t> expected = {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7};
    // Stops the test before nine bytes are compared if the message has another length.
    ASSERT_EQ(volume.dataLength, 9);
    EXPECT_EQ(std::vector<uint8_t>(volume.data.begin(), volume.data.begin() + 9), expected);

    MusicEvent note;
    note.type = kEventNote;
    note.note = 36;
    note.duration = 48;
    MidiEvent drum;
    note.delta = 30;
    drum.FromMobileEvent(note, 4, kMobileChannelDrum);
    // The voice number 4 is passed in, but the drum kind overrides it. Delta and duration come
    // over from the source unchanged.
    EXPECT_EQ(drum.channel, kDrumChannel);
    EXPECT_EQ(drum.duration, 48);
    EXPECT_EQ(drum.delta, 30);

    // What a drum voice sets is set on the drum channel too.
    MusicEvent pan;
    pan.type = kEventMeta;
    pan.subType = kMobilePan;
    pan.value = 20;
    pan.delta = 7;
    MidiEvent drumPan;
    drumPan.FromMobileEvent(pan, 4, kMobileChannelDrum);
    EXPECT_EQ(drumPan.channel, kDrumChannel);
    EXPECT_EQ(drumPan.delta, 7);

    MusicEvent marker = pan;
    marker.subType = kMobileLoopMarker;
    marker.value = kMobileLoopStart;
    MidiEvent start;
    start.FromMobileEvent(marker, 4, kMobileChannelMelody);
    // The buffer is longer than the text, so dataLength marks where the string ends.
    EXPECT_EQ(std::string(start.data.begin(), start.data.begin() + start.dataLength), "START");

    MusicEvent other;
    other.type = kEventControlChange;
    MidiEvent dropped;
    // A control change arrives from the mobile side as a meta code, as the pan above does. A
    // source that already has the type kEventControlChange is dropped.
    dropped.FromMobileEvent(other, 4, kMobileChannelMelody);
    EXPECT_EQ(dropped.type, kEventDeleted);
}

TEST(EventsTest, DataBufferSizeLimitAndRoundTrip) {
    test::TestPlatform platform;
    DataBuffer image;
    image.size = 1000;
    // The limit is inclusive: 1000 bytes pass a limit of 1000. At 999 the call returns 0 and shows
    // the caller's text, which is why one message is expected after two calls.
    EXPECT_EQ(image.CheckSizeLimit(1000, "too big"), 1);
    EXPECT_EQ(image.CheckSizeLimit(999, "too big"), 0);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"too big"});

    // size was set on its own above, so the vector is brought to the same length before saving.
    image.bytes.resize(1000);
    image.bytes[0] = 'Z';
    image.bytes[999] = 'P';
    std::string path = platform.folder / "image.bin";
    ASSERT_EQ(image.Save(path), 1);
    DataBuffer loaded;
    ASSERT_EQ(loaded.Load(path), 1);
    EXPECT_EQ(loaded.size, 1000);
    EXPECT_EQ(loaded.bytes[999], 'P');

    DataBuffer missing;
    // A file that cannot be read gives 0 and leaves the size at 0.
    EXPECT_EQ(missing.Load(platform.folder / "none.bin"), 0);
    EXPECT_EQ(missing.size, 0);
}

} // namespace zep
