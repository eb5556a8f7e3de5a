/*
 * Feeds damaged and oversized input to SmafData and checks that reading stays bounded: one message
 * box at most, and no result of 1 without notes. Small helpers nest chunks into a file, setup into
 * track and track into file, so that a single size, count or byte can be made wrong. ReadBytes
 * takes bytes through SmafData into a mobile song and sums up tracks, notes and messages in a
 * Read. Two tests sweep over whole written files, cutting or flipping them; the others use
 * hand-built files or a song with too many tones.
 */
#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafCrc16.h"
#include "convert/smaf/SmafData.h"
#include "support/TestPlatform.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::HexBytes;
using test::Joined;
using test::MelodyVoice;
using test::MobileMetaRow;
using test::MobileNoteRow;

class SmafMalformedTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// The texts are compared whole, so a change of wording in the converter must be repeated here. In
// order they say: bad chunk size, not a SMAF file, no score track chunk, too many tones in use, an
// error in SmafData.
const std::string kBadSize = "チャンクサイズが不正です。";
const std::string kNotSmaf = "SMAFファイルではありません。";
const std::string kNoScoreTrack = "スコアトラックチャンクがありません。";
const std::string kTooManyTones = "使用されている音色が多すぎます。";
const std::string kDataFault = "SmafDataでエラーが発生しました。";

// Overwrites four bytes in place, highest first, with shifts of 24, 16, 8 and 0: 1000 hex becomes
// 00 00 10 00. The caller must see to it that at + 3 still lies inside bytes.
void PutBe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The fourth tag byte is passed apart from the text because in a track it is a number, 0 here, and
// not a letter.
std::vector<uint8_t> Chunk(const std::string& tag, uint8_t last, const std::vector<uint8_t>& body) {
    return test::SmafChunk(tag, last, body);
}

std::vector<uint8_t> FileOf(const std::vector<uint8_t>& chunks) {
    return test::SmafFileOfChunks(chunks);
}

// Five zero bytes, then ST: and a comma with no title between them: 9 bytes of body, 17 with the
// header.
const std::vector<uint8_t> kContentsInfo = Chunk("CNT", 'I', HexBytes("00 00 00 00 00 53 54 3A 2C"));
// Program 0, note 60 for 96 units, then two empty events and the four zeros. A track made from it
// brings exactly one note, which is what the expected note counts below add up.
const std::vector<uint8_t> kSequence =
    Chunk("Mts", 'q', HexBytes("00 00 30 00 00 1C 60 60 FF 00 00 FF 00 00 00 00 00"));

// The order is the six header bytes, setup, sequence. An empty setup leaves the setup chunk out
// altogether, and the track still yields its note.
std::vector<uint8_t> TrackOf(const std::vector<uint8_t>& setup) {
    return Chunk("MTR", 0, Joined({HexBytes("00 00 03 03 AA AA"), setup, kSequence}));
}

std::vector<uint8_t> SetupOfTones(int count) {
    std::vector<uint8_t> body = HexBytes("FF F0 05 43 02 80 11 F7");
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> tone =
            HexBytes("FF F0 13 43 02 00 00 00 F1 21 7B 8C A0 31 57 8C 00 00 11 22 44 F7");
        // Numbers the tones from 0 up, so that no two of them are the same message.
        tone[5] = static_cast<uint8_t>(i);
        body.insert(body.end(), tone.begin(), tone.end());
    }
    return Chunk("Mts", 'u', body);
}

struct Read {
    int result = 0;
    int tracks = 0;
    int notes = 0;
    // Texts from the read and from the conversion back to a mobile song together.
    std::vector<std::string> messages;
};

// Clears the messages first, so that those returned belong to this read alone. The conversion to a
// mobile song runs even after a refusal, which means that file must be set and ToMobileData must
// cope with whatever FromBytes left, down to an empty input. The texts are taken last, so a second
// box raised by the conversion would show up too.
Read ReadBytes(test::TestPlatform& platform, const std::vector<uint8_t>& bytes) {
    platform.messages.Clear();
    SmafData smaf;
    Read read;
    read.result = smaf.FromBytes(bytes);
    read.tracks = smaf.file->trackCount;
    MobileData song;
    smaf.ToMobileData(song);
    for (int v = 0; v < song.ChannelCount(); ++v)
        read.notes += static_cast<int>(test::NotesOf(test::VoiceRows(song.Channel(v))).size());
    read.messages = platform.messages.Texts();
    return read;
}

