/*
 * Runs small generated songs through the ringtone conversions and reads the written bytes back to
 * compare notes, times, messages and leftover files. A test writes a source song into its
 * temporary folder, sets the global OutputType and output path, and then either goes through
 * ConvertToOutputType or calls one driver directly. Message boxes collect in platform.messages, so
 * tests that expect exact texts clear it between cases. The dialogs are answered by OkOnlyUi where
 * one is installed; without it the drivers choose the voices themselves. OutputType, AppSettings
 * and the output path are process-wide state, so they have to be set before the conversion starts.
 */
#include "convert/ConversionUi.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/RingtoneDrivers.h"
#include "convert/ma1/PreviewMa1File.h"
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "convert/mfm/MFMData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "convert/smaf/SmafSingleTrackSequence.h"
#include "music/common/AppSettings.h"
#include "music/common/ByteCodecs.h"
#include "music/common/FixedText.h"
#include "music/common/Messages.h"
#include "support/TestPlatform.h"
#include "tests/convert/ConversionFixture.h"
#include "tests/convert/RingtoneSongs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;
using test::ChordTrack;
using ::testing::ElementsAre;

// Keeps every voice the driver marked and the whole song, as a user who only presses OK.
class OkOnlyUi : public ConversionUi {
public:
    // The returned range runs from tick 0 to the end of the last bar, so nothing is cut by the
    // selection. The cast comes before the multiplication so that the product is computed in 64
    // bits.
    VoiceRange SelectVoices(const VoiceSelectionRequest& request) override {
        // Stored before answering, so a test can inspect what the dialog was offered even if the
        // driver then refuses the song.
        requests.push_back(request);
        return {0, int64_t{request.song->TicksPerMeasure()} * request.song->MeasureCount()};
    }
    // The changed title shows that the song may be edited here; the tests themselves look at the
    // number of calls.
    void EditCopyright(MobileData& song) override {
        song.title = "Edited";
        ++copyrights;
    }
    void ShowMelodyMailText(const std::string& path) override { shownTexts.push_back(path); }

    std::vector<VoiceSelectionRequest> requests;
    int copyrights = 0;
    std::vector<std::string> shownTexts;
};

class RingtoneDriverTest : public test::ConversionFixture {
protected:
    // The base class and the member initialisers run before this body, so folder and output are
    // already set when the path is handed over.
    RingtoneDriverTest() { SetOutputFilePath(output.string()); }

    // Overwrites the one source file on each call and returns its path, so a test that converts
    // two songs must finish with the first before asking for the second.
    std::string Source(const std::vector<ChordTrack>& tracks) {
        test::WriteBytes(source, test::ChordSongBytes(tracks));
        return source.string();
    }
    // ConvertToOutputType gets no type argument, so the global has to be set before the call. With
    // automatic at 1 the voices are chosen without asking a dialog.
    int Convert(int32_t type, const std::vector<ChordTrack>& tracks, int automatic = 1) {
        OutputType = type;
        std::string path = Source(tracks);
        return ConvertToOutputType(path, automatic);
    }

    fs::path output = folder / "out.rt";
};

// Twelve notes: four single ones on channel 0, four on channel 1 and two chords of two on channel
// 2. At most 1 + 1 + 2 = 4 sound together, so even the 4-voice types can keep the whole song and
// one expected key list serves for all types.
const std::vector<ChordTrack> kThreeVoices = {{0, 0, 60, 1, 4}, {1, 33, 52, 1, 4}, {2, 40, 72, 2, 2}};

struct MfiRead {
    std::vector<int> keys;
    bool masterVolume = false;
};

