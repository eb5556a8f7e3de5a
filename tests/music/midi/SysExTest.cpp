/*
 * Checks how SysEx messages are built, recognised and rewritten, byte by byte. An event's data
 * holds the status byte, a one-byte length, the message and the closing 0xF7; ClassifySysEx reads
 * these bytes and fills in the event's subType, value and channel. The track tests then rely on
 * that form: remapping must change bytes and fields together, and the queries for drum channels,
 * volume and programs draw their answers from such messages. Tests that expect a complaint collect
 * it through TestPlatform.
 */
#include "music/midi/SysEx.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackWarnings.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Bytes = std::vector<uint8_t>;

// The event's length field decides how much counts as data, not the size of the vector, so
// dataLength must not exceed what the vector holds.
Bytes DataOf(const MidiEvent& event) {
    return Bytes(event.data.begin(), event.data.begin() + event.dataLength);
}

MidiEvent Classified(const Bytes& bytes) {
    MidiEvent event = MakeSysExEvent(bytes);
    MidiTrackData::ClassifySysEx(event);
    return event;
}

// In the part messages the low half of the part byte gives the channel, but not in plain order: 0
// is channel 9, 1 to 9 are channels 0 to 8, and from 0x0A on the two agree. So 0x10 gives 9, 0x15
// gives 4 and 0x1A gives 10.
TEST(SysExTest, ClassifiesByItsBytes) {
    struct Case {
        Bytes bytes;
        // A kind of 0 means not recognised, though value may still be filled in, as the row with
        // 0, 7 shows. A channel of 255 means the message belongs to no single channel.
        int kind, value, channel;
    } cases[] = {
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7}, 18, 2, 10},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x10, 0x15, 0x01, 0x1A, 0xF7}, 18, 1, 9},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x15, 0x15, 0x00, 0x16, 0xF7}, 18, 0, 4},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x42, 0x20, 0x05, 0x59, 0xF7}, 69, 5, 1},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, 0, 0, 255}, // GS reset
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x00, 0x00, 0x7F, 0x00, 0x01, 0xF7}, 19, 0, 255},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x04, 0x64, 0x58, 0xF7}, 1, 100, 255},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7}, 20, 4, 255},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x38, 0x02, 0x05, 0xF7}, 33, 2, 255},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x3F, 0x02, 0x7E, 0xF7}, 40, 2, 255},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x59, 0x03, 0x63, 0xF7}, 57, 3, 255},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x5A, 0x03, 0x62, 0xF7}, 64, 3, 255},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x36, 0x07, 0x02, 0xF7}, 0, 7, 255},
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x02, 0x03, 0x08, 0x73, 0xF7}, 68, 8, 255},
        {{0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7}, 1, 100, 255},
        {{0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x02, 0x00, 0x40, 0xF7}, 40, 64, 255},
        {{0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 9, 0, 255},
        {{0xF0, 0x07, 0x43, 0x79, 0x06, 0x7F, 0x01, 0x02, 0xF7}, 127, 0, 255},
        // Cut short, or with a length of more than one byte: nothing is recognised.
        {{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15}, 0, 0, 255},
        {{0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01}, 0, 0, 255},
        {{0xF0, 0x81, 0x00, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7}, 0, 0, 255},
        {{0xF0}, 0, 0, 255},
    };
    for (const Case& c : cases) {
        MidiEvent event = Classified(c.bytes);
        EXPECT_EQ(event.subType, c.kind) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(event.value, c.value) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(event.channel, c.channel) << ::testing::PrintToString(c.bytes);
    }
}