TEST_F(SmafMalformedTest, EveryCutOfAFileReadsSafelyAndSaysSo) {
    std::vector<MobileChanelData> voices;
    for (int v = 0; v < 5; ++v) {
        // The first notes are 30, 50, 70, 90 and 110. Those outside 37 to 84 put octave shifts
        // into the file, and with the bends added below the cuts also fall inside events other
        // than notes.
        voices.push_back(
            MelodyVoice(v, {MobileNoteRow(0, 30 + 20 * v, 100, 40), MobileNoteRow(48, 62, 100, 40)}));
        voices.back().index = v;
        voices.back().AppendMeta(0, kMobilePitchBend, 10 * v);
    }
    for (int contentType : {kSmafContent4Voice, kSmafContent16Voice}) {
        std::vector<uint8_t> file = test::SmafFileOf(test::SongOfVoices(voices, "切れ"), contentType);
        // The whole file has to read without a message first; otherwise the one message expected
        // of each cut could come from the file itself and not from the cut.
        ASSERT_EQ(ReadBytes(platform, file).messages, std::vector<std::string>{});
        const std::set<std::string> known = {kBadSize,
                                             kNotSmaf,
                                             kNoScoreTrack,
                                             "コンテンツインフォチャンクがありません。",
                                             "シーク＆フレーズインフォチャンクがありません。",
                                             "セットアップデータチャンクがありません。",
                                             "シーケンスデータチャンクがありません。",
                                             "SmafChunkDataでエラーが発生しました。",
                                             "未定義のイベントです。",
                                             "システムエクスクルーシブが不正です。",
                                             "SmafSequenceDataChunkでエラーが発生しました。"};
        // Runs from the empty file up to one lacking just the last checksum byte. Even that last
        // cut must bring a message: MMMD's size counts the checksum and so runs one byte past the
        // end.
        for (size_t n = 0; n < file.size(); ++n) {
            Read read = ReadBytes(platform, std::vector<uint8_t>(file.begin(), file.begin() + n));
            EXPECT_EQ(read.messages.size(), 1u) << contentType << " cut at " << n;
            // Never a success without notes.
            if (read.result == 1) {
                EXPECT_GT(read.notes, 0) << contentType << " cut at " << n;
            }
            for (const std::string& text : read.messages)
                EXPECT_TRUE(known.count(text) == 1) << text << " cut at " << n;
            // Five voices of two notes make 10; more would mean that notes were made up from the
            // torn data.
            EXPECT_LE(read.notes, 10) << n;
        }
    }
}

TEST_F(SmafMalformedTest, EveryFlippedBitCostsAtMostOneBox) {
    std::vector<MobileChanelData> voices;
    for (int v = 0; v < 5; ++v) {
        // The first notes run from 40 to 76, all within 37 to 84, so unlike in the test above none
        // calls for an octave shift.
        voices.push_back(
            MelodyVoice(v, {MobileNoteRow(0, 40 + 9 * v, 100, 40), MobileNoteRow(48, 62, 100, 40)}));
        voices.back().index = v;
    }
    for (int contentType : {kSmafContent4Voice, kSmafContent16Voice}) {
        const std::vector<uint8_t> file = test::SmafFileOf(test::SongOfVoices(voices), contentType);
        for (size_t n = 0; n < file.size(); ++n) {
            std::vector<uint8_t> flipped = file;
            // One bit is flipped in each byte, and its position moves along with n: bit 0 in byte
            // 0, bit 1 in byte 9. Each pass starts from a new copy, so flips do not add up.
            flipped[n] ^= static_cast<uint8_t>(1 << (n % 8));
            Read read = ReadBytes(platform, flipped);
            // Read with its notes, or refused in one box; never more.
            EXPECT_LE(read.messages.size(), 1u) << contentType << " byte " << n;
            // A flip in the checksum, for one, passes without a message, so silence is accepted as
            // long as notes came through. A refusal has to give its reason.
            if (read.result == 1) {
                EXPECT_GT(read.notes, 0) << contentType << " byte " << n;
            } else {
                EXPECT_EQ(read.messages.size(), 1u) << contentType << " byte " << n;
            }
        }
    }
}