// The model decides which reader class fits the file. The many-voice models go through
// MFi16VoiceData and MultiMobileTrackData and return early, leaving masterVolume false; the others
// go through MFiData and MobileData. The checks are EXPECT because an ASSERT cannot be used in a
// function that returns a value.
MfiRead ReadMfi(const fs::path& path, MFiModel model) {
    MfiRead read;
    if (IsMFi16VoiceModel(model)) {
        MFi16VoiceData file;
        EXPECT_EQ(file.FromFile(path.string(), model), 1);
        MultiMobileTrackData song;
        file.ToMobileData(song);
        read.keys = test::SongKeys(song);
        return read;
    }
    MFiData file;
    EXPECT_EQ(file.FromFile(path.string(), model), 1);
    // The master volume is looked for in the file's own track events, before ToMobileData turns
    // them into a song, so the answer is about what was written and not about what the conversion
    // to a song yields.
    for (int k = 0; k < file.trackCount; ++k) {
        const MobileTrackData& events = file.Track(k)->events;
        for (int i = 0; i < events.EventCount(); ++i)
            read.masterVolume |= IsMobileMeta(events.Event(i), kMobileMasterVolume);
    }
    MobileData song;
    file.ToMobileData(song);
    read.keys = test::SongKeys(song);
    return read;
}

TEST_F(RingtoneDriverTest, EveryMfiTypeWritesAFileThatReadsBackToTheSongsNotes) {
    struct Case {
        int32_t type;
        MFiModel model;
        bool masterVolume;
    };
    const Case cases[] = {
        {3, kMFiDocomo16Voice, true},      {9, kMFiDocomo4Voice, true},        {11, kMFiN502i, true},
        {13, kMFiDocomo16VoiceF, true},    {5, kMFiPmd16Voice, false},         {14, kMFiDocomo32Voice, false},
        {15, kMFiDocomo32VoiceF, false},   {16, kMFiDocomo32VoiceP211, false}, {18, kMFiDocomo64Voice, false},
        {24, kMFiDocomo16VoicePcm, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Without this, a driver that reported success but wrote nothing would be judged by the
        // file of the previous case.
        fs::remove(output);
        ASSERT_EQ(Convert(c.type, kThreeVoices), 1) << ::testing::PrintToString(platform.messages.Texts());
        MfiRead read = ReadMfi(output, c.model);
        EXPECT_EQ(read.keys, test::ChordSongKeys(kThreeVoices));
        // ReadMfi does not look for a master volume in the many-voice models, so that column of
        // the table counts only for the others.
        if (!IsMFi16VoiceModel(c.model)) {
            EXPECT_EQ(read.masterVolume, c.masterVolume) << "the PMD file has no master volume";
        }
    }
    // Messages are not cleared between the cases, so this one check covers the whole table.
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(source));
}

TEST_F(RingtoneDriverTest, SmafTypesWriteAFileThatReadsBackToTheSongsNotes) {
    for (int32_t type : {4, 6, 7}) {
        SCOPED_TRACE(type);
        fs::remove(output);
        ASSERT_EQ(Convert(type, kThreeVoices), 1);
        SmafData file;
        const test::Bytes bytes = test::ReadBytes(output);
        ASSERT_EQ(file.FromBytes(bytes), 1);
        MobileData song;
        file.ToMobileData(song);
        EXPECT_EQ(test::SongKeys(song), test::ChordSongKeys(kThreeVoices));
    }
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{});
}

TEST_F(RingtoneDriverTest, AnInputOverSixteenThousandBytesIsConvertedAfterTheWarning) {
    const std::vector<ChordTrack> tracks = {{0, 0, 40, 4, 700}};
    // Guards the premise: 700 chords of four notes have to make a source well above the size that
    // brings the warning, or the test would prove nothing.
    ASSERT_GT(test::ChordSongBytes(tracks).size(), 20000u);
    EXPECT_EQ(ConvertToMfiFile(kMFiDocomo16Voice, Source(tracks), 1), 1);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"File size is too big!"});
    EXPECT_GT(fs::file_size(output), 1000u);
}

TEST_F(RingtoneDriverTest, LeadingEmptyBarsGoAndTheMissingLoopMarkersAreToldOnlyWhenWanted) {
    // The last value is the start tick: 96 * 8 = 768 ticks, which is two bars of four quarters at
    // 96 ticks each.
    const std::vector<ChordTrack> tracks = {{0, 0, 60, 1, 4, 96 * 8}};
    for (int wanted : {0, 1}) {
        SCOPED_TRACE(wanted);
        platform.messages.Clear();
        AppSettings.UseLoopMarker = wanted;
        ASSERT_EQ(ConvertToMfiFile(kMFiDocomo16Voice, Source(tracks), 1), 1);
        MFiData file;
        ASSERT_EQ(file.FromFile(output.string(), kMFiDocomo16Voice), 1);
        MobileData song;
        file.ToMobileData(song);
        // Four notes of a quarter: one bar, the two empty ones before it cut.
        EXPECT_EQ(song.MeasureCount(), 1);
        // Count and value: 0 gives an empty list, 1 gives the same text twice, so the message is
        // expected two times in one conversion.
        const std::vector<std::string> told(wanted * 2, "There are no marker for loop.");
        EXPECT_EQ(platform.messages.Texts(), told);
    }
}

