// Harmony parts over progressions made from the shipped knowledge files.

#include "compose/chords/BarSectionList.h"
#include "compose/chords/ChordAssembly.h"
#include "compose/chords/ChordProgression.h"
#include "compose/chords/KnowledgeFiles.h"
#include "tests/compose/HarmonyFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace zep {
namespace {

using test::Notes;
using test::TrackRow;

struct StyleCase {
    const char* name;
    int meter;
    int keyMode;
    int feel;
};

const StyleCase kStyles[] = {
    {"major 4/4", 0, 1, 0},
    {"minor 4/4", 0, 2, 0},
    {"major 3/4 triplet", 1, 1, 3},
    {"minor 7/8", 2, 2, 0},
};

class HarmonyAcceptanceTest : public test::HarmonyFixture {
protected:
    // The folder must be set before Compose() loads the knowledge files.
    HarmonyAcceptanceTest() { CurrentPlatform().programFolder = ZEP_BUILD_DIR; }
    ~HarmonyAcceptanceTest() override {
        // The workspace is global, so the composed progression is removed before another test can
        // play over it.
        Workspace.Reset();
        Workspace.ClearChordList();
    }

    // A progression for the style from the seed, with its bar list.
    static void Compose(const StyleCase& style, uint32_t seed) {
        CurrentStyle.meter = style.meter;
        CurrentStyle.keyMode = style.keyMode;
        CurrentStyle.tripletFeel = style.feel;
        CurrentStyle.chordStyle = 2;
        // Key mode 2 takes the second pair of knowledge files. Both names have to be in the style
        // before the files are loaded.
        CurrentStyle.SetPatternFileName(style.keyMode == 2 ? "PATTERN.DB2" : "PATTERN.DB");
        CurrentStyle.SetResolutFileName(style.keyMode == 2 ? "RESOLUT.DB2" : "RESOLUT.DB");
        FinishStyleData(CurrentStyle);
        SeedRandom(seed);
        // ASSERT_EQ returns from the function it stands in, so Compose() has to stay void, and a
        // failure here does not by itself end the calling test.
        ASSERT_EQ(LoadKnowledgeFiles(), 1);
        // Compose() runs many times within one test, so the chords of the previous seed are
        // cleared first. The progression is then made in sectionChords, from which both the chord
        // list and the bar list are built.
        Workspace.Reset();
        Workspace.ClearChordList();
        MakeChordProgression();
        AssembleChordList(Workspace.sectionChords);
        BuildBarSectionList(Workspace.sectionChords);
        ASSERT_GT(Workspace.ChordCount(), 1);
    }

    // The chord sounding at the tick, by the chord lengths; -1 past the end.
    static int ChordAt(int64_t tick) {
        // A chord owns its first tick but not its end. With lengths 384 and 192, tick 383 gives 0,
        // tick 384 gives 1 and tick 576 gives -1.
        int64_t start = 0;
        for (int i = 0; i < Workspace.ChordCount(); ++i) {
            int64_t end = start + Workspace.ChordList[static_cast<size_t>(i)].length;
            if (tick >= start && tick < end)
                return i;
            start = end;
        }
        return -1;
    }

    static std::set<int> PitchClasses(const ChordTones& chord) {
        std::set<int> classes;
        // Tones are compared without their octave, since the parts may voice them anywhere: 60 and
        // 72 both give 0. A tone of 0 means the chord has none, and counting it would wrongly
        // allow every C.
        for (int tone : {chord.root, chord.third, chord.fifth, chord.seventh})
            if (tone != 0)
                classes.insert(tone % 12);
        return classes;
    }
};

TEST_F(HarmonyAcceptanceTest, StrokesSoundTheChordOfTheirTime) {
    for (const StyleCase& style : kStyles) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            Compose(style, seed);
            for (int type : {1, 2}) {
                for (bool bassOff : {false, true}) {
                    CurrentStyle.harmonyMainPattern = type;
                    // Each stroke type is played with and without a bass part, because the chord
                    // voicing depends on it: with the bass off, the seventh is left out.
                    CurrentStyle.partVoice[kPartBass] = bassOff ? kVoiceOff : 33;
                    std::vector<TrackRow> notes = Notes(Write(type));
                    ASSERT_FALSE(notes.empty());
                    std::set<int> chordsStruck;
                    for (const TrackRow& note : notes) {
                        int chord = ChordAt(note.tick);
                        // The index is used on the next line, so a note past the last chord has to
                        // end the test here.
                        ASSERT_GE(chord, 0) << style.name << " seed " << seed << " tick " << note.tick;
                        const ChordTones& tones = Workspace.ChordList[static_cast<size_t>(chord)];
                        EXPECT_TRUE(PitchClasses(tones).count(note.note % 12) == 1)
                            << style.name << " seed " << seed << " type " << type << " note " << note.note
                            << " chord " << tones.code.View();
                        // Without the check for 0, a chord that has no seventh would be forbidden
                        // to sound C.
                        if (bassOff && tones.seventh != 0) {
                            EXPECT_NE(note.note % 12, tones.seventh % 12);
                        }
                        chordsStruck.insert(chord);
                    }
                    // Every chord is struck, however long the ones before it were.
                    EXPECT_EQ(static_cast<int>(chordsStruck.size()), Workspace.ChordCount()) << style.name;
                }
            }
        }
    }
}

TEST_F(HarmonyAcceptanceTest, EveryTypePlaysOverATune) {
    for (const StyleCase& style : kStyles) {
        Compose(style, 3);
        int64_t ticks = Workspace.ChordListTicks();
        for (int type = 1; type <= 26; ++type) {
            CurrentStyle.harmonyMainPattern = type;
            bool heard = false;
            for (uint32_t seed = 1; seed <= 5 && !heard; ++seed) {
                // The chords stay as composed and only the writer's own draws change. A type that
                // is silent with one seed gets up to four more tries.
                SeedRandom(seed);
                std::vector<TrackRow> notes = Notes(Write(type));
                heard = !notes.empty();
                for (const TrackRow& note : notes)
                    EXPECT_LT(note.tick, ticks + 576) << style.name << " type " << type;
            }
            // "Sporadic Arpegio" sounds only over chords of four or seven eighths.
            if (type != 9) {
                EXPECT_TRUE(heard) << style.name << " type " << type;
            }
        }
    }
}

} // namespace
} // namespace zep
