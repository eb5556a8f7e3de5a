/*
 * Makes whole chord progressions and checks them against the knowledge files they were drawn from.
 * LoadFor makes a style current, loads the files and reads their text a second time with a small
 * parser of its own, so the composer's reading is not checked against itself. For each seed a test
 * then seeds the generator, resets Workspace, calls MakeChordProgression and joins the sections
 * with AssembleChordList; CheckChordList compares the joined list with the sections, transitions_
 * and cadences_. Other tests call MakeSectionPlan or MakeSectionChords alone, to look at section
 * counts, repeats and chord lengths.
 */
#include "compose/chords/ChordProgression.h"

#include "compose/chords/ChordAssembly.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/chords/TimeCharts.h"
#include "tests/compose/ComposeTestSupport.h"

#include <map>
#include <set>

namespace zep {
namespace {

using test::ComposeTest;
using test::StyleKind;

// The "|"-ended fields of a text with CR, LF and blanks left out, read apart from the composer.
std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        if (c == '|') {
            fields.push_back(field);
            field.clear();
        } else if (c != '\r' && c != '\n' && c != ' ') {
            field += c;
        }
    }
    // Text behind the last "|" is dropped: "1|GM Ps|x" gives "1" and "GMPs".
    return fields;
}

// Copies the letters into a string, so that codes can be joined with + and used as keys.
std::string Code(const ChordCode& code) {
    return std::string(code.View());
}

class ChordProgressionTest : public ComposeTest {
protected:
    void LoadFor(StyleKind kind, int chordStyle) {
        MakeStyleCurrent(kind, chordStyle);
        ASSERT_EQ(LoadKnowledgeFiles(), 1);
        // A record such as CMPSGMPs800 files GMPs under CMPS. The rate is left out, because the
        // checks ask only whether a transition exists. Clearing first keeps the records of an
        // earlier style from making a wrong chord look right.
        transitions_.clear();
        for (const std::string& field : Fields(Knowledge.pattern.Text()))
            transitions_[field.substr(0, 4)].insert(field.substr(4, 4));
        cadences_.clear();
        std::vector<std::string> cadences = Fields(Knowledge.resolut.Text());
        // The first field is the count of cadences, not a cadence, and is passed over. The text
        // must hold at least that one field for begin() + 1 to be valid.
        cadences_.insert(cadences.begin() + 1, cadences.end());
    }

    // A chord pair of an ordinary section: a transition of the file, the fallback to finalChord,
    // or a dominant seventh reached through its suspended fourth.
    bool Follows(const ChordCode& from, const ChordCode& to) const {
        if (to == Workspace.finalChord)
            return true;
        // A suspended fourth has one way on apart from finalChord, the same chord with a major
        // third: G4Ps goes to GMPs. No record is looked up for this step.
        if (from.Third() == '4') {
            ChordCode resolved = from;
            resolved.letters[1] = 'M';
            return to == resolved;
        }
        ChordCode target = to;
        // The file is asked for the chord the suspended fourth resolves to, so CMPS to G4Ps passes
        // when CMPS to GMPs is on file.
        if (target.Third() == '4')
            target.letters[1] = 'M';
        // find is used because operator[] would add an entry, which a const method may not do.
        auto found = transitions_.find(Code(from));
        return found != transitions_.end() && found->second.count(Code(target)) > 0;
    }

