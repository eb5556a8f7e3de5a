#include "compose/melody/SourceMelody.h"

#include "compose/melody/MelodyGenerator.h"
#include "music/common/AppSettings.h"
#include "music/common/Messages.h"
#include "music/theory/ChordRecord.h"
#include "tests/compose/MelodyFixture.h"
#include "tests/compose/PartEntries.h"
#include "tests/music/FakeChordContext.h"

#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace {

using test::Entries;
using test::EntriesOf;
using test::ListOf;

struct Chord {
    int length;
    const char* code;
};

class SourceMelodyTest : public test::MelodyFixture {
protected:
    SourceMelodyTest() : scope_(context_) {
        AppMode.store(kModeConvert);
        savedOriginal_ = LoadSetting(AppSettings.UseOriginalMelody);
    }
    ~SourceMelodyTest() override {
        StoreSetting(AppSettings.UseOriginalMelody, savedOriginal_);
        SourceMelodyList.Clear();
        SourceSubMelodyList.Clear();
    }

    static void SetChords(const std::vector<Chord>& chords) {
        Workspace.ClearChordList();
        for (const Chord& chord : chords)
            Workspace.AddChord(MakeChordRecord(static_cast<uint16_t>(chord.length), ChordCode(chord.code)),
                               0);
    }

    test::FakeChordContext context_;
    ScopedChordContext scope_;
    int32_t savedOriginal_ = 0;
};

TEST_F(SourceMelodyTest, TheFirstNoteUnderEachChordMovesUpToATriadTone) {
    struct Case {
        const char* name;
        std::vector<Chord> chords;
        Entries source;
        int useOriginal;
        Entries expected;
    };
    const std::vector<Chord> cgd = {{384, "CMPd"}, {384, "GMPs"}, {384, "DMPd"}};
    // 61 under C goes up to E; the notes and the rest after it stay. Under G7 the rest is no first
    // note, and 68 goes up to B (the seventh does not count). 127 under D would run off the top of
    // the notes, a move of more than 24, so it is fitted from an octave lower, to A.
    const Entries source = {{96, 61}, {96, 62}, {192, 0}, {96, 0}, {96, 68}, {192, 69}, {384, 127}};
    const Case cases[] = {
        {"first notes fitted",
         cgd,
         source,
         0,
         {{96, 64}, {96, 62}, {192, 0}, {96, 0}, {96, 71}, {192, 69}, {384, 117}}},
        {"the original melody kept", cgd, source, 1, source},
        // A note held over a chord change leaves that chord without a note of its own; a chord
        // without a root keeps its note; notes beyond the last chord are left out.
        {"chords passed and run out",
         {{192, "CMPd"}, {192, "FMPd"}, {384, "GMPd"}, {96, "NoCd"}},
         {{384, 62}, {96, 66}, {96, 66}, {192, 60}, {96, 61}, {96, 70}},
         0,
         {{384, 64}, {96, 67}, {96, 66}, {192, 60}, {96, 61}}},
        {"no chords", {}, source, 0, {}},
    };
    for (const Case& c : cases) {
        SetChords(c.chords);
        StoreSetting(AppSettings.UseOriginalMelody, c.useOriginal);
        PartEventList out = ListOf({{96, 50}});
        FitSourceToChordTones(out, ListOf(c.source));
        EXPECT_EQ(EntriesOf(out), c.expected) << c.name;
    }
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(SourceMelodyTest, ASourceNoteOfNoLengthIsToldOnceAndLeftOut) {
    SetChords({{384, "CMPd"}});
    StoreSetting(AppSettings.UseOriginalMelody, 0);
    PartEventList out;
    FitSourceToChordTones(out, ListOf({{0, 61}, {96, 61}, {0, 62}, {96, 62}}));
    EXPECT_EQ(EntriesOf(out), (Entries{{96, 64}, {96, 62}}));
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{NumberedErrorText(0)});
}

