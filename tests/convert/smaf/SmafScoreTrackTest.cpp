/*
 * Tests score tracks and their setup data as made in several ways: from tones, from a whole song,
 * from the raw bytes of a chunk and from four voice pointers. Building sorts the material into
 * setupData, seekPhraseInfo and sequenceData, where a null pointer means that the part is absent;
 * writing then fills the bodies and the start and stop points. Tests that look at a body made from
 * tones or a song therefore call Write or Serialize first. Problems surface as messages on the
 * fixture's platform.
 */
#include "convert/smaf/SmafScoreTrack.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafMessages.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::HexBytes;
using test::ListOf;
using test::MelodyVoice;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::SongOfVoices;

class SmafScoreTrackTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// Gives the whole input if it has fewer than n bytes, so a body that came out short fails the
// comparison and is not read past its end.
std::vector<uint8_t> Head(const std::vector<uint8_t>& bytes, size_t n) {
    return {bytes.begin(), bytes.begin() + std::min(n, bytes.size())};
}

TEST_F(SmafScoreTrackTest, SetupDataOfBothContentTypes) {
    // A tone is a bank with a program or, for the drum bank, with a drum note. Both reach the
    // message behind 43 03: 00 00 01 is tone 0 with program 1, 01 80 24 is tone 1 with note 36.
    const SmafTone tones[] = {{0, 1}, {kSmafDrumBank, 36}};
    SmafSetupDataChunk sixteen(tones, kSmafContent16Voice);
    sixteen.Write(kSmafContent16Voice);
    // No prefix: the melody tone, then the drum tone by its note.
    EXPECT_EQ(sixteen.body, HexBytes("FF F0 12 43 03 00 00 01 68 01 15 42 F5 3E A0 14 62 F5 00 A0 F7"
                                     " FF F0 12 43 03 01 80 24 60 01 01 78 B7 10 A2 11 70 F0 00 A0 F7"));

    // The four-voice form differs by its opening message, by the 02 after 43 and by a length of 13
    // hex, 19 bytes, where the other form has 12 hex.
    const SmafTone melody[] = {{0, 2}};
    SmafSetupDataChunk four(melody, kSmafContent4Voice);
    four.Write(kSmafContent4Voice);
    EXPECT_EQ(four.body, HexBytes("FF F0 05 43 02 80 11 F7"
                                  " FF F0 13 43 02 00 00 02 71 71 7B 89 36 20 5F A8 00 30 31 62 00 F7"));
    EXPECT_EQ(platform.messages.Count(), 0u);

    // Read back, the prefix and the tones are found again.
    SmafSetupDataChunk read(static_cast<const SmafChunkData&>(four));
    // These fields come from parsing the body: the cast to SmafChunkData above selects the
    // constructor that does so, whereas passing four itself would just copy the chunk and prove
    // nothing.
    EXPECT_EQ(read.prefix, HexBytes("FF F0 05 43 02 80 11 F7"));
    ASSERT_EQ(read.tones.size(), 1u);
    // A tone keeps its whole message, from FF F0 to F7, so it starts right behind the eight bytes
    // of the prefix.
    EXPECT_EQ(read.tones[0], std::vector<uint8_t>(four.body.begin() + 8, four.body.end()));
}

