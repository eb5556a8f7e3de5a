/*
 * Turns tables of chord transitions and cadences into knowledge file text and back, and checks
 * that nothing is lost on the way. Parsing gives three things: whether the text is of the right
 * kind at all, the valid entries in their order, and the number of entries skipped. The tests
 * cover the exact layout, damaged entries, telling the two kinds of file apart, and round trips of
 * made-up and shipped tables. The last one works on real files, including a write that fails on a
 * full disk.
 */
#include "compose/chords/KnowledgeBaseCodec.h"

#include "support/FullDisk.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zep {
namespace {

// Binary mode keeps CR LF as two bytes on every platform, so a comparison sees the file exactly as
// it was written.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ChordTransition T(const char* from, const char* to, int32_t rate) {
    return {ChordCode(from), ChordCode(to), rate};
}

Cadence C(std::initializer_list<const char*> codes) {
    Cadence cadence;
    for (const char* code : codes)
        cadence.emplace_back(code);
    return cadence;
}

TEST(KnowledgeBaseCodecTest, TransitionsAreWrittenAsFourteenByteRecordsWithThreeRateDigits) {
    // Rates of one, two and three digits show the padding: 7 becomes 007 and 80 becomes 080.
    const std::vector<ChordTransition> table = {T("CMPS", "GMPs", 7), T("dmPs", "bMPS", 999),
                                                T("A4Ps", "eMPd", 80)};
    const std::string text = TransitionFileText(table);
    EXPECT_EQ(text, "CMPSGMPs007|\r\n"
                    "dmPsbMPS999|\r\n"
                    "A4PseMPd080|\r\n");
    ASSERT_EQ(text.size(), 14 * table.size());
    // A record is 4 + 4 letters, 3 digits, "|", CR and LF, which makes 14 bytes with the "|" at
    // offset 11. This fixed size is what lets a record be found by its number.
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(text.substr(14 * i + 11, 3), "|\r\n") << i;
    const TransitionRead read = ParseTransitions(text);
    EXPECT_TRUE(read.accepted);
    EXPECT_EQ(read.entries, table);
    EXPECT_EQ(read.skipped, 0);
}

TEST(KnowledgeBaseCodecTest, CadencesAreCountedAnewAndEachWrittenOnItsLine) {
    EXPECT_EQ(CadenceFileText(std::vector<Cadence>{C({"GMPs"})}), "1|\r\nGMPs|\r\n");
    EXPECT_EQ(CadenceFileText({}), "0|\r\n");
    // The count the file begins with is not what is read.
    const CadenceRead read = ParseCadences("5|\r\nGMPs|\r\nDmPsGMPs|\r\nFMPdGMPdCMPS|\r\n");
    ASSERT_TRUE(read.accepted);
    // The text claims five cadences but holds three. All three are read, and writing them back
    // puts 3 in front.
    EXPECT_EQ(read.entries, (std::vector{C({"GMPs"}), C({"DmPs", "GMPs"}), C({"FMPd", "GMPd", "CMPS"})}));
    EXPECT_EQ(CadenceFileText(read.entries), "3|\r\nGMPs|\r\nDmPsGMPs|\r\nFMPdGMPdCMPS|\r\n");
    // A cadence longer than the eight chords Add builds is kept whole.
    const std::string nine = "1|\r\nCMPSdMPsDmPseMPSEmPsFMPSgMPsGMPsaMPS|\r\n";
    // Nine chords come back in the same text, so neither reading nor writing cuts a cadence short.
    EXPECT_EQ(CadenceFileText(ParseCadences(nine).entries), nine);
}

