/*
 * Checks the steps that shrink a whole song: fitting it to 16 channels, merging tracks, thinning
 * voices, turning bends into notes and tidying drums and controllers. SongOf builds a song from
 * short plans, the step changes it in place, and small helpers pull out the notes, channels or
 * first message to compare. Merging removes tracks, so track indexes used after a step refer to
 * the new order, and track counts are asserted before the tracks are read. Every test also asks
 * ReadsBackTheSame whether its resulting song survives being read back.
 */
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF1Data.h"
#include "support/ReadBack.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace zep {
namespace {

using test::BendRow;
using test::ControlRow;
using test::EndRow;
using test::MetaRow;
using test::NoteRow;
using test::ProgramRow;
using test::ReadsBackTheSame;
using test::TrackRow;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Bytes = std::vector<uint8_t>;

// An empty instrument means that the track gets no instrument name. The name matters, because it
// decides in the channel tests whether a part belongs to port B.
struct TrackPlan {
    std::string instrument;
    std::vector<TrackRow> rows;
};

// Tracks keep the order of the plans, so a plan's index is its track's index until a step merges
// something. The song takes ownership of each track.
MidiF1Data SongOf(const std::vector<TrackPlan>& plans) {
    MidiF1Data song(96);
    for (const TrackPlan& plan : plans) {
        auto track = std::make_unique<MidiF1TrackData>(
            MidiF1TrackData::FromTrack(test::MakeTrack(kTrackStateNotes, plan.rows)));
        if (!plan.instrument.empty())
            track->PrependMetaText(kMetaInstrumentName, plan.instrument);
        track->AppendEndOfTrackAt(0);
        song.AddTrack(std::move(track));
    }
    return song;
}

// A track playing one note on the channel.
TrackPlan Part(int channel, int program = 0, const std::string& instrument = "", int note = 60) {
    // The note's tick equals its channel number, so parts on different channels keep distinct
    // ticks and can be told apart after a merge.
    return {instrument,
            {ProgramRow(0, channel, program), NoteRow(channel, channel, note, 100, 10), EndRow(200)}};
}

// A conductor and a track for each channel not left free.
std::vector<TrackPlan> PortAParts(const std::vector<int>& skipped) {
    // The conductor has no channel events, so it uses up none of the 16 channels.
    std::vector<TrackPlan> parts{{"", {MetaRow(0, kMetaTempo, 500000)}}};
    for (int channel = 0; channel < 16; ++channel) {
        if (std::find(skipped.begin(), skipped.end(), channel) == skipped.end())
            parts.push_back(Part(channel));
    }
    return parts;
}

Bytes FirstMessage(const MidiTrackData& track) {
    const MidiEvent& event = track.Event(0);
    // An empty result stands for a track that does not begin with a SysEx, which lets a case
    // expect that no message was put in front.
    if (event.type != kEventSysEx)
        return {};
    // Only dataLength bytes belong to the message, so the copy goes by that and not by the size of
    // the buffer.
    return Bytes(event.data.begin(), event.data.begin() + event.dataLength);
}

std::vector<int> NotesOf(const MidiTrackData& track) {
    std::vector<int> notes;
    for (const TrackRow& row : test::RowsOfType(track, kEventNote))
        notes.push_back(row.note);
    return notes;
}

// A set holds each channel once, so comparing it with a single channel shows that no note was left
// on another.
std::set<int> ChannelsOfNotes(const MidiTrackData& track) {
    std::set<int> channels;
    for (const TrackRow& row : test::RowsOfType(track, kEventNote))
        channels.insert(row.channel);
    return channels;
}

TEST(RingtoneReductionsTest, TwentyChannelsFitIntoSixteenWithOneDrumTrack) {
    test::TestPlatform platform;
    std::vector<TrackPlan> plans{{"", {MetaRow(0, kMetaTempo, 500000)}}};
    // Programs a multiple of eight apart put each melodic part into a family of its own, so none
    // of these can merge with another.
    for (int channel = 0; channel < 16; ++channel)
        plans.push_back(channel == kDrumChannel ? TrackPlan{"", {NoteRow(0, 9, 36, 100, 10), EndRow(200)}}
                                                : Part(channel, channel * 8));
    // These parts reuse channels 0, 1, 2 and 9, but their names put them on port B, so they count
    // as four more channels. Programs 1, 9 and 17 share a family with 0, 8 and 16 on port A. Three
    // family merges and one drum merge bring 20 down to 16.
    plans.push_back(Part(0, 1, "SC-88 B Piano", 72));
    plans.push_back(Part(1, 9, "SC-88 B Strings", 72));
    plans.push_back(Part(2, 17, "SC-88 B Bass", 72));
    plans.push_back({"SC-88 B Drums", {NoteRow(50, 9, 38, 100, 10), EndRow(200)}});
    MidiF1Data song = SongOf(plans);
    int portB = 0;
    ASSERT_EQ(song.CountUsedChannels(portB), 20);

    song.FitTo16Channels();
    std::vector<int> drums;
    std::set<int> channels;
    for (int k = 0; k < song.trackCount; ++k) {
        if (song.IsDrumTrack(k) == 1)
            drums.push_back(k);
        int channel = song.tracks[k]->GetChannel();
        // A track without a channel, such as the conductor, must not take part in the check for
        // duplicates.
        if (channel != kNoChannel) {
            EXPECT_TRUE(channels.insert(channel).second) << "channel " << channel << " twice";
        }
    }
    // This has to stop the test on failure, because front() needs a non-empty list.
    ASSERT_EQ(drums.size(), 1u);
    const MidiF1TrackData& kit = *song.tracks[drums.front()];
    EXPECT_EQ(kit.GetChannel(), kDrumChannel);
    EXPECT_THAT(NotesOf(kit), ElementsAre(36, 38));
    EXPECT_THAT(ChannelsOfNotes(kit), ElementsAre(kDrumChannel));
    EXPECT_EQ(channels.size(), 16u);
    EXPECT_LE(song.CountUsedChannels(portB), 16);
    // The port B piano with program 1 went into the first melodic track, which keeps program 0.
    // Both notes lie on tick 0, and the one merged in comes first.
    EXPECT_EQ(song.tracks[1]->FirstProgram(), 0);
    EXPECT_THAT(NotesOf(*song.tracks[1]), ElementsAre(72, 60));
    EXPECT_TRUE(ReadsBackTheSame(song));
}

TEST(RingtoneReductionsTest, AssignChannels) {
    struct Case {
        const char* name;
        // Channels without a port A part, and so the only ones port B can move to.
        std::vector<int> portAChannelsFree;
        std::vector<TrackPlan> portB;
        std::vector<int> channels;
        Bytes firstMessage;
        // Channel 9 always plays drums, whatever the GS part says.
        int drums;
    };
    const Case cases[] = {
        {"port B keeps a free channel", {3}, {Part(3, 0, "SC-88 B Organ")}, {3}, {}, 0},
        {"port B moves to the lowest free channel", {5, 7}, {Part(3, 0, "SC-88 B Organ")}, {5}, {}, 0},
        {"two tracks take 14 and 15",
         {14, 15},
         {Part(0, 0, "SC-88 B Organ"), Part(1, 0, "SC-88 B Flute")},
         {14, 15},
         {},
         0},
        {"a drum track leaving channel 9 stays a drum part",
         {12},
         {{"SC-88 B Drums", {NoteRow(0, 9, 36, 100, 10), EndRow(200)}}},
         {12},
         {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1C, 0x15, 0x01, 0x0E, 0xF7},
         1},
        {"a melodic track moving onto channel 9 turns it into a normal part",
         {9},
         {Part(4, 0, "SC-88 B Organ")},
         {9},
         {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x10, 0x15, 0x00, 0x1B, 0xF7},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TrackPlan> plans = PortAParts(c.portAChannelsFree);
        // The port B parts are added behind the conductor and port A, so they start at this index.
        int firstPortB = static_cast<int>(plans.size());
        plans.insert(plans.end(), c.portB.begin(), c.portB.end());
        MidiF1Data song = SongOf(plans);
        int portB = 0;
        // With at most 16 channels in use, only the assignment of channels is needed. A song above
        // that would be merged first and blur what the case checks.
        ASSERT_LE(song.CountUsedChannels(portB), 16);

        song.FitTo16Channels();
        // The melodic parts all have program 0, so a merge by family would lower this count. Equal
        // counts show that nothing was merged.
        ASSERT_EQ(song.trackCount, static_cast<int>(plans.size()));
        std::vector<int> channels;
        for (int k = firstPortB; k < song.trackCount; ++k)
            channels.push_back(song.tracks[k]->GetChannel());
        // The first case keeps channel 3 because port A left it free. In the second it is taken,
        // and of 5 and 7 the lower is chosen. Where two parts move, they take 14 and 15 in track
        // order.
        EXPECT_EQ(channels, c.channels);
        // A message is expected only where a track changes between channel 9 and another one,
        // because the part on the new channel then needs a different mode.
        EXPECT_EQ(FirstMessage(*song.tracks[firstPortB]), c.firstMessage);
        EXPECT_EQ(song.IsDrumTrack(firstPortB), c.drums);
        EXPECT_TRUE(ReadsBackTheSame(song));
    }
}

TEST(RingtoneReductionsTest, MergeDrumTracksIntoTheOneOnChannelNine) {
    test::TestPlatform platform;
    MidiF1Data song = SongOf({{"", {MetaRow(0, kMetaTempo, 500000)}},
                              {"Kit A", {ProgramRow(0, 3, 0), NoteRow(0, 3, 36, 100, 10), EndRow(200)}},
                              {"Kit B", {ProgramRow(0, 9, 0), NoteRow(10, 9, 38, 100, 10), EndRow(200)}},
                              {"", {ProgramRow(0, 4, 0), NoteRow(15, 4, 60, 100, 10), EndRow(200)}},
                              {"Kit C", {ProgramRow(0, 5, 25), NoteRow(20, 5, 42, 100, 10), EndRow(200)}},
                              {"Kit D", {ProgramRow(0, 6, 26), NoteRow(30, 6, 46, 100, 10), EndRow(200)}}});
    // Channel 9 plays drums by itself, but 3, 5 and 6 become drum parts only through these
    // messages. Channel 4 gets none, so its track has to stay out of the merge.
    for (int channel : {3, 5, 6})
        song.tracks[0]->InsertGsRhythmPart(1, channel);
    EXPECT_EQ(song.MergeDrumTracks(), 1);
    // Four kits become one, which leaves the conductor, the kit and the melodic track. The kit
    // stands at index 1 because Kit A in front of it is gone.
    ASSERT_EQ(song.trackCount, 3);
    const MidiF1TrackData& kit = *song.tracks[1];
    EXPECT_THAT(NotesOf(kit), ElementsAre(36, 38, 42, 46));
    EXPECT_THAT(ChannelsOfNotes(kit), ElementsAre(kDrumChannel));
    // The end of track is the only meta event left, so the names of the kits are gone.
    EXPECT_THAT(test::RowsOfType(kit, kEventMeta), ElementsAre(EndRow(200)));
    EXPECT_THAT(NotesOf(*song.tracks[2]), ElementsAre(60));
    // Programs 25 and 26 both differ from 0, yet the merge goes ahead and reports it once.
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("異なるプログラムチェンジのドラムトラックを結合しようとしました。"));
    EXPECT_TRUE(ReadsBackTheSame(song));

    MidiF1Data noDrums = SongOf({Part(0), Part(1)});
    EXPECT_EQ(noDrums.MergeDrumTracks(), 0);
    // The message list still holds the one from the first song, so only the last entry is
    // compared.
    EXPECT_EQ(platform.messages.Texts().back(), "No drum track has been found!");
}

TEST(RingtoneReductionsTest, MergeSameNameTracks) {
    // Each call changes one property of an otherwise equal track, and the tick tells the notes
    // apart. Without bank the bank select is left out.
    auto strings = [](int channel, int program, int tick, bool bank = true) {
        std::vector<TrackRow> rows;
        if (bank)
            rows.push_back(ControlRow(0, channel, 0, 0));
        rows.push_back(ProgramRow(0, channel, program));
        rows.push_back(NoteRow(tick, channel, 60, 100, 5));
        rows.push_back(EndRow(200));
        return TrackPlan{"Strings", rows};
    };
    MidiF1Data song =
        SongOf({strings(4, 48, 0),
                strings(5, 48, 10),
                strings(6, 49, 20),
                strings(7, 48, 30),
                strings(8, 48, 40, false),
                strings(9, 48, 50),
                strings(2, 48, 60),
                {"Violin",
                 {ControlRow(0, 1, 0, 0), ProgramRow(0, 1, 48), NoteRow(70, 1, 60, 100, 5), EndRow(200)}}});
    // The 7 is a channel. The track on it matches the first one in name, bank and program and
    // stays separate only because of this list.
    const std::vector<int> leftAlone{7};
    EXPECT_EQ(song.MergeSameNameTracks(leftAlone), 1);
    // Channels 5 and 2 join the track on 4, the latter although tracks that do not match lie
    // between. Channel 6 has another program, 8 has no bank select, 9 plays drums and 1 has
    // another name, so of eight tracks six remain.
    ASSERT_EQ(song.trackCount, 6);
    EXPECT_EQ(test::RowsOfType(*song.tracks[0], kEventNote).size(), 3u);
    EXPECT_THAT(ChannelsOfNotes(*song.tracks[0]), ElementsAre(4));
    std::vector<int> channels;
    for (int k = 1; k < song.trackCount; ++k)
        channels.push_back(song.tracks[k]->GetChannel());
    EXPECT_THAT(channels, ElementsAre(6, 7, 8, 9, 1));
    EXPECT_TRUE(ReadsBackTheSame(song));
}

TEST(RingtoneReductionsTest, MergeByProgramFamily) {
    MidiF1Data song = SongOf(
        {{"", {MetaRow(0, kMetaTempo, 500000)}},
         {"",
          {ControlRow(0, 0, 0, 1), ControlRow(0, 0, 32, 2), ProgramRow(0, 0, 0), NoteRow(10, 0, 60, 100, 5),
           EndRow(200)}},
         {"", {ProgramRow(0, 1, 3), NoteRow(20, 1, 62, 100, 5), NoteRow(30, 1, 64, 100, 5), EndRow(200)}},
         {"", {ProgramRow(0, 2, 40), ControlRow(0, 2, 0, 1), NoteRow(40, 2, 67, 100, 5), EndRow(200)}},
         {"", {ProgramRow(0, 9, 0), NoteRow(50, 9, 36, 100, 5), EndRow(200)}}});
    // Programs 0 and 3 lie in the same family of eight. The merged track keeps channel 0 of the
    // first one but takes program 3, which belongs to the track with two notes against one.
    EXPECT_EQ(song.MergeByProgramFamily(), 1);
    ASSERT_EQ(song.trackCount, 4);
    EXPECT_THAT(test::TrackRows(*song.tracks[1]),
                ElementsAre(ProgramRow(0, 0, 3), NoteRow(10, 0, 60, 100, 5), NoteRow(20, 0, 62, 100, 5),
                            NoteRow(30, 0, 64, 100, 5), EndRow(200)));
    // The bank select is removed even from a track that had no partner to merge with.
    EXPECT_THAT(test::TrackRows(*song.tracks[2]),
                ElementsAre(ProgramRow(0, 2, 40), NoteRow(40, 2, 67, 100, 5), EndRow(200)));
    // The drum track also has program 0 but must not join the family of the melodic tracks.
    EXPECT_EQ(song.tracks[3]->GetChannel(), kDrumChannel);
    EXPECT_TRUE(ReadsBackTheSame(song));
}

TEST(RingtoneReductionsTest, MergeTracksIntoTheFirstListed) {
    MidiF1Data song = SongOf({Part(0), Part(1), Part(2), {"", {NoteRow(5, 3, 62, 100, 50), EndRow(200)}}});
    // The higher index is listed first on purpose: the merged track still stands at index 1, and
    // the note from channel 3 is moved to channel 1.
    const std::vector<int> listed{3, 1};
    EXPECT_EQ(song.MergeTracks(listed, 1), 1);
    ASSERT_EQ(song.trackCount, 3);
    EXPECT_THAT(ChannelsOfNotes(*song.tracks[1]), ElementsAre(1));
    EXPECT_EQ(test::RowsOfType(*song.tracks[1], kEventNote).size(), 2u);
    EXPECT_EQ(song.tracks[2]->GetChannel(), 2);
    EXPECT_TRUE(ReadsBackTheSame(song));
}

TEST(RingtoneReductionsTest, ThinToVoices) {
    test::TestPlatform platform;
    MidiF1Data song = SongOf({{"", {MetaRow(0, kMetaTempo, 500000), EndRow(96)}},
                              {"", {NoteRow(0, 0, 60, 100, 96), EndRow(96)}},
                              {"", {NoteRow(0, 1, 64, 100, 96), NoteRow(96, 1, 65, 100, 96), EndRow(192)}},
                              {"", {NoteRow(0, 2, 67, 100, 96), EndRow(96)}}});
    song.tracks[1]->PrependMetaText(kMetaTrackName, "Piano");

    // A limit of 0 is refused with a message and leaves the song as it was, so the same song can
    // be used again below.
    EXPECT_EQ(song.ThinToVoices(0), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("０ボイスには間引けません。"));
    EXPECT_EQ(song.trackCount, 4);

    // With one voice the earlier track wins at tick 0, so 60 stays and 64 and 67 go, although they
    // are higher. The 60 has ended by 96, which frees the voice for the 65.
    EXPECT_EQ(song.ThinToVoices(1), 1);
    // The result has a fixed number of tracks, and one that lost its notes stays in place, empty.
    ASSERT_EQ(song.trackCount, kSplitTrackCount);
    EXPECT_THAT(test::RowsOfType(*song.tracks[1], kEventNote), ElementsAre(NoteRow(0, 0, 60, 100, 96)));
    EXPECT_THAT(test::RowsOfType(*song.tracks[2], kEventNote), ElementsAre(NoteRow(96, 1, 65, 100, 96)));
    EXPECT_THAT(test::RowsOfType(*song.tracks[3], kEventNote), IsEmpty());
    std::string name;
    EXPECT_EQ(song.tracks[1]->GetMetaText(kMetaTrackName, name), 1);
    EXPECT_EQ(name, "Piano");
    EXPECT_TRUE(ReadsBackTheSame(song));
}

TEST(RingtoneReductionsTest, BendsToNotesReadsEachTracksRange) {
    // The composer's delayed copy: a range of 12, then a fine tuning on the same controllers.
    MidiF1Data song =
        SongOf({{"",
                 {ControlRow(0, 10, 101, 0), ControlRow(0, 10, 100, 0), ControlRow(0, 10, 6, 12),
                  ControlRow(5, 10, 101, 0), ControlRow(5, 10, 100, 1), ControlRow(5, 10, 6, 56),
                  ControlRow(5, 10, 38, 0), NoteRow(10, 10, 60, 100, 96), BendRow(58, 10, 69, 42),
                  BendRow(106, 10, 64, 0), EndRow(106)}},
                {"", {NoteRow(0, 9, 36, 100, 96), BendRow(48, 9, 127, 127), EndRow(96)}}});
    // The bend at 58 is 69 * 128 + 42 = 8874, which is 682 above the centre of 8192. With a range
    // of 12 that makes 682 * 12 / 8192, or almost exactly one semitone. If the 56 of the fine
    // tuning were taken for a range, the result would be between four and five semitones.
    song.BendsToNotes();
    // The note is split at the bend, 48 ticks each side, and the second half is struck with
    // velocity 90. The return to the centre at 106 falls on the note's end and adds no third note.
    EXPECT_THAT(test::RowsOfType(*song.tracks[0], kEventNote),
                ElementsAre(NoteRow(10, 10, 60, 100, 48), NoteRow(58, 10, 61, 90, 48)));
    EXPECT_THAT(test::RowsOfType(*song.tracks[0], kEventPitchBend), IsEmpty());
    // Bends on the drum channel are left in place.
    EXPECT_EQ(test::RowsOfType(*song.tracks[1], kEventPitchBend).size(), 1u);
    EXPECT_TRUE(ReadsBackTheSame(song));
}

TEST(RingtoneReductionsTest, DrumChecks) {
    test::TestPlatform platform;
    MidiF1Data song = SongOf({{"",
                               {ProgramRow(0, 9, 5), NoteRow(0, 9, 30, 100, 10), NoteRow(0, 9, 50, 100, 10),
                                NoteRow(60, 9, 90, 100, 10), EndRow(100)}},
                              {"", {NoteRow(0, 0, 30, 100, 10), EndRow(100)}}});
    // With 0 the drums are corrected without any message. Notes on both sides of the range go to
    // 35, so 90 does not become 81, and the 30 on channel 0 stays since that track is no drum
    // track.
    EXPECT_EQ(song.CheckDrumTracks(0), 1);
    EXPECT_TRUE(platform.messages.Texts().empty());
    EXPECT_THAT(NotesOf(*song.tracks[0]), ElementsAre(35, 50, 35));
    EXPECT_THAT(NotesOf(*song.tracks[1]), ElementsAre(30));
    EXPECT_TRUE(ReadsBackTheSame(song));

    MidiF1Data reported = SongOf({{"", {ProgramRow(0, 9, 5), NoteRow(0, 9, 90, 100, 10), EndRow(100)}}});
    // The reporting variant names both changes, the range of the notes first and the program
    // change second.
    EXPECT_EQ(reported.CheckDrumTracksReport(), 1);
    EXPECT_THAT(
        platform.messages.Texts(),
        ElementsAre("Drum range is not within 35 to 81. Data is modified.",
                    "Program change is set to drum.(SysEx has been found that use channel other than 10.)"));
}

TEST(RingtoneReductionsTest, CutDrumOverlapsLeavesOtherTracksAlone) {
    MidiF1Data song = SongOf({{"", {NoteRow(0, 9, 50, 100, 50), NoteRow(20, 9, 50, 100, 10), EndRow(100)}},
                              {"", {NoteRow(0, 0, 60, 100, 50), NoteRow(20, 0, 60, 100, 10), EndRow(100)}}});
    song.CutDrumOverlaps();
    // The first note is cut to 20, the tick where the same drum is struck again, and the second
    // keeps its length.
    EXPECT_THAT(test::RowsOfType(*song.tracks[0], kEventNote),
                ElementsAre(NoteRow(0, 9, 50, 100, 20), NoteRow(20, 9, 50, 100, 10)));
    EXPECT_EQ(test::RowsOfType(*song.tracks[1], kEventNote).size(), 2u);
    // The melodic track still overlaps itself, so only the drums can read back the same.
    const MidiTrackData* drums[] = {song.tracks[0].get()};
    EXPECT_TRUE(ReadsBackTheSame(MidiF1Data::FromTracks(drums, song.division)));
}

TEST(RingtoneReductionsTest, RemoveRedundantControllersOnEveryTrack) {
    test::TestPlatform platform;
    MidiF1Data song = SongOf(
        {{"", {ControlRow(0, 0, 1, 0), ControlRow(10, 0, 1, 64), NoteRow(20, 0, 60, 100, 5), EndRow(40)}},
         {"", {ControlRow(0, 1, 91, 0), ControlRow(10, 1, 91, 64), NoteRow(20, 1, 60, 100, 5), EndRow(40)}}});
    // Neither track uses controller 7, so this list protects nothing here.
    const std::vector<int> keep{7};
    EXPECT_EQ(song.RemoveRedundantControllers(keep), 1);
    // Each track sets its controller twice before its only note, and one of the two settings goes.
    for (int k = 0; k < song.trackCount; ++k)
        EXPECT_EQ(test::RowsOfType(*song.tracks[k], kEventControlChange).size(), 1u);
    EXPECT_TRUE(ReadsBackTheSame(song));

    MidiF1Data raw;
    // Raw tracks are refused with 0 and a message.
    raw.state = kTrackStateRaw;
    EXPECT_EQ(raw.RemoveRedundantControllers(keep), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Internal error has been occured in MidiF1Data!"));
}

} // namespace
} // namespace zep
