/*
 * Tests the event stream of a sequence chunk in both directions. Encode turns rows into an event
 * list and writes it, giving back the bytes, the list as writing left it, and the start and stop
 * points; Decode parses bytes into rows. Several tests write, compare, and read the result back,
 * because writing puts in octave shifts, which reading has to undo, and bend markers, which it has
 * to keep apart from bends. Others check the time, bend and control codes by themselves. Messages
 * on the fixture's platform show what was refused.
 */
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafSequenceDataChunk.h"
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
using test::ListRows;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

class SmafSequenceTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// The body of a list's sequence data and the list as it was written.
struct Encoded {
    std::vector<uint8_t> body;
    // Includes the octave shifts and bend markers that were put in along the way, which the rows
    // handed to Encode did not have.
    std::vector<TrackRow> rows;
    // Offset in body of the first note's time byte.
    uint32_t start = 0;
    // Offset just behind the last FF 00, where the four zeros begin.
    uint32_t stop = 0;
};

Encoded Encode(const std::vector<TrackRow>& rows) {
    SmafSequenceDataChunk sequence(ListOf(rows));
    Encoded encoded;
    // This call fills the body and both points, so they must not be read before it.
    sequence.Encode(encoded.start, encoded.stop);
    encoded.body = sequence.body;
    encoded.rows = ListRows(sequence.track);
    return encoded;
}

// The constructor that takes a SmafChunkData does the parsing, so no further call is needed. The
// rows carry absolute ticks, added up from the times between events.
std::vector<TrackRow> Decode(const std::vector<uint8_t>& body) {
    SmafChunkData chunk;
    chunk.tag = MakeSmafTag("Mtsq");
    chunk.body = body;
    return ListRows(SmafSequenceDataChunk(chunk).track);
}

TEST_F(SmafSequenceTest, MelodyNotesOutsideTheRangeGetOctaveShifts) {
    struct Case {
        int first;
        int written;
        int shift;
        // The note 60 after it: under the standing shift while that reaches, else with a shift of 0.
        int later;
        std::vector<int> shifts;
    };
    // Shifts go in whole octaves: 108 is written as 108 - 2 * 12 = 84 under a shift of 2. The 60
    // behind it would then be 36, below the lowest note 37, so a shift of 0 has to come first.
    // After 36 with its shift of -1 the 60 fits as 72, and the 0 follows only behind it.
    for (const Case& c :
         {Case{36, 48, -1, 72, {-1, 0}}, Case{96, 84, 1, 48, {1, 0}}, Case{108, 84, 2, 60, {2, 0}},
          Case{0, 48, -4, 60, {-4, 0}}, Case{127, 79, 4, 60, {4, 0}}}) {
        Encoded encoded = Encode({MobileNoteRow(0, c.first, 100, 10, 0), MobileNoteRow(20, 60, 100, 10, 0),
                                  MobileMetaRow(40, kMobileEndOfTrack, 0)});
        std::vector<TrackRow> notes = test::NotesOf(encoded.rows);
        ASSERT_EQ(notes.size(), 2u) << c.first;
        EXPECT_EQ(notes[0].note, c.written) << c.first;
        EXPECT_EQ(notes[1].note, c.later) << c.first;
        std::vector<int> shifts;
        for (const TrackRow& row : test::MetasOf(encoded.rows, kSmafOctaveShift))
            shifts.push_back(row.value);
        EXPECT_EQ(shifts, c.shifts) << c.first;
        // Read back, the notes are what they were.
        std::vector<TrackRow> back = test::NotesOf(Decode(encoded.body));
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].note, c.first);
        EXPECT_EQ(back[1].note, 60);
    }
    // Notes inside 37..84 need no shift at all.
    Encoded plain = Encode({MobileNoteRow(0, 37, 100, 10, 0), MobileNoteRow(10, 84, 100, 10, 0),
                            MobileMetaRow(20, kMobileEndOfTrack, 0)});
    EXPECT_TRUE(test::MetasOf(plain.rows, kSmafOctaveShift).empty());
    // A note byte holds the channel in its top two bits, then two bits of octave and four of
    // semitone counted from 1. So 37 is octave 0, semitone 1, or 01, and 84 is octave 3, semitone
    // 12, or 3C. Counting from 1 is why the range begins at 37 and not at 36.
    EXPECT_EQ(plain.body, HexBytes("00 01 0A 0A 3C 0A 0A FF 00 00 FF 00 00 00 00 00"));
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SmafSequenceTest, TimesTakeOneOrTwoBytes) {
    struct Case {
        int value;
        std::string bytes;
    };
    // Up to 127 a time takes one byte. From there on 128 is taken off and the rest split into two
    // groups of bits, the first marked with 80: 300 - 128 = 172 = 1 * 128 + 44, so 81 2C. BF 7F is
    // then 63 * 128 + 127 + 128 = 8319, the longest time.
    for (const Case& c : {Case{0, "00"}, Case{127, "7F"}, Case{128, "80 00"}, Case{300, "81 2C"},
                          Case{kSmafLongestTime, "BF 7F"}}) {
        // Two bytes are room for the longest form. written() gives just the part that was used, so
        // a short time compares as one byte.
        std::vector<uint8_t> buffer(2);
        ByteWriter out(buffer);
        WriteSmafTime(out, c.value);
        std::vector<uint8_t> written(out.written().begin(), out.written().end());
        EXPECT_EQ(written, HexBytes(c.bytes)) << c.value;
        ByteReader in(written);
        EXPECT_EQ(ReadSmafTime(in), c.value);
    }
}

