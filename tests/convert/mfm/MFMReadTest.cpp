/*
 * Checks that MFM files read back into a mobile song, for files produced by the writer as well as
 * for bytes put together by hand. MFMFileOf and MFMSongRead make the round trip, while
 * FileOfTracks builds small files whose single bytes a test can then alter. The song is examined
 * through its notes and meta rows, and the platform's message list shows which complaints the
 * reader made. The last test covers damaged input, where the reader is expected to report and keep
 * what it has already understood.
 */
#include "convert/mfm/MFMData.h"
#include "support/HexBytes.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfm/MFMSongs.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::HexBytes;
using test::MFMFileOf;
using test::MFMSongOf;
using test::MFMSongRead;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

// The reader's two complaints about damaged files: this one for lengths that run past the end or a
// chunk with the wrong name, the next for a missing magic.
const std::string kGeneralError = "General Error";
const std::string kNotMfm = "MFMHeaderではありません。";

// A file of the header, no info chunks and the four track chunks of the event bytes.
std::vector<uint8_t> FileOfTracks(const std::vector<std::string>& tracks) {
    // These 14 bytes come before the first chunk. The last two are the length of the info chunks,
    // high byte first, and the tests below change them by index.
    std::vector<uint8_t> file = HexBytes("6D 66 6D 70 00 00 00 00 01 00 00 04 00 00");
    for (const std::string& hex : tracks) {
        std::vector<uint8_t> events = HexBytes(hex);
        // The length counts the event bytes only, so an empty string gives a bare 8-byte head of
        // length 0. The upper two bytes are fixed at 0, which limits a track to 65,535 bytes.
        const std::vector<uint8_t> head = {'t',
                                           'r',
                                           'a',
                                           'c',
                                           0,
                                           0,
                                           static_cast<uint8_t>(events.size() >> 8),
                                           static_cast<uint8_t>(events.size())};
        file.insert(file.end(), head.begin(), head.end());
        file.insert(file.end(), events.begin(), events.end());
    }
    return file;
}

std::vector<TrackRow> Notes(const MobileData& song, int channel) {
    return test::NotesOf(test::VoiceRows(song.Channel(channel)));
}

class MFMReadTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// All 128 pitches are played back to back, 10 ticks each, so a wrong octave or code shows up as
// one differing row. The later notes leave rests of 720 and 400 ticks and one lasts 600, more than
// a single byte can count, so the splitting done by the writer must be undone on reading.
TEST_F(MFMReadTest, EventsReadBackAsTheyWereWritten) {
    std::vector<TrackRow> melody = {MobileMetaRow(0, kMobileTempo, 500000),
                                    MobileMetaRow(0, kMobileProgramChange, 70),
                                    MobileMetaRow(0, kMobileVolume, 100), MobileMetaRow(0, kMobilePan, 64)};
    for (int note = 0; note < 128; ++note)
        melody.push_back(MobileNoteRow(note * 10, note, 100, 10));
    // Long rests and long notes come back whole.
    melody.push_back(MobileNoteRow(2000, 60, 100, 600));
    melody.push_back(MobileNoteRow(3000, 62, 100, 10));
    melody.push_back(MobileMetaRow(3010, kMobileEndOfTrack, 0));
    const MobileData song = MFMSongRead(MFMFileOf(
        MFMSongOf({{0, melody}, {9, {MobileNoteRow(0, 36, 100, 10), MobileNoteRow(10, 42, 60, 10)}}})));
    ASSERT_EQ(song.ChannelCount(), 16);
    EXPECT_EQ(song.resolution, 48);
    // The first four rows are the metas, and NotesOf leaves out the end of track, so only the
    // notes are compared.
    std::vector<TrackRow> wanted = test::NotesOf(std::vector<TrackRow>(melody.begin() + 4, melody.end()));
    EXPECT_EQ(Notes(song, 0), wanted);
    const std::vector<TrackRow> metas = test::VoiceRows(song.Channel(0));
    EXPECT_EQ(test::MetasOf(metas, kMobileTempo),
              std::vector<TrackRow>{MobileMetaRow(0, kMobileTempo, 500000)});
    EXPECT_EQ(test::MetasOf(metas, kMobileProgramChange),
              std::vector<TrackRow>{MobileMetaRow(0, kMobileProgramChange, 70)});
    EXPECT_EQ(test::MetasOf(metas, kMobileVolume),
              std::vector<TrackRow>{MobileMetaRow(0, kMobileVolume, 100)});
    EXPECT_EQ(test::MetasOf(metas, kMobilePan), std::vector<TrackRow>{MobileMetaRow(0, kMobilePan, 64)});
    EXPECT_EQ(song.Channel(9).kind, kMobileChannelDrum);
    EXPECT_EQ(Notes(song, 9),
              (std::vector<TrackRow>{MobileNoteRow(0, 36, 100, 10), MobileNoteRow(10, 42, 60, 10)}));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

// FromBytes gives 1 for a file it accepts and 0 for one it refuses. A file whose tracks hold no
// events is refused with a message of its own, unlike empty input, which already fails at the
// magic.
TEST_F(MFMReadTest, UnknownInfoChunksArePassedOverAndAFileWithoutNotesIsRefused) {
    std::vector<uint8_t> unknownInfo = FileOfTracks({"00 0F 0A C8", "", "", ""});
    // An info chunk "abcd" of two bytes, before the tracks.
    const std::vector<uint8_t> info = HexBytes("61 62 63 64 00 02 01 02");
    // The info length has to grow along with the inserted bytes, or the reader would look for the
    // first track inside the info chunk. The chunk is 4 + 2 + 2 = 8 bytes, so setting the low
    // length byte is enough.
    unknownInfo[13] = static_cast<uint8_t>(info.size());
    unknownInfo.insert(unknownInfo.begin() + 14, info.begin(), info.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
        std::vector<std::string> messages;
    };
    for (const Case& c :
         {Case{"an unknown info chunk", unknownInfo, 1, {}},
          Case{"four empty tracks", FileOfTracks({"", "", "", ""}), 0, {"This Format is not supported!"}},
          Case{"nothing", {}, 0, {kNotMfm}}}) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        MFMData file;
        EXPECT_EQ(file.FromBytes(c.bytes), c.result);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
    }
}

