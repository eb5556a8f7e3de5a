/*
 * Composes songs from known chords, lets the recognition find them again and compares the chord
 * names, key and scale it reports. SongBuilder collects notes for three parts and turns them into
 * a song of four tracks, of which the first receives the markers. There are two ways in:
 * DetectChordsToMarkers works on the whole song and writes markers into it, while RecogniseKey
 * merges the tracks, analyses the channels and calls DetectChords itself. Further tests cover
 * which old markers survive, how names are normalised and what happens with extreme songs.
 */
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/MidiF1TrackData.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordRecognition.h"
#include "music/theory/ScaleString.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::EndRow;
using test::MakeTrack;
using test::NoteRow;
using test::ProgramRow;
using test::TrackRow;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr int kDivision = 96;
// One chord is recognised per window of two beats, 192 ticks, so a bar of 384 ticks gets two
// markers.
constexpr int kWindow = 2 * kDivision;
constexpr int kBar = 4 * kDivision;

struct Marker {
    int64_t tick;
    std::string text;
    bool operator==(const Marker&) const = default;
};

// GoogleTest finds this by its name and argument and uses it to show a marker in a failure
// message.
void PrintTo(const Marker& marker, std::ostream* out) {
    *out << marker.tick << " " << marker.text;
}

// Markers come in event order, so those on one tick keep the order they have in the track.
std::vector<Marker> Markers(const MidiTrackData& track) {
    std::vector<Marker> markers;
    for (int i = 0; i < track.EventCount(); ++i)
        if (IsMetaOf(track.Event(i), kMetaMarker))
            markers.push_back({track.TickOf(i), std::string(EventText(track.Event(i)))});
    return markers;
}

// One chord of a progression: root pitch class, intervals of its other tones, bars.
struct Bars {
    int root;
    // In semitones above the root. At least two are needed, since Add reads the first two
    // unchecked; a third one is optional.
    std::vector<int> intervals;
    int bars;
};

// Conductor, then a flute playing root and third in quarters, a bass on the root and a piano
// holding the chord, one tone of each per window of two beats.
class SongBuilder {
public:
    // An empty signature leaves the key signature event out of the song.
    explicit SongBuilder(std::vector<uint8_t> keySignature) : signature_(std::move(keySignature)) {}

    // For root 9 with intervals 3 and 7, each window gets flute notes 81 and 84, bass note 45 and
    // piano notes 69, 72 and 76.
    void Add(const Bars& chord) {
        // The position moves on in the loop header, so it stands at the end of the chord
        // afterwards, where the next Add or Rest goes on.
        for (int w = 0; w < 2 * chord.bars; ++w, tick_ += kWindow) {
            melody_.push_back(NoteRow(tick_, 0, 72 + chord.root, 100, kDivision));
            melody_.push_back(
                NoteRow(tick_ + kDivision, 0, 72 + chord.root + chord.intervals[0], 100, kDivision));
            bass_.push_back(NoteRow(tick_, 1, 36 + chord.root, 100, kWindow));
            for (int interval : {0, chord.intervals[0], chord.intervals[1]})
                piano_.push_back(NoteRow(tick_, 2, 60 + chord.root + interval, 90, kWindow));
            // The fourth tone of a seventh chord, played by the piano alone.
            if (chord.intervals.size() > 2)
                piano_.push_back(NoteRow(tick_, 2, 60 + chord.root + chord.intervals[2], 90, kWindow));
        }
    }
    // Adds no notes, just moves the position. A rest at the end still makes the song longer, as
    // Build puts the track ends at this position.
    void Rest(int windows) { tick_ += static_cast<int64_t>(windows) * kWindow; }

