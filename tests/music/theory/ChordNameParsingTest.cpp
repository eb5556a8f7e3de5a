/*
 * Checks the path from chord names to packed chord records. A name is parsed into note numbers,
 * runs of equal names in fixed-width fields are merged into timed entries, and the entries are
 * written as six-byte records closed by two zero bytes. Build replaces what a list held, and
 * ToChordRecords writes what the last Build left, so their order matters.
 */
#include "music/theory/ChordNameParsing.h"

#include "music/theory/ChordRecord.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zep {

namespace {

// Names laid out as recognition writes them: one 18-byte field each.
std::vector<char> NameFields(const std::vector<std::string>& names) {
    // The zero fill supplies the NUL after each name. Names must fit their 18 bytes, as a longer
    // one would run into the next field or past the buffer.
    std::vector<char> fields(names.size() * kChordNameFieldSize, 0);
    for (size_t i = 0; i < names.size(); ++i)
        std::memcpy(&fields[i * kChordNameFieldSize], names[i].data(), names[i].size());
    return fields;
}

// Gives an empty string when no record can be read, so a missing record fails the comparison.
std::string RecordCode(const std::vector<uint8_t>& list, int index) {
    ChordRecord record;
    return ReadChordRecord(list, index, record) ? std::string(record.code.View()) : std::string();
}

int RecordLength(const std::vector<uint8_t>& list, int index) {
    ChordRecord record;
    return ReadChordRecord(list, index, record) ? record.Length() : -1;
}

} // namespace

TEST(ChordNameParsingTest, NamesParseToNotes) {
    struct Case {
        const char* text;
        int root, third, fifth, seventh, bass;
    };
    // The bass is the root less 12, or 0 without a chord. A lone 9 in brackets lands in the
    // seventh, so Am(9) gives 69 + 14 = 83, while CM7(9,#11) keeps 60 + 11 = 71. The -5 of Ebm7-5
    // changes nothing: the fifth stays 63 + 7 = 70.
    const Case cases[] = {
        {"C", 60, 64, 67, 0, 48},       {"F#m7", 66, 69, 73, 76, 54},       {"Bbdim", 70, 73, 76, 0, 58},
        {"Gsus47", 67, 72, 74, 77, 55}, {"CM7(9,#11)", 60, 64, 67, 71, 48}, {"Am(9)", 69, 72, 76, 83, 57},
        {"N/C", 0, 0, 0, 0, 0},         {"UnKnown", 0, 0, 0, 0, 0},         {"", 0, 0, 0, 0, 0},
        {"Cb", 59, 63, 66, 0, 47},      {"B#", 72, 76, 79, 0, 60},          {"C6", 60, 64, 67, 69, 48},
        {"Cdim7", 60, 63, 66, 70, 48},  {"Ebm7-5", 63, 66, 70, 73, 51},     {"Am(11)", 69, 72, 76, 0, 57},
        {"C9", 60, 64, 67, 0, 48},      {"Conb", 60, 64, 67, 0, 48},        {"Gsus", 67, 72, 74, 0, 55},
    };
    test::TestPlatform platform;
    for (const Case& c : cases) {
        ChordNameCtl parsed(c.text);
        EXPECT_EQ(parsed.root, c.root) << c.text;
        EXPECT_EQ(parsed.third, c.third) << c.text;
        EXPECT_EQ(parsed.fifth, c.fifth) << c.text;
        EXPECT_EQ(parsed.seventh, c.seventh) << c.text;
        EXPECT_EQ(parsed.bass, c.bass) << c.text;
        EXPECT_TRUE(parsed.text.empty());
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST(ChordNameParsingTest, AnUnexpectedLetterIsReportedAndGivesNoChord) {
    test::TestPlatform platform;
    ChordNameCtl parsed("Xm7");
    EXPECT_EQ(parsed.root, 0);
    EXPECT_EQ(parsed.third, 0);
    EXPECT_EQ(parsed.bass, 0);
    EXPECT_EQ(parsed.seventh, 0);
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{"予期しないテキストがマーカーに入っていました。",
                                        "ChordNameCtlでエラーが発生しました。"}));
}

TEST(ChordNameParsingTest, RunsOfEqualNamesBecomeOneEntry) {
    ChordNameList list;
    auto names = NameFields({"C", "C", "Am", "G7", "G7", "C", "UnKnown"});
    EXPECT_EQ(list.Build(7, 192, names), 1);
    ASSERT_EQ(list.Count(), 4 + 1);
    // Two equal neighbours give 2 * 192 ticks. The later C stays apart from the first, and UnKnown
    // keeps an entry with root 0, so the lengths still add up to 7 * 192 = 1344.
    const int lengths[] = {384, 192, 384, 192, 192};
    const int roots[] = {60, 69, 67, 60, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.entries[i].length, lengths[i]);
        EXPECT_EQ(list.entries[i].root, roots[i]);
    }
    EXPECT_EQ(list.entries[2].seventh, 77);

    // Building again starts afresh; zero names give an empty list.
    EXPECT_EQ(list.Build(0, 192, names), 1);
    EXPECT_EQ(list.Count(), 0);
    std::vector<uint8_t> out(8, 0xEE);
    EXPECT_EQ(list.ToChordRecords(96, 96, out), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0xEE);
}

TEST(ChordNameParsingTest, NamesAreReadOnlyInsideTheirFields) {
    // A field of 18 letters without its NUL, and a count beyond the bytes given.
    std::vector<char> fields(2 * kChordNameFieldSize, 'C');
    ChordNameList list;
    // Five names are asked for, but the bytes hold two fields. Both read as C, which gives one
    // entry of 2 * 96 ticks.
    EXPECT_EQ(list.Build(5, 96, fields), 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.entries[0].length, 192);
    EXPECT_EQ(list.entries[0].root, 60);
}