TEST_F(RingtoneDriverTest, TheManyVoiceLimitRefusesOnlyAboveIt) {
    OkOnlyUi ui;
    InstallConversionUi(&ui);
    // Five channels of 13-note chords sound 65 notes at once; with 12 notes of the fifth 64.
    std::vector<ChordTrack> tracks;
    for (int channel = 0; channel < 5; ++channel)
        tracks.push_back({channel, 0, 30 + channel, 13, 2});
    OutputType = 18;
    // The last argument 0 asks the dialog instead of choosing automatically. OkOnlyUi keeps
    // everything, so all 5 * 13 = 65 notes reach the limit check and the song is refused.
    EXPECT_EQ(ConvertToMfi16VoiceFile(kMFiDocomo64Voice, Source(tracks), 0), 0);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Voice over!"});
    EXPECT_FALSE(fs::exists(output));
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].multiTrack, 1);
    // The limit shown to the dialog is not the one that refuses: the request says 32, while 64
    // notes at once are still written below.
    EXPECT_EQ(ui.requests[0].voiceLimit, 32);
    EXPECT_NE(ui.requests[0].multiSong, nullptr);

    platform.messages.Clear();
    tracks[4].chord = 12;
    // Now 4 * 13 + 12 = 64 notes sound together, exactly the limit, and the full key list has to
    // come back.
    EXPECT_EQ(ConvertToMfi16VoiceFile(kMFiDocomo64Voice, Source(tracks), 0), 1);
    EXPECT_TRUE(platform.messages.Texts().empty());
    EXPECT_EQ(ReadMfi(output, kMFiDocomo64Voice).keys, test::ChordSongKeys(tracks));

    // The automatic path keeps the voices that fit: four chords of 13 sound together, 104 notes in all.
    tracks[4].chord = 13;
    fs::remove(output);
    // The fifth chord is dropped as a whole and not trimmed by one note: of 5 * 13 * 2 = 130 notes
    // 104 remain, where trimming would leave 128.
    EXPECT_EQ(ConvertToMfi16VoiceFile(kMFiDocomo64Voice, Source(tracks), 1), 1);
    EXPECT_EQ(ReadMfi(output, kMFiDocomo64Voice).keys.size(), 104u);
}

TEST_F(RingtoneDriverTest, TheFortyVoiceMa1AndMfmDriversWriteWhatTheirReadersRead) {
    OkOnlyUi ui;
    InstallConversionUi(&ui);
    // Three chords of 13 and one of 2 sound 41 notes at once: the 40-voice file is written after
    // the warning.
    std::vector<ChordTrack> tracks;
    for (int channel = 0; channel < 3; ++channel)
        tracks.push_back({channel, 0, 30 + channel, 13, 2});
    tracks.push_back({3, 0, 80, 2, 2});
    OutputType = 17;
    EXPECT_EQ(ConvertToSmafSingleTrackFile(32, Source(tracks), 0), 1);
    // Contains, not equality: other messages may accompany the warning here.
    EXPECT_THAT(platform.messages.Texts(), ::testing::Contains("Voice over!"));
    const test::Bytes smaf = test::ReadBytes(output);
    EXPECT_EQ(IsSingleTrackSmaf(smaf), 1);
    SmafSingleTrackData single;
    EXPECT_EQ(single.FromBytes(smaf), 1);

    // MA1 has no size check; its first two bytes give the file's length.
    fs::remove(output);
    OutputType = 8;
    EXPECT_EQ(ConvertToMa1File(Source(kThreeVoices)), 1);
    const test::Bytes ma1 = test::ReadBytes(output);
    // Must stop the test on a short file, since the next check indexes the first two bytes.
    ASSERT_GT(ma1.size(), 84u);
    // The length is stored high byte first: bytes 0x01 and 0x2C would mean 256 + 44 = 300. It
    // counts the whole file, these two bytes included.
    EXPECT_EQ(static_cast<size_t>(ma1[0] << 8 | ma1[1]), ma1.size());

    fs::remove(output);
    OutputType = 20;
    EXPECT_EQ(ConvertToMfmFile(Source(kThreeVoices), 1), 1);
    const test::Bytes mfm = test::ReadBytes(output);
    ASSERT_GE(mfm.size(), 4u);
    EXPECT_EQ(std::string(mfm.begin(), mfm.begin() + 4), "mfmp");
    MFMData file;
    file.FromBytes(mfm);
    MobileData song;
    file.ToMobileData(song);
    // Only the number of notes is compared here, twelve on both sides, not their keys.
    EXPECT_EQ(test::SongKeys(song).size(), test::ChordSongKeys(kThreeVoices).size());
}

