/*
 * Builds MA1 images from short lists of note and meta rows and checks their bytes, then feeds such
 * images back to the preview decoder. Rows go through MA1Data, whose image is a fixed header with
 * the length, the voice records and the tempo, followed by two bytes for each note or rest. The
 * writing tests compare hex text, the reading tests the decoded rows, also for truncated and
 * altered images. Notices raised on the way are collected by the test platform.
 */
#include "convert/ma1/MA1Data.h"
#include "convert/ma1/PreviewMa1File.h"
#include "music/common/NumberHelpers.h"
#include "support/HexBytes.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::HexOf;
using test::ListOf;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

// Copies the image out, as the MA1Data object ends with this function. An image that could not be
// made comes back as an empty vector.
std::vector<uint8_t> Ma1Of(const std::vector<TrackRow>& rows, int resolution = 12) {
    MA1Data file(resolution, ListOf(rows));
    return {file.Image().begin(), file.Image().end()};
}

// The note pairs after the header.
std::string NoteStream(const std::vector<uint8_t>& file) {
    // The file must hold at least the header, since subspan has no defined result for an offset
    // past the end.
    return HexOf(std::span<const uint8_t>(file).subspan(kMa1HeaderSize));
}

// The delta codes of the timing bytes.
std::vector<int> DeltaCodes(const std::vector<uint8_t>& file) {
    std::vector<int> codes;
    // The timing byte is the second of each pair, hence the start one past the header and the step
    // of 2. Its bits 3 to 6 hold the delta code, so 0xD0 gives 10 and 0x38 gives 7.
    for (size_t i = kMa1HeaderSize + 1; i < file.size(); i += 2)
        codes.push_back(file[i] >> 3 & 15);
    return codes;
}

std::vector<TrackRow> ProgramVolume(int program, int volume) {
    return {MobileMetaRow(0, kMobileProgramChange, program, 0), MobileMetaRow(0, kMobileVolume, volume, 0)};
}

