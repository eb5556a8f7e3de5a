#include "convert/smaf/SmafTiming.h"
#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafData.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zep {
namespace {

using test::ListOf;
using test::ListRows;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

class SmafTimingTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

TEST_F(SmafTimingTest, TempoChangesTheUnitOnlyAfterItself) {
    // 120 beats a minute: a quarter of 96 ticks is 100 units of 5 ms; at 240 it is 50.
    MobileTrackData list =
        ListOf({MobileMetaRow(0, kMobileTempo, 500000), MobileNoteRow(0, 60, 100, 96, 0),
                MobileNoteRow(96, 62, 100, 96, 0), MobileMetaRow(192, kMobileTempo, 250000),
                MobileNoteRow(192, 64, 100, 96, 0), MobileMetaRow(288, kMobileEndOfTrack, 0)});
    ConvertTicksToSmafUnits(list, 96, nullptr, nullptr);
    EXPECT_EQ(ListRows(list),
              (std::vector<TrackRow>{MobileNoteRow(0, 60, 100, 100, 0), MobileNoteRow(100, 62, 100, 100, 0),
                                     MobileNoteRow(200, 64, 100, 50, 0),
                                     MobileMetaRow(250, kMobileEndOfTrack, 0)}));
}

TEST_F(SmafTimingTest, WithoutTempoTheUnitsCountSixtyBeatsAMinute) {
    MobileTrackData list = ListOf({MobileNoteRow(0, 60, 100, 1, 0), MobileNoteRow(96, 62, 100, 96, 0)});
    int64_t start = 96;
    int64_t stop = 97;
    ConvertTicksToSmafUnits(list, 96, &start, &stop);
    // A gate that comes to nothing still lasts one unit.
    EXPECT_EQ(ListRows(list),
              (std::vector<TrackRow>{MobileNoteRow(0, 60, 100, 2, 0), MobileNoteRow(200, 62, 100, 200, 0)}));
    EXPECT_EQ(start, 200);
    EXPECT_EQ(stop, 97);
}

// What each delta and gate leaves over is carried to the next, so a long ringtone keeps time: every
// note starts within a unit of where its ticks put it, and the gates add up to theirs within two.
TEST_F(SmafTimingTest, ALongSongDoesNotDriftFromItsTicks) {
    struct Case {
        int tempo; // 0: none, 60 beats a minute
        int bpm;
        int step; // ticks from note to note
    };
    for (const Case& c : {Case{0, 60, 7}, Case{461538, 130, 24}, Case{700000, 85, 10}}) {
        SCOPED_TRACE(c.bpm);
        std::vector<TrackRow> rows;
        if (c.tempo != 0)
            rows.push_back(MobileMetaRow(0, kMobileTempo, c.tempo));
        constexpr int kNotes = 1500;
        for (int i = 0; i < kNotes; ++i)
            rows.push_back(MobileNoteRow(int64_t{i} * c.step, 60 + i % 12, 100, c.step - 1, 0));
        MobileTrackData list = ListOf(rows);
        ConvertTicksToSmafUnits(list, 96, nullptr, nullptr);
        ASSERT_EQ(list.EventCount(), kNotes);
        const double ticksPerUnit = 96.0 * c.bpm / 12000.0;
        int64_t start = 0, gates = 0;
        int worstStart = 0, worstGates = 0;
        for (int i = 0; i < kNotes; ++i) {
            start += list.Event(i).delta;
            gates += list.Event(i).duration;
            const double exact = static_cast<double>(i) * c.step / ticksPerUnit;
            const double exactGates = static_cast<double>(i + 1) * (c.step - 1) / ticksPerUnit;
            worstStart = std::max(worstStart, static_cast<int>(std::ceil(std::abs(start - exact))));
            worstGates = std::max(worstGates, static_cast<int>(std::ceil(std::abs(gates - exactGates))));
        }
        EXPECT_LE(worstStart, 1);
        EXPECT_LE(worstGates, 2);
    }
}

TEST_F(SmafTimingTest, TemposBeyondWhatAMetaHoldsStayUsable) {
    for (int tempo : {0, 1, 999, 0x7FFFFFFF}) {
        MobileTrackData list =
            ListOf({MobileMetaRow(0, kMobileTempo, tempo), MobileNoteRow(96, 60, 100, 96, 0)});
        ConvertTicksToSmafUnits(list, 96, nullptr, nullptr);
        ASSERT_EQ(list.EventCount(), 1) << tempo;
        EXPECT_GE(list.Event(0).delta, 0) << tempo;
        EXPECT_GE(list.Event(0).duration, 1) << tempo;
    }
}

TEST_F(SmafTimingTest, EstimateTakesTheCommonestDistanceForAnEighth) {
    struct Case {
        std::vector<int> deltas;
        int tempo;
        std::vector<int> rescaled;
    };
    // The peak is the lower index of the fullest pair of neighbouring distances, so an eighth of 48
    // counts as 47. Tempo and deltas change together: the times in microseconds stay.
    for (const Case& c :
         {Case{{48, 48, 48, 96}, 489583, {49, 49, 49, 98}}, Case{{24, 24, 24, 48}, 239583, {50, 50, 50, 101}},
          // A peak whose tempo is out of reach is zeroed, but its pair keeps its neighbour,
          // so after 50 passes the estimate stays there.
          Case{{5, 5, 5, 60, 60}, 41666, {60, 60, 60, 720, 720}},
          // No distance but 0: the deltas stay, at 500,000 us a quarter.
          Case{{0, 0}, 500000, {0, 0}}}) {
        std::vector<TrackRow> rows;
        int64_t tick = 0;
        for (int delta : c.deltas)
            rows.push_back(MobileNoteRow(tick += delta, 60, 100, 10, 0));
        MobileTrackData list = ListOf(rows);
        EXPECT_EQ(EstimateSmafTempo(list, 96), c.tempo) << c.deltas[0];
        std::vector<int> deltas;
        for (int i = 0; i < list.EventCount(); ++i)
            deltas.push_back(list.Event(i).delta);
        EXPECT_EQ(deltas, c.rescaled) << c.deltas[0];
    }
}

TEST_F(SmafTimingTest, WrittenFilesReadBackAtTheirTempo) {
    struct Case {
        int contentType;
        int tempo;
    };
    for (const Case& c : {Case{kSmafContent4Voice, 500000}, Case{kSmafContent16Voice, 500000},
                          Case{kSmafContent4Voice, 600000}, Case{kSmafContent16Voice, 400000}}) {
        platform.messages.Clear();
        std::vector<TrackRow> notes;
        for (int i = 0; i < 16; ++i)
            notes.push_back(MobileNoteRow(48 * i, 60 + i % 12, 100, 40));
        MobileChanelData melody = test::MelodyVoice(5, notes);
        melody.InsertMeta(0, 0, kMobileTempo, c.tempo);
        MobileChanelData drums =
            test::VoiceOf({MobileMetaRow(0, kMobileKindMark, 1), MobileMetaRow(0, kMobileProgramChange, 38),
                           MobileNoteRow(0, 38, 100, 20), MobileNoteRow(96, 38, 100, 20),
                           MobileMetaRow(768, kMobileEndOfTrack, 0)},
                          1, kMobileChannelDrum);
        std::vector<uint8_t> file =
            test::SmafFileOf(test::SongOfVoices({melody, drums}, "曲"), c.contentType);

        SmafData read;
        ASSERT_EQ(read.FromBytes(file), 1);
        MobileData song;
        read.ToMobileData(song);
        EXPECT_EQ(song.resolution, 96);
        EXPECT_EQ(song.title, "曲");
        // The eighth comes back as about 48 ticks, so the tempo is about what was written (within 5 %).
        EXPECT_NEAR(song.tempo, c.tempo, c.tempo * 0.05) << c.tempo;
        ASSERT_EQ(song.ChannelCount(), 2);
        std::vector<TrackRow> back = test::NotesOf(test::VoiceRows(song.Channel(0)));
        ASSERT_EQ(back.size(), notes.size());
        // Each note sounds when it did, within 2 % and 10 ms (each delta read loses its fraction).
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(back[i].note, notes[i].note) << i;
            double was = static_cast<double>(notes[i].tick) * c.tempo / 96;
            EXPECT_NEAR(static_cast<double>(back[i].tick) * song.tempo / 96, was, 10000 + was / 50) << i;
        }
        // The drum voice plays its program again, as the notes of a drum voice do.
        std::vector<TrackRow> drumNotes = test::NotesOf(test::VoiceRows(song.Channel(1)));
        ASSERT_EQ(drumNotes.size(), 2u);
        EXPECT_EQ(drumNotes[0].note, 38);
        EXPECT_EQ(song.Channel(1).kind, kMobileChannelDrum);
        // The 4-voice phones hold no drum tone, which says so when the file is built.
        EXPECT_EQ(platform.messages.Texts(),
                  c.contentType == kSmafContent4Voice
                      ? std::vector<std::string>{"SmafChunkDataでエラーが発生しました。"}
                      : std::vector<std::string>{})
            << c.tempo;
    }
}

} // namespace
} // namespace zep