TEST_F(SourceMelodyTest, TheContourVoiceTakesChordTonesBelowMovingAgainstTheSource) {
    struct Case {
        const char* name;
        std::vector<Chord> chords;
        Entries source;
        Entries expected;
    };
    const Case cases[] = {
        // Under C the first three start a tritone below their note and step down (the melody
        // rises) to E, G and G; F starts from that G. Under G7 the first note takes triad tones
        // only: G is an octave from 79, so D; the melody falls, so the voice steps up, to D again
        // (a minor third under F) and, for 74 an octave above D, to the seventh F. 12 and the notes
        // under no chord are rests; the note beyond the chords is left out.
        {"contrary steps onto chord tones",
         {{384, "CMPd"}, {384, "GMPs"}, {384, "NoCd"}},
         {{96, 72},
          {96, 74},
          {96, 76},
          {96, 77},
          {96, 79},
          {96, 77},
          {96, 12},
          {96, 74},
          {192, 72},
          {192, 0},
          {96, 70}},
         {{96, 64}, {96, 67}, {96, 67}, {96, 67}, {96, 62}, {96, 62}, {96, 0}, {96, 65}, {192, 0}, {192, 0}}},
        // A leap up to 96 finds G (from 55) far below and raises it to within two octaves; the
        // fall to 50 steps up from that G and lowers it by octaves to below 50.
        {"octaves into the two octaves below",
         {{768, "CMPd"}},
         {{96, 60}, {96, 62}, {96, 64}, {96, 96}, {96, 50}},
         {{96, 52}, {96, 55}, {96, 55}, {96, 79}, {96, 43}}},
    };
    for (const Case& c : cases) {
        SetChords(c.chords);
        PartEventList out = ListOf({{96, 50}});
        FitContourToChordTones(out, ListOf(c.source));
        EXPECT_EQ(EntriesOf(out), c.expected) << c.name;
        // What every result keeps to, whatever the path to it.
        const Entries fitted = EntriesOf(out);
        for (size_t i = 0; i < fitted.size(); ++i) {
            const int f = c.source[i].second;
            const int note = fitted[i].second;
            EXPECT_EQ(fitted[i].first, c.source[i].first) << c.name << " " << i;
            if (note == 0)
                continue;
            EXPECT_LT(note, f) << c.name << " " << i;
            EXPECT_LE(f - note, 24) << c.name << " " << i;
            EXPECT_GE((f - note) % 12, 3) << c.name << " " << i;
        }
    }
}

TEST_F(SourceMelodyTest, ConvertModeAssemblesThePartsFromTheSourceLines) {
    SetChords({{384, "CMPd"}});
    SourceMelodyList = ListOf({{192, 62}, {192, 65}});
    SourceSubMelodyList = ListOf({{384, 61}});
    struct Case {
        const char* name;
        int part;
        int useOriginal;
        Entries melody;
        Entries secondVoice;
    };
    const Case cases[] = {
        {"melody kept", kPartMelody, 1, {{192, 62}, {192, 65}}, {}},
        {"melody fitted", kPartMelody, 0, {{192, 64}, {192, 65}}, {}},
        {"Drums(Sub) plays the melody", kPartDrumsSub, 0, {{192, 62}, {192, 65}}, {}},
        {"Obligato from the sub-melody", kPartObligato, 0, {{384, 64}}, {}},
        {"second voice from the contour", kPartSecondVoice, 1, {}, {{192, 55}, {192, 55}}},
    };
    for (const Case& c : cases) {
        Workspace.melody.Clear();
        Workspace.secondVoice.Clear();
        StoreSetting(AppSettings.UseOriginalMelody, c.useOriginal);
        Workspace.sectionParts[0].AddNote(96, 70);
        PartEventList& out = c.part == kPartSecondVoice ? Workspace.secondVoice : Workspace.melody;
        EXPECT_EQ(AssemblePart(c.part, Workspace.sectionParts, out), 0) << c.name;
        EXPECT_EQ(EntriesOf(Workspace.melody), c.melody) << c.name;
        EXPECT_EQ(EntriesOf(Workspace.secondVoice), c.secondVoice) << c.name;
        EXPECT_TRUE(Workspace.sectionParts[0].Empty()) << c.name;
    }
    // A source without a sub-melody leaves the Obligato to its ending.
    SourceSubMelodyList.Clear();
    Workspace.melody = ListOf({{96, 70}});
    AssemblePart(kPartObligato, Workspace.sectionParts, Workspace.melody);
    EXPECT_TRUE(Workspace.melody.Empty());
}

} // namespace
} // namespace zep