// A timed event of a format-1 track, absolute ticks.
struct SmfEvent {
    int64_t tick;
    // The event from its status byte on, without a delta time; TrackOf writes the delta in front
    // of it.
    test::Bytes bytes;
};

// Turns absolute ticks into the delta times of a track chunk: events at 0, 48 and 96 get deltas 0,
// 48 and 48. The list is taken by value because it is sorted here. The sort must be stable: events
// on one tick keep the order they were added in, so a program change added before the first note
// at tick 0 stays before it.
test::Bytes TrackOf(std::vector<SmfEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const SmfEvent& a, const SmfEvent& b) { return a.tick < b.tick; });
    test::Bytes bytes;
    int64_t at = 0;
    for (const SmfEvent& event : events) {
        std::array<uint8_t, 4> vlq{};
        // EncodeVlq fills the start of the array and returns how many bytes count; only those are
        // copied. Four bytes hold 28 bits, enough for the longest gap used here, 30000000 - 48
        // ticks.
        const int n = EncodeVlq(static_cast<int>(event.tick - at), vlq);
        bytes.insert(bytes.end(), vlq.begin(), vlq.begin() + n);
        bytes.insert(bytes.end(), event.bytes.begin(), event.bytes.end());
        at = event.tick;
    }
    // The end event goes in as it stands, with no delta written here, so its bytes have to bring
    // their own.
    bytes.insert(bytes.end(), test::kEndEvent.begin(), test::kEndEvent.end());
    return test::TrackChunk(bytes);
}

// A set-tempo meta event with its value in three bytes, high byte first: 500000 is 0x07A120 and
// gives 07 A1 20. A value of 2^24 or more would lose its top bits.
test::Bytes TempoBytes(int microseconds) {
    return {0xFF,
            0x51,
            0x03,
            static_cast<uint8_t>(microseconds >> 16),
            static_cast<uint8_t>(microseconds >> 8),
            static_cast<uint8_t>(microseconds)};
}

// Serves both sides of a comparison. Expected notes leave tick at 0, because the tolerance is
// taken from the note that was read.
struct TimedNote {
    int channel;
    int key;
    double seconds;
    double tick; // the length of one tick here, in seconds
};

// Seconds at a tick by the tempos (tick, microseconds a quarter), sorted, the first at tick 0.
double SecondsAt(int64_t tick, const std::vector<std::pair<int64_t, int>>& tempos, int division) {
    double seconds = 0;
    // Adds up one stretch per tempo, each ending at the next change or at the wanted tick,
    // whichever is earlier. With 96 ticks a quarter, 500000 from tick 0 and 1000000 from 1536,
    // tick 1920 gives 1536 / 96 * 0.5 = 8 seconds plus 384 / 96 * 1 = 4, so 12. A change exactly
    // at the wanted tick adds nothing yet.
    for (size_t i = 0; i < tempos.size() && tempos[i].first < tick; ++i) {
        const int64_t end = i + 1 < tempos.size() ? std::min(tempos[i + 1].first, tick) : tick;
        seconds += static_cast<double>(end - tempos[i].first) * tempos[i].second / division / 1e6;
    }
    return seconds;
}