TEST_F(SmafMalformedTest, BrokenFilesGetTheirMessages) {
    std::vector<uint8_t> good = FileOf(Joined({kContentsInfo, TrackOf(SetupOfTones(1))}));
    // Each call patches its own copy of good, so such a case differs from the working file in one
    // size field: 4 is MMMD's, 12 the contents info's.
    auto withBe32 = [&good](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        PutBe32(bytes, at, value);
        return bytes;
    };
    // Offset of the track's size: 8 for MMMD's header, 17 for the contents info and 4 for the
    // track's tag make 29.
    const size_t trackSize = 8 + kContentsInfo.size() + 4;
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string message;
        int tracks;
        int notes;
        // A result of 1 may go together with a message: of five tracks four are kept, with one
        // note each, and the file is reported but read. A contents info of size FFFFFFFF swallows
        // the track behind it, so no notes are left and the result is 0.
        int result;
    };
    // A size that runs past its parent's end takes what is there; a file left without notes is
    // refused with the first thing noticed.
    const std::vector<Case> cases = {
        {"good", good, "", 1, 1, 1},
        {"empty", {}, kNotSmaf, 0, 0, 0},
        {"no MMMD", HexBytes("4D 54 68 64 00 00 00 06 00 00 00 01 00 60"), kNotSmaf, 0, 0, 0},
        {"MMMD size FFFFFFFF", withBe32(4, 0xFFFFFFFF), kBadSize, 1, 1, 1},
        {"MMMD size 80000000", withBe32(4, 0x80000000), kBadSize, 1, 1, 1},
        {"MMMD size past the end", withBe32(4, 0x1000), kBadSize, 1, 1, 1},
        {"track size past the end", withBe32(trackSize, 0x1000), kBadSize, 1, 1, 1},
        {"track size FFFFFFFF", withBe32(trackSize, 0xFFFFFFFF), kBadSize, 1, 1, 1},
        {"contents info size FFFFFFFF", withBe32(12, 0xFFFFFFFF), kBadSize, 0, 0, 0},
        {"five tracks",
         FileOf(Joined(
             {kContentsInfo, TrackOf(SetupOfTones(1)), TrackOf({}), TrackOf({}), TrackOf({}), TrackOf({})})),
         kDataFault, 4, 4, 1},
        {"thirty-three tones", FileOf(Joined({kContentsInfo, TrackOf(SetupOfTones(33))})), kTooManyTones, 1,
         1, 1},
        {"only the contents info", FileOf(kContentsInfo), kNoScoreTrack, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Read read = ReadBytes(platform, c.bytes);
        // One box at most, whatever was wrong.
        if (c.message.empty())
            EXPECT_EQ(read.messages, std::vector<std::string>{}) << c.name;
        else
            EXPECT_EQ(read.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(read.tracks, c.tracks) << c.name;
        EXPECT_EQ(read.notes, c.notes) << c.name;
        EXPECT_EQ(read.result, c.result) << c.name;
    }
    // The setup data keep the 32 tones they have room for.
    SmafData smaf;
    // Read once more directly, since a Read carries no tone count.
    smaf.FromBytes(FileOf(Joined({kContentsInfo, TrackOf(SetupOfTones(33))})));
    ASSERT_TRUE(smaf.file->tracks[0]->setupData);
    EXPECT_EQ(smaf.file->tracks[0]->setupData->tones.size(), 32u);
    // A wrong checksum goes unremarked.
    std::vector<uint8_t> wrongSum = good;
    // The last byte belongs to the checksum, so inverting it leaves the chunks as they were.
    wrongSum.back() ^= 0xFF;
    EXPECT_EQ(ReadBytes(platform, wrongSum).messages, std::vector<std::string>{});
}

TEST_F(SmafMalformedTest, ASongOfMoreTonesThanAFileHoldsStopsAtThirtyTwo) {
    std::vector<test::TrackRow> rows = {MobileMetaRow(0, kMobileKindMark, 0)};
    // 33 programs, ten ticks apart, each with a note of five ticks, so that each one is in use and
    // asks for a tone of its own. The last note starts at 320 and is over well before the end at
    // 400.
    for (int p = 0; p < 33; ++p) {
        rows.push_back(MobileMetaRow(10 * p, kMobileProgramChange, p));
        rows.push_back(MobileNoteRow(10 * p, 60, 100, 5));
    }
    rows.push_back(MobileMetaRow(400, kMobileEndOfTrack, 0));
    SmafData smaf;
    smaf.FromMobileData(test::SongOfVoices({test::VoiceOf(rows)}), kSmafContent16Voice);
    // Taken before Serialize, so the counts cover the conversion alone. The 17 warnings counted
    // below are those for tones 16 to 32; the 33rd is turned away and gets none.
    std::vector<std::string> texts = platform.messages.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kTooManyTones), 2);
    // Each tone from the sixteenth on is worth a warning.
    EXPECT_EQ(std::count(
                  texts.begin(), texts.end(),
                  "SMAFで16種類以上の音色を割り当てようとしました。念のために実機で鳴りを確認してください。"),
              17);
    // Too many tones do not make writing fail: the song still goes out, with 32 of them.
    ASSERT_EQ(smaf.Serialize(kSmafContent16Voice), 1);
    EXPECT_EQ(smaf.file->tracks[0]->setupData->tones.size(), 32u);
}

} // namespace
} // namespace zep