    // Checks the assembled list against the sections it was made of.
    void CheckChordList(const std::string& what) {
        const ComposeWorkspace& w = Workspace;
        ASSERT_GE(w.sectionCount, 2) << what;
        ASSERT_GT(w.ChordCount(), 1) << what;
        // AssembleChordList puts one closing chord behind the sections, so the loops below account
        // for ChordCount() - 1 chords.
        const ChordTones& closing = w.ChordList.back();
        EXPECT_EQ(closing.code, w.finalChord) << what;
        // Two bars either way: 768 ticks are 8 beats of 96 in meter 0, and 576 are 6 beats
        // otherwise.
        EXPECT_EQ(closing.length, CurrentStyle.meter == 0 ? 768 : 576) << what;

        int index = 0;
        for (int p = 0; p < w.sectionOrderCount; ++p) {
            // The order counts sections from 1 while sectionChords is indexed from 0, hence the
            // range check here and the - 1 below.
            int section = w.sectionOrder[static_cast<size_t>(p)];
            ASSERT_GE(section, 1) << what;
            ASSERT_LE(section, w.sectionCount) << what;
            const PartEventList& chords = w.sectionChords[static_cast<size_t>(section - 1)];
            ASSERT_FALSE(chords.Empty()) << what << " section " << section;
            for (const PartEvent& event : chords) {
                // Stops before the closing chord, and keeps index inside ChordList if the sections
                // hold more chords than were joined. Since index runs on over all plays, a section
                // played twice is compared at both places.
                ASSERT_LT(index, w.ChordCount() - 1) << what;
                EXPECT_EQ(w.ChordList[static_cast<size_t>(index)].code, event.chordCode) << what;
                EXPECT_EQ(w.ChordList[static_cast<size_t>(index)].length, event.length) << what;
                ++index;
            }
        }
        EXPECT_EQ(index, w.ChordCount() - 1) << what;

        // The last section is left out here, as it has to be a cadence instead. The step from one
        // section to the next is not checked against the file; each of these sections simply has
        // to begin on finalChord.
        for (int s = 1; s < w.sectionCount; ++s) {
            const PartEventList& chords = w.sectionChords[static_cast<size_t>(s - 1)];
            EXPECT_EQ(chords[0].chordCode, w.finalChord) << what << " section " << s;
            for (int i = 1; i < chords.Count(); ++i)
                EXPECT_TRUE(Follows(chords[i - 1].chordCode, chords[i].chordCode))
                    << what << " section " << s << ": " << Code(chords[i - 1].chordCode) << " -> "
                    << Code(chords[i].chordCode);
        }
        // The codes of the ending are joined into one key, such as DmPsGMPs, and looked up whole,
        // so a mere part of a cadence does not pass. An ending of finalChord alone is what
        // PickCadence gives when nothing fits.
        const PartEventList& ending = w.sectionChords[static_cast<size_t>(w.sectionCount - 1)];
        std::string cadence;
        bool allFinal = true;
        for (const PartEvent& event : ending) {
            cadence += Code(event.chordCode);
            allFinal = allFinal && event.chordCode == w.finalChord;
        }
        EXPECT_TRUE(cadences_.count(cadence) || allFinal) << what << ": ending " << cadence;
        // The ending has to hold as many chords as its row of lengths provides for.
        EXPECT_EQ(ending.Count(), CountChordLengths(w.chordLengths[static_cast<size_t>(w.sectionCount - 1)]));
    }

    // For each chord, the chords that some record of the loaded pattern text leads to.
    std::map<std::string, std::set<std::string>> transitions_;
    // The cadences of the loaded text, each as its chord codes joined without a gap.
    std::set<std::string> cadences_;
};