// The notes of an MFM file in seconds, by the tempos of its track 0; in order of channel and time.
std::vector<TimedNote> MfmNotesInSeconds(const test::Bytes& bytes) {
    MFMData file;
    file.FromBytes(bytes);
    // The default for a file without a tempo at tick 0. If the file has one there, this entry's
    // stretch has length zero and the later entry counts.
    std::vector<std::pair<int64_t, int>> tempos = {{0, 500000}};
    std::vector<std::pair<int64_t, TimedNote>> notes;
    // Ticks start again at 0 in each track, while notes and tempos of the tracks go into common
    // lists. A track numbers its channels from 0, so k * kMFMTrackChannels is added to tell them
    // apart across the file.
    for (int k = 0; k < kMFMTrackCount; ++k) {
        const MobileTrackData& events = file.tracks[k]->events;
        int64_t tick = 0;
        for (int i = 0; i < events.EventCount(); ++i) {
            const MidiEvent& event = events.Event(i);
            tick += event.delta;
            if (IsMobileMeta(event, kMobileTempo))
                tempos.emplace_back(tick, event.value);
            else if (IsMobileNote(event))
                notes.push_back({tick, {k * kMFMTrackChannels + event.channel, event.note, 0, 0}});
        }
    }
    // Stable, so that the default entry stays ahead of a tempo read at tick 0 and is overridden by
    // it.
    std::stable_sort(tempos.begin(), tempos.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<TimedNote> timed;
    // A second pass, because a note's time can only be worked out once the whole tempo list has
    // been collected and sorted.
    for (auto& [tick, note] : notes) {
        note.seconds = SecondsAt(tick, tempos, kMFMResolution);
        // Taken at the note's own position, since the length of a tick changes with the tempo.
        note.tick = SecondsAt(tick + 1, tempos, kMFMResolution) - note.seconds;
        timed.push_back(note);
    }
    std::stable_sort(timed.begin(), timed.end(), [](const TimedNote& a, const TimedNote& b) {
        return a.channel != b.channel ? a.channel < b.channel : a.seconds < b.seconds;
    });
    return timed;
}

TEST_F(RingtoneDriverTest, AnMfmFileKeepsEveryNoteAtItsTimeThroughTempoChangesAndBends) {
    // 120 a minute, slowing to 60 at beat 16 while channel 0 rests from beat 8 to 20; channel 5
    // plays every beat with a bend between the notes.
    const int division = 96;
    const std::vector<std::pair<int64_t, int>> tempos = {{0, 500000}, {16 * division, 1000000}};
    std::vector<SmfEvent> rests = {{0, {0xC0, 0}}};
    std::vector<SmfEvent> bends = {{0, {0xC5, 40}}};
    std::vector<TimedNote> expected;
    // Adds a note that sounds for half a beat to a track and records in expected when it should be
    // heard, worked out from the tempos of the source song. Both come from the same tick, so the
    // two cannot drift apart.
    auto note = [&](std::vector<SmfEvent>& track, int channel, int beat, int key) {
        const int64_t tick = int64_t{beat} * division;
        track.push_back({tick, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), 100}});
        track.push_back(
            {tick + division / 2, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0}});
        expected.push_back({channel, key, SecondsAt(tick, tempos, division), 0});
    };
    for (int beat = 0; beat < 32; ++beat) {
        // Beats 8 to 19 are silent, so the tempo change at beat 16 falls inside a rest. The note
        // at beat 20 belongs at 16 * 0.5 + 4 * 1 = 12 seconds; if the change were lost in the rest
        // it would come at 10.
        if (beat < 8 || beat >= 20)
            note(rests, 0, beat, 60 + beat % 12);
    }
    for (int beat = 0; beat < 32; ++beat) {
        note(bends, 5, beat, 62 + beat % 7);
        // Tick 72 of the beat, after the note's end at 48 and before the next note at 96, so the
        // bend splits a rest and not a note. The high byte alternates between 0x50 and 0x30,
        // either side of the centre 0x40.
        const int64_t between = int64_t{beat} * division + division * 3 / 4;
        bends.push_back({between, {0xE5, 0x00, static_cast<uint8_t>(beat % 2 == 0 ? 0x50 : 0x30)}});
    }
    // The same order as in MfmNotesInSeconds, because the two lists are compared index by index.
    std::stable_sort(expected.begin(), expected.end(), [](const TimedNote& a, const TimedNote& b) {
        return a.channel != b.channel ? a.channel < b.channel : a.seconds < b.seconds;
    });
    // Without a master volume in the file the reader adds one and says so; MFM has none to write.
    for (bool masterVolume : {true, false}) {
        SCOPED_TRACE(masterVolume);
        platform.messages.Clear();
        std::vector<SmfEvent> conductor = {{0, TempoBytes(tempos[0].second)},
                                           {tempos[1].first, TempoBytes(tempos[1].second)}};
        // The first byte of kFullVolumeEvent is left out, since TrackOf writes a delta time of its
        // own.
        if (masterVolume)
            conductor.push_back(
                {0, test::Bytes(test::kFullVolumeEvent.begin() + 1, test::kFullVolumeEvent.end())});
        // The track count in the header, 3, has to match the number of chunks joined after it.
        test::WriteBytes(source, test::Join({test::SmfHeaderBytes(1, 3, division), TrackOf(conductor),
                                             TrackOf(rests), TrackOf(bends)}));
        OutputType = 20;
        std::string path = source.string();
        ASSERT_EQ(ConvertToOutputType(path, 1), 1);
        const std::vector<std::string> told =
            masterVolume ? std::vector<std::string>{}
                         : std::vector<std::string>{"There is no master volume! 127 has been set!"};
        EXPECT_EQ(platform.messages.Texts(), told);

        const std::vector<TimedNote> read = MfmNotesInSeconds(test::ReadBytes(output));
        // Stops the test when the counts differ; the loop below would otherwise index past the
        // shorter list.
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(read[i].channel, expected[i].channel);
            EXPECT_EQ(read[i].key, expected[i].key);
            // One tick of the written file is allowed for rounding to its resolution. The
            // allowance does not grow with the position, so errors that add up over the 32 beats
            // would fail.
            EXPECT_NEAR(read[i].seconds, expected[i].seconds, read[i].tick);
        }
    }
}