// Entries are read field by field, as the composer reads them: only what a "|" ends counts, line
// breaks and blanks do not, and an entry whose chords or digits are not valid is left out and
// counted.
TEST(KnowledgeBaseCodecTest, OnlyCompleteValidEntriesAreReadAndTheRestIsCounted) {
    // A rate may have fewer than three digits when read, as in AmPd60, though it is written with
    // three. The last text has six bad entries: root X, third x, a letter among the digits, four
    // digits, no digits, and an empty field. An unfinished entry at the end counts as skipped, but
    // line breaks alone do not.
    const struct {
        std::string text;
        std::vector<ChordTransition> entries;
        int32_t skipped;
    } transitions[] = {
        {"CMPSGMPs700|\r\n\r\n", {T("CMPS", "GMPs", 700)}, 0},
        {"CMPSGMPs700|\r\n", {T("CMPS", "GMPs", 700)}, 0},
        {"CMPSGMPs700|CMPSAmPd600|", {T("CMPS", "GMPs", 700), T("CMPS", "AmPd", 600)}, 0},
        {"CMPS GMPs 700|\nCMPSAmPd60|\r\n", {T("CMPS", "GMPs", 700), T("CMPS", "AmPd", 60)}, 0},
        {"CMPSGMPs700|\r\nCMPSAmPd6", {T("CMPS", "GMPs", 700)}, 1},
        {"CMPSGMPs700|\r\nXMPSGMPs700|\r\nCMPSGxPs700|\r\nCMPSGMPs7a0|\r\nCMPSGMPs7000|\r\nCMPSGMPs|\r\n"
         "|\r\nCMPSGMPs001|\r\n",
         {T("CMPS", "GMPs", 700), T("CMPS", "GMPs", 1)},
         6},
    };
    for (const auto& c : transitions) {
        const TransitionRead read = ParseTransitions(c.text);
        EXPECT_TRUE(read.accepted) << c.text;
        EXPECT_EQ(read.entries, c.entries) << c.text;
        EXPECT_EQ(read.skipped, c.skipped) << c.text;
    }
    // A NUL is one more letter that is not valid, not the end of the text.
    const std::string withNul("CMPSGMPs700|\r\nCMPS\0MPs700|\r\nCMPSFMPS500|\r\n", 42);
    // The length 42, three records of 14 bytes, is given to the string because the NUL would
    // otherwise end it early.
    EXPECT_EQ(ParseTransitions(withNul).entries,
              (std::vector{T("CMPS", "GMPs", 700), T("CMPS", "FMPS", 500)}));
    EXPECT_EQ(ParseTransitions(withNul).skipped, 1);

    // The leading count is neither an entry nor a skipped one. In the third text GMP is too short,
    // GxPs has a bad third and one field is empty, which makes three skipped. A count of 0 with
    // nothing behind it is still an accepted, empty table.
    const struct {
        const char* text;
        size_t entries;
        int32_t skipped;
    } cadences[] = {
        {"2|\r\nGMPs|\r\nDmPsGMPs|\r\n\r\n", 2, 0},
        {"1|\r\nGMPs|\r\nDmPsGM", 1, 1},
        {"4|\r\nGMPs|\r\nGMP|\r\nGxPs|\r\n|\r\nAmPsDmPsGMPs|\r\n", 2, 3},
        {"0|\r\n", 0, 0},
    };
    for (const auto& c : cadences) {
        const CadenceRead read = ParseCadences(c.text);
        EXPECT_TRUE(read.accepted) << c.text;
        EXPECT_EQ(read.entries.size(), c.entries) << c.text;
        EXPECT_EQ(read.skipped, c.skipped) << c.text;
    }
}

TEST(KnowledgeBaseCodecTest, EachFileKindIsToldFromTheOther) {
    // No text may pass as both kinds. A transition text whose first entry is bad is refused even
    // when the second is valid, and a cadence text needs a number in its first field. That number
    // need not match: 45 stands before two cadences. Blanks inside it are ignored, so "4 5"
    // passes. A 4 is valid as the third of a chord, as in G4Ps, but not as its root.
    const struct {
        std::string text;
        bool transitions, cadences;
    } cases[] = {
        {"CMPSGMPs700|\r\nCMPSAmPd600|\r\n", true, false},
        {"45|\r\nGMPs|\r\nDmPsGMPs|\r\n", false, true},
        {"45|\r\nGMPs|\r\nDmPsGMPs700|\r\n", false, false},
        {"XMPSGMPs700|\r\nCMPSAmPd600|\r\n", false, false},
        {"", false, false},
        {"CMPSGMPs700", false, false},
        {"|\r\nGMPs|\r\n", false, false},
        {"4 5|\r\nGMPs|\r\n", false, true},
        {"2|\r\nG4PsGMPs|\r\nC4PS|\r\n", false, true},
        {"2|\r\n4GPsGMPs|\r\n", false, false},
        {"1|\r\n384384|\r\n", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTransitionText(c.text), c.transitions) << c.text;
        EXPECT_EQ(IsCadenceText(c.text), c.cadences) << c.text;
        // The parsers have to accept exactly the texts the two Is functions recognise, so a caller
        // may use either to tell the files apart.
        EXPECT_EQ(ParseTransitions(c.text).accepted, c.transitions) << c.text;
        EXPECT_EQ(ParseCadences(c.text).accepted, c.cadences) << c.text;
        if (!c.transitions) {
            // A refused text yields no entries, not even those that would be valid by themselves.
            EXPECT_TRUE(ParseTransitions(c.text).entries.empty()) << c.text;
        }
    }
}