TEST_F(SmafSequenceTest, LongRestsAndNotesSurviveTheTwoByteForm) {
    Encoded encoded =
        Encode({MobileNoteRow(20000, 60, 100, 30000, 0), MobileMetaRow(50000, kMobileEndOfTrack, 0)});
    std::vector<TrackRow> back = Decode(encoded.body);
    std::vector<TrackRow> notes = test::NotesOf(back);
    ASSERT_EQ(notes.size(), 1u);
    // 20000 exceeds the longest time of 8319, so the rest has to be spread over at least three
    // times that still add up to the same tick.
    EXPECT_EQ(notes[0].tick, 20000);
    // A note's length is not spread that way: the 30000 are cut to the longest time, without a
    // message, while the end keeps its place at 50000.
    EXPECT_EQ(notes[0].duration, kSmafLongestTime);
    EXPECT_EQ(test::MetasOf(back, kSmafEndOfSequence).back().tick, 50000);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SmafSequenceTest, SequenceEndsWithWhatStillSoundsAndTheStopPoint) {
    Encoded encoded = Encode({MobileMetaRow(0, kMobileVolume, 100, 0), MobileNoteRow(5, 60, 100, 50, 0),
                              MobileMetaRow(35, kMobileEndOfTrack, 0)});
    // Volume, the note of 50, the end 30 later, then the 20 left, FF 00 and four zeros.
    EXPECT_EQ(encoded.body, HexBytes("00 00 37 64 05 1C 32 1E FF 00 14 FF 00 00 00 00 00"));
    // The volume event fills bytes 0 to 3, so the note's time stands at 4. Of the 17 bytes, 13 lie
    // before the stop point.
    EXPECT_EQ(encoded.start, 4u);
    EXPECT_EQ(encoded.stop, encoded.body.size() - 4);
}

TEST_F(SmafSequenceTest, EventsOutsideTheTableWriteAnEmptyEvent) {
    Encoded encoded = Encode({MobileMetaRow(0, kMobilePan, 64, 0), MobileNoteRow(0, 60, 100, 10, 0),
                              MobileMetaRow(10, kMobileEndOfTrack, 0)});
    // FF 00 takes the place of the pan behind the pan's own time byte, and the note follows as it
    // would have. Reading, in contrast, does know a code for pan, 3A.
    EXPECT_EQ(encoded.body, HexBytes("00 FF 00 00 1C 0A 0A FF 00 00 FF 00 00 00 00 00"));
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{kSmafSequenceFault});
}