TEST_F(RingtoneDriverTest, TheAutomaticChoiceKeepsOnlyVoicesTheWriterPlays) {
    // A band: hi-hats every eighth and a bass drum on the beats, whose voices have the most events,
    // and five melodies of four quarters.
    const int division = 96;
    std::vector<SmfEvent> drums;
    // Eight hi-hats on key 42, 48 ticks apart, and a bass drum on key 36 at the even ones: 8 + 4 =
    // 12 drum notes, the number checked at the end.
    for (int eighth = 0; eighth < 8; ++eighth) {
        const int64_t tick = int64_t{eighth} * division / 2;
        drums.push_back({tick, {0x99, 42, 100}});
        drums.push_back({tick + 12, {0x89, 42, 0}});
        if (eighth % 2 == 0) {
            drums.push_back({tick, {0x99, 36, 100}});
            drums.push_back({tick + 12, {0x89, 36, 0}});
        }
    }
    std::vector<std::vector<SmfEvent>> melodies(5);
    std::vector<int> melodyKeys;
    for (int channel = 0; channel < 5; ++channel) {
        melodies[channel].push_back(
            {0, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(channel)}});
        for (int beat = 0; beat < 4; ++beat) {
            // Keys run from 48 to 48 + 4 * 4 + 3 = 67 without a repeat and stay clear of the drum
            // keys 36 and 42, so a key alone tells whose note it is.
            const auto key = static_cast<uint8_t>(48 + channel * 4 + beat);
            const int64_t tick = int64_t{beat} * division;
            melodies[channel].push_back({tick, {static_cast<uint8_t>(0x90 | channel), key, 100}});
            melodies[channel].push_back(
                {tick + division / 2, {static_cast<uint8_t>(0x80 | channel), key, 0}});
            melodyKeys.push_back(key);
        }
    }
    std::vector<SmfEvent> conductor = {
        {0, test::Bytes(test::kFullVolumeEvent.begin() + 1, test::kFullVolumeEvent.end())}};
    // Seven tracks: the conductor, the drums and the five melodies joined on below.
    test::Bytes file = test::Join({test::SmfHeaderBytes(1, 7, division), TrackOf(conductor), TrackOf(drums)});
    for (const std::vector<SmfEvent>& melody : melodies)
        file = test::Join({file, TrackOf(melody)});
    struct Case {
        int32_t type;
        MFiModel model;
        int melodies;
        bool drums;
    };
    // The 4-voice phones and MA1 play no drums; PMD keeps channel 9 for them.
    const Case cases[] = {{9, kMFiDocomo4Voice, 4, false},
                          {11, kMFiN502i, 4, false},
                          {12, kMFiDocomo4Voice, 4, false},
                          {5, kMFiPmd16Voice, 5, true},
                          {8, 0, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        platform.messages.Clear();
        test::WriteBytes(source, file);
        OutputType = c.type;
        std::string path = source.string();
        // Type 12 writes mmail.mld in the folder and not the path set as output.
        const fs::path written = c.type == 12 ? folder / "mmail.mld" : output;
        fs::remove(written);
        SetOutputFilePath(output.string());
        ASSERT_EQ(ConvertToOutputType(path, 1), 1);
        // MA1 always asks, and without a window says that it did not.
        const std::vector<std::string> told =
            c.type == 8
                ? std::vector<
                      std::string>{"No window to choose the voices in: they are chosen automatically."}
                : std::vector<std::string>{};
        EXPECT_EQ(platform.messages.Texts(), told);
        const std::vector<int> keys = c.type == 8 ? test::SongKeys(DecodeMa1File(test::ReadBytes(written)))
                                                  : ReadMfi(written, c.model).keys;
        if (c.type == 8) {
            // MA1 reads its pitches back by its ranges: only the count of the notes tells.
            EXPECT_EQ(keys.size(), 16u);
            continue;
        }
        // Which melodies come first is the driver's order; each sounds whole.
        int melodyNotes = 0;
        int drumNotes = 0;
        for (int key : keys) {
            if (std::find(melodyKeys.begin(), melodyKeys.end(), key) != melodyKeys.end())
                ++melodyNotes;
            else
                drumNotes += key == 36 || key == 42 ? 1 : 0;
        }
        // Which melodies survive is left open; the count of whole melodies times four notes is
        // what has to be right.
        EXPECT_EQ(melodyNotes, c.melodies * 4);
        EXPECT_EQ(drumNotes, c.drums ? 12 : 0);
    }
}

