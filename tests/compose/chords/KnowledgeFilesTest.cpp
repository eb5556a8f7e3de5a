/*
 * Loads the knowledge texts as a style asks for them, and checks the return value, the messages
 * shown and what is then held in Knowledge. A test that loads first fills the program folder, with
 * the shipped files or with WriteMinimalFiles, then sets CurrentStyle and calls
 * LoadKnowledgeFiles. The load derives chart names and the closing chord into Workspace and puts
 * the texts into Knowledge. Both outlast a load, and messages pile up until they are cleared, so
 * the order of the steps within a test matters.
 */
#include "compose/chords/KnowledgeFiles.h"

#include "tests/compose/ComposeTestSupport.h"

#include <filesystem>

namespace zep {
namespace {

using test::ComposeTest;
using test::MakeText;
using test::StyleKind;

class KnowledgeFilesTest : public ComposeTest {
protected:
    // The smallest set of files a major 4/4 style loads.
    void WriteMinimalFiles() {
        // Two chords that lead to each other, one cadence and one chart of each kind. The loader
        // is content with this, although the lint rules ask for more, such as final sections of at
        // least two bars.
        WriteProgramFile("PATTERN.DB", "CMPSGMPs800|\r\nGMPsCMPS800|\r\n");
        WriteProgramFile("RESOLUT.DB", "1|\r\nGMPs|\r\n");
        WriteProgramFile("TIMECHT.DB", "1|\r\n384384|\r\n");
        WriteProgramFile("RESTIME.DB", "1|\r\n384|\r\n");
        WriteProgramFile("NOTE.DB", "CMPS909099090909|\r\n");
    }
};

TEST_F(KnowledgeFilesTest, ShippedFilesLoadForEveryKindOfStyle) {
    UseShippedFiles();
    for (StyleKind kind : {StyleKind::Major, StyleKind::Minor, StyleKind::Blues, StyleKind::ThreeFour,
                           StyleKind::SevenEight}) {
        MakeStyleCurrent(kind);
        // Emptied for each kind, so that texts left by the one before cannot satisfy the checks.
        Knowledge = KnowledgeBuffers();
        EXPECT_EQ(LoadKnowledgeFiles(), 1) << StyleKindName(kind);
        EXPECT_TRUE(Codes().empty()) << StyleKindName(kind);
        for (const KnowledgeText* text : {&Knowledge.pattern, &Knowledge.resolut, &Knowledge.note})
            EXPECT_FALSE(text->Empty()) << StyleKindName(kind);
        EXPECT_GT(Knowledge.timecht.EntryCount(), 0) << StyleKindName(kind);
        EXPECT_GT(Knowledge.restime.EntryCount(), 0) << StyleKindName(kind);
        EXPECT_GT(Knowledge.resolut.EntryCount(), 0) << StyleKindName(kind);
        // Holds while the highest rate in each shipped pattern file is between 800 and 807, since
        // 800 / 8 and 807 / 8 both give 100.
        EXPECT_EQ(Knowledge.rateDivisor, 100) << StyleKindName(kind);
        // Blues styles weigh by the blue notes.
        EXPECT_EQ(Knowledge.note.Text().substr(0, 16),
                  kind == StyleKind::Blues ? "CMPs908795693894" : "CMPs908495493894");
    }
}

TEST_F(KnowledgeFilesTest, TheRateDivisorIsAnEighthOfTheHighestRateAndNeverZero) {
    struct Case {
        const char* text;
        int32_t divisor;
    };
    // The division drops the remainder: 999 / 8 is 124. A highest rate of 7 would give 0 and is
    // raised to 1, and texts without a usable rate end at 1 as well.
    const Case cases[] = {
        {"CMPSGMPs800|GMPsCMPS400|", 100},
        {"CMPSGMPs999|", 124},
        {"CMPSGMPs007|GMPsCMPS003|", 1},
        {"", 1},
        {"CMPSGMPs|short|", 1},
        {"CMPSGMPs-50|", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RateDivisorOf(MakeText(c.text)), c.divisor) << c.text;
}

TEST_F(KnowledgeFilesTest, AMissingFileShowsItsMessageAndOnlyTheCadencesAndNotesAreOptional) {
    struct Case {
        const char* missing;
        int result;
        std::vector<int> codes;
        bool notFoundBox;
    };
    // A missing pattern or chart file fails the load and shows its own code followed by the
    // not-found box, which goes with the code 0. A missing cadence or note file shows its code
    // alone and the load still succeeds.
    const Case cases[] = {
        {"PATTERN.DB", 0, {53, 0}, true}, {"RESOLUT.DB", 1, {54}, false}, {"TIMECHT.DB", 0, {56, 0}, true},
        {"RESTIME.DB", 0, {55, 0}, true}, {"NOTE.DB", 1, {11}, false},
    };
    for (const Case& c : cases) {
        // Written anew in each round, because the round before removed one of the files.
        WriteMinimalFiles();
        std::filesystem::remove(platform.folder / c.missing);
        platform.messages.Clear();
        EXPECT_EQ(LoadKnowledgeFiles(), c.result) << c.missing;
        EXPECT_EQ(Codes(), c.codes) << c.missing;
        if (c.notFoundBox) {
            std::vector<std::string> texts = platform.messages.Texts();
            // Fatal, because back() on an empty vector is undefined.
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(),
                      (platform.folder / c.missing).string() + " is not found in program folder!");
        }
    }
}

TEST_F(KnowledgeFilesTest, AMissingCadenceFileLeavesNoOldCadences) {
    WriteMinimalFiles();
    // The first load has to put cadences in place; otherwise finding none after the second would
    // prove nothing.
    ASSERT_EQ(LoadKnowledgeFiles(), 1);
    ASSERT_FALSE(Knowledge.resolut.Empty());
    std::filesystem::remove(platform.folder / "RESOLUT.DB");
    EXPECT_EQ(LoadKnowledgeFiles(), 1);
    // The load succeeds without the file, so old cadences left behind would be used with a pattern
    // they may not fit.
    EXPECT_TRUE(Knowledge.resolut.Empty());
}

TEST_F(KnowledgeFilesTest, ATimeChartWithoutEntriesFailsTheLoad) {
    // In turn: a count of zero, a negative one, a count with nothing behind it, one that is no
    // number, and an empty file.
    for (const char* chart : {"0|\r\n384|\r\n", "-1|384|", "3|", "x|384|", ""}) {
        WriteMinimalFiles();
        WriteProgramFile("TIMECHT.DB", chart);
        platform.messages.Clear();
        EXPECT_EQ(LoadKnowledgeFiles(), 0) << chart;
        // Code 56 comes without the 0 seen for a missing file, since the file itself was found.
        EXPECT_EQ(Codes(), std::vector<int>{56}) << chart;
    }
}

TEST_F(KnowledgeFilesTest, CountsBeyondTheEntriesAreReportedOncePerLoad) {
    WriteMinimalFiles();
    // Both counts are too large, 45 for two entries and 9 for one, yet the load reports code 63
    // once for the two files together.
    WriteProgramFile("RESOLUT.DB", "45|GMPs|FMPS|");
    WriteProgramFile("TIMECHT.DB", "9|384384|");
    EXPECT_EQ(LoadKnowledgeFiles(), 1);
    EXPECT_EQ(Codes(), std::vector<int>{63});
    EXPECT_EQ(Knowledge.resolut.EntryCount(), 2);
    EXPECT_EQ(Knowledge.timecht.EntryCount(), 1);
    EXPECT_EQ(LoadKnowledgeFiles(), 1);
    // The messages were not cleared in between, so the total of two means one report for each
    // load.
    EXPECT_EQ(CountOf(63), 2);
}

TEST_F(KnowledgeFilesTest, NamesAreFoundByFullPathInTheProgramFolderAndRegardlessOfCase) {
    WriteMinimalFiles();
    test::TempFolder elsewhere;
    {
        std::ofstream out(elsewhere / "mine.db", std::ios::binary);
        out << "AmPsDmPs500|";
    }
    WriteProgramFile("pattern.dbx", "FMPSCMPS800|");
    struct Case {
        std::string name;
        std::string_view start;
    };
    // The last name is a full path from another machine; the file of that name in the program
    // folder is taken instead. The other full path exists and is read where it stands.
    const Case cases[] = {
        {"PATTERN.DB", "CMPSGMPs"},          {"pattern.db", "CMPSGMPs"},
        {"PATTERN.DBX", "FMPSCMPS"},         {(elsewhere / "mine.db").string(), "AmPsDmPs"},
        {"C:\\ZEP\\Pattern.Db", "CMPSGMPs"},
    };
    for (const Case& c : cases) {
        CurrentStyle.SetPatternFileName(c.name);
        EXPECT_EQ(LoadKnowledgeFiles(), 1) << c.name;
        EXPECT_EQ(Knowledge.pattern.Text().substr(0, 8), c.start) << c.name;
    }
    CurrentStyle.SetPatternFileName("");
    EXPECT_EQ(LoadKnowledgeFiles(), 0);
    CurrentStyle.SetPatternFileName("NOWHERE.DB");
    EXPECT_EQ(LoadKnowledgeFiles(), 0);
}

TEST_F(KnowledgeFilesTest, OnlyTheFirst6400BytesAreRead) {
    WriteMinimalFiles();
    std::string big;
    while (big.size() < 7000)
        big += "CMPSGMPs100|\r\n";
    // Byte 6398 is where record 458 begins, as 457 x 14 = 6398. Only its first two bytes lie
    // within the 6400 that are read, so the rate 999 is cut off.
    big.replace(6398, 14, "CMPSGMPs999|\r\n");
    WriteProgramFile("PATTERN.DB", big);
    EXPECT_EQ(LoadKnowledgeFiles(), 1);
    EXPECT_EQ(Knowledge.pattern.Text().size(), 6400u);
    // 100 / 8 = 12, whereas a rate of 999 would have given 124.
    EXPECT_EQ(Knowledge.rateDivisor, 12) << "the rate behind the cut is not seen";
}

TEST_F(KnowledgeFilesTest, EveryLoadChoosesTheNamesByTheCurrentStyle) {
    UseShippedFiles();
    // Written straight into the record, as a style file or a mix leaves it.
    CurrentStyle.keyMode = 2;
    CurrentStyle.meter = 1;
    CurrentStyle.SetPatternFileName("PATTERN.DB2");
    CurrentStyle.SetResolutFileName("RESOLUT.DB2");
    // Shows that the name still belongs to 4/4 before the load, so the change below is the work of
    // LoadKnowledgeFiles.
    ASSERT_EQ(Workspace.TimechtName(), "TIMECHT.DB");
    EXPECT_EQ(LoadKnowledgeFiles(), 1);
    EXPECT_EQ(Workspace.TimechtName(), "TIMECHT3.DB");
    EXPECT_EQ(Workspace.RestimeName(), "RESTIME3.DB");
    EXPECT_EQ(Workspace.finalChord, ChordCode("AmPs"));
    EXPECT_EQ(Knowledge.timecht.Text().substr(0, 8), "16|\r\n288");

    // Going back to meter 0 shows that the names are chosen afresh and do not stick. The closing
    // chord becomes CMPs although no new pattern name is set.
    CurrentStyle.keyMode = 1;
    CurrentStyle.meter = 0;
    CurrentStyle.chordStyle = 6;
    EXPECT_EQ(LoadKnowledgeFiles(), 1);
    EXPECT_EQ(Workspace.TimechtName(), "TIMECHT.DB");
    EXPECT_EQ(Workspace.finalChord, ChordCode("CMPs"));
}

TEST_F(KnowledgeFilesTest, NoteWeightsFollowTheScaleCode) {
    UseShippedFiles();
    struct Case {
        int scaleCode;
        int method;
        const char* start;
    };
    // The order counts: 7 after 6 shows that the plain weights return, and 2 must then keep the
    // text that 7 left.
    const Case cases[] = {
        {1, 0, "CMPs908495493894"},
        {6, 0, "CMPs908795693894"},
        {7, 0, "CMPs908495493894"},
        // Other scales keep what was loaded before.
        {2, 0, "CMPs908495493894"},
    };
    for (const Case& c : cases) {
        CurrentStyle.scaleCode = c.scaleCode;
        CurrentStyle.progressionMethod = c.method;
        EXPECT_EQ(LoadKnowledgeFiles(), 1);
        EXPECT_EQ(Knowledge.note.Text().substr(0, 16), c.start) << c.scaleCode;
    }
    // Custom chords load NOTE.DB when nothing is loaded yet.
    Knowledge.note.Clear();
    CurrentStyle.scaleCode = 3;
    CurrentStyle.progressionMethod = 8;
    EXPECT_EQ(LoadKnowledgeFiles(), 1);
    EXPECT_EQ(Knowledge.note.Text().substr(0, 16), "CMPs908495493894");
}

} // namespace
} // namespace zep
