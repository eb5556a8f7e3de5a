/*
 * Checks the one-track form of SMAF from both ends: events encoded by MeasureSmafTransferRate and
 * decoded by DecodeSmafSingleTrackEvents, then whole files written from a MobileData and read
 * back. Hand-built rows are compared with exact bytes, rates and thinned notes, while the file
 * tests carry TwoVoiceSong out through FromMobileData and Serialize and back through FromBytes,
 * ToSmafData and ToMobileData. Read faults show up as message texts collected by the fixture's
 * platform, so a test that compares messages case by case clears them first.
 */
#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafFileLoader.h"
#include "convert/smaf/SmafReadNotices.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "support/HexBytes.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::HexBytes;
using test::HexOf;
using test::ListOf;
using test::ListRows;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

const std::string kChunkFault = "SmafChunkDataでエラーが発生しました。";

SmafSingleTrackSequence SequenceOf(const std::vector<TrackRow>& rows) {
    SmafSingleTrackSequence sequence;
    sequence.track = ListOf(rows);
    return sequence;
}

// The events of a measured body, without the closing nothing and end.
std::string Events(const SmafTransferRate& rate) {
    // The closing bytes are 00 FF 00 and 00 FF 2F 00, seven in all; a body shorter than that would
    // wrap the count.
    return HexOf(std::span<const uint8_t>(rate.body).first(rate.body.size() - 7));
}

std::vector<uint8_t> SingleTrackFileOf(const MobileData& song, int contentType) {
    SmafSingleTrackData smaf;
    smaf.FromMobileData(song, contentType);
    smaf.Serialize(contentType);
    return test::ImageOf(smaf);
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Gives the offset of the first match, or bytes.size() when there is none. Callers that add to the
// offset rely on the match being there.
size_t Find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& what) {
    return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), what.begin(), what.end()) -
                               bytes.begin());
}

// The gate of 1200 ticks and the gap from 96 to 2000 put times into the file that do not fit in
// one 7-bit byte.
MobileData TwoVoiceSong() {
    return test::SongOfVoices(
        {test::MelodyVoice(5, {MobileNoteRow(0, 60, 64, 48), MobileNoteRow(96, 62, 100, 1200)}),
         test::MelodyVoice(40, {MobileNoteRow(0, 67, 64, 24), MobileNoteRow(2000, 69, 64, 48)})},
        "Tune");
}

class SmafSingleTrackTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no message from one test reaches another.
    test::TestPlatform platform;
};

