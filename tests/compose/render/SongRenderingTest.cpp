/*
 * Renders a small fixed song out of the global style, chord list and melody, and checks the MIDI
 * data that comes out. The fixture fills those globals; a test changes a few settings, renders,
 * and reads tracks, channels, meta events and notes back from the temporary file. The same
 * rendering also fills a format 0 image in memory, which is checked against the tracks of the
 * file. Tests that compare notes over two renderings put the melody in again before the second
 * one.
 */
#include "compose/render/SongRendering.h"
#include "compose/chords/ChordAssembly.h"
#include "compose/shared/ComposeWorkspace.h"
#include "convert/OutputType.h"
#include "music/common/AppSettings.h"
#include "music/common/Random.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SysEx.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/SongRows.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>

namespace zep {
namespace {

using test::NoteRow;
using test::NotesByChannel;
using test::RowsOfType;
using test::TrackChannels;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;

struct Marker {
    int64_t tick;
    std::string text;
    bool operator==(const Marker&) const = default;
};

// GoogleTest finds this through the namespace of Marker, and a failed match then shows tick and
// text instead of raw bytes.
void PrintTo(const Marker& marker, std::ostream* out) {
    *out << "{" << marker.tick << ", \"" << marker.text << "\"}";
}

// The length is compared before the bytes, because std::equal reads as many bytes from the event
// as the message has.
bool Holds(const MidiEvent& event, std::span<const uint8_t> message) {
    return event.type == kEventSysEx && event.dataLength == static_cast<int>(message.size()) &&
           std::equal(message.begin(), message.end(), event.data.begin());
}

// Three chords, a melody of one note on each, and two bars of drums.
class SongRenderingTest : public ::testing::Test {
protected:
    // Lengths of 384, 384 and 768 ticks put the chords at ticks 0, 384 and 768, with the song
    // ending at 1536. At 96 ticks to a quarter note, 384 is one bar of 4/4.
    SongRenderingTest() {
        CurrentStyle.partVoice[kPartDrumsMain] = 0;
        CurrentStyle.rhythmPattern = 1;
        CurrentStyle.tempo = 600000;
        Workspace.ClearChordList();
        Workspace.AddChord(MakeChordRecord(384, ChordCode("CMPS")), 0);
        Workspace.AddChord(MakeChordRecord(384, ChordCode("GMPs")), 0);
        Workspace.AddChord(MakeChordRecord(768, ChordCode("AmPs")), 4);
        Workspace.melody.Clear();
        for (const ChordTones& chord : Workspace.ChordList) {
            Workspace.melody.AddChord(chord);
            Workspace.melody.AddNote(chord.length, 72);
        }
        Workspace.barSections.AddBarMarker(384, "AXXX");
        Workspace.barSections.AddBarMarker(384, "AEXX");
        TuneKeyChanges = KeyChangePlan();
    }
    ~SongRenderingTest() override {
        Workspace.ClearChordList();
        Workspace.melody.Clear();
        TuneKeyChanges = KeyChangePlan();
    }

    // Renders and reads the temporary file back.
    MidiF1Data Render() {
        EXPECT_EQ(RenderSongToSmf(smf, length, TemporaryPath()), 1);
        return MidiF1Data::FromFile(TemporaryPath());
    }
    std::string TemporaryPath() const { return (work / "temp.mid").string(); }

    static std::vector<Marker> Markers(const MidiTrackData& track, int metaType = kMetaMarker) {
        std::vector<Marker> markers;
        for (int i = 0; i < track.EventCount(); ++i)
            if (IsMetaOf(track.Event(i), metaType))
                markers.push_back({track.TickOf(i), EventText(track.Event(i))});
        return markers;
    }

