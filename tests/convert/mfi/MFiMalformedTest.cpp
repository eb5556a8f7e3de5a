/*
 * Feeds damaged and unusual files to the reader and checks that each ends in a defined result with
 * the expected message boxes. Bytes come either from Written, which converts the reference song
 * and serializes it, or from chunk helpers that assemble a file by hand. Every test then takes the
 * same path: FromBytes parses, ToMobileData converts what was parsed, and the messages collected
 * by the platform are compared. That collection is shared within a test, so loops clear it before
 * each file, and ToMobileData is called even after a refused read.
 */
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfi/MFiSongs.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::FileBytes;
using test::HexBytes;
using test::InfoChunk;
using test::TrackChunk;

// These texts are compared whole with what the reader reports, so a change of wording there has to
// be repeated here.
const std::string kTrackError = "MFiTrackでエラーが発生しました。";
const std::string kDataError = "MFiDataでエラーが発生しました。";
const std::string kBadTrackId = "トラックIDが異常です。";
// Bytes that are not events read as whatever they code.
constexpr int kAnyNotes = -1;

// SplitLongDeltas has to come before Serialize, since it changes the events that Serialize turns
// into bytes. The bytes are copied into a vector so that they outlive the local file.
std::vector<uint8_t> Written(MFiModel model) {
    MFiData file;
    file.FromMobileData(test::ReferenceSong(), model);
    file.SplitLongDeltas();
    file.Serialize();
    return {file.Image().begin(), file.Image().end()};
}

// Seventeen different drum notes on PMD channel 9: 35..44 in the low octave code, then 45..51.
std::vector<uint8_t> SeventeenDrums() {
    std::string events = "00 FF E5 09";
    // Each event is delta 00, note byte, length 10 and a velocity byte that also selects the
    // octave. Note bytes count from 45 with C8 and an octave lower, from 33, with CB. Note 35
    // becomes 02 with CB, note 44 becomes 0B with CB, and note 45 becomes 00 with C8.
    for (int note = 35; note <= 51; ++note) {
        char event[16];
        bool low = note < 45;
        std::snprintf(event, sizeof event, " 00 %02X 10 %02X", low ? note - 33 : note - 45,
                      low ? 0xCB : 0xC8);
        events += event;
    }
    // All the drums stand in one track, which is how a cmid file carries its channels.
    return FileBytes("cmid", 1, InfoChunk("vers", "0200"), {TrackChunk(events)});
}

// GoogleTest builds a new fixture for each test, so messages never carry over from one test to the
// next, only from one loop pass to the next.
class MFiMalformedTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

TEST_F(MFiMalformedTest, EveryCutOfAWrittenFileIsReadAsFarAsItGoes) {
    for (MFiModel model : {kMFiDocomo16Voice, kMFiPmd16Voice, kMFiDocomo4Voice}) {
        const std::vector<uint8_t> whole = Written(model);
        // Stops one short of the full size, so each pass reads a true prefix, starting with no
        // bytes at all.
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(std::to_string(model) + " cut at " + std::to_string(n));
            platform.messages.Clear();
            MFiData file;
            // The span covers the first n bytes of whole without copying them, so whole must stay
            // alive and unchanged while the file is read.
            file.FromBytes(std::span<const uint8_t>(whole.data(), n));
            MobileData song;
            file.ToMobileData(song);
            // Something is said, in one box.
            EXPECT_EQ(platform.messages.Texts().size(), 1u);
            EXPECT_LE(song.ChannelCount(), 16);
        }
        // The uncut file is the counterpart: it must stay silent, which shows that the boxes above
        // come from the cut and not from the song.
        platform.messages.Clear();
        MFiData file;
        file.FromBytes(whole);
        EXPECT_TRUE(platform.messages.Texts().empty());
    }
}