TEST(KnowledgeBaseCodecTest, MoreThanTwoHundredEntriesSurviveARoundTrip) {
    std::vector<ChordTransition> transitions;
    std::vector<Cadence> cadences;
    for (int i = 0; i < 450; ++i) {
        // The closing 0 makes the array a C string, which the const char* parameters of T and C
        // need. The different divisors vary root, third, fifth and seventh from one entry to the
        // next.
        const char from[] = {kRootLetters[i % 12], "Mm4o"[i % 4], "PdC"[i % 3], "sSd"[i % 3], 0};
        const char to[] = {kRootLetters[(i / 12) % 12], 'M', 'P', "sSd"[(i / 3) % 3], 0};
        // Rates run from 1 to 450 here, so each fits the three digits of a record.
        transitions.push_back(T(from, to, 1 + i % 999));
        cadences.push_back(C({from, to}));
    }
    EXPECT_EQ(ParseTransitions(TransitionFileText(transitions)).entries, transitions);
    EXPECT_EQ(ParseCadences(CadenceFileText(cadences)).entries, cadences);
}

TEST(KnowledgeBaseCodecTest, TheShippedFilesAreWrittenBackByteForByte) {
    // The folder is fixed when the tests are built, and the shipped files must lie in it.
    const std::filesystem::path folder = ZEP_BUILD_DIR;
    for (const char* name : {"PATTERN.DB", "PATTERN.DB2", "PATTERN.DBB"}) {
        std::string text;
        ASSERT_TRUE(ReadKnowledgeBaseFile(folder / name, text)) << name;
        const TransitionRead read = ParseTransitions(text);
        // A skipped entry would be missing from the text written back. Checking the count first
        // tells a misread entry from a difference in layout.
        EXPECT_EQ(read.skipped, 0) << name;
        EXPECT_EQ(TransitionFileText(read.entries), text) << name;
    }
    for (const char* name : {"RESOLUT.DB", "RESOLUT.DB2", "RESOLUT.DBB"}) {
        std::string text;
        ASSERT_TRUE(ReadKnowledgeBaseFile(folder / name, text)) << name;
        const CadenceRead read = ParseCadences(text);
        EXPECT_EQ(read.skipped, 0) << name;
        EXPECT_EQ(CadenceFileText(read.entries), text) << name;
    }
}

TEST(KnowledgeBaseCodecTest, AWriteThatFailsLeavesTheOldFileWhole) {
    test::TempFolder folder;
    const std::filesystem::path path = folder / "PATTERN.DB";
    const std::string old = "CMPSGMPs700|\r\n";
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so the
    // old text is on disk before the write below.
    std::ofstream(path, std::ios::binary) << old;
    {
        // The disk counts as full only until the closing brace, so the same write can succeed
        // afterwards.
        test::ScopedFullDisk full;
        EXPECT_FALSE(WriteTransitionFile(path, std::vector{T("CMPS", "FMPS", 5)}));
    }
    // The failed write must leave the old bytes in place, neither emptied nor half replaced.
    EXPECT_EQ(FileText(path), old);
    EXPECT_TRUE(WriteTransitionFile(path, std::vector{T("CMPS", "FMPS", 5)}));
    EXPECT_EQ(FileText(path), "CMPSFMPS005|\r\n");
    EXPECT_TRUE(WriteCadenceFile(folder / "RESOLUT.DB", std::vector<Cadence>{C({"GMPs"})}));
    EXPECT_EQ(FileText(folder / "RESOLUT.DB"), "1|\r\nGMPs|\r\n");

    // Text from an earlier read must not pass for the content of a file that could not be read, so
    // a failed read has to empty it.
    std::string text = "left over";
    EXPECT_FALSE(ReadKnowledgeBaseFile(folder / "missing.db", text));
    EXPECT_TRUE(text.empty());
    // A folder exists but is no file to read, so this has to fail like a missing one.
    EXPECT_FALSE(ReadKnowledgeBaseFile(folder.Path(), text));
}

} // namespace
} // namespace zep