std::vector<TrackRow> With(std::vector<TrackRow> rows, const std::vector<TrackRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

class MA1DataTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

std::string Zeros(int n) {
    std::string hex;
    for (int i = 0; i < n; ++i)
        hex += "00 ";
    return hex;
}

TEST_F(MA1DataTest, OneNoteSongMatchesTheOutsideDerivation) {
    const std::vector<uint8_t> file = Ma1Of(With(ProgramVolume(0, 100), {MobileNoteRow(0, 65, 100, 12, 0)}));
    // Channels without notes: range code 3, program 0, volume 127.
    const std::string empty = "A1 7B 8C A0 B1 57 8C 00 ";
    // The length 00 56 is 86, the 84 header bytes and one note pair. In 58 the top two bits are
    // octave 1, the next four are code 6 and the last two are channel 0. Codes run ahead of
    // semitones: 6 is semitone 5, 9 is semitone 7 and 15 is semitone 12. Counted from 48, the note
    // is 48 + 12 + 5 = 65.
    EXPECT_EQ(HexOf(file) + " ", "00 56 61 7B 8C A0 71 57 8C 40 " + empty + empty + empty + Zeros(32) +
                                     "32 10 00 47 " + Zeros(13) + "00 58 38 ");
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MA1DataTest, TimingIsFittedToTheCodes) {
    struct Case {
        const char* what;
        std::vector<TrackRow> rows;
        std::string notes;
    };
    // A timing byte's delta leads to the next pair; codes 3, 4, 7 and 10 are 4, 6, 12 and 48
    // ticks. A distance of 5 is written as 4 and leaves 1 over, so the next one becomes 5 + 1 = 6
    // and leaves nothing. A note byte of 30 is a rest, so 100 ticks are 48 on the note, 48 on one
    // rest and 4 on another.
    const std::vector<Case> cases = {
        {"a note 100 ticks later: two rests of 48, then the note at delta 4",
         {MobileNoteRow(0, 65, 100, 12, 0), MobileNoteRow(100, 65, 100, 12, 0)},
         "58 D0 30 50 30 18 58 38"},
        {"deltas of 5 carry their remainders: 4, 6, 4",
         {MobileNoteRow(0, 65, 100, 2, 0), MobileNoteRow(5, 65, 100, 2, 0), MobileNoteRow(10, 65, 100, 2, 0),
          MobileNoteRow(15, 65, 100, 2, 0)},
         "58 18 58 20 58 18 58 08"},
        {"a chord keeps its first note",
         {MobileNoteRow(0, 65, 100, 12, 0), MobileNoteRow(0, 69, 100, 12, 0),
          MobileNoteRow(0, 72, 100, 12, 0)},
         "58 38"},
        {"a volume change between notes keeps their times",
         {MobileNoteRow(0, 65, 100, 6, 0), MobileMetaRow(6, kMobileVolume, 50, 0),
          MobileMetaRow(9, kMobileTempo, 400000), MobileNoteRow(12, 67, 100, 12, 0)},
         "58 38 64 38"},
        {"notes longer than 48 ticks are cut to 48",
         {MobileNoteRow(0, 65, 100, 60, 0), MobileNoteRow(48, 65, 100, 100, 0)},
         "58 D6 58 D6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NoteStream(Ma1Of(c.rows)), c.notes);
    }
    // The first two cases as the delta codes they are: 48 48 4 and 4 6 4.
    EXPECT_EQ(DeltaCodes(Ma1Of(cases[0].rows)), (std::vector<int>{10, 10, 3, 7}));
    EXPECT_EQ(DeltaCodes(Ma1Of(cases[1].rows)), (std::vector<int>{3, 4, 3, 1}));
}

TEST_F(MA1DataTest, ProgramsMoveTheirNotesByOctaves) {
    // Program 33 up an octave: 60 (range code 1, base 36) sounds as 72, a whole octave up from the
    // base, which is code 15 of the octave below.
    EXPECT_EQ(NoteStream(Ma1Of(With(ProgramVolume(33, 100), {MobileNoteRow(0, 60, 100, 12, 0)}))), "BC 38");
    // Program 8 two octaves down, below the range: the semitone in the lowest octave and the message once.
    EXPECT_EQ(NoteStream(Ma1Of(With(ProgramVolume(8, 100),
                                    {MobileNoteRow(0, 30, 100, 12, 0), MobileNoteRow(12, 31, 100, 12, 0)}))),
              "5C 38 64 38");
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{kMa1RangeAdjusted});
    // The preview lowers the bass programs by two octaves.
    for (int program : {32, 33, 39, 42, 43})
        EXPECT_EQ(Ma1PreviewNote(0xBC, program), 48 + 24 + 12 - 24) << program;
    // For program 33 the 24 taken off above undo the octave the writer added and the 12 between
    // its base of 36 and the preview's 48, which gives back the 60. Program 40 is not lowered. The
    // byte 04 is octave 0, code 1, so program 33 gives 48 + 1 - 24 = 25.
    EXPECT_EQ(Ma1PreviewNote(0xBC, 40), 48 + 24 + 12);
    EXPECT_EQ(Ma1PreviewNote(0x04, 33), 25);
}

TEST_F(MA1DataTest, VoiceRecordsAndVolumeCodes) {
    const std::vector<uint8_t> file =
        Ma1Of(With(ProgramVolume(1, 0),
                   {MobileMetaRow(0, kMobileKindMark, 1, 1), MobileMetaRow(0, kMobileVolume, 120, 2),
                    MobileNoteRow(0, 40, 100, 12, 0), MobileNoteRow(0, 40, 100, 12, 1),
                    MobileMetaRow(0, kMobileProgramChange, 6, 3), MobileNoteRow(0, 40, 100, 12, 3)}));
    // Program 1 at range code 0; the drum channel empty with the message; program 6 has no pair for
    // range code 0 and takes its last one (range 2).
    EXPECT_EQ(HexOf(std::span<const uint8_t>(file).subspan(2, 32)),
              "61 7B 89 80 31 57 8F F0 00 00 00 00 00 00 8C 00 A1 7B 8C A0 B1 57 8C 10 "
              "FB 97 CD 15 61 CF 8C 00");
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{kMa1InternalError});
    // A drum note counts from 22.
    EXPECT_EQ(file[kMa1HeaderSize + 2], 0x40 | 7 << 2 | 1);
    struct Volume {
        int volume;
        std::string code;
    };
    // The codes fall as the volume rises, from 8F F0 at 0 to 8C 00 at 127, and several volumes
    // share one: 100 gives 8C 40 in the one-note song, as 109 does here.
    for (const Volume& v : std::vector<Volume>{{0, "8F F0"},
                                               {40, "8D B0"},
                                               {41, "8D 10"},
                                               {65, "8D 00"},
                                               {67, "8C F0"},
                                               {70, "8C E0"},
                                               {80, "8C B0"},
                                               {109, "8C 40"},
                                               {114, "8C 30"},
                                               {119, "8C 20"},
                                               {124, "8C 10"},
                                               {127, "8C 00"}})
        EXPECT_EQ(HexOf(Ma1VolumeCode(v.volume)), v.code) << v.volume;
}

