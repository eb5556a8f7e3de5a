#include "style/StyleExtraction.h"

#include "compose/bass/BassGenerator.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SysEx.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"
#include "tests/compose/ChordListFixture.h"
#include "tests/style/ExtractionSourceFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::ControlRow;
using test::NoteRow;
using test::PitchesOf;
using test::PlayedNote;
using test::ProgramRow;
using test::TicksOf;
using test::TrackRow;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int kDivision = 96;
constexpr int kBar = 4 * kDivision;

const GridBlock& Block(const StyleData& style, int part, int layer) {
    return style.customGrid.blocks[GridBlockIndex(part, layer)];
}

// The steps of a block's row, 'x' for a cell that is on.
std::string RowText(const GridBlock& block, int row) {
    std::string text;
    for (int step = 0; step < kGridSteps; ++step)
        text += GridCell(block, row, step) == 1 ? 'x' : '.';
    return text;
}

// Per bar: a flute melody of quarter notes on channel 0, a bass on C on beats 1 and 3 on channel 1,
// C major quarter-note chords on channel 2 and a kick, snare and eighth-note hi-hat on channel 10.
std::vector<TrackRow> FourPartSong(int bars, int division = kDivision) {
    const int shorter = std::max(division / 16, 1);
    std::vector<TrackRow> rows{ProgramRow(0, 0, 73), ProgramRow(0, 1, 33), ProgramRow(0, 2, 0)};
    for (int b = 0; b < bars; ++b) {
        const int64_t at = static_cast<int64_t>(b) * 4 * division;
        for (int beat = 0; beat < 4; ++beat) {
            const int64_t tick = at + beat * division;
            rows.push_back(NoteRow(tick, 0, 72 + 2 * beat, 100, division - shorter));
            for (int note : {60, 64, 67})
                rows.push_back(NoteRow(tick, 2, note, 80, division - shorter));
            rows.push_back(NoteRow(tick, kDrumChannel, beat % 2 == 0 ? 36 : 38, 100, shorter));
        }
        for (int half = 0; half < 2; ++half)
            rows.push_back(NoteRow(at + half * 2 * division, 1, 36, 100, 2 * division - shorter));
        for (int eighth = 0; eighth < 8; ++eighth)
            rows.push_back(NoteRow(at + eighth * division / 2, kDrumChannel, 42, 70, shorter));
    }
    return rows;
}

class StyleExtractionTest : public test::ChordListTest {
protected:
    // Writes the song as a format-1 file and extracts the current style from it.
    void ExtractFromSong(std::vector<TrackRow> rows, int division) {
        MidiF0Data song = test::NotesSong(std::move(rows), division);
        std::filesystem::path path = platform.folder / "source.mid";
        ASSERT_EQ(MidiF1Data::FromF0Data(song).SaveToFile(path.string()), 1);
        ExtractStyleFromMidiFile(path);
    }

    ScaleString savedScale = GlobalScaleString;
    ~StyleExtractionTest() override { GlobalScaleString = savedScale; }
};

TEST_F(StyleExtractionTest, FourPartSongGivesItsProgramsPatternsAndOneBarOfEachGrid) {
    CurrentStyle.SetStyleName("Mine");
    ExtractFromSong(FourPartSong(8), kDivision);
    const StyleData& style = CurrentStyle;
    EXPECT_EQ(style.partVoice[kPartMelody], 73);
    EXPECT_EQ(style.partVoice[kPartBass], 33);
    EXPECT_EQ(style.partVoice[kPartHarmonyMain], 0);
    EXPECT_EQ(style.partVoice[kPartDrumsMain], 1);
    for (int part : {kPartObligato, kPartDrumsSub, kPartHarmonySub})
        EXPECT_EQ(style.partVoice[part], kVoiceOff) << part;
    EXPECT_EQ(style.harmonyMainPattern, 47);
    EXPECT_EQ(style.harmonySubPattern, 47);
    EXPECT_EQ(style.bassKind, 20);
    EXPECT_EQ(style.rhythmPattern, 28);
    EXPECT_EQ(style.tripletFeel, 0);
    EXPECT_EQ(style.keyMode, 1);
    EXPECT_EQ(style.chordStyle, 7);
    EXPECT_EQ(style.StyleName(), "Mine");
    EXPECT_EQ(style.customGrid.variant[0], kGridVariantTwoMeasures);
    EXPECT_EQ(style.scaleCode, 1);
    EXPECT_EQ(GridMode, kGridModeDrums);

    // The chord tones root, third and fifth, each note a quarter held over the tied steps.
    for (int layer = 0; layer < kGridLayers; ++layer) {
        const GridBlock& main = Block(style, kGridModeHarmonyMain, layer);
        for (int row : {2, 4, 6})
            EXPECT_EQ(RowText(main, row), "xxxxxxxxxxxxxxxx") << layer << " " << row;
        EXPECT_EQ(RowText(main, 9), "................");
    }
    EXPECT_EQ(RowText(Block(style, kGridModeBass, 0), 2), "xxxxxxxxxxxxxxxx");
    const GridBlock& drums = Block(style, kGridModeDrums, 0);
    EXPECT_THAT(std::vector<int32_t>(drums.rowAssign, drums.rowAssign + 3),
                ElementsAre(36 - 35, 42 - 35, 38 - 35));
    EXPECT_EQ(RowText(drums, 0), "x.......x.......");
    EXPECT_EQ(RowText(drums, 1), "x.x.x.x.x.x.x.x.");
    EXPECT_EQ(RowText(drums, 2), "....x.......x...");
    EXPECT_EQ(RowText(Block(style, kGridModeHarmonySub, 0), 2), "................");
}