TEST_F(RingtoneDriverTest, AFileTooLargeForItsFormatIsNotWrittenAndTheOldOneStays) {
    // Twenty-four thousand notes are more than a SMAF chunk holds; a rest of 30,000,000 ticks needs more
    // filler events than an MFi image holds.
    const test::Bytes manyNotes = test::ChordSongBytes({{0, 0, 40, 4, 6000}});
    // Two short notes with an enormous gap between them: the source file stays tiny while the
    // output would have to be huge.
    const test::Bytes longRest =
        test::Join({test::SmfHeaderBytes(1, 1, 96), TrackOf({{0, {0x90, 60, 100}},
                                                             {48, {0x80, 60, 0}},
                                                             {30000000, {0x90, 62, 100}},
                                                             {30000048, {0x80, 62, 0}}})});
    struct Case {
        int32_t type;
        const test::Bytes* song;
    };
    const Case cases[] = {{4, &manyNotes}, {7, &manyNotes}, {17, &manyNotes}, {19, &manyNotes},
                          {3, &longRest},  {5, &longRest},  {14, &longRest}};
    const test::Bytes old{'o', 'l', 'd'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        platform.messages.Clear();
        // Laid down afresh for each case, so that a driver that truncates or removes the old
        // output before failing is caught by the comparison below.
        test::WriteBytes(output, old);
        test::WriteBytes(source, *c.song);
        OutputType = c.type;
        std::string path = source.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 0);
        EXPECT_EQ(test::ReadBytes(output), old);
        EXPECT_GE(platform.messages.Count(), 1u);
        // Looks for stray temporary files: after a failed conversion the folder may hold only the
        // source, the old output and the work entry.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
            EXPECT_THAT(entry.path().filename().string(), ::testing::AnyOf("song.mid", "out.rt", "work"));
    }
}