// Track 2 with local channel 1 is 2 * 4 + 1 = 9. In 64 the top two bits are that local channel and
// the low six are code 36, which is taken directly as the key; a melody channel would add 45 to
// it. The other tracks are empty, so the kinds cannot come from their events.
TEST_F(MFMReadTest, ChannelNineIsDrumsWhateverTheFileHolds) {
    // Track 2, local channel 1: code 36 octave code 0 is drum key 36, not a melody note.
    const MobileData song = MFMSongRead(FileOfTracks({"", "", "00 64 0A C8", ""}));
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(song.Channel(c).kind, c == 9 ? kMobileChannelDrum : kMobileChannelMelody) << c;
    EXPECT_EQ(Notes(song, 9), std::vector<TrackRow>{MobileNoteRow(0, 36, 100, 10)});
}

// In 7F the low six bits are 63, which marks a bend on channel 1; its value 50 is 80, held to 63
// and doubled to 126. D1 01 and D2 05 make program 64 + 5 = 69. Volume 3F and pan 20 are doubled
// to 126 and 64.
TEST_F(MFMReadTest, EventBytesReadByTheirCoding) {
    const MobileData song =
        MFMSongRead(FileOfTracks({// bend above 63, program bank 1 then 5, volume, pan, an unknown control, a
                                  // long rest, a note of no note, a note of length 0, a note
                                  "00 7F 50 00 00 FF D1 01 00 FF D2 05 00 FF D3 3F 00 FF D4 20 05 FF E0 00 "
                                  "03 FF B0 01 00 32 0A CA 00 0F 00 C8 00 0F 0A C8",
                                  "", "", ""}));
    const std::vector<TrackRow> rows = test::VoiceRows(song.Channel(1));
    EXPECT_EQ(test::MetasOf(rows, kMobilePitchBend),
              std::vector<TrackRow>{MobileMetaRow(0, kMobilePitchBend, 126)});
    EXPECT_EQ(test::MetasOf(test::VoiceRows(song.Channel(0)), kMobileProgramChange),
              std::vector<TrackRow>{MobileMetaRow(0, kMobileProgramChange, 69)});
    EXPECT_EQ(test::MetasOf(test::VoiceRows(song.Channel(0)), kMobileVolume),
              std::vector<TrackRow>{MobileMetaRow(0, kMobileVolume, 126)});
    EXPECT_EQ(test::MetasOf(test::VoiceRows(song.Channel(0)), kMobilePan),
              std::vector<TrackRow>{MobileMetaRow(0, kMobilePan, 64)});
    // The start is 5 + 3 + 256 = 264: the unknown control still counts its delta, and B0 01 adds
    // 256 ticks. The note of length 0 leaves no row.
    EXPECT_EQ(Notes(song, 0),
              (std::vector<TrackRow>{MobileNoteRow(264, 0, 100, 10), MobileNoteRow(264, 60, 100, 10)}));
}