// A tune in the extracted style plays the source's accompaniment: its chords and bass on the
// same beats, for as long as the source held them.
TEST_F(StyleExtractionTest, ExtractedGridsReplayTheSourceNotes) {
    ExtractFromSong(FourPartSong(8), kDivision);
    AddChords(2, kBar, "CMPd");
    MidiTrackData harmony = MidiTrackData::WithState(kTrackStateNotes);
    WriteCustomHarmony(3, harmony);
    std::vector<PlayedNote> expected;
    for (int beat = 0; beat < 8; ++beat)
        for (int pitch : {60, 64, 67})
            expected.push_back({beat * kDivision, pitch, 64, 60});
    EXPECT_THAT(test::SoundingNotes(harmony), ElementsAreArray(expected));

    std::vector<PlayedNote> bass = Play(20);
    EXPECT_THAT(PitchesOf(bass), ElementsAre(36, 36, 36, 36));
    EXPECT_THAT(TicksOf(bass), ElementsAre(0, 192, 384, 576));
}

TEST_F(StyleExtractionTest, ThreeChordChannelsGoByNoteCountAndTheRestToTheObligato) {
    // Channels 2, 3 and 4 play 100, 50 and 200 notes of a chord program.
    struct Case {
        int channelTwoPoly;
        int channelTwoSingle;
        int32_t obligatoVoice;
    } const cases[] = {{0, 100, 12}, {50, 50, kVoiceOff}};
    for (const Case& c : cases) {
        test::ExtractionSource made({NoteRow(0, 2, 60, 100, 10)}, kDivision);
        made.Role(2, kRoleChord).Role(3, kRoleChord).Role(4, kRoleChord);
        ChannelRoleAnalyzer& stats = made.analysis;
        for (int ch : {2, 3, 4}) {
            made.source.used[ch] = 1;
            stats.program[ch] = 10 + ch;
        }
        stats.highNotes[2] = 100;
        stats.highNotes[3] = 50;
        stats.highNotes[4] = 200;
        stats.polyNotes[2] = c.channelTwoPoly;
        stats.singleNotes[2] = c.channelTwoSingle;
        StyleData style = CurrentStyle;
        ExtractStyle(made.source, style);
        EXPECT_EQ(style.partVoice[kPartHarmonyMain], 14);
        EXPECT_EQ(style.partVoice[kPartHarmonySub], 13);
        EXPECT_EQ(style.partVoice[kPartObligato], c.obligatoVoice);
    }
}

