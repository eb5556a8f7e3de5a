#include "convert/smaf/SmafTiming.h"
#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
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
    // Deltas in ticks at 96 a quarter and 500,000 us a quarter. Tempo and deltas change together:
    // the times in microseconds stay.
    for (const Case& c : {
             Case{{48, 48, 48, 96}, 500000, {48, 48, 48, 96}},
             Case{{24, 24, 24, 48}, 250000, {48, 48, 48, 96}},
             // A distance spread over two neighbours, as a writer that carries its rounding leaves
             // it, counts as their mean.
             Case{{46, 47, 46, 47, 46, 47}, 484375, {47, 49, 47, 49, 47, 49}},
             // A distance whose tempo is out of reach gives way to the next commonest.
             Case{{5, 5, 5, 60, 60}, 625000, {4, 4, 4, 48, 48}},
             // When none is in reach, the commonest is taken as a shorter or a longer note.
             Case{{5, 5, 5}, 416667, {6, 6, 6}},
             Case{{200, 200, 200}, 1041667, {96, 96, 96}},
             // No distance but 0: the deltas stay, at 500,000 us a quarter.
             Case{{0, 0}, 500000, {0, 0}},
         }) {
        std::vector<TrackRow> rows;
        int64_t tick = 0;
        for (int delta : c.deltas)
            rows.push_back(MobileNoteRow(tick += delta, 60, 100, 10, 0));
        MobileTrackData list = ListOf(rows);
        const int tempo = EstimateSmafTempo(list, 96, 500000.0 / 96);
        EXPECT_EQ(tempo, c.tempo) << c.deltas[0];
        EXPECT_GE(tempo, kSmafFastestTempo);
        EXPECT_LE(tempo, kSmafSlowestTempo);
        std::vector<int> deltas;
        for (int i = 0; i < list.EventCount(); ++i)
            deltas.push_back(list.Event(i).delta);
        EXPECT_EQ(deltas, c.rescaled) << c.deltas[0];
        // Lengths follow the tempo as the deltas do.
        EXPECT_EQ(list.Event(0).duration, static_cast<int>(std::lround(10 * 500000.0 / tempo)))
            << c.deltas[0];
    }
}

TEST_F(SmafTimingTest, WrittenFilesReadBackAtTheirTempo) {
    struct Case {
        int contentType;
        int tempo;
    };
    for (const Case& c : {Case{kSmafContent4Voice, 500000}, Case{kSmafContent16Voice, 500000},
                          Case{kSmafContent4Voice, 600000}, Case{kSmafContent16Voice, 400000},
                          Case{kSmafContent16Voice, 461538}, Case{kSmafContent4Voice, 750000}}) {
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
        // The eighth comes back as 48 ticks, so the tempo is what was written.
        EXPECT_NEAR(song.tempo, c.tempo, c.tempo * 0.005) << c.tempo;
        ASSERT_EQ(song.ChannelCount(), 2);
        std::vector<TrackRow> back = test::NotesOf(test::VoiceRows(song.Channel(0)));
        ASSERT_EQ(back.size(), notes.size());
        // Each note sounds at its tick and for its length, within the rounding of one 5-ms unit.
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(back[i].note, notes[i].note) << i;
            EXPECT_NEAR(back[i].tick, notes[i].tick, 1) << c.tempo << " " << i;
            EXPECT_NEAR(back[i].duration, notes[i].duration, 2) << c.tempo << " " << i;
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

TEST_F(SmafTimingTest, FortyVoiceFilesReadBackAtTheirTempo) {
    for (int contentType : {kSmafContentSingleVodafone, kSmafContentSingleAu}) {
        for (int tempo : {500000, 600000, 461538}) {
            SCOPED_TRACE(std::to_string(contentType) + " " + std::to_string(tempo));
            std::vector<TrackRow> notes;
            for (int i = 0; i < 16; ++i)
                notes.push_back(MobileNoteRow(48 * i, 60 + i % 12, 100, 40));
            MobileChanelData melody = test::MelodyVoice(5, notes);
            melody.InsertMeta(0, 0, kMobileTempo, tempo);
            SmafSingleTrackData written;
            written.FromMobileData(test::SongOfVoices({melody}), contentType);
            ASSERT_EQ(written.Serialize(contentType), 1);
            // As Convert reads it: split into four-channel tracks, then the tempo guessed.
            SmafSingleTrackData read;
            ASSERT_EQ(read.FromBytes(test::ImageOf(written)), 1);
            SmafData four;
            read.ToSmafData(four);
            MobileData song;
            four.ToMobileData(song);
            EXPECT_NEAR(song.tempo, tempo, tempo * 0.005);
            std::vector<TrackRow> back;
            for (int v = 0; v < song.ChannelCount(); ++v) {
                for (const TrackRow& row : test::NotesOf(test::VoiceRows(song.Channel(v))))
                    back.push_back(row);
            }
            ASSERT_EQ(back.size(), notes.size());
            for (size_t i = 0; i < notes.size(); ++i) {
                EXPECT_EQ(back[i].note, notes[i].note) << i;
                EXPECT_NEAR(back[i].tick, notes[i].tick, 1) << i;
            }
        }
    }
}

} // namespace
} // namespace zep