TEST_F(MA1DataTest, ThePreviewDecodesAWrittenFile) {
    std::vector<uint8_t> file = Ma1Of(
        With(ProgramVolume(0, 100), {MobileNoteRow(0, 65, 100, 12, 0), MobileNoteRow(24, 67, 100, 24, 0)}));
    MobileData song = DecodeMa1File(file);
    EXPECT_EQ(song.resolution, 12);
    EXPECT_EQ(song.tempo, TempoFromBpm(116));
    ASSERT_GE(song.ChannelCount(), 1);
    const std::vector<TrackRow> rows = test::VoiceRows(song.Channel(0));
    // The image keeps less than the rows hold: lengths 12 and 24 return as 15 and 23, velocity 100
    // as 64, and volume 100 as 109, which shares its code.
    EXPECT_EQ(test::NotesOf(rows),
              (std::vector<TrackRow>{MobileNoteRow(0, 65, 64, 15), MobileNoteRow(24, 67, 64, 23)}));
    EXPECT_EQ(test::MetasOf(rows, kMobileVolume),
              std::vector<TrackRow>{MobileMetaRow(0, kMobileVolume, 109)});
    EXPECT_EQ(test::MetasOf(rows, kMobileProgramChange),
              std::vector<TrackRow>{MobileMetaRow(0, kMobileProgramChange, 0)});
    // A tempo byte of 0 is read as 500,000 us a quarter note, which is 120 beats a minute.
    file[kMa1TempoOffset] = 0;
    EXPECT_EQ(DecodeMa1File(file).tempo, 500000);
}

TEST_F(MA1DataTest, ThePreviewSurvivesMalformedFiles) {
    const std::vector<uint8_t> whole = Ma1Of(
        With(ProgramVolume(0, 100), {MobileNoteRow(0, 65, 100, 12, 0), MobileNoteRow(24, 67, 100, 24, 0)}));
    for (size_t n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE(n);
        const MobileData song = DecodeMa1File(std::span<const uint8_t>(whole.data(), n));
        EXPECT_EQ(song.resolution, 12);
    }
    struct Case {
        const char* what;
        int lengthField;
        size_t notes;
    };
    // The two notes make a file of 88 bytes, so a length of 86 ends after the first pair, and 10
    // ends before any pair. A length beyond the file is held to the bytes that are there, which
    // keeps both notes.
    for (const Case& c : std::vector<Case>{{"a length past the end", 0xFFFF, 2},
                                           {"a length inside the header", 10, 0},
                                           {"a length cutting the last note", 86, 1},
                                           {"length 0", 0, 0}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = whole;
        bytes[0] = static_cast<uint8_t>(c.lengthField >> 8);
        bytes[1] = static_cast<uint8_t>(c.lengthField);
        bytes[kMa1TempoOffset] = 0;
        const MobileData song = DecodeMa1File(bytes);
        EXPECT_EQ(song.tempo, 500000);
        size_t notes = 0;
        for (int v = 0; v < song.ChannelCount(); ++v)
            notes += test::NotesOf(test::VoiceRows(song.Channel(v))).size();
        EXPECT_EQ(notes, c.notes);
    }
    EXPECT_EQ(PreviewMa1File((platform.folder / "missing.ma1").string(), *std::make_unique<MobileData>(), {}),
              -1);
}

TEST_F(MA1DataTest, AnImageOverTheLimitIsStillMadeButOneOverTheBufferIsNot) {
    struct Case {
        int notes;
        size_t size;
    };
    // Two bytes a note after the header: 80,084 bytes are made after the message, 327,684 do not fit.
    for (const Case& c : std::vector<Case>{{40000, 80084}, {163800, 0}}) {
        SCOPED_TRACE(c.notes);
        platform.messages.Clear();
        std::vector<TrackRow> rows = ProgramVolume(0, 100);
        // Starts 3 ticks apart need no rest between them, so the size follows from the count
        // alone: 40,000 * 2 + 84 = 80,084.
        for (int i = 0; i < c.notes; ++i)
            rows.push_back(MobileNoteRow(int64_t{i} * 3, 60 + i % 12, 100, 2, 0));
        EXPECT_EQ(Ma1Of(rows).size(), c.size);
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{kMa1TooLarge});
    }
}

} // namespace
} // namespace zep
