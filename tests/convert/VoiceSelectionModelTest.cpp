/*
 * Drives the model behind the voice selection without a window: a test opens it on a song, changes
 * rows or measures, presses OK, Listen or Adjust, and looks at the song, the MIDI output and the
 * message boxes. The model works on the test's own song through a pointer, so results are read
 * from that same object. What it posts for the interface thread waits in PostedQueue until RunAll,
 * which makes the moment between a preview's end and the caption's change visible. The last two
 * tests call the doubling and balancing functions directly. AppSettings and the music player are
 * shared by the whole program, so order and waiting matter.
 */
#include "convert/VoiceSelectionModel.h"

#include "convert/VoiceAdjustment.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/common/AppSettings.h"
#include "music/common/Messages.h"
#include "music/playback/MusicPlayer.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "support/PlaybackFixture.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::Eventually;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

constexpr int kQuarter = 96;
constexpr int kMeasure = 4 * kQuarter;
// Used where a preview must still be playing when the next key is pressed.
constexpr int kSlowTempo = 5000000;

// A voice of `notes` quarter notes from the start, with its program and volume metas.
MobileChanelData Voice(int index, int kind, int program, int volume, int notes = 4, int velocity = 100) {
    std::vector<TrackRow> rows = {MobileMetaRow(0, kMobileProgramChange, program),
                                  MobileMetaRow(0, kMobileVolume, volume)};
    // A drum voice strikes the key given as its program on each quarter; a melody climbs by
    // semitones from 60, so four notes are 60 to 63.
    for (int i = 0; i < notes; ++i)
        rows.push_back(MobileNoteRow(int64_t{i} * kQuarter, kind == kMobileChannelDrum ? program : 60 + i,
                                     velocity, kQuarter));
    return test::VoiceOf(rows, index, kind);
}

template <class Song = MobileData> Song SongOf(std::vector<MobileChanelData> voices) {
    Song song;
    song.resolution = kQuarter;
    song.timeSignature = kMobileDefaultTimeSignature;
    for (MobileChanelData& voice : voices) {
        // The flag is read before the voice is moved from and set once the channel is in place, so
        // a voice a test marked unused enters the song unused. Index and kind are still whole when
        // AddChannel reads them, because std::move is only a cast and the assignment comes last.
        const int used = voice.used;
        *song.AddChannel(voice.index, voice.kind) = std::move(voice);
        song.Channel(song.ChannelCount() - 1).used = used;
    }
    return song;
}

// Runs what the model posts only when the test says, as the interface thread would later.
class PostedQueue {
public:
    VoiceSelectionModel::PostToUi Poster() {
        // The function holds a bare pointer to the queue, so the queue must outlive whatever may
        // still post. It can be called from the player's thread, hence the lock.
        return [this](std::function<void()> task) {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        };
    }
    size_t Size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return tasks_.size();
    }
    // The tasks are swapped out under the lock and run without it. A task that posts again would
    // otherwise deadlock on the mutex; as it is, its new task waits for the next RunAll.
    void RunAll() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks)
            task();
    }

private:
    // Mutable because Size is const and still has to lock.
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

class VoiceSelectionModelTest : public test::PlaybackTest {
protected:
    ~VoiceSelectionModelTest() override { AppSettings = saved; }

    // The null pointer and the 0 after fourVoice stand for a plain song; the track-list tests pass
    // the song in both places and a 1.
    VoiceSelectionRequest Request(MobileData& song, int fourVoice, int limit) {
        return VoiceSelectionRequest{&song, nullptr, fourVoice, 0, limit};
    }
    std::vector<std::string> Boxes() const { return platform.messages.Texts(); }
    // The mask drops the channel, so 0xC0 and 0xC3 both count as program changes. The bytes are
    // kept whole, which lets a test check the channel as well as the program.
    std::vector<std::vector<uint8_t>> ProgramChanges() const {
        std::vector<std::vector<uint8_t>> programs;
        for (const test::TimedBytes& message : test::PlayedAfterGmOn(platform.midiOut))
            if ((message.bytes.front() & 0xF0) == 0xC0)
                programs.push_back(message.bytes);
        return programs;
    }

    // Copied when the fixture is built, before a test body changes the settings, and put back by
    // the destructor.
    decltype(AppSettings) saved = AppSettings;
    PostedQueue posted;
};