TEST(SysExTest, ClassifyReadsNoFurtherThanTheData) {
    test::TestPlatform platform;
    MidiEvent event = MakeSysExEvent(kGmSystemOnMessage);
    // The bytes are still in the vector, but a length of 6 leaves out the closing 0xF7, so the
    // message must count as cut short.
    event.dataLength = 6;
    MidiTrackData::ClassifySysEx(event);
    EXPECT_EQ(event.subType, 0);
    // A length far beyond the bytes present must not lead the classifier past them; the complete
    // message is still recognised.
    event.dataLength = 1000;
    MidiTrackData::ClassifySysEx(event);
    EXPECT_EQ(event.subType, kSysExGmSystemOn);

    MidiEvent meta;
    meta.type = kEventMeta;
    meta.subType = kMetaTrackName;
    // An event that is not SysEx keeps its subType and causes the single message expected below.
    // The two calls above report nothing.
    MidiTrackData::ClassifySysEx(meta);
    EXPECT_EQ(meta.subType, kMetaTrackName);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData Internal Error"));
}

// A GS checksum brings the sum of address and data up to a multiple of 128. In the first message
// 0x40 and 0x40 already make 128, so the result must wrap to 0 and not become 0x80, which is no
// valid data byte. In the second the sum is 113, which leaves 15, or 0x0F.
TEST(SysExTest, PartAddressesAndChecksums) {
    Bytes message{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x40, 0x00, 0x55, 0xF7};
    GsChecksum(message);
    EXPECT_EQ(message[10], 0x00);
    message = {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x00, 0xF7};
    GsChecksum(message);
    EXPECT_EQ(message[10], 0x0F);
    Bytes tooShort{0xF0, 0x0A, 0x41};
    // Three bytes have no room for a checksum; the call only has to return.
    GsChecksum(tooShort);

    // The two conversions must undo each other for the sixteen channels, including channel 9 with
    // its special place.
    for (int channel = 0; channel < 16; ++channel) {
        uint8_t part = 0;
        GsPartAddress(channel, part, kGsRhythmPartBase);
        EXPECT_EQ(GsPartChannel(part, kGsRhythmPartBase), channel);
    }
    uint8_t untouched = 0x33;
    // Channel 16 has no part, so the output byte is left as the caller set it.
    GsPartAddress(16, untouched, kGsRhythmPartBase);
    EXPECT_EQ(untouched, 0x33);
    EXPECT_EQ(GsPartChannel(0x20, kGsRhythmPartBase), -1);
}

// Moving channel 9 to 3 changes the part byte from 0x10 to 0x14 and from 0x40 to 0x44. The
// checksum has to follow: for the first message the sum is now 106, which gives 22, or 0x16.
TEST(SysExTest, RemapChannelRewritesPartMessages) {
    MidiTrackData track = MidiTrackData::WithState(kTrackStateOnOff);
    track.Append(Classified({0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x10, 0x15, 0x01, 0x1A, 0xF7}));
    track.Append(Classified({0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x40, 0x20, 0x01, 0x7F, 0xF7}));
    track.AppendNote(9, 0, 36, 100, 10);
    track.AppendNote(2, 0, 60, 100, 10);
    track.RemapChannel(9, 3);
    EXPECT_THAT(DataOf(track.Event(0)),
                ElementsAre(0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x14, 0x15, 0x01, 0x16, 0xF7));
    EXPECT_THAT(DataOf(track.Event(1)),
                ElementsAre(0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x44, 0x20, 0x01, 0x5B, 0xF7));
    EXPECT_EQ(track.Event(0).channel, 3);
    // Classifying again must give the same channel, which shows that the stored field and the
    // rewritten bytes agree.
    MidiTrackData::ClassifySysEx(track.Event(0));
    EXPECT_EQ(track.Event(0).channel, 3);
    EXPECT_EQ(track.Event(2).channel, 3);
    EXPECT_EQ(track.Event(3).channel, 2);
}