    // Leaves the builder unchanged, so it can be called again for a fresh song without the markers
    // a detection wrote into an earlier one.
    MidiF1Data Build(const std::vector<std::pair<int64_t, std::string>>& markers = {}) const {
        MidiF1Data song(kDivision);
        MidiTrackData conductor = MidiTrackData::WithState(kTrackStateNotes);
        conductor.AppendTempo(500000);
        // The denominator is given as a power of two, as in a MIDI file: 4 over 2^2 is 4/4, which
        // matches kBar.
        conductor.AppendTimeSignature(4, 2);
        if (!signature_.empty())
            conductor.AppendMeta(0, kMetaKeySignature, signature_);
        // The end goes in before the markers, which are then inserted at their own ticks rather
        // than appended.
        conductor.AppendEndOfTrackAt(static_cast<int>(tick_));
        for (const auto& [tick, text] : markers)
            conductor.InsertMetaTextAtTick(tick, kMetaMarker, text);
        Add(song, conductor);
        for (const auto* rows : {&melody_, &bass_, &piano_}) {
            // A copy, because the program and end rows must not stay in the builder's own lists.
            std::vector<TrackRow> all = *rows;
            // An empty part has no first row to take the channel from, so it gets no program and
            // consists of its end alone.
            if (!all.empty())
                all.insert(all.begin(), ProgramRow(0, all.front().channel,
                                                   rows == &melody_ ? 73
                                                   : rows == &bass_ ? 33
                                                                    : 0));
            all.push_back(EndRow(tick_));
            Add(song, MakeTrack(kTrackStateNotes, all));
        }
        return song;
    }

private:
    // Converts the track to the song's own track type and hands its ownership to the song.
    static void Add(MidiF1Data& song, const MidiTrackData& track) {
        song.AddTrack(std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(track)));
    }

    std::vector<uint8_t> signature_;
    int64_t tick_ = 0;
    std::vector<TrackRow> melody_, bass_, piano_;
};

// The style-extraction road: merge, analyse, recognise.
struct KeyResult {
    // The first byte is the pitch class of the key note, 0 for C and 9 for A.
    std::array<uint8_t, 2> key{};
    ScaleString scale;
};

KeyResult RecogniseKey(const MidiF1Data& song, int mode) {
    MidiF0Data merged = MidiF0Data::WithStateAndDivision(kTrackStateNotes, song.division);
    // Plain pointers into the song, which keeps its tracks and has to live through the merge.
    std::vector<MidiTrackData*> tracks;
    for (int i = 0; i < song.trackCount; ++i)
        tracks.push_back(song.tracks[i].get());
    merged.track->MergeTracks(tracks);
    ChannelRoleAnalyzer analyzer;
    // Has to come before DetectChords, which is given the analyzer along with the merged song.
    analyzer.AnalyzeTrack(merged, song.division);
    // Names lie side by side in fields of a fixed size; this has room for 1200 windows, far more
    // than the longest song here, 24.
    std::vector<char> names(1200 * kChordNameFieldSize);
    KeyResult result;
    int window = 0;
    DetectChords(merged, names, result.key, mode, result.scale, song.division, analyzer, {}, {}, window);
    return result;
}

std::vector<Marker> Expected(const std::vector<std::string>& perBar) {
    std::vector<Marker> markers;
    // Two markers per bar, and the number already collected gives the tick: the third marker,
    // first of bar two, is at 2 * 192 = 384.
    for (const std::string& name : perBar)
        for (int half = 0; half < 2; ++half)
            markers.push_back({static_cast<int64_t>(markers.size()) * kWindow, name});
    return markers;
}

class ChordMarkersTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

TEST_F(ChordMarkersTest, SongsOfKnownChordsGiveBackTheirChordsAndKey) {
    const std::vector<int> major = {4, 7};
    const std::vector<int> minor = {3, 7};
    const std::vector<int> seventh = {4, 7, 10};
    struct Case {
        std::string name;
        std::vector<uint8_t> signature;
        std::vector<Bars> progression;
        std::vector<std::string> perBar;
        int key;
        std::string scale;
    };
    // The signature holds the accidentals and then 0 for major or 1 for minor. Both values of the
    // first song are 0, while the A minor song differs from it in the second alone.
    const std::vector<Case> cases = {
        {"I-vi-IV-V in C",
         {0, 0},
         {{0, major, 1}, {9, minor, 1}, {5, major, 1}, {7, major, 1}},
         {"C", "Am", "F", "G"},
         0,
         "xxxx909099090909"},
        {"ii-V-i in A minor",
         {0, 1},
         {{11, {3, 6, 10}, 1}, {4, seventh, 1}, {9, minor, 2}},
         {"Bdim7", "E7", "Am", "Am"},
         9,
         "xxxx909099009909"},
        {"12-bar blues in C",
         {0, 0},
         {{0, seventh, 4},
          {5, seventh, 2},
          {0, seventh, 2},
          {7, {4, 7, 10}, 1},
          {5, seventh, 1},
          {0, seventh, 1},
          {7, seventh, 1}},
         {"C7", "C7", "C7", "C7", "F7", "F7", "C7", "C7", "G7", "F7", "C7", "G7"},
         0,
         "xxxx900099090999"},
    };
    for (const Case& c : cases) {
        SongBuilder builder(c.signature);
        for (const Bars& bars : c.progression)
            builder.Add(bars);
        // Detection writes its markers into this song, so the key check below builds another.
        MidiF1Data song = builder.Build();
        int window = 0;
        EXPECT_EQ(DetectChordsToMarkers(song, {}, {}, window), static_cast<int>(2 * c.perBar.size()))
            << c.name;
        EXPECT_EQ(window, kWindow);
        EXPECT_EQ(Markers(*song.tracks[0]), Expected(c.perBar)) << c.name;
        // The marker run leaves its scale in this global, so it is compared within the same round,
        // before the next song replaces it.
        EXPECT_EQ(GlobalScaleString.View(), c.scale) << c.name;
        // The mode argument runs opposite to the signature's second byte: 1 is passed for major
        // and 0 for minor.
        KeyResult key = RecogniseKey(builder.Build(), c.signature[1] == 0 ? 1 : 0);
        EXPECT_THAT(key.key, ElementsAre(c.key, 0)) << c.name;
        EXPECT_EQ(key.scale.View(), c.scale) << c.name;
    }
}