TEST_F(MFiMalformedTest, EveryFlippedBitCostsAtMostOneBox) {
    for (MFiModel model : {kMFiDocomo16Voice, kMFiPmd16Voice, kMFiDocomo4Voice}) {
        const std::vector<uint8_t> whole = Written(model);
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(std::to_string(model) + " byte " + std::to_string(n));
            platform.messages.Clear();
            std::vector<uint8_t> flipped = whole;
            // One bit is flipped per byte, and its position moves with the index: byte 0 loses or
            // gains bit 0, byte 9 bit 1, byte 15 bit 7. Each pass starts from a new copy, so
            // damage does not add up.
            flipped[n] ^= static_cast<uint8_t>(1 << (n % 8));
            MFiData file;
            const int result = file.FromBytes(flipped);
            MobileData song;
            file.ToMobileData(song);
            int notes = 0;
            for (int i = 0; i < song.ChannelCount(); ++i)
                notes += static_cast<int>(test::NotesOf(test::VoiceRows(song.Channel(i))).size());
            // Read with its notes, or refused in one box; never more.
            EXPECT_LE(platform.messages.Texts().size(), 1u);
            // The result of FromBytes has to agree with the later conversion: 1 exactly when
            // ToMobileData yields at least one note. A flip may change pitches or times unnoticed,
            // so the notes themselves are not compared.
            EXPECT_EQ(result, notes > 0 ? 1 : 0);
            // A refusal may not be silent, so here the upper limit of one box becomes exactly one.
            if (result == 0) {
                EXPECT_EQ(platform.messages.Texts().size(), 1u);
            }
        }
    }
}