TEST_F(VoiceSelectionModelTest, OpensOnTheWholeSongOrOnThirtyTwoMeasuresWithoutLoopMarkers) {
    struct Case {
        int useLoopMarker, measures, end;
    };
    // Without loop markers the end is the smaller of 32 and the song's measures: 40 gives 32, 20
    // gives 20. With them it is the last measure. A song without voices still counts as one
    // measure.
    for (const Case c : {Case{0, 40, 32}, Case{1, 40, 40}, Case{0, 20, 20}, Case{0, 0, 1}}) {
        AppSettings.UseLoopMarker = c.useLoopMarker;
        std::vector<MobileChanelData> voices;
        if (c.measures > 0)
            voices.push_back(Voice(0, kMobileChannelMelody, 0, 100, 4 * c.measures));
        MobileData song = SongOf(std::move(voices));
        VoiceSelectionModel model(Request(song, 0, 16), posted.Poster());
        model.Open();
        EXPECT_EQ(model.measures, std::max(c.measures, 1)) << c.measures;
        EXPECT_EQ(model.startMeasure, 1);
        EXPECT_EQ(model.endMeasure, c.end) << c.useLoopMarker << " " << c.measures;
    }
}

TEST_F(VoiceSelectionModelTest, RowsShowTheVoicesAndGoBackIntoThem) {
    // Program 200 lies beyond the list of programs, and the voice starts out switched off.
    MobileChanelData unused = Voice(2, kMobileChannelMelody, 200, 40);
    unused.used = 0;
    // This voice has neither a program nor a volume meta, which shows what the rows fall back to.
    MobileChanelData bare = test::VoiceOf({MobileNoteRow(0, 60, 90, kQuarter)}, 3, kMobileChannelMelody);
    MobileData song = SongOf({Voice(0, kMobileChannelMelody, 5, 90), Voice(1, kMobileChannelDrum, 38, 80),
                              std::move(unused), std::move(bare)});
    song.LimitChannels(4, 1);
    VoiceSelectionModel model(Request(song, 1, 4), posted.Poster());
    model.Open();
    const auto& rows = model.rows;
    EXPECT_EQ(rows[0].list, VoiceRowList::Programs);
    EXPECT_EQ(rows[0].choice, 5);
    EXPECT_EQ(rows[0].volume, 90);
    EXPECT_TRUE(rows[0].checked && rows[0].checkEnabled);
    // A four-voice model cannot take the drums.
    EXPECT_EQ(rows[1].list, VoiceRowList::DrumKeys);
    // The drum list starts at key 35, so key 38 is choice 3. The way back adds 35 again: choice 0
    // becomes program 35 below.
    EXPECT_EQ(rows[1].choice, 38 - 35);
    EXPECT_FALSE(rows[1].checkEnabled || rows[1].checked);
    // A program beyond the list shows as the first after the message; no volume shows as 127.
    EXPECT_EQ(rows[2].choice, 0);
    EXPECT_FALSE(rows[2].checked);
    EXPECT_EQ(rows[3].volume, 127);
    // Rows beyond the four voices exist but are hidden and cannot be checked.
    EXPECT_FALSE(rows[4].shown || rows[4].checkEnabled);
    EXPECT_EQ(Boxes(), std::vector<std::string>{NumberedErrorText(0)});

    model.rows[0].choice = 7;
    model.rows[0].volume = 64;
    // The drum row cannot be checked, yet its choice is still written back to the voice.
    model.rows[1].choice = 0;
    model.rows[0].checked = false;
    model.rows[2].checked = true;
    ASSERT_TRUE(model.PressOk());
    EXPECT_EQ(song.Channel(0).FindMeta(kMobileProgramChange), 7);
    EXPECT_EQ(song.Channel(0).FindMeta(kMobileVolume), 64);
    EXPECT_EQ(song.Channel(1).FindMeta(kMobileProgramChange), 35);
    EXPECT_EQ(song.Channel(0).used, 0);
    EXPECT_EQ(song.Channel(2).used, 1);
    // A voice without a program meta gets none.
    EXPECT_EQ(song.Channel(3).FindMeta(kMobileProgramChange), -1);

    // Of a track-list song the drums show as one entry, and its program stays.
    MultiMobileTrackData multi = SongOf<MultiMobileTrackData>({Voice(9, kMobileChannelDrum, 0, 100)});
    VoiceSelectionModel listModel({&multi, &multi, 0, 1, 16}, posted.Poster());
    listModel.Open();
    EXPECT_EQ(listModel.rows[0].list, VoiceRowList::Drums);
    EXPECT_TRUE(listModel.rows[0].checkEnabled);
    ASSERT_TRUE(listModel.PressOk());
    EXPECT_EQ(multi.Channel(0).FindMeta(kMobileProgramChange), 0);
}