TEST_F(SmafScoreTrackTest, ToneCountsAFourVoiceFileCannotHold) {
    struct Case {
        std::vector<SmafTone> tones;
        // The number of tones the chunk ends up with, which need not be what was asked for: none
        // asked still gives one, five are cut to four, and a drum tone is left out with a message
        // of its own.
        size_t written;
        std::vector<std::string> messages;
    };
    const std::string noTones = "音色が設定されていません。";
    for (const Case& c :
         {Case{{}, 1, {noTones}}, Case{{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, 4, {noTones}},
          Case{{{0, 0}, {kSmafDrumBank, 38}}, 1, {"SmafChunkDataでエラーが発生しました。"}}}) {
        platform.messages.Clear();
        SmafSetupDataChunk setup(c.tones, kSmafContent4Voice);
        EXPECT_EQ(setup.tones.size(), c.written);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
    }
}

TEST_F(SmafScoreTrackTest, SixteenVoiceTrackPointsAtItsFirstNoteAndItsEnd) {
    SmafData smaf;
    smaf.FromMobileData(
        SongOfVoices({MelodyVoice(0, {MobileNoteRow(96, 60, 100, 96), MobileNoteRow(192, 62, 100, 96)})}),
        kSmafContent16Voice);
    ASSERT_EQ(smaf.Serialize(kSmafContent16Voice), 1);
    SmafScoreTrack& track = *smaf.file->tracks[0];
    ASSERT_TRUE(track.seekPhraseInfo);
    ASSERT_TRUE(track.setupData);
    EXPECT_EQ(track.tag, MakeSmafTag("MTR", 1));
    const std::vector<uint8_t>& sequence = track.sequenceData->body;
    uint32_t start = track.seekPhraseInfo->startPoint;
    uint32_t stop = track.seekPhraseInfo->stopPoint;
    // Bank, program and volume take 4 bytes each; the note's delta of 200 units (96 ticks at the
    // 60 beats a minute of a song without tempo) comes next.
    EXPECT_EQ(start, 12u);
    EXPECT_EQ(Head(std::vector<uint8_t>(sequence.begin() + start, sequence.end()), 3), HexBytes("80 48 1C"));
    // 12 bytes of settings, two notes of 5 bytes (time 2, note 1, length 2), an end of 4 and the
    // closing 00 FF 00: 12 + 10 + 4 + 3 = 29. Both points count from the start of the sequence
    // body, not of the file.
    EXPECT_EQ(stop, 29u);
    // Stepping back two bytes shows the last FF 00 in front of the stop point and the four zeros
    // behind it.
    EXPECT_EQ(Head(std::vector<uint8_t>(sequence.begin() + stop - 2, sequence.end()), 6),
              HexBytes("FF 00 00 00 00 00"));
    // The chunk itself, as the track's body holds it first.
    EXPECT_EQ(Head(std::vector<uint8_t>(track.body.begin() + 6, track.body.end()), 24),
              HexBytes("4D 73 70 49 00 00 00 10 73 74 3A 00 00 00 0C 2C 73 70 3A 00 00 00 1D 2C"));
}

TEST_F(SmafScoreTrackTest, ChangeTimebaseCarriesTheRounding) {
    SmafChunkData chunk;
    chunk.tag = MakeSmafTag("MTR", 0);
    // Header, then a sequence of three notes 3 units apart, gates of 3.
    chunk.body = HexBytes("00 00 03 03 AA AA 4D 74 73 75 00 00 00 00 4D 74 73 71 00 00 00 09"
                          " 03 1C 03 03 1C 03 03 1C 03");
    SmafScoreTrack track(chunk);
    ASSERT_TRUE(track.sequenceData);
    // The header already holds timebase code 3, so this call must leave the times as they are.
    track.ChangeTimebase(3);
    EXPECT_EQ(track.sequenceData->track.Event(0).delta, 3);
    track.ChangeTimebase(16);
    // These are absolute ticks, where rounding errors would build up; the steps between them are
    // 1, 2 and 1. Rounding each 1.5 down by itself would give 1, 2, 3 and put the last note at 30
    // ms instead of 40.
    std::vector<int> deltas;
    std::vector<int> gates;
    for (const test::TrackRow& row : test::ListRows(track.sequenceData->track)) {
        deltas.push_back(static_cast<int>(row.tick));
        gates.push_back(row.duration);
    }
    // 15 ms, 30 ms, 45 ms in units of 10 ms: 1, 3, 4 (the halves carried); each gate 15 ms -> 1.
    EXPECT_EQ(deltas, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(gates, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(track.deltaTimebase, 16);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SmafScoreTrackTest, PartsAreFoundByTheirTagsAndOnlyTheSequenceIsMissed) {
    struct Case {
        uint8_t number;
        std::string body;
        std::vector<std::string> messages;
        bool sequence;
    };
    const std::string header = "00 00 03 03 AA AA ";
    const std::string mtsq = "4D 74 73 71 00 00 00 04 00 1C 0A 00 ";
    const std::string mspi = "4D 73 70 49 00 00 00 00 ";
    const std::string mtsu = "4D 74 73 75 00 00 00 00 ";
    const std::string unknown = "4D 74 73 70 00 00 00 02 01 02 ";
    // The parts may come in another order, and a chunk with an unknown tag is passed over without
    // a message. Seek and setup chunks may be absent or empty. A missing sequence is reported, and
    // a first header byte of 01 keeps the sequence from being read although it is there.
    for (const Case& c : {Case{1, header + mtsq, {}, true}, Case{2, header + mspi + mtsq, {}, true},
                          Case{1, header + unknown + mtsq + mtsu + mspi, {}, true},
                          Case{0, header + mtsu, {"シーケンスデータチャンクがありません。"}, false},
                          // A compressed track is none this reader knows.
                          Case{1, "01 00 03 03 AA AA " + mtsq, {"This Format is not supported!"}, false}}) {
        // Adds the case's hex text to a failure, since the checks below do not name the case
        // themselves.
        SCOPED_TRACE(c.body);
        platform.messages.Clear();
        SmafChunkData chunk;
        chunk.tag = MakeSmafTag("MTR", c.number);
        chunk.body = HexBytes(c.body);
        SmafScoreTrack track(chunk);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
        EXPECT_EQ(track.sequenceData != nullptr, c.sequence);
    }
}

TEST_F(SmafScoreTrackTest, FourChannelsMakeOneTrackClosedByAnEnd) {
    MobileChanelData melody =
        test::VoiceOf({MobileMetaRow(0, kMobileProgramChange, 3), MobileNoteRow(0, 60, 100, 10)});
    MobileChanelData drums = test::VoiceOf(
        {MobileMetaRow(0, kMobileKindMark, 1), MobileNoteRow(5, 38, 100, 10)}, 1, kMobileChannelDrum);
    // The place in the array is the channel number, and null marks a channel without a voice.
    const MobileChanelData* channels[] = {&melody, nullptr, &drums, nullptr};
    SmafScoreTrack track(std::span<const MobileChanelData* const, 4>(channels), 3, 3);
    EXPECT_EQ(track.tag, MakeSmafTag("MTR", ' '));
    EXPECT_FALSE(track.setupData);
    EXPECT_FALSE(track.seekPhraseInfo);
    // Four bits a channel: A for channels 0, 1 and 3, and 3 for the drums in channel 2. An empty
    // channel gets the same code as a melody one, and kinds below does likewise with 2 and 1.
    EXPECT_EQ(track.channelStatus, (std::array<uint8_t, 2>{0xAA, 0x3A}));
    ASSERT_TRUE(track.sequenceData);
    const MobileTrackData& list = track.sequenceData->track;
    // Neither voice's rows list an end, so the one expected here is the track's own, behind the
    // last event of the merged list.
    EXPECT_TRUE(IsMobileMeta(list.Event(list.EventCount() - 1), kSmafEndOfSequence));
    EXPECT_EQ(track.sequenceData->kinds, (std::array<int, 4>{2, 2, 1, 2}));
}

} // namespace
} // namespace zep
