/*
 * Checks how a source song is turned into the melody line, sub-melody line and chord list that a
 * conversion composes from. Input reaches BuildConvertSourceParts partly as the song and partly
 * through shared state: the channel roles in the analyzer, the division, the bar range and the
 * chord names. Build sets division and range just before the call, while roles and names must be
 * set earlier by the test. The results are read from the shared lists. The last test takes the
 * longer way, through a file on disk and ExtractStyleFromSlot.
 */
#include "compose/run/ConvertSourceParts.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordNameParsing.h"
#include "music/theory/ChordRecord.h"
#include "style/StyleSources.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/SongRows.h"
#include "support/TestPlatform.h"
#include "tests/compose/PartEntries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace {

using test::Entries;
using test::EntriesOf;
using test::NoteRow;
using test::TrackRow;

// The records of the current style's chord list before its end mark.
std::vector<ChordRecord> ChordListRecords() {
    std::vector<ChordRecord> records;
    ChordRecord record;
    // A record of length 0 is the end mark. Reading also stops when no record can be read at the
    // index, so a full list cannot keep the loop going.
    for (int i = 0; ReadChordRecord(CurrentStyle.chordList, i, record) && record.Length() != 0; ++i)
        records.push_back(record);
    return records;
}

// Names lie in fields of fixed width, one for each window of windowTicks. At most
// kChordNameFieldSize - 1 bytes are copied, so the last byte of a field stays as Clear left it.
// Callers keep the count within kSourceChordNameCapacity.
void SetNames(const std::vector<std::string>& names, int windowTicks) {
    SourceChordNames.Clear();
    for (size_t i = 0; i < names.size(); ++i)
        std::memcpy(SourceChordNames.names.data() + i * kChordNameFieldSize, names[i].data(),
                    std::min<size_t>(names[i].size(), kChordNameFieldSize - 1));
    SourceChordNames.count = static_cast<int32_t>(names.size());
    SourceChordNames.windowTicks = windowTicks;
}

class ConvertSourcePartsTest : public ::testing::Test {
protected:
    // The lists are shared between tests and are emptied both here and in the destructor. Channel
    // 0 carries the melody unless a test says otherwise.
    ConvertSourcePartsTest() {
        ResetSourceState();
        SourceMelodyList.Clear();
        SourceSubMelodyList.Clear();
        Role(0, kRoleMelody);
    }
    ~ConvertSourcePartsTest() override {
        ResetSourceState();
        SourceMelodyList.Clear();
        SourceSubMelodyList.Clear();
        ConvertWorkList.Clear();
    }

    void Role(int channel, int role) {
        analyzer.Get().used[channel] = 1;
        analyzer.Get().role[channel] = role;
    }
    // The song through the source parts, over the bars.
    void Build(const std::vector<TrackRow>& rows, int division, SourceRange range, int64_t end = -1) {
        // Both values are read during the build, so they must be in place before the call.
        SourceDivision = division;
        CurrentSourceRange = range;
        BuildConvertSourceParts(test::NotesSong(rows, division, end));
    }

    test::ComposeStateGuard guard;
    test::TestPlatform platform;
    ScopedSourceAnalyzer analyzer;
};