// Channels from 16 up mean port B, so 18 is channel 2 there. The first note stands ahead of the
// "SC-88B" name and still counts as port A, so only the second is remapped to 5.
TEST(SysExTest, RemapChannelCountsPortBAfterItsName) {
    MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
    track.AppendNote(2, 0, 60, 100, 10);
    track.PrependMetaText(kMetaTrackName, "x");
    track.InsertMetaTextAtTick(0, kMetaInstrumentName, "SC-88B");
    track.AppendNote(2, 0, 62, 100, 10);
    track.RemapChannel(18, 5);
    std::vector<int> channels;
    for (int i = 0; i < track.EventCount(); ++i) {
        if (track.Event(i).type == kEventNote)
            channels.push_back(track.Event(i).channel);
    }
    EXPECT_THAT(channels, ElementsAre(2, 5));

    MidiTrackData named = MidiTrackData::WithState(kTrackStateNotes);
    named.PrependMetaText(kMetaInstrumentName, "Piano");
    named.AppendNote(1, 0, 60, 100, 10);
    // The whole name has to match; "Piano" is not enough for "Piano2".
    named.RemapChannelIfNamed("Piano2", 1, 4);
    EXPECT_EQ(named.Event(1).channel, 1);
    named.RemapChannelIfNamed("Piano", 1, 4);
    EXPECT_EQ(named.Event(1).channel, 4);
    EXPECT_EQ(named.PortChannel(), 4);
    // The first note's channel 2 plus 16 for the port B name, even though that note stands in
    // front of the name.
    EXPECT_EQ(track.PortChannel(), 2 + 16);
    EXPECT_EQ(MidiTrackData().PortChannel(), kNoChannel);
}

TEST(SysExTest, SetUpMessagesHaveTheirBytes) {
    test::TestPlatform platform;
    MidiTrackData track;
    track.AppendGmSystemOn();
    track.AppendGsReset();
    track.AppendXgSystemOn();
    track.AppendXgDisplayText(5, "AB");
    track.AppendGsDisplayText(7, "AB");
    // Master volume goes to the front of the track, so it is event 0 although it is added last,
    // and the others move up by one.
    track.InsertMasterVolume(100);
    ASSERT_EQ(track.EventCount(), 6);
    EXPECT_THAT(DataOf(track.Event(0)), ElementsAre(0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7));
    EXPECT_EQ(track.Event(0).subType, kSysExMasterVolume);
    EXPECT_EQ(track.Event(0).value, 100);
    EXPECT_THAT(DataOf(track.Event(1)), ElementsAre(0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7));
    EXPECT_THAT(DataOf(track.Event(2)),
                ElementsAre(0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7));
    EXPECT_THAT(DataOf(track.Event(3)),
                ElementsAre(0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7));
    EXPECT_THAT(DataOf(track.Event(4)),
                ElementsAre(0xF0, 0x09, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00, 0x41, 0x42, 0xF7));
    EXPECT_EQ(track.Event(4).delta, 5);
    // The length 0x0B counts the bytes behind it, closing 0xF7 included. The checksum covers 0x10,
    // 0, 0, 0x41 and 0x42: the sum is 147, or 19 beyond 128, which leaves 109, or 0x6D.
    EXPECT_THAT(DataOf(track.Event(5)),
                ElementsAre(0xF0, 0x0B, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00, 0x41, 0x42, 0x6D, 0xF7));
    for (int i = 0; i < track.EventCount(); ++i) {
        EXPECT_EQ(track.Event(i).type, kEventSysEx);
        EXPECT_EQ(track.Event(i).channel, kNoChannel);
    }
    EXPECT_TRUE(platform.messages.Texts().empty());
    // Values above 127 do not fit a data byte; the volume is limited to 0x7F and reported.
    track.InsertMasterVolume(200);
    EXPECT_EQ(track.Event(0).data[7], 0x7F);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData Internal Error"));
}