// The mixer is what the controllers say before the busiest chord bar or on its first tick. A pan on an
// eighth keeps the steps straight.
TEST_F(StyleExtractionTest, MixerTakesTheControllersBeforeTheBusiestBar) {
    struct Case {
        const char* name;
        int busiest;
        std::vector<TrackRow> controls;
        int volume;
        int reverb;
    } const cases[] = {
        {"volume 90 in bar 3, 70 in bar 5",
         4,
         {ControlRow(3 * kBar, 2, 7, 90), ControlRow(5 * kBar, 2, 7, 70), ControlRow(kBar, 2, 91, 30)},
         90,
         30},
        // Most files set their mixer at tick 0; a chorus one tick later lies inside the bar.
        {"the mixer at tick 0 of bar 0",
         0,
         {ControlRow(0, 2, 7, 100), ControlRow(0, 2, 91, 20), ControlRow(1, 2, 93, 50)},
         100,
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TrackRow> rows = c.controls;
        rows.push_back(ControlRow(kDivision / 2, 2, 10, 40));
        std::sort(rows.begin(), rows.end(),
                  [](const TrackRow& a, const TrackRow& b) { return a.tick < b.tick; });
        for (int b = 0; b < 8; ++b)
            for (int beat = 0; beat < (b == c.busiest ? 4 : 1); ++beat)
                rows.push_back(NoteRow(b * kBar + beat * kDivision, 2, beat == 3 ? 72 : 64, 80, 90));
        test::ExtractionSource made(rows, kDivision, std::vector<std::string>(16, "C"));
        made.Role(2, kRoleChord);
        StyleData style = CurrentStyle;
        ExtractStyle(made.source, style);
        const MixerRecord& mixer = style.partMixer[kPartHarmonyMain];
        EXPECT_EQ(mixer.volume, c.volume);
        EXPECT_EQ(mixer.reverb, c.reverb);
        EXPECT_EQ(mixer.chorus, 64);
        // The busiest bar goes to the first layer, the one after it to the second.
        EXPECT_EQ(RowText(Block(style, kGridModeHarmonyMain, 0), 4), "xxxxxxxxxxxx....");
        EXPECT_EQ(RowText(Block(style, kGridModeHarmonyMain, 0), 9), "............xxxx");
        EXPECT_EQ(RowText(Block(style, kGridModeHarmonyMain, 1), 4), "xxxxxxxxxxxxxxxx");
    }
}

// The chords are busiest in bar 2, the bass plays only in bar 5: its grid comes from bar 5, its mixer
// from before bar 2.
TEST_F(StyleExtractionTest, SilentBassBarFallsBackToTheBassOwnBusiestBar) {
    std::vector<TrackRow> rows{ControlRow(kDivision / 2, 2, 10, 40), ControlRow(kBar, 1, 7, 100),
                               ControlRow(3 * kBar, 1, 7, 20), NoteRow(5 * kBar + 20, 1, 43, 100, 10)};
    for (int b = 0; b < 8; ++b)
        for (int n = 0; n < (b == 2 ? 3 : 1); ++n)
            rows.push_back(NoteRow(b * kBar + 10 + 10 * n, 2, 64, 80, 5));
    test::ExtractionSource made(rows, kDivision, std::vector<std::string>(16, "C"));
    made.Role(1, kRoleBass).Role(2, kRoleChord);
    StyleData style = CurrentStyle;
    ExtractStyle(made.source, style);
    EXPECT_EQ(RowText(Block(style, kGridModeHarmonyMain, 0), 4), "xxxxxxxxxxxxxxxx");
    EXPECT_EQ(RowText(Block(style, kGridModeBass, 0), 6), "xxxxxxxxxxxxxxxx");
    EXPECT_EQ(style.partMixer[kPartBass].volume, 100);
}

TEST_F(StyleExtractionTest, MelodyAndTempoFieldsComeFromTheSource) {
    std::vector<TrackRow> rows{test::MetaRow(0, kMetaTempo, 600000), test::MetaRow(kBar, kMetaTempo, 400000),
                               test::MetaRow(2 * kBar, kMetaTempo, 0)};
    for (int i = 0; i < 12; ++i)
        rows.push_back(NoteRow(i * kDivision / 2, 0, 72, 100, 10));
    test::ExtractionSource made(rows, kDivision, {"UnKnown", "Dm", "G7"});
    made.Role(0, kRoleMelody);
    StyleData style = CurrentStyle;
    ExtractStyle(made.source, style);
    EXPECT_EQ(style.partVoice[kPartMelody], 0);
    EXPECT_EQ(style.tempo, 400000);
    EXPECT_EQ(style.keyMode, 2);
    const PartParams& melody = style.partParams[kPartMelody];
    EXPECT_EQ(melody.noteLengthMode, 1);
    EXPECT_EQ(melody.syncopation, 1);
    EXPECT_EQ(melody.dissonance, 9);
    EXPECT_EQ(melody.algorithm, 6);
    EXPECT_EQ(style.obligatoKind, 6);
    EXPECT_THAT(style.melodyTable[0], ElementsAre(0, 100, 100, 100, 100, 100, 100, 100));
    // Without harmony no grid is read and the chord octave is 0.
    EXPECT_EQ(style.partOctave[kPartHarmonyMain], 0);
    EXPECT_EQ(style.customGrid.variant[0], 0);
    EXPECT_EQ(RowText(Block(style, kGridModeHarmonyMain, 0), 2), "................");
}

// GS files often tell every part not to play drums; the bass stays the bass.
TEST_F(StyleExtractionTest, AGsRhythmPartOfValueZeroLeavesTheChannelItsRole) {
    MidiF0Data song = test::NotesSong(FourPartSong(8), kDivision);
    std::array<uint8_t, 12> normalPart = kGsRhythmPartTemplate;
    GsPartAddress(1, normalPart[7], kGsRhythmPartBase);
    GsChecksum(normalPart);
    song.track->InsertEvent(0, kInsertInFront, MakeSysExEvent(normalPart));
    const std::filesystem::path path = platform.folder / "gs.mid";
    ASSERT_EQ(MidiF1Data::FromF0Data(song).SaveToFile(path.string()), 1);
    ExtractStyleFromMidiFile(path);
    EXPECT_EQ(CurrentStyle.partVoice[kPartBass], 33);
    EXPECT_EQ(RowText(Block(CurrentStyle, kGridModeBass, 0), 2), "xxxxxxxxxxxxxxxx");
}

// Long sources, divisions too small for sixteenths and a full set of chord names: the reads stay
// inside the song, the grid and the names.
TEST_F(StyleExtractionTest, LongSourcesAndSmallDivisionsExtractSafely) {
    // The chords are busiest in bar 599, whose second bar lies past the 1,200 names; only every
    // fortieth bar has both a kick and a snare, so the drum bar gathers keys until bar 40.
    for (int division : {1, 2, 3, 5}) {
        std::vector<TrackRow> rows;
        for (int b = 0; b < 602; ++b)
            for (int beat = 0; beat < 4; ++beat) {
                int64_t tick = static_cast<int64_t>(b) * 4 * division + beat * division;
                rows.push_back(NoteRow(tick, 0, 70 + beat, 100, division));
                rows.push_back(NoteRow(tick, 1, 36, 100, division));
                for (int note : {60, 64, 67, 71})
                    if (note != 71 || b == 599)
                        rows.push_back(NoteRow(tick, 2, note, 80, division));
                rows.push_back(NoteRow(tick, kDrumChannel, 36 + (beat % 2) * 2 + (b % 40), 100, 1));
            }
        test::ExtractionSource made(rows, division, std::vector<std::string>(kSourceChordNameCapacity, "C"));
        made.Role(0, kRoleMelody).Role(1, kRoleBass).Role(2, kRoleChord);
        StyleData style = CurrentStyle;
        ExtractStyle(made.source, style);
        EXPECT_EQ(style.rhythmPattern, 28) << division;
        EXPECT_EQ(style.partVoice[kPartDrumsMain], 1) << division;
        EXPECT_EQ(RowText(Block(style, kGridModeHarmonyMain, 1), 2), "xxxxxxxxxxxxxxxx") << division;
        EXPECT_EQ(RowText(Block(style, kGridModeHarmonyMain, 1), 4), "................") << division;
        EXPECT_EQ(RowText(Block(style, kGridModeHarmonyMain, 0), 4), "xxxxxxxxxxxxxxxx") << division;
        const GridBlock& drums = Block(style, kGridModeDrums, 0);
        EXPECT_THAT(std::vector<int32_t>(drums.rowAssign, drums.rowAssign + 3), ElementsAre(40, 42, 3))
            << division;
    }
    ExtractFromSong(FourPartSong(600, 2), 2);
    EXPECT_EQ(CurrentStyle.bassKind, 20);
}

// The chords are busiest 56 million bars on, where the drums have a kick but no snare; the next bar
// has both. A thousand controllers stand in front. The drum bars between hold nothing, and the drum
// grid is read without a walk over the song for each of them.
TEST_F(StyleExtractionTest, ADrumBarMillionsOfBarsOnIsReadInOneWalk) {
    constexpr int kDivision2 = 2;
    constexpr int64_t kBar2 = 4 * kDivision2;
    constexpr int64_t kFar = 56000000;
    std::vector<TrackRow> rows;
    for (int k = 0; k < 1000; ++k)
        rows.push_back(ControlRow(0, 3, 10, k % 128));
    for (int64_t bar : {kFar, kFar + 1})
        for (int beat = 0; beat < (bar == kFar ? 4 : 1); ++beat) {
            const int64_t tick = bar * kBar2 + beat * kDivision2;
            rows.push_back(NoteRow(tick, 0, 72 + beat, 100, kDivision2));
            for (int note : {60, 64, 67})
                rows.push_back(NoteRow(tick, 2, note, 80, kDivision2));
        }
    rows.push_back(NoteRow(kFar * kBar2, kDrumChannel, 36, 100, 1));
    rows.push_back(NoteRow((kFar + 1) * kBar2 + kDivision2, kDrumChannel, 38, 100, 1));
    rows.push_back(NoteRow((kFar + 3) * kBar2, 2, 60, 80, 1));
    std::sort(rows.begin(), rows.end(), [](const TrackRow& a, const TrackRow& b) { return a.tick < b.tick; });
    StyleData style = CurrentStyle;
    ExtractStyleFromSong(test::NotesSong(rows, kDivision2), style);
    const GridBlock& drums = Block(style, kGridModeDrums, 0);
    EXPECT_THAT(std::vector<int32_t>(drums.rowAssign, drums.rowAssign + 2), ElementsAre(36 - 35, 38 - 35));
    // With two ticks to the beat a step is one tick: the second beat is step 2.
    EXPECT_EQ(RowText(drums, 0), "x...............");
    EXPECT_EQ(RowText(drums, 1), "..x.............");
}

} // namespace
} // namespace zep