TEST_F(ConvertSourcePartsTest, TheMelodyLineBecomesEntriesAtNinetySixAQuarter) {
    struct Case {
        const char* name;
        std::vector<TrackRow> rows;
        int division;
        SourceRange range;
        Entries expected;
    };
    // A range is a first bar, counted from 0, and a number of bars; an entry is a length and a
    // pitch, with pitch 0 for a rest. At division 480, a note of 3840 ticks is 768 long at 96 a
    // quarter: it sounds for 384 and the other 384 become a rest, unless it is the last note. On
    // the sixteenth grid of 24 ticks, a note from 5 to 95 becomes one from 0 to 96.
    const Case cases[] = {
        {"a rest between two quarters",
         {NoteRow(0, 0, 60, 100, 96), NoteRow(192, 0, 62, 100, 96)},
         96,
         {0, 1},
         {{96, 60}, {96, 0}, {96, 62}}},
        {"a note held two bars",
         {NoteRow(0, 0, 60, 100, 2 * 1920), NoteRow(2 * 1920, 0, 62, 100, 480)},
         480,
         {0, 4},
         {{384, 60}, {384, 0}, {96, 62}}},
        {"a long note at the end stays whole",
         {NoteRow(0, 0, 60, 100, 96), NoteRow(96, 0, 62, 100, 3 * 384)},
         96,
         {0, 8},
         {{96, 60}, {3 * 384, 62}}},
        {"a chord keeps its highest note",
         {NoteRow(0, 0, 60, 100, 96), NoteRow(0, 0, 67, 100, 96), NoteRow(0, 0, 64, 100, 96),
          NoteRow(96, 0, 62, 100, 96)},
         96,
         {0, 1},
         {{96, 67}, {96, 62}}},
        {"notes out of range go",
         {NoteRow(0, 0, 30, 100, 96), NoteRow(96, 0, 110, 100, 96), NoteRow(192, 0, 72, 100, 96)},
         96,
         {0, 1},
         {{192, 0}, {96, 72}}},
        {"other channels and drums are no melody",
         {NoteRow(0, 0, 72, 100, 96), NoteRow(0, 1, 40, 100, 384), NoteRow(0, 9, 80, 100, 96)},
         96,
         {0, 1},
         {{96, 72}, {288, 0}}},
        {"the range starts at its bar",
         {NoteRow(0, 0, 60, 100, 384), NoteRow(384, 0, 62, 100, 96), NoteRow(480, 0, 64, 100, 96)},
         96,
         {1, 1},
         {{96, 62}, {96, 64}}},
        {"a sixteenth grid",
         {NoteRow(5, 0, 60, 100, 90), NoteRow(100, 0, 62, 100, 92)},
         96,
         {0, 1},
         {{96, 60}, {96, 62}}},
    };
    for (const Case& c : cases) {
        Build(c.rows, c.division, c.range);
        EXPECT_EQ(EntriesOf(SourceMelodyList), c.expected) << c.name;
        // No channel has the sub-melody role here, so the second list must stay empty whatever the
        // other channels play.
        EXPECT_TRUE(SourceSubMelodyList.Empty()) << c.name;
    }
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(ConvertSourcePartsTest, SubMelodyChannelsMergeIntoOneLine) {
    Role(3, kRoleSubMelody);
    Role(5, kRoleSubMelody);
    Build({NoteRow(0, 0, 72, 100, 384), NoteRow(0, 3, 60, 100, 96), NoteRow(192, 5, 64, 100, 96)}, 96,
          {0, 1});
    // The line is silent from its last note to the end of the song.
    EXPECT_EQ(EntriesOf(SourceSubMelodyList), (Entries{{96, 60}, {96, 0}, {96, 64}, {96, 0}}));
    // After the merge the line belongs to the first of the two channels, and the other loses its
    // role.
    EXPECT_EQ(analyzer.Get().role[5], kRoleNone);
    EXPECT_EQ(analyzer.Get().role[3], kRoleSubMelody);

    // The next source without a sub-melody leaves none behind.
    Role(3, kRoleNone);
    Build({NoteRow(0, 0, 72, 100, 96)}, 96, {0, 1});
    EXPECT_TRUE(SourceSubMelodyList.Empty());
}

TEST_F(ConvertSourcePartsTest, TheChordsOfTheRangeBecomeTheChordList) {
    // A window of 192 ticks is half a bar at division 96, so there are two names to a bar. Bars 1
    // and 2 cover F, F, G, G: four names are kept, and equal neighbours join into two records of
    // 384.
    SetNames({"C", "C", "F", "F", "G", "G", "C", "C"}, 192);
    Build({NoteRow(0, 0, 72, 100, 4 * 384)}, 96, {1, 2});
    EXPECT_EQ(SourceChordNames.Count(), 4);
    std::vector<ChordRecord> records = ChordListRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Length(), 384);
    EXPECT_EQ(std::string(records[0].code.letters, 1), "F");
    EXPECT_EQ(std::string(records[1].code.letters, 1), "G");

    // A range of no bars empties the names, the chord list and the melody, including what the
    // build above left in them.
    SetNames({"C", "C", "F", "F"}, 192);
    Build({NoteRow(0, 0, 72, 100, 384)}, 96, {1, 0});
    EXPECT_TRUE(ChordListRecords().empty());
    EXPECT_EQ(SourceChordNames.Count(), 0);
    EXPECT_TRUE(SourceMelodyList.Empty());
}

