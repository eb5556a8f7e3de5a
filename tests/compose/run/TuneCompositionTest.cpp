/*
 * Composes whole tunes and checks what comes out: the MIDI file read back, the image returned in
 * memory, the converted formats, and the calls made to the display and message box. Each test
 * chooses a style, adjusts CurrentStyle, AppSettings, OutputType or AppMode, and calls Compose
 * with a seed; 1 means a saved tune and 0 none. LastTuneAttempts and Workspace then tell how the
 * length was found. A tune is written to the temporary path first and copied from there, which is
 * why tests look at both files.
 */
#include "compose/chords/LengthFitting.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/PartTrack.h"
#include "compose/shared/StyleOptions.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/audio/AudioExport.h"
#include "convert/mfi/MFiData.h"
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileEvents.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SysEx.h"
#include "music/theory/ChordRecord.h"
#include "support/SmfBytes.h"
#include "support/SongRows.h"
#include "support/TrackRows.h"
#include "tests/compose/TuneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>

namespace zep {
namespace {

using test::NotesByChannel;
using test::ReadBytes;
using test::RowsOfType;
using test::TrackChannels;
using test::TrackRow;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class TuneCompositionTest : public test::TuneFixture {
protected:
    MidiF1Data ReadTune() const { return MidiF1Data::FromFile(TunePath().string()); }

    // The whole text of a recorded call must match, not just its beginning.
    bool Wrote(const std::string& call) const {
        return std::find(display.calls.begin(), display.calls.end(), call) != display.calls.end();
    }
};

// The time signature is the numerator times 256 plus the denominator: 4/4 is 1028, 3/4 is 772 and
// 7/8 is 1800.
struct MeterCase {
    int meter;
    int timeSignature;
    const char* name;
};

TEST_F(TuneCompositionTest, ATuneInEveryMeterIsWrittenAndReadsBack) {
    const MeterCase cases[] = {
        {0, 4 * 256 + 4, "Test 4/4"}, {1, 3 * 256 + 4, "Test 3/4"}, {2, 7 * 256 + 8, "Test 7/8"}};
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseTestStyle(c.meter);
        // A tune that is to be played is said to play by the player; with "Don't play" on, here.
        AppSettings.DontPlay = c.meter == 2 ? 1 : 0;
        // The list of calls is compared as a whole below, so those of the case before must go.
        display.calls.clear();
        ASSERT_EQ(Compose(3), 1);
        ASSERT_TRUE(std::filesystem::exists(TemporaryPath()));
        ASSERT_TRUE(std::filesystem::exists(TunePath()));
        // The tune in the output folder is a copy of the temporary file, byte for byte.
        EXPECT_EQ(ReadBytes(TunePath()), ReadBytes(TemporaryPath()));

        MidiF1Data song = ReadTune();
        ASSERT_EQ(song.state, kTrackStateNotes);
        EXPECT_EQ(song.division, 96);
        // The first track holds no channel events; the two after it play on channel 1 and channel
        // 9.
        EXPECT_EQ(TrackChannels(song), (std::vector<std::set<int>>{{}, {1}, {9}}));
        const MidiTrackData& conductor = *song.tracks[0];
        int code = 0;
        int tempo = 0;
        // Starts at values other than the expected zeros, so the check fails if the call leaves
        // the array untouched.
        std::array<uint8_t, 2> key{1, 1};
        ASSERT_GE(conductor.EventCount(), 2);
        EXPECT_EQ(conductor.Event(1).dataLength, static_cast<int>(kGmSystemOnMessage.size()));
        EXPECT_TRUE(std::equal(kGmSystemOnMessage.begin(), kGmSystemOnMessage.end(),
                               conductor.Event(1).data.begin()));
        EXPECT_EQ(conductor.GetTimeSignature(code), 1);
        EXPECT_EQ(code, c.timeSignature);
        EXPECT_EQ(conductor.GetKeySignature(key), 1);
        EXPECT_THAT(key, ElementsAre(0, 0));
        EXPECT_EQ(conductor.GetTempo(tempo), 1);
        // Microseconds per quarter note: 60,000,000 / 600,000 is a tempo of 100.
        EXPECT_EQ(tempo, 600000);
        EXPECT_GT(song.tracks[1]->NoteCount(), 8);
        EXPECT_GT(song.tracks[2]->NoteCount(), 8);

        // The image handed back is the same song in format 0.
        MidiF0Data merged = MidiF0Data::FromBytes(smf);
        ASSERT_EQ(merged.state, kTrackStateNotes);
        EXPECT_EQ(merged.division, 96);
        // Format 0 has a single track, so it must hold the notes of both parts together.
        EXPECT_EQ(merged.track->NoteCount(), song.tracks[1]->NoteCount() + song.tracks[2]->NoteCount());

        // Just the 7/8 case has "Don't play" on, and there the composing itself reports the tune
        // as playing.
        if (c.meter == 2)
            EXPECT_THAT(display.calls, ElementsAre(std::string("title 07 ") + c.name,
                                                   std::string("playing ") + c.name, "style saved"));
        else
            EXPECT_THAT(display.calls, ElementsAre(std::string("title 07 ") + c.name, "style saved"));
    }
    AppSettings.DontPlay = 0;
    // None of the three tunes may have raised a message.
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(TuneCompositionTest, AnXgTuneIsNamedByItsNumberToo) {
    UseTestStyle(0);
    // The output type alone decides which set-up message stands second in the first track; the
    // style is the same as for a GM tune.
    OutputType = kOutputSmfXg;
    ASSERT_EQ(Compose(3), 1);
    MidiF1Data song = ReadTune();
    ASSERT_GE(song.trackCount, 1);
    ASSERT_GE(song.tracks[0]->EventCount(), 2);
    const MidiEvent& setUp = song.tracks[0]->Event(1);
    EXPECT_EQ(setUp.dataLength, static_cast<int>(kXgSystemOnMessage.size()));
    EXPECT_TRUE(std::equal(kXgSystemOnMessage.begin(), kXgSystemOnMessage.end(), setUp.data.begin()));
}

TEST_F(TuneCompositionTest, TheSameSeedGivesTheSameFile) {
    UseTestStyle(0);
    // The second voice and the key changes are switched on so that the comparison covers them as
    // well.
    CurrentStyle.partParams[kPartMelody].voicing = 1;
    CurrentStyle.enableTranspose = 1;
    ASSERT_EQ(Compose(11), 1);
    // Both results have to be copied now, as the next Compose overwrites the file and the image.
    test::Bytes first = ReadBytes(TunePath());
    std::vector<uint8_t> firstImage = smf;
    ASSERT_EQ(Compose(11), 1);
    EXPECT_EQ(ReadBytes(TunePath()), first);
    EXPECT_EQ(smf, firstImage);
    ASSERT_EQ(Compose(12), 1);
    // Another seed must change the tune; otherwise equal files would say nothing about the seed.
    EXPECT_NE(ReadBytes(TunePath()), first);
}

TEST_F(TuneCompositionTest, WriteChordsMarksEveryChordOfTheTune) {
    UseTestStyle(0);
    AppSettings.ChordWriteOn = 1;
    ASSERT_EQ(Compose(5), 1);
    MidiF1Data song = ReadTune();
    const MidiTrackData& conductor = *song.tracks[0];
    std::vector<int64_t> markers;
    int keys = 0;
    for (int i = 0; i < conductor.EventCount(); ++i) {
        if (IsMetaOf(conductor.Event(i), kMetaMarker))
            markers.push_back(conductor.TickOf(i));
        keys += IsMetaOf(conductor.Event(i), kMetaKeySignature) ? 1 : 0;
    }
    // Checked before the loop, which takes one marker for each chord by index.
    ASSERT_EQ(static_cast<int>(markers.size()), Workspace.ChordCount());
    int64_t tick = 0;
    // A marker stands at the sum of the lengths of the chords before it: after two chords of 384
    // ticks, the third marker is due at 768.
    for (int i = 0; i < Workspace.ChordCount(); ++i) {
        EXPECT_EQ(markers[static_cast<size_t>(i)], tick) << i;
        tick += Workspace.ChordList[static_cast<size_t>(i)].length;
    }
    EXPECT_EQ(keys, 1);
}

TEST_F(TuneCompositionTest, FortyBarsTakeTunesOf36To40Bars) {
    UseTestStyle(0, 40);
    TuneLengthWindow window = LengthWindowForStyle();
    // The window's bounds lie two above the composed bars they admit, so 38 to 42 stands for 36 to
    // 40 composed bars.
    EXPECT_EQ(window.low, 38);
    EXPECT_EQ(window.high, 42);
    // The fitting stops at 41 bars, one above the style's, which the window then refuses.
    bool rejected = false;
    for (uint32_t seed = 1; seed <= 40 && !rejected; ++seed) {
        // Tries seeds until one tune's first progression is fitted to 41 bars. That counts as 43,
        // past the upper bound of 42.
        ASSERT_EQ(Compose(seed), 1);
        const TuneAttempts& attempts = LastTuneAttempts;
        EXPECT_GE(Workspace.composedBars, 36);
        EXPECT_LE(Workspace.composedBars, 40);
        // The first entry belongs to the first progression. If that one was refused, the accepted
        // tune must come from a later one, so at least two were drawn.
        if (attempts.fittedBars.front() == 41) {
            rejected = true;
            EXPECT_GE(attempts.progressions, 2);
        }
    }
    EXPECT_TRUE(rejected);
}

TEST_F(TuneCompositionTest, ShortStylesTakeTheNearestLengthFound) {
    // Three to five composed bars would pass for five style bars, and the progressions of the
    // knowledge files seldom come that short: the window keeps its bounds, and after many misses
    // the progression nearest to it is taken.
    for (auto [meter, bars] : {std::pair{0, 5}, std::pair{1, 3}}) {
        {
            SCOPED_TRACE(meter * 100 + bars);
            UseTestStyle(meter, bars);
            const TuneLengthWindow window = LengthWindowForStyle();
            // The lower bound stays at 5 for both styles. Five bars give 5 to 7; three bars give 5
            // to 5, a window of one length.
            EXPECT_EQ(window.low, 5);
            EXPECT_EQ(window.high, bars + 2);
            ASSERT_EQ(Compose(2), 1);
            const TuneAttempts& attempts = LastTuneAttempts;
            EXPECT_EQ(attempts.windowLow, window.low);
            EXPECT_EQ(attempts.windowHigh, window.high);
            // More than one progression shows that the first was not simply taken although it
            // missed the window.
            EXPECT_GT(attempts.progressions, 1);
            // No progression that was tried may lie nearer to the window than the one that was
            // kept.
            for (int32_t fitted : attempts.fittedBars)
                EXPECT_LE(window.Distance(Workspace.composedBars), window.Distance(fitted));
            EXPECT_TRUE(std::filesystem::exists(TunePath()));
        }
    }
}

TEST_F(TuneCompositionTest, ChordLengthOneAndCustomChordsTakeTheFirstPass) {
    UseTestStyle(0, 40);
    // With this chord length the first progression is taken as it comes, even though the style
    // asks for 40 bars.
    CurrentStyle.chordLength = 1;
    ASSERT_EQ(Compose(4), 1);
    EXPECT_EQ(LastTuneAttempts.progressions, 1);
    EXPECT_EQ(LastTuneAttempts.melodyPasses, 1);

    // The style's own chord list: forty bars of C and G, one a bar, four to a section.
    UseTestStyle(0, 40);
    // UseTestStyle has just set the style afresh, so the custom chords are tested without the
    // chord length set above.
    CurrentStyle.progressionMethod = kChordMethodCustom;
    AppSettings.ChordWriteOn = 1;
    ASSERT_EQ(Compose(4), 1);
    EXPECT_EQ(LastTuneAttempts.progressions, 1);
    EXPECT_EQ(LastTuneAttempts.melodyPasses, 1);
    // Forty chords at four to a section make ten sections, and at one to a bar forty bars; no
    // fitting may add or drop any.
    EXPECT_EQ(Workspace.sectionCount, 10);
    EXPECT_EQ(Workspace.ChordCount(), 40);
    EXPECT_EQ(Workspace.composedBars, 40);
    int markers = 0;
    MidiF1Data song = ReadTune();
    for (int i = 0; i < song.tracks[0]->EventCount(); ++i)
        markers += IsMetaOf(song.tracks[0]->Event(i), kMetaMarker) ? 1 : 0;
    EXPECT_EQ(markers, 40);
}

TEST_F(TuneCompositionTest, AStopDuringTheFittingWritesNothing) {
    for (int meter : {0, 1}) {
        SCOPED_TRACE(meter);
        // Far more bars than a first progression has: the fitting runs.
        UseTestStyle(meter, 200);
        // The hook of the meter before left the request at 1, which would stop this tune before
        // its fitting began.
        StopRequestFlag = 0;
        // Stands for a batch run under way, so the 0 checked below shows that the stop ended it.
        BatchRunFlag = 1;
        display.calls.clear();
        // Raises the request from within a redraw, so it arrives while Compose is at work and not
        // before it.
        display.onRedraw = [] { StopRequestFlag = 1; };
        EXPECT_EQ(Compose(6), 0);
        display.onRedraw = nullptr;
        // The stop must take effect before a melody is begun.
        EXPECT_EQ(LastTuneAttempts.melodyPasses, 0);
        EXPECT_EQ(BatchRunFlag.load(), 0);
        EXPECT_FALSE(std::filesystem::exists(TemporaryPath()));
        EXPECT_FALSE(std::filesystem::exists(TunePath()));
        // The title is shown before the fitting; nothing after it may be reported.
        EXPECT_THAT(display.calls, ElementsAre(std::string("title 07 ") + CurrentStyle.styleName));
    }
}

TEST_F(TuneCompositionTest, AStopBeforeAPassEndsTheTuneAtOnce) {
    // 7/8 is not fitted, so nothing else would look at the request before the melody.
    UseTestStyle(2);
    StopRequestFlag = 1;
    EXPECT_EQ(Compose(6), 0);
    // The request is looked at before the first progression is drawn, so not even one is counted.
    EXPECT_EQ(LastTuneAttempts.progressions, 0);
    EXPECT_EQ(BatchRunFlag.load(), 0);
    EXPECT_FALSE(std::filesystem::exists(TemporaryPath()));
}

TEST_F(TuneCompositionTest, StartAtSecondBarMovesEveryNoteOneBarLater) {
    for (int meter : {0, 1}) {
        SCOPED_TRACE(meter);
        UseTestStyle(meter);
        ASSERT_EQ(Compose(8), 1);
        // Both runs use the same seed, so the notes differ by nothing but their start.
        std::map<int, std::vector<TrackRow>> plain = NotesByChannel(ReadTune());
        AppSettings.StartAtSecondBar = 1;
        ASSERT_EQ(Compose(8), 1);
        AppSettings.StartAtSecondBar = 0;
        std::map<int, std::vector<TrackRow>> later = NotesByChannel(ReadTune());
        // One bar of the meter in ticks: 384 in 4/4 and 288 in 3/4.
        int bar = meter == 0 ? 384 : 288;
        // Looking up a channel that is missing from the second map would add an empty entry, so
        // the sizes are compared first.
        ASSERT_EQ(later.size(), plain.size());
        // The rows are shifted in place and then compared whole, so pitch, length and velocity
        // must be unchanged too.
        for (auto& [channel, notes] : plain) {
            for (TrackRow& row : notes)
                row.tick += bar;
            EXPECT_EQ(later[channel], notes) << channel;
        }
    }
}

TEST_F(TuneCompositionTest, ACopyThatFailsIsNoSavedTune) {
    UseTestStyle(0);
    // The folder does not exist, so the copy fails after the tune itself has been composed.
    SetFixedText(AppSettings.OutputFolder, (output / "missing").string() + "/");
    EXPECT_EQ(Compose(3), 0);
    EXPECT_THAT(display.calls, Not(Contains(std::string("playing Test 4/4"))));
    EXPECT_GE(platform.messages.Count(), 1u);
}

TEST_F(TuneCompositionTest, AnMfmTypeWritesTheComposedTune) {
    UseTestStyle(0);
    OutputType = 20;
    EXPECT_EQ(Compose(3), 1);
    EXPECT_EQ(OutputFilePath(), (output / "MYMIDI07.mfm").string());
    EXPECT_TRUE(std::filesystem::exists(output / "MYMIDI07.mfm"));
    EXPECT_THAT(platform.messages.Texts(), Not(Contains("This output format can not be written.")));
    EXPECT_THAT(platform.messages.Texts(), Not(Contains("General Error")));
}

// A batch run for a DOCOMO phone writes each tune as "MYMIDInn.mld", the voices chosen for it.
TEST_F(TuneCompositionTest, AnMfiTypeWritesTheComposedTuneAsARingtone) {
    UseTestStyle(0, 8);
    AppSettings.PackDrum = 0;
    AppSettings.WarningSize = 1 << 20;
    OutputType = 3;
    ASSERT_EQ(Compose(3), 1);
    const std::filesystem::path ringtone = output / "MYMIDI07.mld";
    EXPECT_EQ(OutputFilePath(), ringtone.string());
    MFiData file;
    ASSERT_EQ(file.FromFile(ringtone.string(), 4), 1);
    MobileData heard;
    file.ToMobileData(heard);
    // Multisets keep each repeat of a key, so the two can be compared by how often a key sounds
    // and not just by which keys occur.
    std::multiset<int> tuneKeys;
    // The temporary file is still the MIDI tune from which the ringtone was made.
    MidiF1Data tune = MidiF1Data::FromFile(TemporaryPath().string());
    for (int k = 0; k < tune.trackCount; ++k)
        for (const TrackRow& row : RowsOfType(*tune.tracks[k], kEventNote))
            tuneKeys.insert(row.note);
    std::multiset<int> ringtoneKeys;
    for (int i = 0; i < heard.ChannelCount(); ++i)
        for (int e = 0; e < heard.Channel(i).EventCount(); ++e)
            if (IsMobileNote(heard.Channel(i).Event(e)))
                ringtoneKeys.insert(heard.Channel(i).Event(e).note);
    // Sixteen voices of the tune: most of its notes, and none it does not play.
    EXPECT_GT(ringtoneKeys.size() * 2, tuneKeys.size());
    // If the ringtone plays key 60 three times, the tune must play it at least three times. The
    // check needs sorted ranges, which a multiset provides.
    EXPECT_TRUE(std::includes(tuneKeys.begin(), tuneKeys.end(), ringtoneKeys.begin(), ringtoneKeys.end()));
}

// In a batch run that converts, every composed tune is rendered: WAVE as ".wav", AIFF as ".aiff".
TEST_F(TuneCompositionTest, AudioTypesRenderTheComposedTune) {
    const int32_t savedAvailable = AudioExportAvailable.load();
    DetectAudioExport({});
    // Reads what the detection found and puts the earlier value back in one step, so a skipped
    // test leaves the flag as it was.
    if (AudioExportAvailable.exchange(savedAvailable) == 0)
        GTEST_SKIP() << "no soundfont";
    AudioExportAvailable = 1;
    UseTestStyle(0, 8);
    for (const auto& [type, name] :
         {std::pair{kOutputWave, "MYMIDI07.wav"}, std::pair{kOutputAiff, "MYMIDI07.aiff"}}) {
        SCOPED_TRACE(name);
        OutputType = type;
        ASSERT_EQ(Compose(3), 1);
        EXPECT_EQ(OutputFilePath(), (output / name).string());
        // More than 176,400 bytes, so a file with a header and hardly any sound does not pass.
        EXPECT_GT(std::filesystem::file_size(output / name), 44100u * 4);
        EXPECT_TRUE(platform.messages.Texts().empty());
    }
    AudioExportAvailable = savedAvailable;
}

TEST_F(TuneCompositionTest, ConvertModeCopiesTheTuneToTheChosenFile) {
    UseTestStyle(0);
    AppMode = kModeConvert;
    SetOutputFilePath((output / "chosen.mid").string());
    ASSERT_EQ(Compose(3), 1);
    // The tune goes to the chosen file in place of its numbered name, which must not appear in the
    // output folder.
    EXPECT_EQ(ReadBytes(output / "chosen.mid"), ReadBytes(TemporaryPath()));
    EXPECT_FALSE(std::filesystem::exists(TunePath()));
    EXPECT_TRUE(Wrote("playing converted Test 4/4"));

    SetOutputFilePath("");
    EXPECT_EQ(Compose(3), 0);
}

TEST_F(TuneCompositionTest, MissingKnowledgeFilesComposeNothing) {
    UseTestStyle(0);
    // Points the composer at a folder other than the program's, where it does not find its
    // knowledge files.
    CurrentPlatform().programFolder = work.Path();
    EXPECT_EQ(Compose(3), 0);
    EXPECT_FALSE(std::filesystem::exists(TemporaryPath()));
    EXPECT_GE(platform.messages.Count(), 1u);
}

TEST_F(TuneCompositionTest, AChordListOfAnyBytesIsSurvived) {
    // Style files bring the chord list as they are: lengths and letters of any value.
    UseTestStyle(0);
    CurrentStyle.progressionMethod = kChordMethodCustom;
    AppSettings.ChordWriteOn = 1;
    uint32_t x = 12345;
    // Fills 30 chord records with bytes from a generator that wraps at 32 bits. Bits 16 to 23 are
    // taken because the lowest bits of such a generator repeat after a few steps. With the first
    // byte of each record at 0, a chord lasts 255 ticks at most, and all 30 together at most 7650,
    // just under 20 bars of 4/4.
    for (size_t i = 0; i < 30 * kChordRecordSize; ++i) {
        x = x * 1103515245 + 12345;
        CurrentStyle.chordList[i] = static_cast<uint8_t>(x >> 16);
        // High length bytes of 0 keep the tune short.
        if (i % kChordRecordSize == 0)
            CurrentStyle.chordList[i] = 0;
    }
    // A record of length 0 ends the list, so at most the 30 records before it are read.
    CurrentStyle.chordList[30 * kChordRecordSize] = 0;
    CurrentStyle.chordList[30 * kChordRecordSize + 1] = 0;
    int result = Compose(4);
    // Either result is accepted for such a list, but it must agree with the disk: 1 with a tune
    // file, anything else without one.
    EXPECT_EQ(result == 1, std::filesystem::exists(TunePath()));
    EXPECT_LE(Workspace.ChordCount(), 30);
}

} // namespace
} // namespace zep