TEST_F(VoiceSelectionModelTest, ThirtySevenVoicesShowThirtySixAfterTheMessage) {
    std::vector<MobileChanelData> voices;
    for (int v = 0; v < 37; ++v)
        voices.push_back(Voice(v, kMobileChannelMelody, 0, 100, 1));
    MobileData song = SongOf(std::move(voices));
    VoiceSelectionModel model(Request(song, 0, 32), posted.Poster());
    model.Open();
    // Row 35 is the thirty-sixth and holds the last voice shown; the message has already come when
    // Open returns.
    EXPECT_TRUE(model.rows[35].shown);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kTooManyVoicesToShow});
}

TEST_F(VoiceSelectionModelTest, MoreChecksThanTheLimitAreRefusedAndChangeNothing) {
    std::vector<MobileChanelData> voices;
    for (int v = 0; v < 5; ++v)
        voices.push_back(Voice(v, kMobileChannelMelody, 0, 100));
    MobileData song = SongOf(std::move(voices));
    // Leaves the first four of the five voices in use, so the model opens with four checks and one
    // more goes over the limit.
    song.LimitChannels(4, 1);
    VoiceSelectionModel model(Request(song, 1, 4), posted.Poster());
    model.Open();
    EXPECT_EQ(model.CheckedCount(), 4);
    model.rows[4].checked = true;
    EXPECT_FALSE(model.PressOk());
    EXPECT_EQ(Boxes(), std::vector<std::string>{kTooManyVoicesChecked});
    // The refusal comes before anything is written, so the fifth voice stays switched off.
    EXPECT_EQ(song.Channel(4).used, 0);
    // Listen refuses alike and plays nothing.
    model.PressListen();
    EXPECT_FALSE(model.Listening());
    // The boxes add up: one from OK and one from Listen.
    EXPECT_EQ(Boxes().size(), 2u);
    // Taking one check away brings the count back to four, so voice 4 can replace voice 0.
    model.rows[0].checked = false;
    EXPECT_TRUE(model.PressOk());
    EXPECT_EQ(song.Channel(0).used, 0);
    EXPECT_EQ(song.Channel(4).used, 1);
}

TEST_F(VoiceSelectionModelTest, OkGivesTheTicksOfTheMeasuresAndRefusesAnEmptyRange) {
    MobileData song = SongOf({Voice(0, kMobileChannelMelody, 0, 100, 40)});
    VoiceSelectionModel model(Request(song, 0, 16), posted.Poster());
    model.Open();
    model.startMeasure = 3;
    model.endMeasure = 4;
    ASSERT_TRUE(model.PressOk());
    // Measures count from 1 and the end measure is included: measure 3 starts at 2 × 384 = 768
    // ticks and measure 4 ends at 4 × 384 = 1536.
    EXPECT_EQ(model.startTick, 768);
    EXPECT_EQ(model.endTick, 1536);
    // Start and end on the same measure are a valid range of one measure.
    model.endMeasure = 3;
    ASSERT_TRUE(model.PressOk());
    EXPECT_EQ((std::pair{model.startTick, model.endTick}),
              (std::pair<int64_t, int64_t>{2 * kMeasure, 3 * kMeasure}));
    // The end just before the start would be an empty ringtone.
    model.endMeasure = 2;
    EXPECT_FALSE(model.PressOk());
    EXPECT_EQ(Boxes(), std::vector<std::string>{kWrongVoiceRange});
}