TEST_F(ConvertSourcePartsTest, ThousandsOfChordChangesStopAtTheListsRoom) {
    std::vector<std::string> names;
    // Neighbouring names differ, so no two windows join and the list has to take one record for
    // each until it is full.
    for (int i = 0; i < kSourceChordNameCapacity; ++i)
        names.push_back(i % 2 == 0 ? "C" : "G7");
    SetNames(names, 192);
    // More bars than windows were named: the windows past the count are left out.
    Build({NoteRow(0, 0, 72, 100, 96)}, 96, {0, 700});
    EXPECT_EQ(SourceChordNames.Count(), kSourceChordNameCapacity);
    EXPECT_EQ(ChordListRecords().size(), static_cast<size_t>(kChordListCapacity));
    // The end mark comes right after the last record, so the list needs room for it beyond its
    // capacity in records.
    EXPECT_EQ(CurrentStyle.chordList[kChordListCapacity * kChordRecordSize], 0);
    EXPECT_EQ(CurrentStyle.chordList[kChordListCapacity * kChordRecordSize + 1], 0);
}

TEST_F(ConvertSourcePartsTest, TinyDivisionsAndLongSourcesRunWithoutFault) {
    // Two ticks a quarter: no sixteenth grid exists.
    Build({NoteRow(0, 0, 60, 100, 2), NoteRow(4, 0, 62, 100, 2)}, 2, {0, 1});
    // A bar is 8 ticks here, and 2 ticks still scale to 96, with the rest between the notes kept.
    EXPECT_EQ(EntriesOf(SourceMelodyList), (Entries{{96, 60}, {96, 0}, {96, 62}}));

    std::vector<TrackRow> rows;
    for (int bar = 0; bar < 600; ++bar)
        rows.push_back(NoteRow(int64_t{bar} * 1920, 0, 60 + bar % 12, 100, 960));
    // The range asks for 100 bars where 10 are left, and stops at the end of the song. Nine bars
    // give two entries and the last gives one, 19 in all.
    Build(rows, 480, {590, 100});
    Entries entries = EntriesOf(SourceMelodyList);
    // Bars 590..599: each a half note and a half rest, but the last, which ends the song.
    ASSERT_EQ(entries.size(), 19u);
    EXPECT_EQ(entries.front(), (std::pair{192, 60 + 590 % 12}));
    EXPECT_EQ(entries.back(), (std::pair{192, 60 + 599 % 12}));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(ConvertSourcePartsTest, ExtractionReadsLongAndCoarseSourcesAgain) {
    struct Case {
        const char* name;
        int division;
        int bars;
        SourceRange range;
    };
    for (Case c : {Case{"600 bars", 480, 600, {0, 600}}, Case{"division 2", 2, 8, {0, 8}}}) {
        std::vector<TrackRow> rows;
        const int64_t bar = 4 * int64_t{c.division};
        for (int b = 0; b < c.bars; ++b) {
            for (int beat = 0; beat < 4; ++beat)
                rows.push_back(NoteRow(b * bar + beat * c.division, 0, 72 + (b + beat) % 5, 100, c.division));
            for (int tone : {0, 4, 7})
                rows.push_back(NoteRow(b * bar, 1, 48 + (b % 4) * 2 + tone, 80, bar));
        }
        Role(1, kRoleChord);
        std::filesystem::path path = platform.folder / "source.mid";
        ASSERT_EQ(MidiF1Data::FromF0Data(test::NotesSong(rows, c.division)).SaveToFile(path.string()), 1);
        // Extraction finds its song through this path. The division is not set here, so the value
        // checked below has to come from the file.
        CurrentSourcePath = path;
        CurrentSourceRange = c.range;
        // Emptied so that the count below cannot come from the case before.
        SourceMelodyList.Clear();
        ASSERT_EQ(ExtractStyleFromSlot(), 1) << c.name;
        EXPECT_EQ(SourceDivision, c.division) << c.name;
        // Two chord names a bar give 16 for the short song; for 600 bars the 1200 are limited by
        // the capacity.
        EXPECT_EQ(SourceChordNames.Count(), std::min(2 * c.bars, kSourceChordNameCapacity)) << c.name;
        EXPECT_EQ(SourceMelodyList.Count(), 4 * c.bars) << c.name;
        EXPECT_FALSE(ChordListRecords().empty()) << c.name;
        EXPECT_LE(ChordListRecords().size(), static_cast<size_t>(kChordListCapacity)) << c.name;
        EXPECT_TRUE(platform.messages.Texts().empty()) << c.name;
    }
}

} // namespace
} // namespace zep
