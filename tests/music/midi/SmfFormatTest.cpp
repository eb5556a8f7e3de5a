/*
 * Checks how a whole MIDI file held in memory is recognised and rewritten between format 0 and
 * format 1. The tests build small files byte by byte, hand them over with a size that the calls
 * may change, and parse the result with MidiF0Data or MidiF1Data to see which events survived.
 * Both sample files carry the same volume message, tempo and note, so either direction can be
 * judged against the same note row. TestPlatform gathers the message texts, which are part of the
 * expected result.
 */
#include "music/midi/SmfFormat.h"
#include "music/common/FileHelpers.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::Bytes;
using test::EndRow;
using test::Join;
using test::MetaRow;
using test::NoteRow;
using test::SmfHeaderBytes;
using test::TextBytes;
using test::TrackChunk;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The note is on channel 1: 0x91 starts key 0x3C (60) at velocity 0x64 (100), and 0x81 ends it
// 0x60 (96) ticks later. The tempo bytes 07 A1 20 make 500000.
Bytes FormatZero() {
    return Join({SmfHeaderBytes(0, 1, 96), TrackChunk(Join({test::kFullVolumeEvent,
                                                            {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                                                            {0x00, 0x91, 0x3C, 0x64, 0x60, 0x81, 0x3C, 0x40},
                                                            test::kEndEvent}))});
}

// Holds the events of FormatZero with the tempo alone in the first track and the volume message
// and note in the second, so merging has two tracks to bring together.
Bytes FormatOne() {
    return Join(
        {SmfHeaderBytes(1, 2, 96),
         TrackChunk(Join({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, test::kEndEvent})),
         TrackChunk(Join(
             {test::kFullVolumeEvent, {0x00, 0x91, 0x3C, 0x64, 0x60, 0x81, 0x3C, 0x40}, test::kEndEvent}))});
}

// A file image of the usual capacity holding the bytes.
struct Image {
    // Conversions work in place and may lengthen the file, hence the zeroed room behind it. The
    // file must not exceed kFileImageCapacity, because std::copy checks no bounds.
    explicit Image(const Bytes& file) : bytes(kFileImageCapacity, 0), size(static_cast<int>(file.size())) {
        std::copy(file.begin(), file.end(), bytes.begin());
    }
    // Cuts the buffer at size, which a conversion updates, so the unused tail is neither parsed
    // nor compared.
    Bytes Held() const { return Bytes(bytes.begin(), bytes.begin() + size); }
    Bytes bytes;
    int size;
};

TEST(SmfFormatTest, DetectSmfFormat) {
    struct Case {
        const char* name;
        Bytes file;
        int format;
        int size;
    };
    const Bytes zero = FormatZero();
    // Format 2 reports -1 although its header is whole; its 26 bytes are 14 of header, 8 of chunk
    // header and 4 of end event. Behind MacBinary the size must come back as that of the plain
    // file. In the last row just two bytes stand at offset 128, so comparing all four letters of
    // MThd there would read past byte 130.
    const std::vector<Case> cases = {
        {"format 0", zero, 0, static_cast<int>(zero.size())},
        {"format 1", FormatOne(), 1, static_cast<int>(FormatOne().size())},
        {"format 2", Join({SmfHeaderBytes(2, 1, 96), TrackChunk(test::kEndEvent)}), -1, 26},
        {"behind MacBinary", test::WithMacBinary(zero), 0, static_cast<int>(zero.size())},
        {"no header", TextBytes("plain text that is no MIDI at all"), -1, 33},
        {"ten bytes", Bytes(zero.begin(), zero.begin() + 10), -1, 10},
        {"empty", {}, -1, 0},
        {"MThd at 128 of 130 bytes", Join({Bytes(128, 0), TextBytes("MT")}), -1, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.file;
        int size = static_cast<int>(bytes.size());
        EXPECT_EQ(DetectSmfFormat(bytes, size), c.format);
        EXPECT_EQ(size, c.size);
    }
    // The size is taken no further than the bytes.
    Bytes small = Bytes(zero.begin(), zero.begin() + 8);
    int size = 1000;
    EXPECT_EQ(DetectSmfFormat(small, size), -1);
    EXPECT_EQ(size, 8);
}

TEST(SmfFormatTest, ConvertSmfFormatBothWays) {
    test::TestPlatform platform;
    Image one(FormatOne());
    ASSERT_EQ(ConvertSmfFormat(one.bytes, one.size, 0), 1);
    MidiF0Data merged = MidiF0Data::FromBytes(one.Held());
    ASSERT_EQ(merged.state, kTrackStateNotes);
    // Both events stand at tick 0, yet the volume message from the second track must come before
    // the tempo from the first.
    EXPECT_THAT(TrackRows(*merged.track),
                ElementsAre(test::TrackRow{0, kEventSysEx, kNoChannel, 0, 127, 0, 1},
                            MetaRow(0, kMetaTempo, 500000), NoteRow(0, 1, 60, 100, 96), EndRow(96)));

    Image zero(FormatZero());
    ASSERT_EQ(ConvertSmfFormat(zero.bytes, zero.size, 1), 1);
    MidiF1Data split = MidiF1Data::FromBytes(zero.Held());
    // The 17 tracks fit one leading track plus one for each of the 16 channels, which puts the
    // note of channel 1 into track 2.
    EXPECT_EQ(split.trackCount, 17);
    EXPECT_THAT(TrackRows(*split.tracks[2]), ElementsAre(NoteRow(0, 1, 60, 100, 96), EndRow(96)));

    // Asking for the format the file already has succeeds and leaves the bytes as they were.
    Image same(FormatZero());
    EXPECT_EQ(ConvertSmfFormat(same.bytes, same.size, 0), 1);
    EXPECT_EQ(same.Held(), FormatZero());
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());

    // A refused conversion must return 0 and leave the image untouched; the two refusals together
    // leave exactly the two texts checked at the end.
    Image other(FormatZero());
    EXPECT_EQ(ConvertSmfFormat(other.bytes, other.size, 2), 0);
    EXPECT_EQ(other.Held(), FormatZero());
    Image text(TextBytes("not a midi file at all"));
    EXPECT_EQ(ConvertSmfFormat(text.bytes, text.size, 1), 0);
    EXPECT_EQ(text.Held(), TextBytes("not a midi file at all"));
    EXPECT_THAT(
        platform.messages.Texts(),
        ElementsAre("General Error", "MIDIファイルではないか、ファイルにマックバイナリがついています。"));
}

TEST(SmfFormatTest, ConvertSmfBytesToFormat0TakesEitherFormat) {
    for (const Bytes& file : {FormatOne(), FormatZero(), test::WithMacBinary(FormatZero())}) {
        test::TestPlatform platform;
        Image image(file);
        ASSERT_EQ(ConvertSmfBytesToFormat0(image.bytes, image.size), 1);
        MidiF0Data song = MidiF0Data::FromBytes(image.Held());
        ASSERT_EQ(song.state, kTrackStateNotes);
        EXPECT_EQ(song.track->NoteCount(), 1);
        EXPECT_EQ(song.track->GetMasterVolume(), 127);
        EXPECT_THAT(platform.messages.Texts(), IsEmpty());
    }
    test::TestPlatform platform;
    // Without a volume message the conversion still succeeds, but it puts in 127 and says so.
    const Bytes noVolume =
        Join({SmfHeaderBytes(0, 1, 96),
              TrackChunk({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00})});
    Image image(noVolume);
    ASSERT_EQ(ConvertSmfBytesToFormat0(image.bytes, image.size), 1);
    EXPECT_EQ(MidiF0Data::FromBytes(image.Held()).track->GetMasterVolume(), 127);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("There is no master volume! 127 has been set!"));
}

} // namespace
} // namespace zep