namespace zep {
namespace {

// Follows the bass through a composed tune and holds each of its notes against the chord sounding
// at that tick.
class ComposedBassTest : public test::TuneFixture {};

TEST_F(ComposedBassTest, GeneralBassPlaysTheBassOfEveryChord) {
    for (uint32_t seed : {5u, 41u}) {
        SCOPED_TRACE(seed);
        UseTestStyle(0);
        CurrentStyle.partVoice[kPartBass] = 33;
        CurrentStyle.bassKind = 1;
        ASSERT_EQ(Compose(seed), 1);
        // Holds the start of each chord after the lead-in, plus the end of the last one, so it has
        // one entry more than the chord list.
        std::vector<int64_t> starts{LeadInTicks()};
        for (const ChordTones& chord : Workspace.ChordList)
            starts.push_back(starts.back() + chord.length);

        MidiF1Data song = MidiF1Data::FromFile(TunePath().string());
        int bassNotes = 0;
        for (int k = 0; k < song.trackCount; ++k) {
            const MidiTrackData& track = *song.tracks[k];
            for (int i = 0; i < track.EventCount(); ++i) {
                const MidiEvent& event = track.Event(i);
                if (event.type != kEventNote || event.channel != kPartBass)
                    continue;
                int64_t tick = track.TickOf(i);
                // Finds the last chord that starts at or before the tick. With starts at 0, 384
                // and 768, a note at 384 gives index 2 - 1 = 1, the second chord. A note before
                // the first chord wraps round to a huge index and one after the last gives the
                // list's size, so the next line catches both.
                size_t chord = std::upper_bound(starts.begin(), starts.end(), tick) - starts.begin() - 1;
                ASSERT_LT(chord, Workspace.ChordList.size());
                // Compared modulo 12, as the bass may play the chord's bass in any octave.
                EXPECT_EQ(event.note % 12, Workspace.ChordList[chord].bass % 12) << "at tick " << tick;
                ++bassNotes;
            }
        }
        // More notes than chords are asked for, so a tune whose bass is missing cannot pass just
        // because the loop found nothing to check.
        EXPECT_GT(bassNotes, Workspace.ChordCount());
    }
}

} // namespace
} // namespace zep