TEST_F(SmafSequenceTest, DrumNotesFollowTheFourVoiceDrumMap) {
    // Program 35..81: octave-shift code and note byte.
    const uint8_t map[][2] = {
        {0x81, 0x09}, {0x00, 0x03}, {0x00, 0x22}, {0x00, 0x25}, {0x01, 0x35}, {0x00, 0x28}, {0x82, 0x02},
        {0x00, 0x22}, {0x82, 0x02}, {0x00, 0x22}, {0x82, 0x02}, {0x00, 0x27}, {0x82, 0x02}, {0x82, 0x02},
        {0x00, 0x39}, {0x82, 0x02}, {0x01, 0x37}, {0x02, 0x32}, {0x01, 0x3C}, {0x01, 0x38}, {0x02, 0x3B},
        {0x00, 0x39}, {0x02, 0x3A}, {0x82, 0x0C}, {0x01, 0x36}, {0x00, 0x27}, {0x00, 0x14}, {0x00, 0x25},
        {0x00, 0x14}, {0x00, 0x09}, {0x00, 0x39}, {0x00, 0x19}, {0x00, 0x39}, {0x00, 0x34}, {0x02, 0x32},
        {0x02, 0x38}, {0x00, 0x18}, {0x00, 0x13}, {0x00, 0x3B}, {0x81, 0x08}, {0x00, 0x29}, {0x00, 0x28},
        {0x00, 0x23}, {0x00, 0x39}, {0x00, 0x1C}, {0x00, 0x38}, {0x00, 0x24}};
    for (int program = 35; program <= 81; ++program) {
        const int channel = 1;
        // The program alone picks the drum sound: the notes 40 and 50 come out as the same byte.
        Encoded encoded = Encode(
            {MobileMetaRow(0, kSmafBankSelect, 128, channel),
             MobileMetaRow(0, kMobileProgramChange, program, channel), MobileNoteRow(0, 40, 100, 10, channel),
             MobileNoteRow(10, 50, 100, 10, channel), MobileMetaRow(20, kMobileEndOfTrack, 0)});
        // Channel 1 adds 40 hex to the note byte of the table, so for program 38 the 25 becomes
        // 65.
        const uint8_t noteByte = static_cast<uint8_t>(channel << 6 | map[program - 35][1]);
        // In order: bank 128, program, octave shift, then two notes of ten units, the second
        // starting ten after the first. The control bytes 71, 70 and 72 carry channel 1 in their
        // top bits, and one shift serves both notes.
        std::vector<uint8_t> expected = {0x00,     0x00,     0x71, 0x80,
                                         0x00,     0x00,     0x70, static_cast<uint8_t>(program),
                                         0x00,     0x00,     0x72, map[program - 35][0],
                                         0x00,     noteByte, 0x0A, 0x0A,
                                         noteByte, 0x0A};
        // Compares these first 18 bytes and leaves out the closing events behind them.
        EXPECT_EQ(std::vector<uint8_t>(encoded.body.begin(), encoded.body.begin() + expected.size()),
                  expected)
            << program;
    }
    // Program 38 writes every note as note 65, one shift code 00 before the first.
    Encoded snare = Encode({MobileMetaRow(0, kSmafBankSelect, 128, 2),
                            MobileMetaRow(0, kMobileProgramChange, 38, 2), MobileNoteRow(0, 38, 100, 10, 2),
                            MobileNoteRow(10, 38, 100, 10, 2), MobileMetaRow(20, kMobileEndOfTrack, 0)});
    std::vector<TrackRow> notes = test::NotesOf(snare.rows);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].note, 65);
    EXPECT_EQ(notes[1].note, 65);
    // The shift is written even when it is 0, once and on the drums' own channel; the second note
    // needs no other.
    EXPECT_EQ(test::MetasOf(snare.rows, kSmafOctaveShift),
              (std::vector<TrackRow>{MobileMetaRow(0, kSmafOctaveShift, 0, 2)}));
}

TEST_F(SmafSequenceTest, BendCodeBothWays) {
    struct Case {
        int value;
        int code;
        int back;
    };
    // Bends 0 to 64 are spread over the codes 66 to B1 hex, and 127 shares B1 with 64. Rounding
    // makes the way back inexact: 63 goes out as AE and returns as 62.
    for (const Case& c : {Case{0, 0x66, 0}, Case{32, 0x8B, 32}, Case{63, 0xAE, 62}, Case{64, 0xB1, 64},
                          Case{127, 0xB1, 64}}) {
        EXPECT_EQ(SmafBendCode(c.value), c.code) << c.value;
        EXPECT_EQ(SmafBendValue(c.code), c.back) << c.value;
    }
    // Both codes lie below 66 hex, the code of bend 0, and read as 0 instead of turning negative.
    EXPECT_EQ(SmafBendValue(0x59), 0);
    EXPECT_EQ(SmafBendValue(0x00), 0);
}

TEST_F(SmafSequenceTest, BendsKeepTheirChannelAndMarkersAreNoBends) {
    Encoded encoded =
        Encode({MobileMetaRow(0, kMobilePitchBend, 32, 2), MobileMetaRow(0, kMobilePitchBend, 0, 2),
                MobileMetaRow(0, kMobilePitchBend, 64, 3), MobileNoteRow(0, 60, 100, 10, 2),
                MobileMetaRow(10, kMobilePitchBend, 64, 1), MobileMetaRow(10, kMobileEndOfTrack, 0)});
    // A marker 0 behind the first bend, a marker 1 behind the last of the run before the note.
    std::vector<TrackRow> markers = test::MetasOf(encoded.rows, kSmafBendMarker);
    // The run of bends at tick 0 crosses channels: it opens on 2 and closes on 3, so its two
    // markers stand on different channels. The bend at 10 comes after a note, starts a new run and
    // gets a marker 0 again.
    EXPECT_EQ(markers, (std::vector<TrackRow>{MobileMetaRow(0, kSmafBendMarker, 0, 2),
                                              MobileMetaRow(0, kSmafBendMarker, 1, 3),
                                              MobileMetaRow(10, kSmafBendMarker, 0, 1)}));
    // Two messages of ten bytes, each with its time in front. The first carries channel 2 in B2
    // and the bend of 32 as 8B; the second, at the same time, is the marker behind it.
    EXPECT_EQ(std::vector<uint8_t>(encoded.body.begin(), encoded.body.begin() + 20),
              HexBytes("00 FF F0 06 43 03 90 B2 8B F7 00 FF F0 06 43 03 90 C0 31 F7"));
    std::vector<TrackRow> back = Decode(encoded.body);
    EXPECT_EQ(test::MetasOf(back, kMobilePitchBend),
              (std::vector<TrackRow>{
                  MobileMetaRow(0, kMobilePitchBend, 32, 2), MobileMetaRow(0, kMobilePitchBend, 0, 2),
                  MobileMetaRow(0, kMobilePitchBend, 64, 3), MobileMetaRow(10, kMobilePitchBend, 64, 1)}));
    // Three markers and four bends come back separately; a marker taken for a bend would change
    // both lists.
    EXPECT_EQ(test::MetasOf(back, kSmafBendMarker).size(), 3u);
}