TEST_F(ChordMarkersTest, MarkersReplaceTheOldOnesButTheLoopAndKeepTheirSpacingOverRests) {
    SongBuilder builder({0, 0});
    builder.Add({0, {4, 7}, 1});
    // Three windows put the F chord at 5 * 192 = 960, in the middle of a bar, so its markers
    // follow the windows and not the bar lines.
    builder.Rest(3);
    builder.Add({5, {4, 7}, 1});
    // Verse is an ordinary marker and has to go; START and STOP mark the loop and stay.
    MidiF1Data song = builder.Build({{0, "START"}, {kBar, "Verse"}, {4 * kWindow, "STOP"}});
    int window = 0;
    DetectChordsToMarkers(song, {}, {}, window);
    // Compared without order, because a loop marker and a chord marker share tick 0 and again tick
    // 768.
    EXPECT_THAT(Markers(*song.tracks[0]),
                UnorderedElementsAre(Marker{0, "START"}, Marker{0, "C"}, Marker{kWindow, "C"},
                                     Marker{2 * kWindow, "N/C"}, Marker{3 * kWindow, "N/C"},
                                     Marker{4 * kWindow, "STOP"}, Marker{4 * kWindow, "N/C"},
                                     Marker{5 * kWindow, "F"}, Marker{6 * kWindow, "F"}));
}

TEST_F(ChordMarkersTest, WriteChordMarkersNormalisesTheNamesInPlaceWithinTheirCount) {
    // Three fields filled with zeros, so each name copied in below is followed by zeros up to the
    // end of its field.
    std::vector<char> names(3 * kChordNameFieldSize, '\0');
    const char* texts[] = {"Csus47", "UnKnown", "G7(b9)"};
    for (int i = 0; i < 3; ++i)
        std::strcpy(&names[i * kChordNameFieldSize], texts[i]);
    MidiF1Data song(kDivision);
    MidiTrackData first = MidiTrackData::WithState(kTrackStateNotes);
    first.AppendMarker(0, "Intro");
    first.AppendEndOfTrack();
    song.AddTrack(std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(first)));
    // Ten names are asked for, but the buffer holds three, so three markers are written. The old
    // Intro marker gives way to them.
    EXPECT_EQ(WriteChordMarkers(song, 10, names, kDivision), 1);
    EXPECT_THAT(Markers(*song.tracks[0]),
                ElementsAre(Marker{0, "C7"}, Marker{kWindow, "N/C"}, Marker{2 * kWindow, "G7"}));
    // The buffer itself now holds the normalised name, not just the marker.
    EXPECT_STREQ(&names[kChordNameFieldSize], "N/C");

    MidiF1Data empty(kDivision);
    // A song without tracks has nowhere to put markers, which gives 0 and no write.
    EXPECT_EQ(WriteChordMarkers(empty, 3, names, kDivision), 0);

    // A track in another form cannot take markers back, so the old ones stay.
    MidiF1Data mixed(kDivision);
    mixed.AddTrack(std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(first)));
    mixed.AddTrack(std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateOnOff)));
    int window = 0;
    EXPECT_EQ(DetectChordsToMarkers(mixed, {}, {}, window), 0);
    // Now the first track, the one that takes the markers, is in the other form as well. Only its
    // state is changed, its events stay.
    mixed.tracks[0]->state = kTrackStateOnOff;
    EXPECT_EQ(WriteChordMarkers(mixed, 3, names, kDivision), 0);
    // Looked at after both calls, so neither of them removed the old marker.
    EXPECT_THAT(Markers(*mixed.tracks[0]), ElementsAre(Marker{0, "Intro"}));
}

