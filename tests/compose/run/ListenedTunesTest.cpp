// Every built-in style composed with two seeds, checked for what a listener hears: melodies that
// sing above their accompaniment without note storms, no part that is on but silent, no note cut
// short by its own repetition, and tunes of the style's length that end on their cadence.
#include "compose/chords/KnowledgeFiles.h"
#include "compose/chords/LengthFitting.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/midi/MidiF1Data.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/ComposeStateGuard.h"
#include "support/SongRows.h"
#include "support/TuneStatistics.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace {

constexpr uint32_t kSeeds[] = {1, 2};
// The styles whose every value the definitions are given; they keep what they are given.
const std::set<std::pair<int, int>> kGivenStyles = {{1, 1}, {0, 8}, {0, 10}, {8, 7}};
// "Aboriginal Music" drones on the didgeridoo with its long-pipe effect.
constexpr std::pair<int, int> kDroneStyle = {4, 3};
// A main harmony with this pattern is excused from the check that a part that is on plays
// something.
constexpr int kSparseArpeggioPattern = 9;
// The same numbers index the style's part voices and the map of notes by channel, so a part is
// looked up in the tune by its own number.
constexpr int kVoicedParts[] = {kPartMelody,   kPartBass,       kPartHarmonyMain, kPartObligato,
                                kPartDrumsSub, kPartHarmonySub, kPartEnvironment, kPartDrumsMain};

// At 96 ticks to the quarter note, 4/4 gives 4 * 96 = 384, 3/4 gives 3 * 96 = 288 and 7/8 gives 7
// * 48 = 336. A meter other than 0 or 1 counts as 7/8.
int BarTicks(int meter) {
    return meter == 0 ? 384 : meter == 1 ? 288 : 336;
}

// Joins the four-letter codes of the section's chords without a separator and passes over its
// other events, so a cadence of three chords gives twelve letters.
std::string Codes(const PartEventList& section) {
    std::string codes;
    for (const PartEvent& event : section)
        if (event.kind == kPartEventChord)
            codes.append(event.chordCode.letters, 4);
    return codes;
}

// A cadence counts as known when one whole field of the text equals the joined codes; a part of a
// field is no match. The first field is read and dropped before the search, and a result other
// than 0 ends it.
bool IsCadenceOfResolut(const std::string& codes) {
    const std::string_view text = Knowledge.resolut.Text();
    KnowledgeField field;
    size_t position = 0;
    NextKnowledgeField(text, field, position);
    while (NextKnowledgeField(text, field, position) == 0)
        if (field.View() == codes)
            return true;
    return false;
}

// The final section is played last, its chords right before the closing chord.
void ExpectEndsWithItsCadence() {
    const ComposeWorkspace& w = Workspace;
    ASSERT_GT(w.sectionOrderCount, 0);
    // Section numbers in the order count from 1, so the section's chords are found at its number
    // less one.
    const int32_t last = w.sectionOrder[static_cast<size_t>(w.sectionOrderCount - 1)];
    EXPECT_EQ(last, HighestSectionPlayed());
    const std::string cadence = Codes(w.sectionChords[static_cast<size_t>(last - 1)]);
    EXPECT_TRUE(IsCadenceOfResolut(cadence)) << cadence;
    const size_t chords = cadence.size() / 4;
    // The start index below is unsigned and would wrap round if the list held no more chords than
    // the cadence.
    ASSERT_GT(w.ChordList.size(), chords);
    std::string played;
    // The last chord is the closing one and is left out. With 20 chords and a cadence of 4, the
    // loop starts at 20 - 1 - 4 = 15 and takes chords 15 to 18.
    for (size_t i = w.ChordList.size() - 1 - chords; i + 1 < w.ChordList.size(); ++i)
        played.append(w.ChordList[i].code.letters, 4);
    EXPECT_EQ(played, cadence);
}

// Sums over the styles that are not given, so that a single tune may keep its melody low as long
// as the share over the whole run holds.
struct Tally {
    int tunes = 0;
    int melodyOnTop = 0;
};

