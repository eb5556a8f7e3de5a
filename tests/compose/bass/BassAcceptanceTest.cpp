// The bass over chord progressions made from the shipped knowledge files.

#include "compose/bass/BassGenerator.h"
#include "compose/chords/ChordAssembly.h"
#include "compose/chords/ChordProgression.h"
#include "compose/chords/KnowledgeFiles.h"
#include "style/GridPresets.h"
#include "tests/compose/ChordListFixture.h"
#include "tests/compose/MelodyFixture.h"

#include <string>

namespace zep {
namespace {

using test::PlayedNote;

// One row of style settings for a composed progression; `pattern` and `resolut` name the knowledge
// files to load, and the views point at string literals.
struct TuneStyle {
    std::string name;
    int meter;
    int key;
    int feel;
    int chordStyle;
    int scale;
    std::string_view pattern;
    std::string_view resolut;
};

const std::vector<TuneStyle>& TuneStyles() {
    static const std::vector<TuneStyle> styles = {
        {"major", 0, 1, 0, 2, 1, "PATTERN.DB", "RESOLUT.DB"},
        {"minor", 0, 2, 0, 3, 1, "PATTERN.DB2", "RESOLUT.DB2"},
        {"3/4", 1, 1, 0, 2, 1, "PATTERN.DB", "RESOLUT.DB"},
        {"7/8", 2, 1, 0, 1, 1, "PATTERN.DB", "RESOLUT.DB"},
        {"triplet", 0, 1, 3, 2, 1, "PATTERN.DB", "RESOLUT.DB"},
        {"blues", 0, 1, 3, 6, 6, "PATTERN.DBB", "RESOLUT.DBB"},
    };
    return styles;
}

class BassAcceptanceTest : public test::MelodyFixture {
protected:
    BassAcceptanceTest() { CurrentPlatform().programFolder = ZEP_BUILD_DIR; }
    // The base class empties the workspace but not the knowledge buffers, so the texts loaded here
    // are dropped separately.
    ~BassAcceptanceTest() override { Knowledge = KnowledgeBuffers(); }

    // A progression of the style, assembled into the workspace's chord list; the tick where each
    // chord starts, and the end of the last.
    std::vector<int64_t> ComposeChords(const TuneStyle& tune, uint32_t seed) {
        // Works on a copy of the current style. Each field that the table varies is overwritten,
        // so no setting of the previous row is left in them.
        StyleData style = CurrentStyle;
        style.meter = tune.meter;
        style.keyMode = tune.key;
        style.tripletFeel = tune.feel;
        style.chordStyle = tune.chordStyle;
        style.scaleCode = tune.scale;
        style.SetPatternFileName(tune.pattern);
        style.SetResolutFileName(tune.resolut);
        style.partVoice[kBassChannel] = 33;
        SetCurrentStyle(style);
        // Seeding comes before the progression is made, so a row and a seed give the same chords
        // again.
        SeedRandom(seed);
        EXPECT_EQ(LoadKnowledgeFiles(), 1);
        Workspace.Reset();
        MakeChordProgression();
        AssembleChordList(Workspace.sectionChords);
        std::vector<int64_t> starts;
        int64_t tick = 0;
        for (const ChordTones& chord : Workspace.ChordList) {
            starts.push_back(tick);
            tick += chord.length;
        }
        // The closing entry makes the list one longer than the chords: two chords of 384 give 0,
        // 384, 768. Chord i thus ends at starts[i + 1], the last one included.
        starts.push_back(tick);
        return starts;
    }

    static std::vector<PlayedNote> BassPart() {
        PartTrack track(kTrackStateNotes);
        BuildBassTrack(track);
        return test::SoundingNotes(track);
    }
};

// The chord a note starts in.
size_t ChordAt(const std::vector<int64_t>& starts, int64_t tick) {
    // The bound of i + 2 keeps the result a chord index, never the closing entry. With starts 0,
    // 384, 768, tick 384 gives chord 1, and so does tick 800.
    size_t i = 0;
    while (i + 2 < starts.size() && starts[i + 1] <= tick)
        ++i;
    return i;
}

TEST_F(BassAcceptanceTest, GeneralBassPlaysEveryChordsBass) {
    for (const TuneStyle& tune : TuneStyles()) {
        for (uint32_t seed : {3u, 17u, 2024u}) {
            SCOPED_TRACE(tune.name + " seed " + std::to_string(seed));
            std::vector<int64_t> starts = ComposeChords(tune, seed);
            ASSERT_GT(Workspace.ChordCount(), 4);
            CurrentStyle.bassKind = kBassGeneral;
            std::vector<PlayedNote> notes = BassPart();
            std::vector<bool> sounded(Workspace.ChordList.size(), false);
            for (const PlayedNote& note : notes) {
                ASSERT_LT(note.tick, starts.back());
                size_t chord = ChordAt(starts, note.tick);
                const ChordTones& tones = Workspace.ChordList[chord];
                // Compared by pitch class, because the general bass doubles some notes an octave
                // up: 36 and 48 both leave 0.
                EXPECT_EQ(note.pitch % 12, tones.bass % 12)
                    << "at " << note.tick << " over " << tones.code.View();
                EXPECT_LE(note.tick + note.duration, starts[chord + 1]);
                // Notes are collected by chord first, as one that starts in mid-chord must not
                // count as the chord's opening note.
                sounded[chord] = sounded[chord] || note.tick == starts[chord];
            }
            for (size_t i = 0; i < sounded.size(); ++i)
                EXPECT_TRUE(sounded[i]) << "chord " << i << " has no note on its start";
        }
    }
}

// Every kind over real progressions: no message, notes in range and in order, none of them
// starting after the tune's closing bars.
TEST_F(BassAcceptanceTest, EveryKindWritesAPlayableLine) {
    for (const TuneStyle& tune : TuneStyles()) {
        std::vector<int64_t> starts = ComposeChords(tune, 11);
        // Applied after ComposeChords has set the style, so that every kind of this row runs with
        // the same filled grid.
        ApplyGridPresetCountryBass(CurrentStyle.customGrid);
        for (int kind = kFirstBassKind; kind <= kLastBassKind; ++kind) {
            SCOPED_TRACE(tune.name + " kind " + std::to_string(kind));
            CurrentStyle.bassKind = kind;
            // Boxes pile up over the whole test, so the count before the call is what shows that
            // this kind added none.
            size_t shown = platform.messages.Shown().size();
            std::vector<PlayedNote> notes = BassPart();
            EXPECT_EQ(platform.messages.Shown().size(), shown);
            // Stops the test here when nothing was written, since notes.back() below needs at
            // least one note.
            ASSERT_FALSE(notes.empty());
            for (size_t i = 0; i < notes.size(); ++i) {
                EXPECT_GE(notes[i].pitch, 13);
                EXPECT_LE(notes[i].pitch, 127);
                EXPECT_GE(notes[i].duration, 0);
                if (i > 0) {
                    // Equal ticks are allowed, as an octave doubling starts together with its
                    // note.
                    EXPECT_GE(notes[i].tick, notes[i - 1].tick);
                }
            }
            // A closing figure may run past the last chord, but it has to start within 384 ticks
            // of the end: chords that end at 6144 allow starts up to 6527.
            EXPECT_LT(notes.back().tick, starts.back() + 384);
        }
    }
}

} // namespace
} // namespace zep