TEST(ChordNameParsingTest, EntriesAreWrittenAsChordRecords) {
    ChordNameList list;
    auto one = NameFields({"C", "C", "C", "C", "C"});
    list.Build(5, 192, one);
    std::vector<uint8_t> out(8, 0xEE);
    EXPECT_EQ(list.ToChordRecords(96, 480, out), 1);
    // 960 ticks scale by 96 / 480 to 192, written high byte first as 00 C0, followed by the
    // letters CMPd and the end mark.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0xC0, 0x43, 0x4D, 0x50, 0x64, 0x00, 0x00}));

    auto names = NameFields({"Csus4", "Cdim", "C6", "C(9)", "CM7", "C7", "Am7", "N/C", "Bbm"});
    list.Build(9, 96, names);
    std::vector<uint8_t> records(9 * 6 + 2);
    EXPECT_EQ(list.ToChordRecords(1, 1, records), 1);
    // Records hold less than names: sus4 and the sixth become a plain major triad, and a flat root
    // becomes a lower-case letter, as in bmPd for Bbm.
    const char* codes[] = {"CMPd", "CmPd", "CMPd", "CMPd", "CMPS", "CMPs", "AmPs", "NoCd", "bmPd"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(RecordCode(records, i), codes[i]) << i;
        EXPECT_EQ(RecordLength(records, i), 96);
    }
    EXPECT_EQ(CountChordRecords(records), 9);
}

TEST(ChordNameParsingTest, LongRunsAreSplitAndShortOnesCannotEndTheList) {
    ChordNameList list;
    auto one = NameFields({"G"});
    // Exactly twice 65,536 ticks used to write a zero length that ended the list.
    list.Build(1, 131072, one);
    std::vector<uint8_t> out(4 * 6 + 2);
    EXPECT_EQ(list.ToChordRecords(1, 1, out), 1);
    EXPECT_EQ(CountChordRecords(out), 3);
    // A length has 16 bits, so 131072 is split as 65535 + 65535 + 2 and the chord is repeated in
    // each part.
    EXPECT_EQ(RecordLength(out, 0), 65535);
    EXPECT_EQ(RecordLength(out, 1), 65535);
    EXPECT_EQ(RecordLength(out, 2), 2);
    EXPECT_EQ(RecordCode(out, 2), "GMPd");

    // A run that scales to 0 ticks is left out instead of ending the list.
    auto names = NameFields({"Am", "C", "C", "C"});
    // At 1/10 the 4 ticks of Am round down to 0, and the 12 of the merged C to 1.
    list.Build(4, 4, names);
    std::vector<uint8_t> scaled(3 * 6 + 2, 0xEE);
    EXPECT_EQ(list.ToChordRecords(1, 10, scaled), 1);
    EXPECT_EQ(CountChordRecords(scaled), 1);
    EXPECT_EQ(RecordCode(scaled, 0), "CMPd");
    EXPECT_EQ(RecordLength(scaled, 0), 1);
}

TEST(ChordNameParsingTest, CapacitiesStopCleanlyWithTheEndMarkWritten) {
    std::vector<std::string> alternating;
    for (int i = 0; i < 1200; ++i)
        alternating.push_back(i % 2 ? "Am" : "C");
    auto names = NameFields(alternating);
    ChordNameList list;
    // No neighbours are equal, so nothing merges; Build returns 0 but keeps the entries that fit.
    EXPECT_EQ(list.Build(1200, 192, names), 0);
    EXPECT_EQ(list.Count(), kChordNameListCapacity);

    // The chord list of a style holds 682 records and the end mark.
    std::vector<uint8_t> chordList(4096, 0xEE);
    // 682 * 6 = 4092 bytes leave the end mark at 4092 and 4093; one more record would need 4100.
    EXPECT_EQ(list.ToChordRecords(1, 1, chordList), 0);
    EXPECT_EQ(CountChordRecords(chordList), 682);
    EXPECT_EQ(chordList[4092], 0);
    EXPECT_EQ(chordList[4093], 0);
    EXPECT_EQ(chordList[4094], 0xEE);

    struct Case {
        size_t size;
        int numerator, denominator;
        int result;
    };
    // Room for the end mark only, no room at all, and scales that cannot be used.
    for (Case c : {Case{7, 1, 1, 0}, Case{1, 1, 1, 0}, Case{16, 96, 0, 0}, Case{16, -96, 480, 0}}) {
        // Seven bytes are one short of a record with its end mark. A single byte cannot take even
        // the mark and stays untouched.
        std::vector<uint8_t> out(c.size, 0xEE);
        EXPECT_EQ(list.ToChordRecords(c.numerator, c.denominator, out), c.result) << c.size;
        if (c.size >= 2) {
            EXPECT_EQ(out[0], 0);
            EXPECT_EQ(out[1], 0);
            EXPECT_EQ(out[2], 0xEE) << "nothing but the end mark";
        } else {
            EXPECT_EQ(out[0], 0xEE);
        }
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ChordNameParsingTest, PitchClassesGiveRootLetters) {
    // Lower case marks the black keys, so b is B flat. Octaves fold away: 70 % 12 = 10 gives b.
    const char* expected = "CdDeEFgGaAbB";
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(PitchClassToRootLetter(n), expected[n]);
        EXPECT_EQ(PitchClassToRootLetter(n + 60), expected[n]);
    }
    EXPECT_EQ(PitchClassToRootLetter(61), 'd');
    EXPECT_EQ(PitchClassToRootLetter(70), 'b');
}

} // namespace zep