TEST_F(RingtoneDriverTest, TheDialogGetsTheLimitsOfTheModelAndTheCopyrightDialogTheSlice) {
    OkOnlyUi ui;
    InstallConversionUi(&ui);
    AppSettings.ShowCopyrightDialog = 1;
    // Stays at 9 for the three direct calls below. The limits the dialog gets still differ, 4, 16
    // and 16, so they follow the arguments of each driver and not this global.
    OutputType = 9;
    ASSERT_EQ(ConvertToMfiFile(kMFiDocomo4Voice, Source(kThreeVoices), 0), 1);
    ASSERT_EQ(ConvertToSmafFile(16, Source(kThreeVoices), 0), 1);
    ASSERT_EQ(ConvertToMfi16VoiceFile(kMFiDocomo16VoicePcm, Source(kThreeVoices), 0), 1);
    // Has to hold before the requests are indexed below.
    ASSERT_EQ(ui.requests.size(), 3u);
    EXPECT_EQ(ui.requests[0].fourVoiceModel, 1);
    EXPECT_EQ(ui.requests[0].voiceLimit, 4);
    EXPECT_EQ(ui.requests[1].fourVoiceModel, 0);
    EXPECT_EQ(ui.requests[1].voiceLimit, 16);
    EXPECT_EQ(ui.requests[2].voiceLimit, 16);
    // The MFi and MLD drivers ask for the copyright, the SMAF driver does not.
    EXPECT_EQ(ui.copyrights, 2);
    MFiData file;
    // The three conversions write to the same path, so the file read here is the one the last of
    // them left.
    ASSERT_EQ(file.FromFile(output.string(), kMFiDocomo16VoicePcm), 1);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(RingtoneDriverTest, WithoutADialogTheChoiceIsAutomaticAndSaysSo) {
    OutputType = 3;
    // Asks for the dialog with 0, but no OkOnlyUi is installed in this test, so the driver has to
    // fall back to its own choice and still return 1.
    ASSERT_EQ(ConvertToMfiFile(kMFiDocomo16Voice, Source(kThreeVoices), 0), 1);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{"No window to choose the voices in: they are chosen automatically."});
    EXPECT_EQ(ReadMfi(output, kMFiDocomo16Voice).keys, test::ChordSongKeys(kThreeVoices));
}

TEST_F(RingtoneDriverTest, AnImageOverTheWarningSizeIsSavedAfterTheWarning) {
    // Low enough that even this short song exceeds it; the size check below confirms that. The
    // limit only warns: the conversion returns 1 and the file is kept.
    AppSettings.WarningSize = 20;
    ASSERT_EQ(Convert(3, kThreeVoices), 1);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"File size is too large for cell phone!"});
    EXPECT_GT(fs::file_size(output), 20u);
}

TEST_F(RingtoneDriverTest, FailuresReturnZeroAndLeaveNoFileOrTheOldOne) {
    const test::Bytes old{'o', 'l', 'd'};
    // A missing input says nothing.
    SetOutputFilePath(output.string());
    EXPECT_EQ(ConvertToMfiFile(kMFiDocomo16Voice, (folder / "none.mid").string(), 1), 0);
    EXPECT_FALSE(fs::exists(output));
    // The output cannot be written: the message, and no half file.
    const fs::path missing = folder / "missing" / "out.mld";
    SetOutputFilePath(missing.string());
    EXPECT_EQ(Convert(3, kThreeVoices), 0);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_GE(platform.messages.Count(), 1u);
    // A refused conversion keeps the file that was there.
    platform.messages.Clear();
    SetOutputFilePath(output.string());
    test::WriteBytes(output, old);
    OkOnlyUi ui;
    InstallConversionUi(&ui);
    // Three channels with chords of 11 sound 33 notes at once, one more than the 32-voice model
    // takes. The dialog is asked and keeps them all, which leads to a refusal.
    std::vector<ChordTrack> loud;
    for (int channel = 0; channel < 3; ++channel)
        loud.push_back({channel, 0, 40 + channel, 11, 1});
    OutputType = 14;
    EXPECT_EQ(ConvertToMfi16VoiceFile(kMFiDocomo32Voice, Source(loud), 0), 0);
    EXPECT_EQ(test::ReadBytes(output), old);
    // A type without a writer.
    EXPECT_EQ(Convert(23, kThreeVoices), 0);
    EXPECT_EQ(test::ReadBytes(output), old);
}

} // namespace
} // namespace zep