class ListenedTunesTest : public test::BuiltinStyleTuneFixture {
protected:
    // Composes one tune, reads it back from its file and judges it with the measurements of the
    // melody. Findings that hold for each tune are checked here; the moves and the melody's place
    // on top are added up for the caller, which judges them over more tunes.
    void CheckTune(int group, int slot, uint32_t seed, test::MelodyStatistics& styleMelody, Tally& tally) {
        const bool given = kGivenStyles.contains({group, slot});
        const bool drone = std::pair{group, slot} == kDroneStyle;
        test::ComposeStateGuard fresh;
        SetCurrentStyle(*StyleTableEntry(group, slot));
        // A copy, so the checks below go by the values that were set before composing.
        const StyleData style = CurrentStyle;
        // A failed assertion leaves just this method: the caller goes on with the next seed, and
        // the tune is missing from the tally.
        ASSERT_EQ(Compose(seed), 1);
        const std::map<int, std::vector<test::TrackRow>> notes =
            test::NotesByChannel(MidiF1Data::FromFile(TunePath().string()));
        const test::MelodyStatistics melody = test::MeasureMelody(notes, BarTicks(style.meter));

        if (!given && !drone) {
            // At least four notes in five must be long, written in whole numbers: of 100 notes, 80
            // pass (400 >= 400) and 79 do not.
            EXPECT_GE(melody.longNotes * 5, melody.notes * 4) << melody.longNotes << " of " << melody.notes;
            EXPECT_LE(melody.mostOnsetsInABar, 16);
        }
        for (int part : kVoicedParts) {
            const bool sparse =
                part == kPartHarmonyMain && style.harmonyMainPattern == kSparseArpeggioPattern;
            if (style.partVoice[part] != kVoiceOff && !sparse) {
                EXPECT_TRUE(notes.contains(part)) << "part " << part << " is on but plays nothing";
            }
        }
        for (const auto& [channel, rows] : notes)
            EXPECT_EQ(test::SameNoteOverlaps(rows), 0) << "channel " << channel;
        // The bar count is held to the window just for styles that leave chord and pattern length
        // at 0 and are not in 7/8, the meter that is not fitted.
        if (style.chordLength == 0 && style.patternLength == 0 && style.meter != 2) {
            const TuneLengthWindow window = LengthWindowForStyle();
            EXPECT_TRUE(window.Contains(Workspace.composedBars))
                << Workspace.composedBars + 2 << " bars for " << style.tuneBars;
        }
        if (style.meter == 1)
            ExpectEndsWithItsCadence();
        if (!given) {
            ++tally.tunes;
            // A tune counts when seven onsets in ten lie above the harmony: of 20 onsets, 14 are
            // enough (140 >= 140).
            tally.melodyOnTop += melody.onsetsAboveHarmony * 10 >= melody.onsets * 7 ? 1 : 0;
            styleMelody.moves += melody.moves;
            styleMelody.stepsOrRepeats += melody.stepsOrRepeats;
        }
    }
};

TEST_F(ListenedTunesTest, EveryBuiltinStyleSingsOnTopOfItsPartsAndEndsAsItShould) {
    Tally tally;
    std::vector<std::pair<int, int>> styles;
    for (int group = 0; group < kStyleGroups; ++group)
        for (int slot = 1; slot <= static_cast<int>(BuiltinStyleDefinitions(group).size()); ++slot)
            styles.emplace_back(group, slot);
    // The loop above starts at slot 1, so this style in slot 0 is added by hand. It has to be
    // defined before the loop below reads its table entry.
    styles.emplace_back(7, 0);
    DefineCountrySide(7, 0);
    for (auto [group, slot] : styles) {
        SCOPED_TRACE(std::to_string(group) + "." + std::to_string(slot) + " " +
                     std::string(StyleTableEntry(group, slot)->StyleName()));
        // Shared by both seeds of a style, so the share of steps is taken over two tunes.
        test::MelodyStatistics styleMelody;
        for (uint32_t seed : kSeeds) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            CheckTune(group, slot, seed, styleMelody, tally);
        }
        if (!kGivenStyles.contains({group, slot})) {
            // Steps and repeats must make up 35 percent of the moves: 35 of 100 pass, as 35 * 20 =
            // 700 = 100 * 7.
            EXPECT_GE(styleMelody.stepsOrRepeats * 20, styleMelody.moves * 7)
                << styleMelody.stepsOrRepeats << " steps or repeats of " << styleMelody.moves << " moves";
        }
    }
    // Nine tunes in ten must keep the melody on top; of 50 tunes, 5 may miss it.
    EXPECT_GE(tally.melodyOnTop * 10, tally.tunes * 9) << tally.melodyOnTop << " of " << tally.tunes;
}

} // namespace
} // namespace zep