TEST(SysExTest, DisplayTextsKeepAOneByteLength) {
    test::TestPlatform platform;
    MidiTrackData track;
    track.AppendGsDisplayText(0, std::string(33, 'x'));
    // 33 characters are reported but kept whole. The other 11 bytes are the status, the length,
    // four header bytes, three address bytes, the checksum and the closing 0xF7.
    EXPECT_EQ(track.Event(0).dataLength, 33 + 11);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiTrackData error."));

    // A length above 0x7F would need a second length byte, and the classifier recognises nothing
    // in that form. The text is therefore cut until 127 bytes follow the length byte, 129 in all,
    // with 0xF7 still last.
    track.AppendGsDisplayText(0, std::string(300, 'x'));
    track.AppendXgDisplayText(0, std::string(300, 'x'));
    EXPECT_EQ(track.Event(1).data[1], 0x7F);
    EXPECT_EQ(track.Event(2).data[1], 0x7F);
    for (int i : {1, 2}) {
        const MidiEvent& event = track.Event(i);
        EXPECT_EQ(event.dataLength, 0x7F + 2);
        EXPECT_EQ(event.data[event.dataLength - 1], 0xF7);
    }

    // Data bytes inside a SysEx message must stay below 0x80, so each of these three bytes becomes
    // a question mark and the length is unchanged.
    track.AppendXgDisplayText(0, "\xE3\x81\x82");
    EXPECT_THAT(DataOf(track.Event(3)),
                ElementsAre(0xF0, 0x0A, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00, '?', '?', '?', 0xF7));
}

TEST(SysExTest, DrumChannelsAndMasterVolume) {
    test::TestPlatform platform;
    MidiTrackData track;
    track.Append(Classified({0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x16, 0x15, 0x01, 0x14, 0xF7}));
    track.Append(Classified({0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x17, 0x15, 0x00, 0x14, 0xF7}));
    // Channel 5 is switched to drums by its message, and channel 6 has a message with value 0, so
    // it stays melodic. Channel 9 is a drum channel without any message.
    EXPECT_EQ(track.IsDrumChannel(5), 1);
    EXPECT_EQ(track.IsDrumChannel(6), 0);
    EXPECT_EQ(track.IsDrumChannel(9), 1);
    EXPECT_EQ(track.IsDrumChannel(0), 0);

    EXPECT_EQ(track.GetMasterVolume(), -1);
    track.Append(MakeMasterVolumeEvent(90));
    track.Append(Classified({0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x50, 0xF7}));
    // The record of warnings already given lives outside the track, so it is cleared first to keep
    // earlier calls from hiding this one.
    ClearTrackWarnings();
    // The later message wins, 0x50 or 80 over 90. Asking twice gives the warning about several
    // volumes only once, until the record is cleared again below.
    EXPECT_EQ(track.GetMasterVolume(), 80);
    EXPECT_EQ(track.GetMasterVolume(), 80);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("複数のマスターボリュームが設定されています。"));
    ClearTrackWarnings();
    track.GetMasterVolume();
    EXPECT_EQ(platform.messages.Count(), 2u);
}

TEST(SysExTest, XgPartProgramAndChannelProgram) {
    MidiTrackData track;
    track.Append(MakeSysExEvent(Bytes{0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x03, 0x21, 0xF7}));
    track.Append(MakeSysExEvent(Bytes{0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x03, 0x22, 0xF7}));
    track.Append(MakeSysExEvent(Bytes{0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x03, 0x03, 0x05, 0xF7}));
    // Two messages set part 2, and the later one counts.
    EXPECT_EQ(track.XgPartProgram(2), 0x22);
    EXPECT_EQ(track.XgPartProgram(4), -1);
    track.AppendProgramChange(3, 40);
    // The program change wins over the XG message that gives channel 3 program 5. Channel 2 has no
    // program change, so its XG program is used, and -1 means that neither exists.
    EXPECT_EQ(track.ChannelProgram(3), 40);
    EXPECT_EQ(track.ChannelProgram(2), 0x22);
    EXPECT_EQ(track.ChannelProgram(7), -1);
    EXPECT_EQ(track.IsNonKeyboardProgram(2), 1);
    // A channel without a known program counts as a keyboard.
    EXPECT_EQ(track.IsNonKeyboardProgram(4), 0);
}

} // namespace
} // namespace zep