TEST_F(SmafSingleTrackTest, NotesRepeatTheirChannelsVelocityInTheShortForm) {
    // Channel 0 plays velocities 64, 64, 90, 90. Only the third note differs from the one before
    // it, so only it is written as 90 40 5A 0A, with velocity byte 5A; the others use status 80
    // and omit it. Channel 1 has its own running velocity, still 64, so its note stays short
    // although channel 0 has moved to 90.
    SmafSingleTrackSequence sequence = SequenceOf(
        {MobileNoteRow(0, 60, 64, 10, 0), MobileNoteRow(10, 62, 64, 10, 0), MobileNoteRow(20, 64, 90, 10, 0),
         MobileNoteRow(30, 65, 90, 10, 0), MobileNoteRow(30, 67, 64, 10, 1),
         MobileMetaRow(40, kMobileVolume, 100, 2), MobileMetaRow(40, kMobilePan, 30, 2),
         MobileMetaRow(40, kMobileFormatCode53, 90, 2), MobileMetaRow(40, kMobileProgramChange, 7, 2),
         MobileMetaRow(40, kMobileLoopMarker, 0, kNoChannel)});
    const SmafTransferRate rate = MeasureSmafTransferRate(sequence, 200);
    EXPECT_EQ(Events(rate), "00 80 3C 0A 0A 80 3E 0A 0A 90 40 5A 0A 0A 80 41 0A 00 81 43 0A "
                            "0A B2 07 64 00 B2 0A 1E 00 B2 0B 5A 00 C2 07 00 FF 00");
    EXPECT_EQ(HexOf(std::span<const uint8_t>(rate.body).last(7)), "00 FF 00 00 FF 2F 00");
    EXPECT_EQ(rate.startPoint, 0u);
    // The stop point is the offset of the final end event, whose delta and FF 2F 00 take four
    // bytes.
    EXPECT_EQ(rate.stopPoint, rate.body.size() - 4);
    // Encoding again starts from velocity 64 again.
    EXPECT_EQ(MeasureSmafTransferRate(sequence, 200).body, rate.body);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(SmafSingleTrackTest, LongTimesReadBackExactly) {
    // The deltas come to 0, 128, 300, 16383, 0, 23189 and 300, the gates to 127, 128, 5000 and
    // 16383. That covers both sides of the 7-bit step, the 14-bit maximum of 16383 and one delta
    // beyond it.
    const std::vector<TrackRow> rows = {MobileNoteRow(0, 60, 64, 127, 0),
                                        MobileNoteRow(128, 61, 100, 128, 0),
                                        MobileNoteRow(428, 62, 100, 5000, 3),
                                        MobileMetaRow(16811, kMobileVolume, 90, 3),
                                        MobileNoteRow(16811, 63, 20, 16383, 9),
                                        MobileMetaRow(40000, kMobilePitchBend, 70, 4),
                                        MobileMetaRow(40300, kMobileFormatCode54, 0, kNoChannel)};
    SmafSingleTrackSequence sequence = SequenceOf(rows);
    const SmafTransferRate rate = MeasureSmafTransferRate(sequence, 200);
    SmafReadNotices notices;
    const MobileTrackData back = DecodeSmafSingleTrackEvents(rate.body, notices);
    EXPECT_TRUE(notices.Empty());
    std::vector<TrackRow> read;
    for (const TrackRow& row : ListRows(back)) {
        // Rows marked kEventDeleted match no event that was put in. The ticks of the rows left
        // must still agree, so the deltas have to add up across the dropped ones.
        if (row.type != kEventDeleted)
            read.push_back(row);
    }
    std::vector<TrackRow> wanted = ListRows(sequence.track);
    EXPECT_EQ(read, wanted);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(SmafSingleTrackTest, PressureEventsArePassedOverWithOneNotice) {
    // Channel pressure, a note, key pressure, a note, an event of no coding, a note never reached.
    SmafReadNotices notices;
    // Passing over a pressure event must consume exactly its data bytes, one for D0 and two for
    // A1, or the next delta is read from the wrong place. The second note shows it: delta 19 is 25
    // units, and the short form 81 takes velocity 64. F5 ends the reading.
    const MobileTrackData read = DecodeSmafSingleTrackEvents(
        HexBytes("00 D0 40  00 90 3C 64 14  00 A1 3C 10  19 81 3E 14  00 F5  00 90 40 64 14"), notices);
    EXPECT_EQ(test::NotesOf(ListRows(read)),
              (std::vector<TrackRow>{MobileNoteRow(0, 60, 100, 20, 0), MobileNoteRow(25, 62, 64, 20, 1)}));
    notices.Show();
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{kChunkFault});
}

TEST_F(SmafSingleTrackTest, RatesAreBytesPerSecond) {
    // 4 bytes an event, 10 events 20 units apart: one second of 200 units.
    std::vector<TrackRow> rows;
    // The first note starts at 20, not 0, so that the last falls on 200 and a full second has
    // passed.
    for (int i = 0; i < 10; ++i)
        rows.push_back(MobileNoteRow(20 * i + 20, 60, 64, 10, 0));
    SmafSingleTrackSequence second = SequenceOf(rows);
    SmafTransferRate rate = MeasureSmafTransferRate(second, 200);
    EXPECT_EQ(rate.maximum, 40);
    EXPECT_EQ(rate.average, 40);
    // Under a second there is no division by zero: the bytes are the average.
    SmafSingleTrackSequence short_ =
        SequenceOf({MobileNoteRow(0, 60, 64, 10, 0), MobileNoteRow(5, 60, 64, 10, 0)});
    rate = MeasureSmafTransferRate(short_, 200);
    // Two events of 4 bytes give 8, so the 7 closing bytes are not counted. The maximum is 0 for a
    // track that never fills a second.
    EXPECT_EQ(rate.average, 8);
    EXPECT_EQ(rate.maximum, 0);
    SmafSingleTrackSequence empty;
    rate = MeasureSmafTransferRate(empty, 200);
    EXPECT_EQ(HexOf(rate.body), "00 FF 00 00 FF 2F 00");
}

TEST_F(SmafSingleTrackTest, ThinningTakesTheFirstNotesOfCrowdedGroups) {
    struct Case {
        const char* what;
        std::vector<int> channels;
        std::vector<int> kept;
    };
    // With a limit of 8, the groups of ten and eleven come down to 7. Ten notes lose pitches 60,
    // 61 and 62. Of eleven, 63 is on channel 1 and is passed over, so 64 goes instead; that list
    // ends in 70 twice, for the group's eleventh note and for the note at tick 20.
    const std::vector<Case> cases = {
        {"ten notes lose the first three",
         {0, 2, 4, 5, 6, 7, 8, 10, 11, 12},
         {50, 51, 63, 64, 65, 66, 67, 68, 69, 70}},
        {"channel 1 is spared; eleven notes lose four",
         {0, 2, 4, 1, 5, 6, 7, 8, 10, 11, 12},
         {50, 51, 63, 65, 66, 67, 68, 69, 70, 70}},
        {"eight notes stay", {0, 2, 4, 5, 6, 7, 8, 10}, {50, 51, 60, 61, 62, 63, 64, 65, 66, 67, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TrackRow> rows = {MobileNoteRow(0, 50, 64, 10, 0), MobileNoteRow(0, 51, 64, 10, 2)};
        for (size_t i = 0; i < c.channels.size(); ++i)
            rows.push_back(MobileNoteRow(10, 60 + static_cast<int>(i), 64, 10, c.channels[i]));
        rows.push_back(MobileNoteRow(20, 70, 64, 10, 0));
        MobileTrackData track = ListOf(rows);
        ThinSmafSequence(track, 8);
        std::vector<int> kept;
        for (const TrackRow& row : ListRows(track))
            kept.push_back(row.note);
        // The first group (before any delta) and the last stay whole; the times stay.
        EXPECT_EQ(kept, c.kept);
        // The first note of a thinned group holds its delta of 10 and is among those removed, so
        // that delta has to be handed on for this note to stay at 20.
        EXPECT_EQ(ListRows(track).back().tick, 20);
    }
}

TEST_F(SmafSingleTrackTest, FilesOfBothContentTypes) {
    for (int type : {kSmafContentSingleVodafone, kSmafContentSingleAu}) {
        SCOPED_TRACE(type);
        platform.messages.Clear();
        const std::vector<uint8_t> file = SingleTrackFileOf(TwoVoiceSong(), type);
        ASSERT_GT(file.size(), 40u);
        // Offset 8 skips the outer tag and size; the 13 bytes are the CNTI tag, its size of 5 and
        // its five body bytes.
        EXPECT_EQ(HexOf(std::span<const uint8_t>(file).subspan(8, 13)),
                  type == kSmafContentSingleVodafone ? "43 4E 54 49 00 00 00 05 01 32 01 00 00"
                                                     : "43 4E 54 49 00 00 00 05 00 32 00 00 00");
        EXPECT_EQ(Contains(file, "MspI"), type == kSmafContentSingleVodafone);
        EXPECT_TRUE(Contains(file, "Tune"));
        EXPECT_EQ(Contains(file, "VN"), type == kSmafContentSingleAu);
        // These bytes spell Mtsu. Adding 8 skips the tag and size to reach the setup bytes.
        const size_t mtsu = Find(file, HexBytes("4D 74 73 75"));
        EXPECT_EQ(
            HexOf(std::span<const uint8_t>(file).subspan(mtsu + 8, type == kSmafContentSingleAu ? 8 : 17)),
            HexOf(SmafSingleTrackSetup(type)));
        // The exclusive comes first, at delta 0.
        const size_t mtsq = Find(file, HexBytes("4D 74 73 71"));
        EXPECT_EQ(HexOf(std::span<const uint8_t>(file).subspan(mtsq + 8, 10)),
                  "00 " + HexOf(SmafSingleTrackExclusive(type)));
        EXPECT_LT(Find(file, HexBytes("4D 54 52 05")), file.size());
        EXPECT_EQ(IsSingleTrackSmaf(file), 1);
        // It fits: no warning, no thinning.
        EXPECT_TRUE(platform.messages.Texts().empty());
    }
}

TEST_F(SmafSingleTrackTest, BothDetectorsClassifyEveryWrittenFileAlike) {
    const MobileData song = TwoVoiceSong();
    std::vector<std::vector<uint8_t>> files = {
        test::SmafFileOf(song, kSmafContent4Voice), test::SmafFileOf(song, kSmafContent16Voice),
        SingleTrackFileOf(song, kSmafContentSingleVodafone), SingleTrackFileOf(song, kSmafContentSingleAu)};
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        SmafFileLoader loader(files[i]);
        EXPECT_EQ(loader.kind == SmafFileLoader::Kind::SingleTrack, IsSingleTrackSmaf(files[i]) == 1);
        EXPECT_EQ(IsSingleTrackSmaf(files[i]), i >= 2 ? 1 : 0);
    }
}

TEST_F(SmafSingleTrackTest, AFortyVoiceFileReadsBackItsSequence) {
    SmafSingleTrackData written;
    written.FromMobileData(TwoVoiceSong(), kSmafContentSingleVodafone);
    written.Serialize(kSmafContentSingleVodafone);
    const std::vector<TrackRow> sent = ListRows(written.scoreTrack->sequence.track);
    // Deltas and gates of 128 units and more are there to be read.
    bool longTimes = false;
    // If no gate reached 128, the comparison below would not exercise the longer form, so this
    // checks the song rather than the reader.
    for (const TrackRow& row : sent)
        longTimes = longTimes || row.duration >= 128;
    EXPECT_TRUE(longTimes);

    SmafSingleTrackData read;
    ASSERT_EQ(read.FromBytes(test::ImageOf(written)), 1);
    std::vector<TrackRow> got;
    for (const TrackRow& row : ListRows(read.scoreTrack->sequence.track)) {
        if (row.type != kEventDeleted)
            got.push_back(row);
    }
    EXPECT_EQ(got, sent);
    EXPECT_TRUE(platform.messages.Texts().empty());

    SmafData four;
    read.ToSmafData(four);
    ASSERT_TRUE(four.file);
    EXPECT_EQ(four.file->trackCount, 4);
    MobileData song;
    ASSERT_EQ(SmafSingleTrackData::ToMobileData(four, song), 1);
    EXPECT_EQ(song.resolution, 96);
    EXPECT_EQ(song.tempo, 500000);
    int notes = 0;
    // Notes are summed over the channels, so the check does not depend on which channel a voice
    // ends up in.
    for (int v = 0; v < song.ChannelCount(); ++v)
        notes += static_cast<int>(test::NotesOf(test::VoiceRows(song.Channel(v))).size());
    EXPECT_EQ(notes, 4);
}

TEST_F(SmafSingleTrackTest, MalformedFilesAreReadAsFarAsTheyGo) {
    const std::vector<uint8_t> whole = SingleTrackFileOf(TwoVoiceSong(), kSmafContentSingleVodafone);
    // Each prefix, from no bytes to the whole file, takes the full path with no expectation on the
    // result: the point is that cut-off chunks and events are survived, not what they give.
    for (size_t n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE(n);
        SmafSingleTrackData read;
        read.FromBytes(std::span<const uint8_t>(whole.data(), n));
        SmafData four;
        read.ToSmafData(four);
        MobileData song;
        SmafSingleTrackData::ToMobileData(four, song);
    }
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    const size_t mtsq = Find(whole, HexBytes("4D 74 73 71"));
    // 58 is the letter X, which spoils a tag. mtsq + 4 is the size field, set to 32767. mtsq + 8 +
    // 10 lies past the tag, the size and the ten bytes of delta and exclusive, at the next event's
    // delta and status.
    const std::vector<Case> cases = {
        {"not MMMD", 0, HexBytes("58"), "SMAFファイルではありません。"},
        {"a chunk size past the end", mtsq + 4, HexBytes("00 00 7F FF"), "チャンクサイズが不正です。"},
        {"no sequence data", mtsq, HexBytes("58"), "シーケンスデータチャンクがありません。"},
        {"an event of no coding", mtsq + 8 + 10, HexBytes("00 A0"), kChunkFault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the cut-off files and the previous case left behind, which could otherwise
        // satisfy the search.
        platform.messages.Clear();
        std::vector<uint8_t> bytes = whole;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
        SmafSingleTrackData read;
        read.FromBytes(bytes);
        const std::vector<std::string> texts = platform.messages.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end());
    }
}

} // namespace
} // namespace zep