TEST_F(ChordProgressionTest, ProgressionsFromTheShippedFilesFollowTheirTransitionsAndCadences) {
    UseShippedFiles();
    struct Case {
        StyleKind kind;
        int chordStyle;
    };
    const Case cases[] = {
        {StyleKind::Major, 1},     {StyleKind::Major, 2},      {StyleKind::Major, 4},
        {StyleKind::Minor, 2},     {StyleKind::Minor, 3},      {StyleKind::Blues, 6},
        {StyleKind::ThreeFour, 2}, {StyleKind::SevenEight, 2}, {StyleKind::Major, 9},
    };
    for (const Case& c : cases) {
        LoadFor(c.kind, c.chordStyle);
        for (int seed = 1; seed <= 40; ++seed) {
            std::string what = std::string(test::StyleKindName(c.kind)) + " chord style " +
                               std::to_string(c.chordStyle) + " seed " + std::to_string(seed);
            SeedRandom(static_cast<uint32_t>(seed));
            // Clears what the previous seed left, so that each progression stands on its seed
            // alone.
            Workspace.Reset();
            MakeChordProgression();
            int beats = AssembleChordList(Workspace.sectionChords);
            // The beats returned must agree with the ticks of the joined list at 96 ticks a beat.
            // For chord style 9 this is the only check on the list.
            EXPECT_EQ(beats, Workspace.ChordListTicks() / 96);
            // Sub-dominant walks choose their chords by rule, not from the file.
            if (c.chordStyle == 9)
                transitions_.clear();
            if (c.chordStyle != 9)
                CheckChordList(what);
            // An ASSERT inside CheckChordList leaves that helper but not this test, so the failure
            // is asked for here. Stopping at the first one keeps the report short.
            if (HasFailure())
                return;
        }
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ChordProgressionTest, FixedLengthsAndOneBarChordsEndOnFourChordCadences) {
    UseShippedFiles();
    for (int patternLength : {0, 4}) {
        for (int chordLength : {0, 1}) {
            LoadFor(StyleKind::Major, 2);
            // These two settings are laid over the style LoadFor has just made current, so they
            // come after it.
            CurrentStyle.patternLength = patternLength;
            CurrentStyle.chordLength = chordLength;
            for (int seed = 1; seed <= 20; ++seed) {
                SeedRandom(static_cast<uint32_t>(seed));
                Workspace.Reset();
                MakeChordProgression();
                AssembleChordList(Workspace.sectionChords);
                std::string what = "pattern length " + std::to_string(patternLength) + " chord length " +
                                   std::to_string(chordLength) + " seed " + std::to_string(seed);
                CheckChordList(what);
                if (patternLength == 4) {
                    EXPECT_EQ(
                        Workspace.sectionChords[static_cast<size_t>(Workspace.sectionCount - 1)].Count(), 4)
                        << what;
                }
                // The condition on chordLength keeps the whole loop from running when chords need
                // not last a bar.
                for (int s = 0; chordLength == 1 && s < Workspace.sectionCount; ++s) {
                    // Every chord a bar, but a suspended fourth shares its bar with its resolution.
                    const PartEventList& chords = Workspace.sectionChords[static_cast<size_t>(s)];
                    for (int i = 0; i < chords.Count(); ++i) {
                        bool sus4 = chords[i].chordCode.Third() == '4';
                        // A suspended fourth and the chord after it take 192 ticks each, together
                        // the 384 of one bar.
                        bool resolution = i > 0 && chords[i - 1].chordCode.Third() == '4';
                        EXPECT_EQ(chords[i].length, sus4 || resolution ? 192 : 384) << what;
                    }
                }
                if (HasFailure())
                    return;
            }
        }
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ChordProgressionTest, OneChordStylesPlayThreeSectionsTwiceOnTheTonic) {
    UseShippedFiles();
    LoadFor(StyleKind::Major, 7);
    for (int seed = 1; seed <= 10; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        Workspace.Reset();
        MakeChordProgression();
        const ComposeWorkspace& w = Workspace;
        ASSERT_EQ(w.sectionCount, 3);
        ASSERT_EQ(w.sectionOrderCount, 6);
        // Each section is played twice before the next one starts.
        EXPECT_EQ(std::vector<int>(w.sectionOrder.begin(), w.sectionOrder.begin() + 6),
                  (std::vector<int>{1, 1, 2, 2, 3, 3}));
        // Only the first two sections stay on one chord. The third is the ending, and
        // CheckChordList looks at it below.
        for (int s = 0; s < 2; ++s) {
            ASSERT_FALSE(w.sectionChords[static_cast<size_t>(s)].Empty());
            for (const PartEvent& event : w.sectionChords[static_cast<size_t>(s)]) {
                EXPECT_EQ(event.chordCode, ChordCode("CMPS"));
                EXPECT_EQ(event.length, 768);
            }
        }
        AssembleChordList(w.sectionChords);
        CheckChordList("one chord seed " + std::to_string(seed));
    }
}

TEST_F(ChordProgressionTest, ADominantSeventhIsSometimesPreparedByItsSuspendedFourth) {
    // With one way on from each chord and one chart of lengths, the chords must alternate. Whether
    // GMPs is prepared by its suspended fourth is then the one thing that differs from seed to
    // seed.
    WriteProgramFile("PATTERN.DB", "CMPSGMPs800|GMPsCMPS800|");
    WriteProgramFile("RESOLUT.DB", "1|GMPs|");
    WriteProgramFile("TIMECHT.DB", "1|384384192192|");
    WriteProgramFile("RESTIME.DB", "1|384|");
    WriteProgramFile("NOTE.DB", "CMPS909099090909|");
    ASSERT_EQ(LoadKnowledgeFiles(), 1);
    int splits = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        PartEventList list;
        ChordLengths lengths{};
        MakeSectionChords(list, lengths);
        std::vector<std::string> chords;
        std::vector<int> ticks;
        for (const PartEvent& event : list) {
            chords.push_back(Code(event.chordCode));
            ticks.push_back(event.length);
        }
        // at() throws if fewer than two chords were made, where [] would read past the end.
        if (chords.at(1) == "GMPs") {
            EXPECT_EQ(chords, (std::vector<std::string>{"CMPS", "GMPs", "CMPS", "GMPs"}));
            EXPECT_EQ(ticks, (std::vector<int>{384, 384, 192, 192}));
        } else {
            // G7 over 384 ticks splits into two halves and gives up the next length.
            ++splits;
            // There are still four chords, but they last 384 + 192 + 192 + 192 = 960 ticks instead
            // of the 1152 of the whole chart.
            EXPECT_EQ(chords, (std::vector<std::string>{"CMPS", "G4Ps", "GMPs", "CMPS"}));
            EXPECT_EQ(ticks, (std::vector<int>{384, 192, 192, 192}));
        }
    }
    // Both outcomes have to turn up within the 40 seeds; otherwise one branch above would go
    // untested.
    EXPECT_GT(splits, 0);
    EXPECT_LT(splits, 40);

    // In this meter and chord style the same files must give no suspended fourth.
    CurrentStyle.meter = 1;
    CurrentStyle.chordStyle = 6;
    SeedRandom(3);
    PartEventList list;
    ChordLengths lengths{};
    MakeSectionChords(list, lengths);
    for (const PartEvent& event : list)
        EXPECT_NE(event.chordCode.Third(), '4');
}

TEST_F(ChordProgressionTest, ThePlanStaysInsideItsTablesWhateverTheBars) {
    CurrentStyle.chordLength = 1;
    CurrentStyle.patternLength = 0;
    CurrentStyle.chordStyle = 2;
    // A length far beyond the tables, a long one, a very short one and a negative one. The plan is
    // made without knowledge files, so none are loaded.
    for (int bars : {100000, 200, 3, -5}) {
        CurrentStyle.tuneBars = bars;
        for (int seed = 1; seed <= 5; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            MakeSectionPlan();
            EXPECT_LE(Workspace.sectionCount, kMaxSections) << bars;
            EXPECT_LE(Workspace.sectionOrderCount, kSectionOrderLimit) << bars;
        }
    }

    // A Pattern Length no version wrote plans like the default one, the charts: an empty plan
    // would be made again and again.
    platform.messages.Clear();
    CurrentStyle.tuneBars = 40;
    std::vector<int> counts;
    for (int32_t patternLength : {0, 2}) {
        CurrentStyle.patternLength = patternLength;
        // The same seed for both lengths gives both plans the same draws, so their section counts
        // can be compared directly.
        SeedRandom(3);
        MakeSectionPlan();
        counts.push_back(Workspace.sectionCount);
    }
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(Codes(), std::vector<int>{});
}

TEST_F(ChordProgressionTest, SectionCountsAndRepeatsFollowTheBars) {
    CurrentStyle.chordStyle = 2;
    // One value on either side of 30 bars, where the expected limits below change.
    for (int bars : {20, 60}) {
        CurrentStyle.tuneBars = bars;
        std::set<int> counts, repeats;
        for (int seed = 1; seed <= 200; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            MakeSectionPlan();
            counts.insert(Workspace.sectionCount);
            std::map<int, int> plays;
            for (int p = 0; p < Workspace.sectionOrderCount; ++p)
                ++plays[Workspace.sectionOrder[static_cast<size_t>(p)]];
            // As many different sections are played as were planned, so none is made and then left
            // out of the order.
            ASSERT_EQ(static_cast<int>(plays.size()), Workspace.sectionCount);
            for (const auto& [section, n] : plays)
                repeats.insert(n);
        }
        // The set is ordered, so its first and last elements are the smallest and largest section
        // counts over the 200 seeds.
        EXPECT_EQ(*counts.begin(), 2) << bars;
        EXPECT_EQ(*counts.rbegin(), bars > 30 ? 13 : 12) << bars;
        // Longer tunes may play a section up to four times, shorter ones up to three, and every
        // number of plays below that has to occur as well.
        EXPECT_EQ(repeats, bars > 30 ? (std::set<int>{1, 2, 3, 4}) : (std::set<int>{1, 2, 3})) << bars;
    }
}

TEST_F(ChordProgressionTest, MotionChordsAreBoundedAndWellFormed) {
    UseShippedFiles();
    for (int chordStyle : {1, 2, 3, 4}) {
        LoadFor(StyleKind::Major, chordStyle);
        // Set after LoadFor, which makes a style current. The chords are not compared with the
        // transitions of the file here; their form and the closing chord are what counts.
        CurrentStyle.progressionMethod = 1;
        for (int seed = 1; seed <= 10; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            Workspace.Reset();
            MakeChordProgression();
            AssembleChordList(Workspace.sectionChords);
            ASSERT_GE(Workspace.sectionCount, 2);
            for (const ChordTones& chord : Workspace.ChordList)
                EXPECT_TRUE(IsKnowledgeChordCode(chord.code.View())) << chord.code.View();
            EXPECT_EQ(Workspace.ChordList.back().code, Workspace.finalChord);
        }
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ChordProgressionTest, TheSameSeedMakesTheSameProgression) {
    UseShippedFiles();
    LoadFor(StyleKind::Minor, 2);
    // Seeding and resetting inside the lambda gives both runs the same start. Without the reset,
    // the second run would begin with the workspace of the first.
    auto make = [] {
        SeedRandom(1234);
        Workspace.Reset();
        MakeChordProgression();
        AssembleChordList(Workspace.sectionChords);
        std::string all;
        // Length and bass go into the string too, so a difference in either is noticed even when
        // the chords agree.
        for (const ChordTones& chord : Workspace.ChordList)
            all += Code(chord.code) + std::to_string(chord.length) + std::to_string(chord.bass) + ",";
        return all;
    };
    std::string first = make();
    EXPECT_EQ(make(), first);
}

TEST(RandomFavouringTest, GivesTheFavouredValueForTheTwoDrawsAboveTheRange) {
    std::map<int, int> seen;
    SeedRandom(7);
    for (int i = 0; i < 6000; ++i)
        ++seen[RandomFavouring(2, 4)];
    EXPECT_EQ(seen.size(), 4u);
    // Draws run from 1 to 6, and both 5 and 6 turn into 2. So 2 is expected about 3000 times in
    // 6000 and each other value about 1000 times; asking for more than double leaves room for
    // chance.
    EXPECT_GT(seen[2], 2 * seen[1]);
    // An empty list has no last chord, and CMPS stands in for it.
    EXPECT_EQ(LastChordOfList(PartEventList()), ChordCode("CMPS"));
}

} // namespace
} // namespace zep