TEST_F(MFiMalformedTest, DamagedFilesGiveADefinedResultAndTheirMessage) {
    const std::string vers = InfoChunk("vers", "0200");
    const std::vector<uint8_t> empty = TrackChunk("");
    const std::vector<uint8_t> note = TrackChunk("00 0F 30 C8");
    // Overwrites the info length, which is stored high byte first at offsets 8 and 9, and leaves
    // the rest of the file intact.
    auto withInfoLength = [&](int length) {
        std::vector<uint8_t> bytes = FileBytes("melo", 4, vers, {note, empty, empty, empty});
        bytes[8] = static_cast<uint8_t>(length >> 8);
        bytes[9] = static_cast<uint8_t>(length & 0xFF);
        return bytes;
    };
    std::vector<uint8_t> longTrack = FileBytes("melo", 4, vers, {note, empty, empty, empty});
    // The offset is 13 header bytes, 10 for the vers chunk (id 4, length 2, text 4) and 7 into the
    // track chunk, which is the last byte of its four-byte length. The length then reads 127, more
    // than the file has left.
    longTrack[13 + 10 + 7] = 0x7F; // track 0 claims 2 GB
    // The model and track count are those the file object holds after reading; messages lists all
    // texts in order, with an empty list meaning silence.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        MFiModel model;
        int trackCount;
        int notes;
        std::vector<std::string> messages;
    };
    // Damage inside a track costs only the damaged part: the sound note 0F 30 C8 is still counted
    // in those cases. The title chunk claims 0x40 bytes where two follow, yet the track after it
    // is found. Two undefined events still give one message, and of seventeen drum slots sixteen
    // survive. The cmid cases expect four tracks although the file holds one.
    const std::vector<Case> cases = {
        {"unknown magic",
         HexBytes("6D 69 64 69 00 00 00 05 00 03 01 01 04"),
         kMFiUnknownMagic,
         0,
         0,
         {"MFiHeaderでエラーが発生しました。"}},
        {"model byte 99",
         FileBytes("melo", 99, vers, {note}),
         99,
         0,
         0,
         {"読み込んだファイルのボイス数が設定と一致していません。"}},
        {"info length past the end", withInfoLength(0xFFFF), kMFiDocomo16Voice, 4, 0, {kDataError}},
        {"info length below 3: the info is read as the first track",
         withInfoLength(1),
         kMFiDocomo16Voice,
         4,
         kAnyNotes,
         {kDataError}},
        {"track length past the end: the rest is its events",
         longTrack,
         kMFiDocomo16Voice,
         4,
         kAnyNotes,
         {kTrackError}},
        {"a chunk length past the info area",
         FileBytes("melo", 4, "74 69 74 6C 00 40 41 42", {note, empty, empty, empty}),
         kMFiDocomo16Voice,
         4,
         1,
         {kDataError}},
        {"a zero-length unknown chunk before vers",
         FileBytes("melo", 4, "61 62 63 64 00 00 " + vers, {note, empty, empty, empty}),
         kMFiDocomo16Voice,
         4,
         1,
         {}},
        {"a tempo byte 0 (MFi)",
         FileBytes("melo", 4, vers, {TrackChunk("00 FF C4 00 00 0F 30 C8"), empty, empty, empty}),
         kMFiDocomo16Voice,
         4,
         1,
         {"サポートしていないテンポです。"}},
        {"a tempo byte 0 (PMD)",
         FileBytes("cmid", 1, vers, {TrackChunk("00 FF C3 00 00 0F 30 C8")}),
         kMFiPmdVers0200,
         4,
         1,
         {"サポートしていないテンポです。"}},
        {"a long event past the end",
         FileBytes("melo", 4, vers, {TrackChunk("00 0F 30 C8 00 FF FF 7F FF"), empty, empty, empty}),
         kMFiDocomo16Voice,
         4,
         1,
         {kTrackError}},
        {"an exclusive past the end",
         FileBytes("melo", 4, vers, {TrackChunk("00 0F 30 C8 00 FF F0 00"), empty, empty, empty}),
         kMFiDocomo16Voice,
         4,
         1,
         {kTrackError}},
        {"a PMD event cut short",
         FileBytes("cmid", 1, vers, {TrackChunk("00 0F 30 C8 00 0F")}),
         kMFiPmdVers0200,
         4,
         1,
         {kTrackError}},
        {"undefined PMD events",
         FileBytes("cmid", 1, vers, {TrackChunk("00 FF 77 00 00 FF 78 00 00 0F 30 C8")}),
         kMFiPmdVers0200,
         4,
         1,
         {"MFiで未定義のイベントが指定されました。"}},
        {"seventeen PMD slots",
         SeventeenDrums(),
         kMFiPmdVers0200,
         4,
         16,
         {"MFiの変換でチャネル数が多すぎます。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        MFiData file;
        const int result = file.FromBytes(c.bytes);
        EXPECT_EQ(file.model, c.model);
        EXPECT_EQ(file.trackCount, c.trackCount);
        MobileData song;
        file.ToMobileData(song);
        int notes = 0;
        for (int i = 0; i < song.ChannelCount(); ++i)
            notes += static_cast<int>(test::NotesOf(test::VoiceRows(song.Channel(i))).size());
        // Where stray bytes are read as events the note count is left open; the check of result
        // against notes still applies.
        if (c.notes != kAnyNotes) {
            EXPECT_EQ(notes, c.notes);
        }
        // Read or refused, never a success without notes; one box at most.
        EXPECT_EQ(result, notes > 0 ? 1 : 0);
        // Compared after ToMobileData, so texts from both reading and converting are included.
        EXPECT_EQ(platform.messages.Texts(), c.messages);
    }
}

TEST_F(MFiMalformedTest, ForeignChunksAndMissingInfoChunksReadCleanly) {
    const std::string vers = InfoChunk("vers", "0200");
    const std::vector<uint8_t> empty = TrackChunk("");
    const std::vector<uint8_t> note = TrackChunk("00 0F 30 C8");
    // Wave data, which this reader does not play, in a chunk of its own.
    const std::vector<uint8_t> wave = HexBytes("61 64 61 74 00 00 00 03 01 02 03");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
        std::vector<std::string> messages;
    };
    // The wave chunks come on top of the count given in the header: four tracks are announced and
    // five chunks follow, so a reader that counted the wave as a track would miss one. In the
    // second wave case the only note stands behind it.
    const std::vector<Case> cases = {
        {"no info chunks", FileBytes("melo", 4, "", {note, empty, empty, empty}), 1, {}},
        {"an unknown info chunk and no vers",
         FileBytes("melo", 4, "61 62 63 64 00 02 01 02", {note, empty, empty, empty}),
         1,
         {}},
        {"a wave chunk before the tracks",
         FileBytes("melo", 4, vers, {wave, note, empty, empty, empty}),
         1,
         {}},
        {"a wave chunk between the tracks",
         FileBytes("melo", 4, vers, {empty, wave, empty, note, empty}),
         1,
         {}},
        {"a wave chunk before the PMD track", FileBytes("cmid", 1, vers, {wave, note}), 1, {}},
        {"no notes",
         FileBytes("melo", 4, vers, {empty, empty, empty, empty}),
         0,
         {"This Format is not supported!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        MFiData file;
        EXPECT_EQ(file.FromBytes(c.bytes), c.result);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
        MobileData song;
        file.ToMobileData(song);
        int notes = 0;
        for (int i = 0; i < song.ChannelCount(); ++i)
            notes += static_cast<int>(test::NotesOf(test::VoiceRows(song.Channel(i))).size());
        // Works as a note count because every readable case holds exactly one note, so 1 means
        // both success and one note, and 0 both refusal and none.
        EXPECT_EQ(notes, c.result);
    }
}

TEST_F(MFiMalformedTest, A16VoiceObjectSaysWhenTheFileIsNotOfItsKind) {
    MFi16VoiceData file;
    file.FromBytes(Written(kMFiDocomo4Voice));
    // One box: what it noticed first.
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{"読み込んだファイルのボイス数が設定と一致していません。"}));
    // The mismatch is reported, but the track count is still set from reading the file.
    EXPECT_EQ(file.trackCount, 4);
}

} // namespace
} // namespace zep