TEST_F(VoiceSelectionModelTest, ListenPlaysTheCheckedVoicesAndTheCaptionFollows) {
    MobileData song =
        SongOf({Voice(0, kMobileChannelMelody, 5, 100, 2), Voice(1, kMobileChannelMelody, 7, 100, 2)});
    VoiceSelectionModel model(Request(song, 0, 16), posted.Poster());
    model.Open();
    // With nothing checked Listen does nothing.
    model.rows[0].checked = model.rows[1].checked = false;
    model.PressListen();
    EXPECT_FALSE(model.Listening());
    EXPECT_EQ(model.ListenCaption(), kListenCaption);
    EXPECT_TRUE(platform.midiOut.Messages().empty());

    // A preview that ends by itself: the end comes on the player's thread and reaches the caption
    // only through the interface thread.
    model.rows[1].checked = true;
    model.PressListen();
    EXPECT_EQ(model.ListenCaption(), kListenStopCaption);
    // The preview ends on another thread, so the test waits for both signs, playing over and one
    // task posted, before it looks at the caption.
    ASSERT_TRUE(Eventually([&] { return !model.Listening() && posted.Size() == 1; }));
    EXPECT_EQ(model.ListenCaption(), kListenStopCaption);
    posted.RunAll();
    EXPECT_EQ(model.ListenCaption(), kListenCaption);
    // The player must be idle before the recorded messages are read, or the list could still be
    // growing.
    ASSERT_TRUE(Eventually([] { return TheMusicPlayer().idle.load() == 1; }));
    // Only the checked voice's program 7 is sent, not the 5 of voice 0. It goes out on channel 0
    // although the voice's index is 1, unlike the track-list song in the next test.
    EXPECT_EQ(ProgramChanges(), (std::vector<std::vector<uint8_t>>{{0xC0, 7}}));

    // A preview stopped by the key says so, and no end is posted for it. It plays only while this
    // thread waits, so it is still playing when the key stops it.
    song.tempo = kSlowTempo;
    for (int i = 0; i < 150; ++i)
        song.Channel(1).AppendNote(kQuarter, 60, kQuarter, 90);
    // The song grew after Open, so the model's measure count and end are out of date and must be
    // raised for the preview to take in the new notes.
    model.endMeasure = model.measures = song.MeasureCount();
    VirtualClock::Hold hold(platform.clock);
    model.PressListen();
    ASSERT_TRUE(model.Listening());
    model.PressListen();
    EXPECT_FALSE(model.Listening());
    EXPECT_EQ(model.ListenCaption(), kListenStoppedCaption);
    // Joining first makes the check below sound: an end posted late by a worker would already be
    // in the queue.
    TheMusicPlayer().JoinWorkers();
    EXPECT_EQ(posted.Size(), 0u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(VoiceSelectionModelTest, ATrackListSongListensOnItsOwnChannels) {
    MultiMobileTrackData multi = SongOf<MultiMobileTrackData>({Voice(3, kMobileChannelMelody, 7, 100, 1)});
    VoiceSelectionModel model({&multi, &multi, 0, 1, 16}, posted.Poster());
    model.Open();
    model.PressListen();
    ASSERT_TRUE(Eventually([&] { return posted.Size() == 1; }));
    TheMusicPlayer().JoinWorkers();
    // The status byte 0xC3 carries channel 3, the index of the voice.
    EXPECT_EQ(ProgramChanges(), (std::vector<std::vector<uint8_t>>{{0xC3, 7}}));
}

TEST_F(VoiceSelectionModelTest, AdjustmentDoublesTheMelodyWithTheNeighbouringProgram) {
    // The neighbour is not simply the next number: 0 goes to 1, but 5 goes to 0 and 12 to 8.
    for (auto [program, doubled] : {std::pair{0, 1}, {5, 0}, {12, 8}}) {
        // A line of single high notes: the melody, and the only part that plays.
        MobileChanelData melody = Voice(0, kMobileChannelMelody, program, 100, 16);
        MobileData song = SongOf({std::move(melody)});
        // The index runs over metas too, so notes are picked out by type and only they get a pitch
        // from 72 to 75.
        for (int i = 0; i < song.Channel(0).EventCount(); ++i)
            if (IsMobileNote(song.Channel(0).Event(i)))
                song.Channel(0).Event(i).note = 72 + (i % 4);
        VoiceSelectionModel model(Request(song, 0, 16), posted.Poster());
        model.Open();
        model.rows[0].volume = 100;
        model.PressAdjust();
        // Stops here on failure, since the lines below use the second channel.
        ASSERT_EQ(song.ChannelCount(), 2) << program;
        const MobileChanelData& copy = song.Channel(1);
        EXPECT_EQ(copy.index, 1);
        EXPECT_EQ(copy.kind, kMobileChannelMelody);
        EXPECT_EQ(copy.used, 1);
        EXPECT_EQ(copy.FindMeta(kMobileProgramChange), doubled) << program;
        // The only voice's volume is raised to 127 first; the copy has 90 % of it.
        EXPECT_EQ(song.Channel(0).FindMeta(kMobileVolume), 127);
        // In whole numbers 127 × 90 / 100 = 114.
        EXPECT_EQ(copy.FindMeta(kMobileVolume), 127 * 90 / 100);
        EXPECT_TRUE(model.rows[1].shown);
        // The new voice already shows in the rows, without opening the model again.
        EXPECT_EQ(model.rows[1].choice, doubled);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(VoiceSelectionModelTest, AdjustmentIsRefusedWhilePlaying) {
    MobileData song = SongOf({Voice(0, kMobileChannelMelody, 0, 100, 400)});
    song.tempo = kSlowTempo;
    VoiceSelectionModel model(Request(song, 0, 16), posted.Poster());
    model.Open();
    // The preview plays only while this thread waits, so it is still playing at the adjustment.
    VirtualClock::Hold hold(platform.clock);
    model.PressListen();
    ASSERT_TRUE(model.Listening());
    model.PressAdjust();
    EXPECT_EQ(song.ChannelCount(), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{NumberedErrorText(1059)});
    // The second press stops the preview, so none is running when the model and the song go.
    model.PressListen();
}

TEST(VoiceDoublingTest, ACopyNeverTakesTheDrumChannelNorASixteenthVoice) {
    ChannelRoleAnalyzer analysis;
    // Channel 4 is the one marked as melody, so one copy is due for each call.
    analysis.used[4] = 1;
    analysis.role[4] = kRoleMelody;
    std::vector<MobileChanelData> voices;
    for (int ch = 0; ch < 9; ++ch)
        voices.push_back(Voice(ch, kMobileChannelMelody, 40, 100, 1));
    MobileData song = SongOf(std::move(voices));
    DoubleMainParts(song, analysis);
    ASSERT_EQ(song.ChannelCount(), 10);
    // The nine voices use the indexes 0 to 8. The next free one would be 9, the drum channel, so
    // the copy gets index 10 while it sits at position 9 of the song.
    EXPECT_EQ(song.Channel(9).index, 10);
    EXPECT_EQ(song.Channel(9).FindMeta(kMobileProgramChange), 41);

    // Fills the song from 10 to 16 channels with the indexes 11 to 16, leaving no place for a
    // copy.
    for (int ch = 11; song.ChannelCount() < 16; ++ch)
        song.AddChannel(ch, kMobileChannelMelody);
    DoubleMainParts(song, analysis);
    EXPECT_EQ(song.ChannelCount(), 16);
}

TEST(VoiceBalanceTest, EachVoiceReachesVelocity127AndTheVolumesFollow) {
    MobileData song =
        SongOf({Voice(0, kMobileChannelMelody, 0, 100, 2, 100), Voice(1, kMobileChannelMelody, 0, 127, 2, 23),
                // No notes: no velocity to scale by, its volume only follows the song's.
                Voice(2, kMobileChannelMelody, 0, 50, 0),
                // Volume 0 stays 0.
                Voice(3, kMobileChannelMelody, 0, 0, 2, 50)});
    BalanceVelocities(song);
    // Voice 2 is left out because it has no notes and so no velocity.
    for (int v : {0, 1, 3})
        EXPECT_EQ(song.Channel(v).MaxVelocity(), 127) << v;
    // 100 × 100/127 = 78, 127 × 23/127 = 23; then all × 127/78.
    EXPECT_EQ(song.Channel(0).FindMeta(kMobileVolume), 127);
    // Whole-number division gives 23 × 127 / 78 = 37, and 50 × 127 / 78 = 81 for the voice without
    // notes. The loudest voice, at 78, is the one that reaches 127 and sets the scale for the
    // others.
    EXPECT_EQ(song.Channel(1).FindMeta(kMobileVolume), 23 * 127 / 78);
    EXPECT_EQ(song.Channel(2).FindMeta(kMobileVolume), 50 * 127 / 78);
    EXPECT_EQ(song.Channel(3).FindMeta(kMobileVolume), 0);

    // A song whose volumes are all 0 and that has no notes is left alone.
    MobileData silent = SongOf({Voice(0, kMobileChannelMelody, 0, 0, 0)});
    // The loudest volume is the divisor of the last step, so a song where it is 0 cannot be
    // scaled.
    BalanceVelocities(silent);
    EXPECT_EQ(silent.Channel(0).FindMeta(kMobileVolume), 0);
}

} // namespace
} // namespace zep