// The second note 60 starts at 10, inside the first, and ends at 30, so the two become one note of
// 30 ticks. The last one starts exactly at 30 and stays separate, because touching is no overlap.
// Note 61 lies within the joined note and is left alone, since only equal pitches merge.
TEST_F(MFMReadTest, SameNotesThatOverlapBecomeOne) {
    const MobileData song =
        MFMSongRead(FileOfTracks({"00 0F 14 C8 0A 0F 14 C8 00 10 05 C8 14 0F 05 C8", "", "", ""}));
    EXPECT_EQ(Notes(song, 0),
              (std::vector<TrackRow>{MobileNoteRow(0, 60, 100, 30), MobileNoteRow(10, 61, 100, 5),
                                     MobileNoteRow(30, 60, 100, 5)}));
}

TEST_F(MFMReadTest, MalformedFilesAreReadAsFarAsTheyGo) {
    const std::vector<uint8_t> whole =
        MFMFileOf(MFMSongOf({{0,
                              {MobileMetaRow(0, kMobileTempo, 500000), MobileNoteRow(0, 60, 100, 48),
                               MobileNoteRow(48, 62, 100, 48), MobileMetaRow(96, kMobileEndOfTrack, 0)}},
                             {9, {MobileNoteRow(0, 36, 100, 10)}}}));
    // Every shorter prefix is tried, so the cut falls inside the magic, the lengths, the chunk
    // heads and the events in turn. The song must still have its 16 channels and no more than the
    // two notes written to channel 0.
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        platform.messages.Clear();
        const MobileData song = MFMSongRead(std::vector<uint8_t>(whole.begin(), whole.begin() + n));
        EXPECT_EQ(song.ChannelCount(), 16);
        EXPECT_LE(Notes(song, 0).size(), 2u);
        for (const std::string& text : platform.messages.Texts())
            EXPECT_TRUE(text == kGeneralError || text == kNotMfm) << text;
    }

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> messages;
        size_t notes;
    };
    // Each variant changes one byte of a good file, so the messages and the note count can be put
    // down to that byte.
    std::vector<uint8_t> noMagic = whole;
    noMagic[0] = 'x';
    std::vector<uint8_t> longInfo = whole;
    // Byte 12 is the high byte of the info length, which makes it at least 65,280. The tracks come
    // after the info chunks and cannot be found, hence no notes.
    longInfo[12] = 0xFF;
    std::vector<uint8_t> longTrack = FileOfTracks({"00 0F 0A C8", "", "", ""});
    // The first track starts at 14 and its length field 4 bytes later, so this is the highest of
    // the four length bytes. The note is still expected, as its bytes are present.
    longTrack[14 + 4] = 0xFF;
    std::vector<uint8_t> notTrac = FileOfTracks({"00 0F 0A C8", "", "", ""});
    notTrac[14] = 'x';
    // A wrong magic or a wrong chunk name is reported, but reading goes on, so the notes still
    // arrive. Only the bad info length and the empty input leave the song without any.
    const std::vector<Case> cases = {
        {"no magic", noMagic, {kNotMfm}, 2},
        {"an info length past the end", longInfo, {kGeneralError}, 0},
        {"a track length past the end", longTrack, {kGeneralError}, 1},
        {"a track chunk not named trac", notTrac, {kGeneralError}, 1},
        {"nothing", {}, {kNotMfm}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        const MobileData song = MFMSongRead(c.bytes);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
        EXPECT_EQ(Notes(song, 0).size(), c.notes);
    }
}

} // namespace
} // namespace zep