TEST_F(SmafSequenceTest, ReadsEveryControlForm) {
    struct Case {
        std::string bytes;
        TrackRow event;
        std::string message;
    };
    // A control byte has the channel in its top two bits. If the next two bits are both set, a
    // value byte follows; otherwise the low four bits are the value: 05 is expression 5, 17 bend
    // 7, 63 modulation 3 on channel 1. A bank value of 80 comes back as a kind mark of 1, while 07
    // stays a bank.
    const std::vector<Case> cases = {
        {"00 00 30 05", MobileMetaRow(0, kMobileProgramChange, 5, 0), ""},
        {"00 00 71 80", MobileMetaRow(0, kMobileKindMark, 1, 1), ""},
        {"00 00 B1 07", MobileMetaRow(0, kSmafBankSelect, 7, 2), ""},
        {"00 00 F3 11", MobileMetaRow(0, kSmafModulation, 0x11, 3), ""},
        {"00 00 34 50", MobileMetaRow(0, kMobilePitchBend, 0x50, 0), ""},
        {"00 00 37 64", MobileMetaRow(0, kMobileVolume, 100, 0), ""},
        {"00 00 3A 40", MobileMetaRow(0, kMobilePan, 64, 0), ""},
        {"00 00 3B 50", MobileMetaRow(0, kSmafExpression, 0x50, 0), ""},
        {"00 00 05", MobileMetaRow(0, kSmafExpression, 5, 0), ""},
        {"01 00 00", MobileMetaRow(1, kSmafExpression, 0, 0), ""},
        {"00 00 00 00", MobileMetaRow(0, kSmafEndOfSequence, 0), ""},
        {"00 00 17", MobileMetaRow(0, kMobilePitchBend, 7, 0), ""},
        {"00 00 63", MobileMetaRow(0, kSmafModulation, 3, 1), ""},
        {"00 00 3F 01", TrackRow{}, kSmafUndefinedEvent},
        {"00 FF 01", TrackRow{}, kSmafUndefinedEvent},
        {"00 FF F0 03 01 02 03", TrackRow{}, kSmafBadExclusive},
        {"00 FF F0 02 7E F7", TrackRow{0, kEventSysEx, kNoChannel}, ""},
        {"00 FF F0 06 43 03 90 B9 8B F7", TrackRow{}, kSmafSequenceFault},
    };
    // Four zeros are the end of the sequence, whereas 01 00 00 is an expression of 0 one unit
    // later. An exclusive without its closing F7 is refused, and an unfamiliar but complete one is
    // kept as an event. In the last case B9 names channel 9, beyond the four there are, so it
    // gives a fault and no bend.
    for (const Case& c : cases) {
        platform.messages.Clear();
        std::vector<TrackRow> rows = Decode(HexBytes(c.bytes));
        std::vector<TrackRow> expected;
        // A default row has type 0 and stands for bytes that must not give an event.
        if (c.event.type != 0)
            expected.push_back(c.event);
        EXPECT_EQ(rows, expected) << c.bytes;
        EXPECT_EQ(platform.messages.Texts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.bytes;
    }
    // An unknown octave-shift code is reported and shifts nothing. The notes hold no velocity: they
    // take the middle one.
    std::vector<TrackRow> rows = Decode(HexBytes("00 00 32 07 00 1C 0A"));
    // 1C is octave 1, semitone 12, so with no shift applied the note is 36 + 12 + 12 = 60, and 0A
    // is its length of 10.
    EXPECT_EQ(test::NotesOf(rows), (std::vector<TrackRow>{MobileNoteRow(0, 60, 64, 10, 0)}));
}

} // namespace
} // namespace zep
