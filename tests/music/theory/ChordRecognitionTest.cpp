/*
 * Checks chord recognition on small songs built from note rows. DetectChords cuts a song into
 * windows of two quarters, names them from their bass and chord channels, and estimates a key and
 * scale from note counts in finished windows. Other tests drive the detectors directly, shorten
 * names to marker texts, and feed written names to the parser to show that both sides agree.
 * PreviousChord is shared state that recognition leaves behind.
 */
#include "music/theory/ChordRecognition.h"

#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/MidiF1TrackData.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordDetector.h"
#include "music/theory/ChordNameGrammar.h"
#include "music/theory/KeyDetector.h"
#include "music/theory/ScaleString.h"
#include "support/SongRows.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::NoteRow;
using test::TrackRow;
using ::testing::ElementsAre;

constexpr int kDivision = 96;
// Note positions below are given in these windows, so this must equal the length DetectChords
// works out, which the callback test checks.
constexpr int kWindow = 2 * kDivision;
constexpr int kMelody = 0;
constexpr int kBass = 1;
constexpr int kPiano = 2;

// An explicit end makes a song longer than its notes, for tests that need empty windows.
MidiF0Data MergedSong(const std::vector<TrackRow>& rows, int division = kDivision, int64_t end = -1) {
    return test::NotesSong(rows, division, end);
}

// Channel 0 melody, 1 bass, 2 chords, as an analysis would leave them.
ChannelRoleAnalyzer FixedRoles() {
    ChannelRoleAnalyzer analyzer;
    analyzer.role[kMelody] = kRoleMelody;
    analyzer.role[kBass] = kRoleBass;
    analyzer.role[kPiano] = kRoleChord;
    return analyzer;
}

std::vector<std::string> FieldNames(const std::vector<char>& fields, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const char* field = fields.data() + static_cast<size_t>(i) * kChordNameFieldSize;
        names.emplace_back(field, strnlen(field, kChordNameFieldSize));
    }
    return names;
}

struct Recognised {
    std::vector<std::string> names;
    std::array<uint8_t, 2> key{};
    ScaleString scale;
    int windowTicks = 0;
};

Recognised Recognise(const MidiF0Data& song, int mode, int capacity = kMarkerChordNameCapacity,
                     const ChannelRoleAnalyzer& analyzer = FixedRoles()) {
    Recognised out;
    // Filled with x instead of zeros, so a name written without its NUL shows up with trailing
    // letters.
    std::vector<char> fields(static_cast<size_t>(capacity) * kChordNameFieldSize, 'x');
    int count = DetectChords(song, fields, out.key, mode, out.scale, song.division, analyzer, {}, {},
                             out.windowTicks);
    out.names = FieldNames(fields, count);
    return out;
}

// Notes that start on a window fill it exactly unless a length is given, so by default nothing is
// carried into the next.
std::vector<TrackRow> Chord(int64_t tick, int channel, std::initializer_list<int> notes,
                            int length = kWindow) {
    std::vector<TrackRow> rows;
    for (int note : notes)
        rows.push_back(NoteRow(tick, channel, note, 90, length));
    return rows;
}

