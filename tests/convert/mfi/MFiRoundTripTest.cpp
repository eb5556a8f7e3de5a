/*
 * Converts songs to files, saves them, reads them back and compares what would be heard. HeardIn
 * reduces a song to sorted notes plus its programs and volumes, so that the source and the result
 * can be compared even when voices have moved to other channels. ReadBack does the file half: it
 * serializes, saves, loads into a new object and converts that to a song. Steps that alter the
 * events, such as SetMasterVolume and SplitLongDeltas, are left to the tests and must come before
 * it.
 */
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/common/FileHelpers.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfi/MFiSongs.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace zep {
namespace {

using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

// Two melodies and a drum voice; velocities and volumes even, as the files keep them.
std::vector<std::vector<TrackRow>> Voices() {
    // The first voice is built to strain the one-byte times: its last note starts at 700, 308
    // ticks after the previous one ends at 392, and lasts 600, both beyond 255. The drum voice
    // sets neither program nor volume. Pitch 36 occurs only there, which a later test uses to
    // recognise drums.
    return {{MobileMetaRow(0, kMobileKindMark, 0), MobileMetaRow(0, kMobileTempo, 400000),
             MobileMetaRow(0, kMobileProgramChange, 5), MobileMetaRow(0, kMobileVolume, 100),
             MobileNoteRow(0, 60, 100, 96), MobileNoteRow(96, 64, 80, 48), MobileNoteRow(192, 67, 90, 200),
             MobileNoteRow(700, 70, 100, 600), MobileMetaRow(1300, kMobileEndOfTrack, 0)},
            {MobileMetaRow(0, kMobileKindMark, 0), MobileMetaRow(0, kMobileProgramChange, 100),
             MobileMetaRow(0, kMobileVolume, 80), MobileNoteRow(48, 72, 100, 48),
             MobileNoteRow(300, 50, 60, 96), MobileMetaRow(1300, kMobileEndOfTrack, 0)},
            {MobileMetaRow(0, kMobileKindMark, 1), MobileNoteRow(0, 36, 100, 24),
             MobileNoteRow(96, 36, 100, 24), MobileMetaRow(1300, kMobileEndOfTrack, 0)}};
}

// The defaulted comparison goes through the members in the order they are declared, so sorting is
// by tick first, then by note. Moving a member changes the order the tests below rely on.
struct Sounded {
    int64_t tick;
    int note;
    int duration;
    int velocity;
    bool drum;
    auto operator<=>(const Sounded&) const = default;
};

// Multisets keep duplicates but drop order, time and voice: two voices with the same program count
// twice, while a program that moved to another channel still matches.
struct Heard {
    std::vector<Sounded> notes;
    std::multiset<int> programs;
    std::multiset<int> volumes;
};

// Gathers all channels into one list. The drum flag comes from the kind of the voice, not from its
// channel number or its notes.
Heard HeardIn(const MobileData& song) {
    Heard heard;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        const MobileChanelData& voice = song.Channel(i);
        for (const TrackRow& row : test::VoiceRows(voice)) {
            if (row.type == kEventNote)
                heard.notes.push_back(
                    {row.tick, row.note, row.duration, row.value, voice.kind == kMobileChannelDrum});
            else if (row.type == kEventMeta && row.subType == kMobileProgramChange)
                heard.programs.insert(row.value);
            else if (row.type == kEventMeta && row.subType == kMobileVolume)
                heard.volumes.insert(row.value);
        }
    }
    // Without sorting, the list would follow the channel order, which a file may change.
    std::sort(heard.notes.begin(), heard.notes.end());
    return heard;
}

class MFiRoundTripTest : public ::testing::Test {
protected:
    test::TestPlatform platform;

    // Writes the image as it stands, so the file must have been serialized first. All saves in a
    // test use the same name; each is read before the next is written. EXPECT is used because
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    std::string Save(const MFiData& file) {
        const std::string path = (platform.folder / "song.mld").string();
        EXPECT_EQ(WriteBufferToFile(path, file.Image()), 1);
        return path;
    }
    // Writes the file out and reads it back, as the phone gets it.
    template <typename File, typename Song> void ReadBack(File& file, MFiModel model, Song& song) {
        // Serialize rebuilds the image that Save writes, so changes the test made to the events
        // reach the disk only through this call. The result of FromFile is not checked here; a
        // failed read shows up as missing notes in the caller's comparison.
        file.Serialize();
        File read;
        read.FromFile(Save(file), model);
        read.ToMobileData(song);
    }
};

TEST_F(MFiRoundTripTest, WhatIsWrittenReadsBack) {
    const std::vector<int> kinds = {kMobileChannelMelody, kMobileChannelMelody, kMobileChannelDrum};
    // The expected side is taken from the source song itself and never passes through a file.
    const Heard written = HeardIn(test::MobileSongOf(Voices(), kinds));
    for (MFiModel model : {kMFiDocomo16Voice, kMFiDocomo16VoiceF, kMFiPmd16Voice, kMFiPmdFourTracks}) {
        SCOPED_TRACE(model);
        MFiData file;
        file.FromMobileData(test::MobileSongOf(Voices(), kinds), model);
        // The master volume is set only for the two Docomo models; the PMD models go out without
        // it.
        if (model != kMFiPmd16Voice && model != kMFiPmdFourTracks)
            file.SetMasterVolume();
        file.SplitLongDeltas();
        MobileData song;
        ReadBack(file, model, song);
        Heard heard = HeardIn(song);
        EXPECT_EQ(heard.notes, written.notes);
        EXPECT_EQ(heard.programs, written.programs);
        EXPECT_EQ(heard.volumes, written.volumes);
    }
    // Checked once after the loop, which is enough because nothing clears the messages between
    // models.
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MFiRoundTripTest, ASongWithoutATempoReadsBackAtItsOwnTimes) {
    std::vector<std::vector<TrackRow>> voices = Voices();
    // Removes the only tempo row among the voices, so the files have to keep the note times
    // without one to go by.
    std::erase_if(voices[0],
                  [](const TrackRow& row) { return row.type == kEventMeta && row.subType == kMobileTempo; });
    const std::vector<int> kinds = {kMobileChannelMelody, kMobileChannelMelody, kMobileChannelDrum};
    const Heard written = HeardIn(test::MobileSongOf(voices, kinds));
    for (MFiModel model : {kMFiDocomo16Voice, kMFiPmd16Voice, kMFiPmdFourTracks}) {
        SCOPED_TRACE(model);
        MFiData file;
        file.FromMobileData(test::MobileSongOf(voices, kinds), model);
        MobileData song;
        ReadBack(file, model, song);
        // SplitLongDeltas is not called here, yet the late note at tick 700 must still come back
        // at its time and in full length.
        EXPECT_EQ(HeardIn(song).notes, written.notes);
    }
    MultiMobileTrackData many = test::MultiSongOf(voices, {0, 5, 9}, kinds);
    MFi16VoiceData file;
    file.FromMobileData(many, kMFiDocomo32Voice);
    MultiMobileTrackData song;
    ReadBack(file, kMFiDocomo32Voice, song);
    // Only start ticks are compared for the many-voice song. Its voice kinds are not filled in on
    // reading, so the drum flag would differ even when the notes are right. Both lists are in tick
    // order because HeardIn sorts.
    std::vector<int64_t> ticks;
    for (const Sounded& note : HeardIn(song).notes)
        ticks.push_back(note.tick);
    std::vector<int64_t> wanted;
    for (const Sounded& note : written.notes)
        wanted.push_back(note.tick);
    EXPECT_EQ(ticks, wanted);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MFiRoundTripTest, DrumsBeyondTheFirstTrackStayDrums) {
    // Six equal melody voices, of which the last is then replaced by a drum. At index 5 it lies
    // beyond the voices that the first track of a four-track file carries.
    std::vector<std::vector<TrackRow>> voices(6, {MobileMetaRow(0, kMobileTempo, 500000),
                                                  MobileNoteRow(0, 60, 100, 48),
                                                  MobileMetaRow(48, kMobileEndOfTrack, 0)});
    voices[5] = {MobileMetaRow(0, kMobileKindMark, 1), MobileNoteRow(0, 38, 100, 24),
                 MobileMetaRow(48, kMobileEndOfTrack, 0)};
    std::vector<int> kinds(6, kMobileChannelMelody);
    kinds[5] = kMobileChannelDrum;
    for (MFiModel model : {kMFiDocomo16Voice, kMFiPmdFourTracks, kMFiPmd16Voice}) {
        SCOPED_TRACE(model);
        MFiData file;
        file.FromMobileData(test::MobileSongOf(voices, kinds), model);
        MobileData song;
        ReadBack(file, model, song);
        std::vector<Sounded> drums;
        for (const Sounded& note : HeardIn(song).notes) {
            if (note.drum)
                drums.push_back(note);
        }
        // The list must hold this one hit and nothing else: a lost drum kind would leave it empty,
        // and a melody mistaken for a drum would add a note 60.
        EXPECT_EQ(drums, (std::vector<Sounded>{{0, 38, 24, 100, true}}));
    }
}

// PMD has sixteen channels and one of them is kept for drums, so at most fifteen melodies fit,
// whether or not the song has a drum voice.
TEST_F(MFiRoundTripTest, APmdMelodyNeverSoundsOnTheDrumChannel) {
    struct Case {
        const char* what;
        int melodies;
        bool drum;
        size_t melodyNotes;
        std::vector<std::string> messages;
    };
    // The first and third case lose one melody and say so once. The second fills all sixteen
    // channels exactly and stays silent.
    const std::vector<Case> cases = {
        {"sixteen melodies: the last has no channel left",
         16,
         false,
         15,
         {"MFiの変換でチャネル数が多すぎます。"}},
        {"fifteen melodies and a drum voice after them", 15, true, 15, {}},
        {"sixteen melodies and a drum voice: the drums keep their place",
         16,
         true,
         15,
         {"MFiの変換でチャネル数が多すぎます。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        std::vector<std::vector<TrackRow>> voices;
        std::vector<int> kinds;
        for (int i = 0; i < c.melodies; ++i) {
            // Voice i plays a single note, 50 + i, at tick i * 48. The pitch names the voice, and
            // the rising ticks make the sorted result follow the voice order.
            voices.push_back({MobileMetaRow(0, kMobileKindMark, 0), MobileNoteRow(i * 48, 50 + i, 100, 48)});
            kinds.push_back(kMobileChannelMelody);
        }
        // The drum voice is added last, so it only keeps its channel if the melodies before it
        // have left that channel free.
        if (c.drum) {
            voices.push_back({MobileMetaRow(0, kMobileKindMark, 1), MobileNoteRow(0, 38, 100, 24)});
            kinds.push_back(kMobileChannelDrum);
        }
        MFiData file;
        file.FromMobileData(test::MobileSongOf(voices, kinds), kMFiPmd16Voice);
        MobileData song;
        ReadBack(file, kMFiPmd16Voice, song);
        std::vector<int> melody;
        std::vector<int> drums;
        for (const Sounded& note : HeardIn(song).notes)
            (note.drum ? drums : melody).push_back(note.note);
        // Stops here on a wrong count. The loop then expects 50 to 64 without a gap, which shows
        // that the voice given up is the sixteenth, with note 65, and not one in the middle.
        ASSERT_EQ(melody.size(), c.melodyNotes);
        for (size_t i = 0; i < melody.size(); ++i)
            EXPECT_EQ(melody[i], 50 + static_cast<int>(i));
        EXPECT_EQ(drums, c.drum ? std::vector<int>{38} : std::vector<int>{});
        EXPECT_EQ(platform.messages.Texts(), c.messages);
    }
}

TEST_F(MFiRoundTripTest, SixteenVoiceFilesReadBackOnTheirChannels) {
    // The second argument gives each voice its channel: the melodies go to 0 and 5, the drums to
    // 9.
    MultiMobileTrackData source = test::MultiSongOf(
        Voices(), {0, 5, 9}, {kMobileChannelMelody, kMobileChannelMelody, kMobileChannelDrum});
    const Heard written = HeardIn(source);
    MFi16VoiceData file;
    file.FromMobileData(source, kMFiDocomo32Voice);
    file.SetMasterVolume();
    file.SplitLongDeltas();
    MultiMobileTrackData song;
    ReadBack(file, kMFiDocomo32Voice, song);
    // Reading yields all sixteen channels though only three are in use; asserted first because
    // channel 9 is accessed below.
    ASSERT_EQ(song.ChannelCount(), 16);
    Heard heard = HeardIn(song);
    // The voice kinds of a many-voice song stay unset: drums are channel 9.
    for (Sounded& note : heard.notes)
        note.drum = note.note == 36;
    // The drum flag was just set from pitch 36, so this comparison covers time, pitch, length and
    // velocity. That the drums really stand on channel 9 is shown separately by the two notes
    // counted there.
    EXPECT_EQ(heard.notes, written.notes);
    EXPECT_EQ(heard.programs, written.programs);
    EXPECT_EQ(test::NotesOf(test::VoiceRows(song.Channel(9))).size(), 2u);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MFiRoundTripTest, SixteenVoiceFilesKeepTwoVoicesOfOneChannelAndTellOfAChannelTheyCannotHold) {
    std::vector<std::vector<TrackRow>> voices = Voices();
    // Note 80 starts at tick 24, while note 60 of the first voice is still sounding until 96, so
    // the two voices overlap on the shared channel.
    voices.push_back({MobileMetaRow(0, kMobileKindMark, 0), MobileNoteRow(24, 80, 100, 24),
                      MobileMetaRow(1300, kMobileEndOfTrack, 0)});
    voices.push_back(voices.back());
    const std::vector<int> kinds = {kMobileChannelMelody, kMobileChannelMelody, kMobileChannelDrum,
                                    kMobileChannelMelody, kMobileChannelMelody};
    // The fourth voice shares channel 0 with the first; the fifth stands on a channel no file holds.
    MultiMobileTrackData source = test::MultiSongOf(voices, {0, 5, 9, 0, 17}, kinds);
    MFi16VoiceData file;
    file.FromMobileData(source, kMFiDocomo64Voice);
    // Checked before ReadBack, so the message is known to come from converting the song and not
    // from reading the file. The conversion goes on without the fifth voice's channel.
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"MFiのチャネルの指定に誤りがあります。"});
    MultiMobileTrackData song;
    ReadBack(file, kMFiDocomo64Voice, song);
    std::vector<int> channelZero;
    for (const TrackRow& row : test::NotesOf(test::VoiceRows(song.Channel(0))))
        channelZero.push_back(row.note);
    std::sort(channelZero.begin(), channelZero.end());
    // Four notes of the first voice plus the 80 of the fourth. The fifth voice has the same note,
    // so a second 80 here would mean that it had been moved to channel 0. Pitches are sorted
    // because the order of overlapping voices does not matter to this test.
    EXPECT_EQ(channelZero, (std::vector<int>{60, 64, 67, 70, 80}));
}

TEST_F(MFiRoundTripTest, Docomo4VoiceKeepsMelodyNotes45To107AndReadsVelocity100) {
    // Two notes sit exactly on the limits and two lie outside. The four velocities all differ, so
    // none of them can come back as 100 by chance.
    MobileData source =
        test::MobileSongOf({{MobileMetaRow(0, kMobileTempo, 500000), MobileNoteRow(0, 45, 40, 48),
                             MobileNoteRow(48, 107, 60, 48), MobileNoteRow(96, 30, 80, 48),
                             MobileNoteRow(144, 110, 20, 48), MobileMetaRow(192, kMobileEndOfTrack, 0)}});
    MFiData file;
    file.FromMobileData(source, kMFiDocomo4Voice);
    file.SetMasterVolume();
    MobileData song;
    ReadBack(file, kMFiDocomo4Voice, song);
    // Notes out of range are moved by whole octaves until they fit: 30 rises past 42, still below
    // 45, to 54, and 110 drops once to 98. Times and lengths stay as they were, and each velocity
    // reads as 100.
    EXPECT_EQ(test::NotesOf(test::VoiceRows(song.Channel(0))),
              (std::vector<TrackRow>{MobileNoteRow(0, 45, 100, 48), MobileNoteRow(48, 107, 100, 48),
                                     MobileNoteRow(96, 54, 100, 48), MobileNoteRow(144, 98, 100, 48)}));
}

} // namespace
} // namespace zep