    // Declared first, so it exists before the constructor body touches the globals and is
    // destroyed last, after the destructor body has emptied them.
    test::ComposeStateGuard guard;
    test::TestPlatform platform;
    test::TempFolder work;
    std::vector<uint8_t> smf;
    int length = 0;
};

struct ConductorCase {
    int32_t outputType;
    int32_t meter;
    int32_t tempo;
    std::span<const uint8_t> setUp;
    // Numerator times 256 plus denominator, so 7/8 is 7 * 256 + 8 = 1800.
    int timeSignature;
    // Microseconds per quarter note, for which MIDI has three bytes: 0x1000000 is one too many and
    // comes out as 0xFFFFFF, while 0 and -5 come out as 500000, or 120 beats per minute.
    int writtenTempo;
};

TEST_F(SongRenderingTest, TheConductorHoldsSetUpMeterKeyAndTempo) {
    const ConductorCase cases[] = {
        {kOutputSmfXg, 0, 600000, kXgSystemOnMessage, 4 * 256 + 4, 600000},
        {kOutputSmfGs, 1, 0, kGsResetMessage, 3 * 256 + 4, 500000},
        {kOutputSmfGm, 2, 0x1000000, kGmSystemOnMessage, 7 * 256 + 8, 0xFFFFFF},
        // A ringtone type takes the General MIDI set-up; a negative tempo is no tempo.
        {4, 0, -5, kGmSystemOnMessage, 4 * 256 + 4, 500000},
    };
    for (const ConductorCase& c : cases) {
        SCOPED_TRACE(c.outputType);
        OutputType = c.outputType;
        CurrentStyle.meter = c.meter;
        CurrentStyle.tempo = c.tempo;
        MidiF1Data song = Render();
        ASSERT_GE(song.trackCount, 1);
        const MidiTrackData& conductor = *song.tracks[0];
        ASSERT_GE(conductor.EventCount(), 2);
        EXPECT_TRUE(Holds(conductor.Event(0), kFullMasterVolumeMessage));
        EXPECT_TRUE(Holds(conductor.Event(1), c.setUp));
        int code = 0;
        int tempo = 0;
        // Starts at values other than the expected zeros, so that a key left unread cannot pass.
        std::array<uint8_t, 2> key{1, 1};
        EXPECT_EQ(conductor.GetTimeSignature(code), 1);
        EXPECT_EQ(code, c.timeSignature);
        EXPECT_EQ(conductor.GetTempo(tempo), 1);
        EXPECT_EQ(tempo, c.writtenTempo);
        EXPECT_EQ(conductor.GetKeySignature(key), 1);
        EXPECT_THAT(key, ElementsAre(0, 0));
        EXPECT_EQ(conductor.NoteCount(), 0);
        EXPECT_TRUE(Markers(conductor).empty());
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SongRenderingTest, WriteChordsPutsOneMarkerAtEveryChord) {
    AppSettings.ChordWriteOn = 1;
    MidiF1Data plain = Render();
    EXPECT_THAT(Markers(*plain.tracks[0]),
                ElementsAre(Marker{0, "C M7"}, Marker{384, "G 7"}, Marker{768, "Am 7onC#"}));
    EXPECT_EQ(Markers(*plain.tracks[0], kMetaKeySignature).size(), 1u);

    // With the set-up bar: "N/C" at the start, the chords a bar later, and the tune's name and the
    // chord names as display texts for the sound generator.
    AppSettings.StartAtSecondBar = 1;
    AppSettings.SoundGenerator = 1;
    OutputType = kOutputSmfXg;
    MidiF1Data later = Render();
    const MidiTrackData& conductor = *later.tracks[0];
    EXPECT_THAT(Markers(conductor), ElementsAre(Marker{0, "N/C"}, Marker{384, "C M7"}, Marker{768, "G 7"},
                                                Marker{1152, "Am 7onC#"}));
    // Set-up, master volume, then one text for the name and one for every chord.
    EXPECT_EQ(RowsOfType(conductor, kEventSysEx).size(), 2u + 4u);
}

TEST_F(SongRenderingTest, KeyChangesAreSignedAtTheirChords) {
    AppSettings.ChordWriteOn = 1;
    CurrentStyle.enableTranspose = 1;
    TuneKeyChanges.firstChordIndex = 1;
    TuneKeyChanges.firstShift = 2;
    TuneKeyChanges.secondChordIndex = 2;
    // Shifts add up: 11 counts from the D already reached, not from C.
    TuneKeyChanges.secondShift = 11;
    MidiF1Data song = Render();
    const MidiTrackData& conductor = *song.tracks[0];
    std::vector<std::pair<int64_t, int>> keys;
    // The first data byte is a signed count of sharps, negative for flats, hence the cast: one
    // flat is stored as 0xFF and would read as 255 without it.
    for (int i = 0; i < conductor.EventCount(); ++i)
        if (IsMetaOf(conductor.Event(i), kMetaKeySignature))
            keys.push_back({conductor.TickOf(i), static_cast<int8_t>(conductor.Event(i).data[0])});
    // C, then D (two sharps) at the second chord, then C sharp (13 mod 12, seven sharps) at the third.
    EXPECT_THAT(keys, ElementsAre(std::pair<int64_t, int>{0, 0}, std::pair<int64_t, int>{384, 2},
                                  std::pair<int64_t, int>{768, 7}));
}

TEST_F(SongRenderingTest, TheMelodyIsDoubledOnChannel10WhenItHasADelay) {
    MidiF1Data single = Render();
    // One set of channels per track: the conductor has none, the melody is on 1 and the drums on
    // 9.
    EXPECT_EQ(TrackChannels(single), (std::vector<std::set<int>>{{}, {1}, {9}}));

    CurrentStyle.partMixer[kPartMelody].delay = 5;
    CurrentStyle.partMixer[kPartMelody].panpot = 64;
    for (const ChordTones& chord : Workspace.ChordList) {
        Workspace.melody.AddChord(chord);
        Workspace.melody.AddNote(chord.length, 72);
    }
    MidiF1Data doubled = Render();
    ASSERT_EQ(TrackChannels(doubled), (std::vector<std::set<int>>{{}, {10}, {1}, {9}}));
    std::vector<TrackRow> copy = RowsOfType(*doubled.tracks[1], kEventNote);
    std::vector<TrackRow> melody = RowsOfType(*doubled.tracks[2], kEventNote);
    ASSERT_EQ(copy.size(), melody.size());
    for (size_t i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(copy[i].tick, melody[i].tick + 5);
        EXPECT_EQ(copy[i].note, melody[i].note);
    }
    // Collects each pan change of a track, so a match with one element also shows that the pan is
    // set just once.
    auto pans = [](const MidiTrackData& track) {
        std::vector<int> values;
        for (const TrackRow& row : RowsOfType(track, kEventControlChange))
            if (row.subType == kControlPan)
                values.push_back(row.value);
        return values;
    };
    // The two sound 40 either side of the melody's pan.
    EXPECT_THAT(pans(*doubled.tracks[1]), ElementsAre(24));
    // With a panpot of 64 the copy gets 64 - 40 = 24 and the melody 64 + 40 = 104.
    EXPECT_THAT(pans(*doubled.tracks[2]), ElementsAre(104));
}

TEST_F(SongRenderingTest, EveryPartOnAddsItsTrackInRenderingOrder) {
    // Voice 0 is a real voice and turns a part on; a part is off only with kVoiceOff.
    for (int part : {kPartBass, kPartHarmonyMain, kPartObligato, kPartDrumsSub, kPartHarmonySub})
        CurrentStyle.partVoice[part] = 0;
    CurrentStyle.partVoice[kPartEnvironment] = 122;
    CurrentStyle.partParams[kPartMelody].voicing = 1;
    Workspace.secondVoice.AddChord(Workspace.ChordList[0]);
    Workspace.secondVoice.AddNote(384, 64);
    MidiF1Data song = Render();
    // Tracks are compared in order and not by channel number: the track on channel 6 comes
    // straight after the melody, and 8 comes last.
    EXPECT_EQ(TrackChannels(song),
              (std::vector<std::set<int>>{{}, {1}, {6}, {3}, {7}, {4}, {5}, {2}, {9}, {8}}));
    // Rendering uses the second voice up, so it has to be filled again before another rendering.
    EXPECT_TRUE(Workspace.secondVoice.Empty());
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SongRenderingTest, ClashRemovalGivesTheSameSongWhenNothingClashes) {
    // Both renderings start from the same seed, so random choices cannot make the notes differ.
    SeedRandom(1);
    std::map<int, std::vector<TrackRow>> plain = NotesByChannel(Render());
    for (const ChordTones& chord : Workspace.ChordList) {
        Workspace.melody.AddChord(chord);
        Workspace.melody.AddNote(chord.length, 72);
    }
    CurrentStyle.partParams[kPartMelody].dissonance = 10;
    CurrentStyle.harmonySubPattern = 13;
    SeedRandom(1);
    MidiF1Data split = Render();
    EXPECT_EQ(split.division, 96);
    int tempo = 0;
    // Tracks are tried in turn until one gives a tempo, so the check does not depend on where the
    // tempo is kept.
    for (int k = 0; k < split.trackCount && tempo == 0; ++k)
        split.tracks[k]->GetTempo(tempo);
    EXPECT_EQ(tempo, 600000);
    std::map<int, std::vector<TrackRow>> removed = NotesByChannel(split);
    // Counted before the lookups below, because operator[] would add an empty entry for a missing
    // channel.
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[1], plain[1]);
    EXPECT_EQ(removed[9], plain[9]);
}

TEST_F(SongRenderingTest, TheImageIsTheSongInFormat0) {
    MidiF1Data song = Render();
    ASSERT_GT(length, 14);
    EXPECT_EQ(static_cast<int>(smf.size()), length);
    // After the chunk name come the length 6, format 0, one track and 96 ticks per quarter note,
    // high byte first. The length check above keeps the copy of 14 bytes inside the image.
    EXPECT_THAT(std::vector<uint8_t>(smf.begin(), smf.begin() + 14),
                ElementsAre('M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96));
    MidiF0Data merged = MidiF0Data::FromBytes(smf);
    ASSERT_EQ(merged.state, kTrackStateNotes);
    int notes = 0;
    for (int k = 0; k < song.trackCount; ++k)
        notes += song.tracks[k]->NoteCount();
    EXPECT_EQ(merged.track->NoteCount(), notes);
    // The melody has three notes, so more than three means that drums were merged in too.
    EXPECT_GT(notes, 3);
}

TEST_F(SongRenderingTest, ATemporaryFileThatCannotBeWrittenFailsTheRendering) {
    // The folder "missing" is never created, so the file cannot be opened. The call is made
    // directly because Render() expects success.
    std::string path = (work / "missing" / "temp.mid").string();
    EXPECT_EQ(RenderSongToSmf(smf, length, path), 0);
    EXPECT_TRUE(smf.empty());
    EXPECT_EQ(length, 0);
    EXPECT_GE(platform.messages.Count(), 1u);
}

} // namespace
} // namespace zep