// Rows keep the order of the parts and are not sorted by tick; several cases put bass rows of
// early windows after later chords.
std::vector<TrackRow> Join(std::initializer_list<std::vector<TrackRow>> parts) {
    std::vector<TrackRow> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ChordRecognitionTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

TEST_F(ChordRecognitionTest, WindowsAreNamedFromTheirBassAndChordNotes) {
    const int major = kMajorMode;
    const int minor = kMinorMode;
    struct Case {
        std::string name;
        std::vector<TrackRow> rows;
        int mode;
        std::vector<std::string> expected;
    };
    // The held A lasts 500 ticks: 192 fill the first window, the other 308 all count for the
    // second, and the third is UnKnown although the note sounds into it. In the last case the C
    // held from tick 100 to 300 is not taken as the first bass of the second window, so the name
    // stays on A. In the two E cases, F lies 1 above E and is the b9 that the tables treat
    // differently.
    const std::vector<Case> cases = {
        {"triad over its root", Join({Chord(0, kBass, {36}), Chord(0, kPiano, {60, 64, 67})}), major, {"C"}},
        {"melody and drums only",
         Join({Chord(0, kMelody, {72, 76}), Chord(0, kDrumChannel, {36, 38})}),
         major,
         {"UnKnown"}},
        {"one pitch class without a bass is a major triad", Chord(0, kPiano, {57}), minor, {"A"}},
        {"a walking bass on a tone of the chord keeps it",
         Join({Chord(0, kBass, {36}), Chord(kWindow, kBass, {40}), Chord(0, kPiano, {60, 64, 67}),
               Chord(kWindow, kPiano, {60, 64, 67})}),
         major,
         {"C", "C"}},
        {"minor, diminished, sus4, sixth and sevenths",
         Join({Chord(0, kPiano, {57, 60, 64}), Chord(kWindow, kPiano, {59, 62, 65}),
               Chord(2 * kWindow, kPiano, {62, 67, 69}), Chord(3 * kWindow, kPiano, {60, 64, 67, 69}),
               Chord(4 * kWindow, kPiano, {65, 69, 72, 76}), Chord(5 * kWindow, kPiano, {59, 62, 65, 69}),
               Chord(0, kBass, {45}), Chord(kWindow, kBass, {47}), Chord(2 * kWindow, kBass, {38}),
               Chord(3 * kWindow, kBass, {36}), Chord(4 * kWindow, kBass, {41}),
               Chord(5 * kWindow, kBass, {47})}),
         major,
         {"Am", "Bdim", "Dsus4", "C6", "FM7", "Bdim7"}},
        {"a tension needs more than 76 ticks with 96 ticks a quarter",
         Join({Chord(0, kPiano, {55, 59, 62, 65}), Chord(0, kPiano, {69}, 77),
               Chord(kWindow, kPiano, {55, 59, 62, 65}), Chord(kWindow, kPiano, {69}, 76),
               Chord(0, kBass, {43}), Chord(kWindow, kBass, {43})}),
         major,
         {"G7(9)", "G7"}},
        {"tensions in their order",
         Join({Chord(0, kPiano, {55, 59, 62, 65, 68, 75}), Chord(0, kBass, {43})}),
         major,
         {"G7(b9,b13)"}},
        {"the minor table allows b9 on E",
         Join({Chord(0, kPiano, {52, 56, 59, 62, 65}), Chord(0, kBass, {40})}),
         minor,
         {"E7(b9)"}},
        {"the major table does not",
         Join({Chord(0, kPiano, {52, 56, 59, 62, 65}), Chord(0, kBass, {40})}),
         major,
         {"E7"}},
        {"a held chord note gives all of its remainder to the next window only",
         Join({Chord(0, kPiano, {57}, 500), Chord(3 * kWindow + 24, kPiano, {60}, 10)}),
         minor,
         {"A", "A", "UnKnown", "C"}},
        {"a held bass is no first bass in the next window",
         Join({Chord(0, kBass, {45}, 100), Chord(100, kBass, {36}, 200),
               Chord(kWindow, kPiano, {64, 67, 71})}),
         minor,
         {"A", "A7(9)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Recognise(MergedSong(c.rows), c.mode).names, c.expected) << c.name;
}

TEST_F(ChordRecognitionTest, TheWalkingBassRuleKeepsBassAndRoot) {
    Recognise(MergedSong(Join({Chord(0, kBass, {36}), Chord(kWindow, kBass, {40}),
                               Chord(0, kPiano, {60, 64, 67}), Chord(kWindow, kPiano, {60, 64, 67})})),
              kMajorMode);
    // The second window has E in the bass, pitch class 4, yet both values stay at the C of the
    // first window, because E belongs to the chord.
    EXPECT_EQ(PreviousChord.prevBass, 0);
    EXPECT_EQ(PreviousChord.prevRoot, 0);
}

TEST_F(ChordRecognitionTest, EqualWeightsKeepTheLaterPitchClassFirst) {
    ChordDetector detector(kMajorMode, kWindow);
    detector.chordWeight[0] = 1;
    detector.chordWeight[1] = 2;
    detector.chordWeight[2] = 2;
    detector.chordWeight[3] = 3;
    auto order = detector.ChordOrder();
    // Pitch classes 1 and 2 both weigh 2, and 2 comes first. The rest is not compared, as only
    // four weights were set.
    EXPECT_THAT(std::vector<int>(order.begin(), order.begin() + 4), ElementsAre(3, 2, 1, 0));
}

TEST_F(ChordRecognitionTest, DegreeWeightFollowsModeAndRoot) {
    ChordDetector major(kMajorMode, kWindow);
    ChordDetector minor(kMinorMode, kWindow);
    // The second argument is a pitch class, not an interval: 8 over G, which is 7, lies 1 above
    // the root, and 0 over E lies 0 - 4 + 12 = 8 above it.
    EXPECT_EQ(major.DegreeWeight(7, 8), 1) << "b9 on G";
    EXPECT_EQ(minor.DegreeWeight(7, 8), 0) << "G has no minor row";
    EXPECT_EQ(minor.DegreeWeight(6, 11), 1) << "11 on F#";
    EXPECT_EQ(major.DegreeWeight(6, 11), 0) << "F# has no major row";
    EXPECT_EQ(major.DegreeWeight(0, 9), 1) << "13 on C";
    EXPECT_EQ(minor.DegreeWeight(4, 1), 0) << "no 13 on E in minor";
    EXPECT_EQ(minor.DegreeWeight(4, 0), 1) << "b13 on E in minor";
}

TEST_F(ChordRecognitionTest, KeyEstimateOrdersPitchClassesByCount) {
    KeyDetector even(kWindow);
    even.completedRows = 2;
    even.noteCount[0].fill(1);
    even.noteCount[1].fill(2);
    // Starts at 7 so that a result of 0 proves the estimate wrote it.
    std::array<uint8_t, 2> key{7, 7};
    ScaleString scale;
    even.EstimateKey(key, scale);
    // Four leading characters come before twelve digits from C to B. With equal counts the first
    // seven pitch classes get 9 and the other five 0.
    EXPECT_EQ(scale.View(), "xxxx999999900000");
    EXPECT_THAT(key, ElementsAre(0, 0));

    // A song shorter than one window: one window named, an empty estimate.
    Recognised shortSong = Recognise(MergedSong({NoteRow(0, kPiano, 62, 90, 50)}), kMinorMode);
    EXPECT_THAT(shortSong.names, ElementsAre("D"));
    // Fifty ticks do not finish a window, so D is named but not counted, and the result is the one
    // equal counts give.
    EXPECT_EQ(shortSong.scale.View(), "xxxx999999900000");
    EXPECT_THAT(shortSong.key, ElementsAre(0, 0));

    // Counts of notes, not ticks, and only in finished windows; drums do not count.
    Recognised counted =
        Recognise(MergedSong(Join({Chord(0, kMelody, {69, 69, 69, 71}), Chord(0, kDrumChannel, {60, 60}),
                                   Chord(0, kPiano, {62}, 400), Chord(kWindow, kMelody, {64, 64}),
                                   Chord(2 * kWindow, kMelody, {61, 61, 61, 61}, 50)})),
                  kMinorMode);
    // A wins with three notes. The four C# stand in the third window, which the song leaves
    // unfinished at tick 434; if they counted, the key would be 1.
    EXPECT_THAT(counted.key, ElementsAre(9, 0));
    // A, E, D, B, C, then F and F# before C#: each step starts from its own place and takes only a
    // strictly greater count.
    EXPECT_EQ(counted.scale.View(), "xxxx909099900909");
}

TEST_F(ChordRecognitionTest, NamingStopsAtTheCapacityOfTheNamesAndTheKeyTable) {
    MidiF0Data song = MergedSong({NoteRow(0, kPiano, 60, 90, 10)}, kDivision, 50 * kWindow);
    // The song has 50 windows, so the size of the buffer is what ends the naming; only the first
    // window has a note.
    EXPECT_EQ(Recognise(song, kMajorMode, 3).names, (std::vector<std::string>{"C", "UnKnown", "UnKnown"}));
    EXPECT_EQ(Recognise(song, kMajorMode, 0).names.size(), 0u);

    KeyDetector keys(kWindow, 2);
    keys.CountNotes(*song.track);
    EXPECT_EQ(keys.completedRows, 2);
}

TEST_F(ChordRecognitionTest, CallbacksRunAroundTheKeyAndEveryHundredWindows) {
    MidiF0Data song = MergedSong({}, kDivision, 250 * kWindow);
    int steps = 0;
    int stars = 0;
    std::vector<char> fields(kMarkerChordNameCapacity * kChordNameFieldSize);
    std::array<uint8_t, 2> key{};
    ScaleString scale;
    int window = 0;
    int count = DetectChords(
        song, fields, key, kMajorMode, scale, kDivision, FixedRoles(), [&] { return ++stars, 0; },
        [&] { return ++steps, 0; }, window);
    EXPECT_EQ(count, 250);
    EXPECT_EQ(window, kWindow);
    EXPECT_EQ(stars, 2);
    // The second callback runs once for each full hundred of the 250 windows, and the 50 left over
    // add none.
    EXPECT_EQ(steps, 2);
}

TEST_F(ChordRecognitionTest, ReadTempoAndModeTakesTheModeOfTheFirstKeySignature) {
    struct Case {
        std::vector<uint8_t> signature;
        int expected;
        bool error;
    };
    for (const Case& c : {Case{{0, 0}, kMajorMode, false}, Case{{0xFD, 1}, kMinorMode, false},
                          Case{{0, 2}, 5, true}, Case{{}, 5, false}}) {
        platform.messages.Clear();
        MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
        if (!c.signature.empty())
            track.AppendMeta(0, kMetaKeySignature, c.signature);
        // A second, minor signature follows: the first case must still give major, and after the
        // bad mode byte 2 this one is not tried either.
        track.AppendMeta(0, kMetaKeySignature, std::vector<uint8_t>{0, 1});
        if (c.signature.empty())
            track.Clear();
        int mode = 5;
        ReadTempoAndMode(track, mode);
        EXPECT_EQ(mode, c.expected);
        EXPECT_EQ(platform.messages.Texts().size(), c.error ? 1u : 0u);
    }
}

TEST_F(ChordRecognitionTest, NamesNormaliseToMarkerTexts) {
    // Sus, sixths and brackets are dropped while sevenths stay: Csus47 becomes C7 and C6(9)
    // becomes C.
    const std::pair<const char*, const char*> cases[] = {
        {"UnKnown", "N/C"}, {"Csus47", "C7"}, {"Am6", "Am"}, {"G7(b9,b13)", "G7"},           {"F#m", "F#m"},
        {"C6(9)", "C"},     {"Dsus4", "D"},   {"", ""},      {"A#mM7(b9,#11,b13)", "A#mM7"},
    };
    for (auto [name, marker] : cases) {
        char field[kChordNameFieldSize] = {};
        // The longest name here has 17 characters, so with its NUL it fills the 18 bytes exactly.
        // The copy leaves the last byte zero.
        std::strncpy(field, name, sizeof field - 1);
        NormalizeChordName(field);
        EXPECT_STREQ(field, marker) << name;
    }
    // A field without its NUL is read and written within its bytes.
    char full[kChordNameFieldSize];
    std::memset(full, 'B', sizeof full);
    NormalizeChordName(full);
    // All 18 bytes were letters, so the last gives way to the NUL and 17 remain.
    EXPECT_EQ(std::string(full, strnlen(full, sizeof full)), std::string(17, 'B'));
}

// Every chord kind on every root reads back as the notes it was named from, in both modes, and
// so does its marker text but for the marks the marker leaves out.
TEST_F(ChordRecognitionTest, WrittenNamesParseBackToTheirChords) {
    struct Kind {
        int third, fifth, seventh;
    };
    // Intervals in semitones above the root; 0 in the last place means no seventh, and 9 there is
    // a sixth.
    const Kind kinds[] = {{4, 7, 0}, {3, 7, 0},  {3, 6, 0},  {5, 7, 0},  {4, 7, 9}, {4, 7, 10}, {4, 7, 11},
                          {3, 7, 9}, {3, 7, 10}, {3, 7, 11}, {3, 6, 10}, {3, 6, 9}, {5, 7, 10}, {5, 7, 11}};
    // C++ keeps the sign in %, so -2 % 12 is -2, and adding 12 before the second % gives 10.
    auto pc = [](int note) { return ((note % 12) + 12) % 12; };
    for (int mode : {kMajorMode, kMinorMode}) {
        for (int root = 0; root < 12; ++root) {
            for (const Kind& kind : kinds) {
                std::vector<TrackRow> rows = {NoteRow(0, kBass, 36 + root, 90, kWindow)};
                // The 0 of the root and the 0 of a missing seventh look alike. Only the bass row
                // exists when the first comes, so the root is added once and the second 0 is
                // passed over.
                for (int interval : {0, kind.third, kind.fifth, kind.seventh})
                    if (interval != 0 || rows.size() == 1)
                        rows.push_back(NoteRow(0, kPiano, 60 + root + interval, 90, kWindow));
                std::vector<std::string> names = Recognise(MergedSong(rows), mode).names;
                ASSERT_EQ(names.size(), 1u);
                std::string name = names[0];
                ChordNameCtl parsed(name);
                EXPECT_EQ(pc(parsed.root), root) << name;
                EXPECT_EQ(pc(parsed.third - parsed.root), kind.third) << name;
                EXPECT_EQ(pc(parsed.fifth - parsed.root), kind.fifth) << name;
                // A missing seventh is sorted out before the subtraction: with root 62, 0 - 62
                // would fold to 10 and look like a minor seventh.
                EXPECT_EQ(parsed.seventh == 0 ? 0 : pc(parsed.seventh - parsed.root), kind.seventh) << name;

                char field[kChordNameFieldSize] = {};
                std::memcpy(field, name.data(), name.size());
                NormalizeChordName(field);
                ChordNameCtl marker(field);
                // The marker text loses sus, so a fourth, 5, reads back as the major third, 4. The
                // sixth is lost in the same way below.
                EXPECT_EQ(pc(marker.third - marker.root), kind.third == 5 ? 4 : kind.third) << field;
                EXPECT_EQ(pc(marker.fifth - marker.root), kind.fifth) << field;
                int seventh = kind.seventh == 9 ? 0 : kind.seventh;
                EXPECT_EQ(marker.seventh == 0 ? 0 : pc(marker.seventh - marker.root), seventh) << field;
            }
        }
    }
}

TEST_F(ChordRecognitionTest, TheParserReadsEveryMarkOfTheNameTable) {
    for (size_t root = 0; root < kChordRootNames.size(); ++root) {
        for (const ThirdMark& third : kThirdMarks) {
            // Starts at -1 for names without a seventh mark. The cast keeps the comparison signed,
            // since -1 against a size_t would become a huge number and end the loop at once.
            for (int s = -1; s < static_cast<int>(kSeventhMarks.size()); ++s) {
                std::string name = std::string(kChordRootNames[root]) + std::string(third.text);
                if (s >= 0)
                    name += kSeventhMarks[s].text;
                // Tensions must not disturb the other tones; with no seventh mark the seventh has
                // to stay 0.
                name += "(b9,13)";
                ChordNameCtl parsed(name);
                // Holds only while the root table is ordered by pitch class from C.
                EXPECT_EQ(parsed.root % 12, static_cast<int>(root)) << name;
                EXPECT_EQ(parsed.third - parsed.root, third.third) << name;
                EXPECT_EQ(parsed.fifth - parsed.root, third.fifth) << name;
                EXPECT_EQ(parsed.seventh == 0 ? 0 : parsed.seventh - parsed.root,
                          s >= 0 ? kSeventhMarks[s].interval : 0)
                    << name;
            }
        }
    }
}

} // namespace
} // namespace zep