// Recognition and analysis take any notes track without a fault: odd resolutions, empty tracks,
// notes past the end, channels and notes out of range, lengths and deltas at their limits.
TEST_F(ChordMarkersTest, OddSongsAreRecognisedWithoutFault) {
    std::vector<std::vector<TrackRow>> tracks = {
        {},
        {NoteRow(0, 1, 36, 100, INT_MAX), NoteRow(0, 2, 60, 100, -40), EndRow(10)},
        {NoteRow(0, 255, -5, 100, 50), NoteRow(0, -7, 300, -1, 50), NoteRow(0, 16, 64, 100, 50), EndRow(50)},
        {NoteRow(0, 2, 60, 100, 10), NoteRow(INT_MAX, 2, 64, 100, INT_MAX), EndRow(INT_MAX)},
    };
    // Each of the five divisions meets each of the four tracks, 20 songs in all, with 0 and a
    // negative value among the divisions.
    for (int division : {1, 0, -96, 7, INT_MAX}) {
        for (const auto& rows : tracks) {
            MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateNotes, division);
            MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
            for (const TrackRow& row : rows) {
                MidiEvent event = test::EventFromRow(row);
                // The row's tick goes in as the delta itself, not as the distance from the row
                // before, so the deltas add up: two of INT_MAX in one track lead past the range of
                // int. The minimum keeps the 64-bit tick within the field.
                event.delta = static_cast<int>(std::min<int64_t>(row.tick, INT_MAX));
                track.Append(event);
            }
            *song.track = std::move(track);
            ChannelRoleAnalyzer analyzer;
            analyzer.AnalyzeTrack(song, division);
            // Roles are set by hand after the analysis, so that detection has a bass and a chord
            // channel to look at whatever the analysis decided.
            analyzer.role[1] = kRoleBass;
            analyzer.role[2] = kRoleChord;
            // Room for four names, which is what bounds the count below however many windows the
            // song would have.
            std::vector<char> names(4 * kChordNameFieldSize);
            std::array<uint8_t, 2> key{};
            ScaleString scale;
            // Starts at a value no window can have, so nothing may depend on what the caller
            // passed in.
            int window = -1;
            int count = DetectChords(song, names, key, 1, scale, division, analyzer, {}, {}, window);
            EXPECT_GE(count, 0);
            EXPECT_LE(count, 4);
            // The key must be a pitch class even where the song has no usable notes.
            EXPECT_LT(key[0], 12);
            for (int i = 0; i < count; ++i)
                EXPECT_LT(strnlen(&names[i * kChordNameFieldSize], kChordNameFieldSize), 18u);

            MidiF1Data f1(division);
            f1.AddTrack(std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(*song.track)));
            // The same track through the other way in. No result is compared; the call has to come
            // back without a fault.
            DetectChordsToMarkers(f1, {}, {}, window);
        }
    }
    MidiF0Data raw = MidiF0Data::WithStateAndDivision(kTrackStateNotes, kDivision);
    // Leaves the song without a track object at all, which both the analysis and the detection
    // have to accept.
    raw.track.reset();
    ChannelRoleAnalyzer analyzer;
    analyzer.AnalyzeTrack(raw, kDivision);
    std::vector<char> names(kChordNameFieldSize);
    std::array<uint8_t, 2> key{};
    ScaleString scale;
    int window = 0;
    EXPECT_EQ(DetectChords(raw, names, key, 1, scale, kDivision, analyzer, {}, {}, window), 0);
    MidiF1Data none(kDivision);
    // A song without tracks gives no markers, as with WriteChordMarkers.
    EXPECT_EQ(DetectChordsToMarkers(none, {}, {}, window), 0);
}

} // namespace
} // namespace zep
