/*
 * Converts songs to MFi files and reads MFi files back, checking which track and channel the notes
 * land in. Writing goes through FromMobileData and Serialize before the image is looked at;
 * reading goes through FromFile or FromBytes and then ToMobileData. MFiData fills its tracks in
 * channel order, while MFi16VoiceData keeps each channel at its own number, and the two accept
 * different models. Refusals and dropped channels are told by messages, which the test platform
 * collects.
 */
#include "convert/mfi/MFiData.h"
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiEventCodes.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/common/FileHelpers.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfi/MFiSongs.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::ListRows;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::NotesOf;
using test::TrackChunk;
using test::TrackRow;

// The tests compare the whole text, so it must stay the same as the notice the converter shows.
const std::string kTooManyTracks = "トラックの数が多すぎます。";

// A voice of one note of the pitch, ending after it.
std::vector<TrackRow> OneNote(int note) {
    return {MobileNoteRow(0, note, 100, 48), MobileMetaRow(48, kMobileEndOfTrack, 0)};
}

// Voice i plays the pitch 50 + i, so a pitch found in a track tells which voice it came from.
std::vector<std::vector<TrackRow>> Voices(int count) {
    std::vector<std::vector<TrackRow>> voices;
    for (int i = 0; i < count; ++i)
        voices.push_back(OneNote(50 + i));
    return voices;
}

// The channels of each track that carry notes.
std::vector<std::vector<int>> NoteChannels(const MFiData& file) {
    // With one note to a voice, the pitches in a track show which voices were placed there, in the
    // order of the track's events. An empty list is a track that was made but holds no notes.
    std::vector<std::vector<int>> channels;
    for (int k = 0; k < file.trackCount; ++k) {
        std::vector<int> used;
        for (const TrackRow& row : NotesOf(ListRows(file.tracks[k]->events)))
            used.push_back(row.note);
        channels.push_back(used);
    }
    return channels;
}

class MFiDataTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

TEST_F(MFiDataTest, ChannelsAreGroupedFourToATrack) {
    struct Case {
        const char* what;
        int voices;
        MFiModel model;
        std::vector<std::vector<int>> notes;
        std::vector<std::string> messages;
    };
    // Model 4 makes four tracks of up to four channels here, so the seventeenth voice, pitch 66,
    // finds no place, and five voices leave two tracks empty. Model 1 has one track and drops the
    // fifth voice. The conversion returns 1 in these cases too, so a caller learns of a dropped
    // voice from the message and not from the result.
    const std::vector<Case> cases = {
        {"five channels, model 4", 5, kMFiDocomo16Voice, {{50, 51, 52, 53}, {54}, {}, {}}, {}},
        {"seventeen channels, model 4",
         17,
         kMFiDocomo16Voice,
         {{50, 51, 52, 53}, {54, 55, 56, 57}, {58, 59, 60, 61}, {62, 63, 64, 65}},
         {kTooManyTracks}},
        {"five channels, model 1", 5, kMFiDocomo4Voice, {{50, 51, 52, 53}}, {kTooManyTracks}},
        {"one channel, model 4", 1, kMFiDocomo16Voice, {{50}, {}, {}, {}}, {}},
        {"seventeen melody channels, PMD: fifteen, as channel 9 is for drums",
         17,
         kMFiPmd16Voice,
         {{50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64}},
         {"MFiの変換でチャネル数が多すぎます。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        MobileData song = test::MobileSongOf(Voices(c.voices));
        MFiData file;
        EXPECT_EQ(file.FromMobileData(song, c.model), 1);
        EXPECT_EQ(NoteChannels(file), c.notes);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
        // Serialize comes before the image is looked at. Byte 12 of the image counts the empty
        // tracks too.
        file.Serialize();
        EXPECT_EQ(file.Image()[12], c.notes.size());
    }
}

TEST_F(MFiDataTest, UnusedChannelsAreLeftOutAndManyVoiceModelsRefused) {
    MobileData song = test::MobileSongOf(Voices(3));
    song.Channel(1).used = 0;
    MFiData file;
    file.FromMobileData(song, kMFiDocomo16Voice);
    EXPECT_EQ(NoteChannels(file), (std::vector<std::vector<int>>{{50, 52}, {}, {}, {}}));

    MFiData refused;
    // MFi16VoiceData takes this model; here it is refused with 0, a message and no tracks.
    EXPECT_EQ(refused.FromMobileData(song, kMFiDocomo32Voice), 0);
    EXPECT_EQ(refused.trackCount, 0);
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{"読み込んだファイルのボイス数が設定と一致していません。"}));
}

TEST_F(MFiDataTest, KindMarksOfAllTracksAreWrittenFromTrackZero) {
    std::vector<std::vector<TrackRow>> voices = Voices(6);
    voices[5].insert(voices[5].begin(), MobileMetaRow(0, kMobileKindMark, 1));
    voices[0].insert(voices[0].begin(), MobileMetaRow(0, kMobileKindMark, 0));
    MobileData song = test::MobileSongOf(voices);
    MFiData file;
    file.FromMobileData(song, kMFiDocomo16Voice);
    file.Serialize();
    // The last byte of an FF BA event is the channel times 8 plus the kind: channel 5 as drums is
    // 5 * 8 + 1 = 0x29. The channel is counted over the whole file, so one track can carry the
    // marks of the others.
    std::string image = test::HexOf(file.Image());
    // Channel 0 melody, then channel 5 (track 1, channel 1) drums.
    EXPECT_NE(image.find("00 FF BA 00 00 FF BA 29 00 FF D0 00"), std::string::npos) << image;
    EXPECT_EQ(test::MetasOf(ListRows(file.tracks[1]->events), kMobileKindMark).size(), 0u);
}

TEST_F(MFiDataTest, SixteenVoiceFilesKeepEachChannelInItsPlace) {
    MultiMobileTrackData song =
        test::MultiSongOf({OneNote(60),
                           {MobileMetaRow(0, kMobileVolume, 100), MobileNoteRow(0, 36, 100, 48),
                            MobileMetaRow(48, kMobileEndOfTrack, 0)},
                           OneNote(70),
                           OneNote(71)},
                          {2, 9, 13, 20}, {kMobileChannelMelody, kMobileChannelDrum});
    MFi16VoiceData file;
    EXPECT_EQ(file.FromMobileData(song, kMFiDocomo32Voice), 1);
    // Channel 20 is none a file holds: it is left out, and said so.
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"MFiのチャネルの指定に誤りがあります。"}));
    platform.messages.Clear();
    // A channel's number divided by 4 is its track and the remainder its channel there: 2 is track
    // 0 channel 2, 9 is track 2 channel 1, and 13 is track 3 channel 1. Track 1 stays empty and is
    // still counted in byte 12.
    EXPECT_EQ(NoteChannels(file), (std::vector<std::vector<int>>{{60}, {}, {36}, {70}}));
    EXPECT_EQ(file.tracks[0]->events.Event(0).channel, 2);
    EXPECT_EQ(file.tracks[2]->channelKinds[1], kMobileChannelDrum);
    EXPECT_EQ(ListRows(file.tracks[2]->events)[0], MobileMetaRow(0, kMobileProgramChange, 0, 1));
    file.Serialize();
    EXPECT_EQ(file.info->Chunk("vers")->Bytes(), "0300");
    EXPECT_EQ(file.Image()[12], 4);
    // The drum note on channel 9 is code 1 of track 2's channel 1.
    EXPECT_NE(test::HexOf(file.Image()).find("00 41 30 C8"), std::string::npos);

    MFi16VoiceData wrong;
    EXPECT_EQ(wrong.FromMobileData(song, kMFiDocomo16Voice), 0);
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"MFiDataでエラーが発生しました。"}));
}

TEST_F(MFiDataTest, TheHeaderTellsTheModelOfAReadFile) {
    const std::string info = test::InfoChunk("vers", "0200");
    // In 00 0F 30 C8 the note starts at once, 0F is channel 0 and code 15, which is pitch 45 + 15
    // = 60, 30 is the length of 48, and C8 holds the velocity read as 100. A note of the
    // four-voice model has no velocity byte, so in that case's track the second 30 already begins
    // the next event.
    const std::vector<uint8_t> track = TrackChunk("00 0F 30 C8 30 FF D0 01");
    const std::vector<uint8_t> empty = TrackChunk("");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        MFiModel model;
        int trackCount;
    };
    const std::vector<Case> cases = {
        {"melo with 4 in byte 12", test::FileBytes("melo", 4, info, {track, empty, empty, empty}),
         kMFiDocomo16Voice, 4},
        {"melo with 1 in byte 12", test::FileBytes("melo", 1, info, {TrackChunk("00 0F 30 30 FF DF 00")}),
         kMFiDocomo4Voice, 1},
        {"cmid with 4 in byte 12", test::FileBytes("cmid", 4, info, {track, empty, empty, empty}),
         kMFiPmdFourTracks, 4},
        {"cmid with 1 in byte 12", test::FileBytes("cmid", 1, info, {track}), kMFiPmdVers0200, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        const std::string path = (platform.folder / "read.mld").string();
        ASSERT_EQ(WriteBufferToFile(path, c.bytes), 1);
        MFiData file;
        // The model passed in differs from that of three of the four files, so the next check
        // shows that the header decides and not the caller.
        EXPECT_EQ(file.FromFile(path, kMFiDocomo4Voice), 1);
        EXPECT_EQ(file.model, c.model);
        EXPECT_EQ(file.trackCount, c.trackCount);
        MobileData song;
        file.ToMobileData(song);
        EXPECT_EQ(song.resolution, 96);
        ASSERT_GE(song.ChannelCount(), 1);
        // No tempo sets a timebase: the length of 0x30 stays 48 ticks.
        EXPECT_EQ(NotesOf(test::VoiceRows(song.Channel(0))),
                  (std::vector<TrackRow>{MobileNoteRow(0, 60, 100, 48)}));
        EXPECT_TRUE(platform.messages.Texts().empty());
    }

    // A failed read returns 0 and leaves the object without tracks or a header, so the header must
    // be checked for null before use.
    MFiData missing;
    EXPECT_EQ(missing.FromFile((platform.folder / "none.mld").string(), kMFiDocomo16Voice), 0);
    EXPECT_EQ(missing.trackCount, 0);
    EXPECT_EQ(missing.header, nullptr);
}

TEST_F(MFiDataTest, A16VoicePmdFileIsReadAfterItsNotice) {
    std::vector<uint8_t> bytes =
        test::FileBytes("cmid", 1, test::InfoChunk("vers", "0300"), {TrackChunk("00 0F 30 C8")});
    MFiData file;
    file.FromBytes(bytes);
    EXPECT_EQ(file.model, kMFiPmd16Voice);
    std::vector<MessageBoxRequest> shown = platform.messages.Shown();
    // Ends the test here if the count is wrong, as shown[0] might not exist.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "16ボイスPMDの読み込みは、サポートしていません。");
    MobileData song;
    file.ToMobileData(song);
    EXPECT_EQ(NotesOf(test::VoiceRows(song.Channel(0))),
              (std::vector<TrackRow>{MobileNoteRow(0, 60, 100, 48)}));
}

TEST_F(MFiDataTest, Channel9PlaysDrumsWithoutAnAssignment) {
    // Track 2, channel 1: code 11 reads as drum note 46 and is lowered by 10, unless "vers" is "0300".
    const std::vector<uint8_t> empty = TrackChunk("");
    // 4B is channel 1 with code 11. Counted from 35 as drums it is note 46; counted from 45 as
    // melody it is 56, which the assigned file below expects.
    const std::vector<uint8_t> drums = TrackChunk("00 4B 30 C8");
    for (const auto& [version, note] : std::vector<std::pair<std::string, int>>{{"0200", 36}, {"0300", 46}}) {
        SCOPED_TRACE(version);
        MFiData file;
        file.FromBytes(
            test::FileBytes("melo", 4, test::InfoChunk("vers", version), {empty, empty, drums, empty}));
        MobileData song;
        file.ToMobileData(song);
        ASSERT_EQ(song.ChannelCount(), 16);
        EXPECT_EQ(song.Channel(9).kind, kMobileChannelDrum);
        EXPECT_EQ(NotesOf(test::VoiceRows(song.Channel(9))),
                  (std::vector<TrackRow>{MobileNoteRow(0, note, 100, 48)}));
    }
    // An assignment of channel 9 as melody keeps the notes as they are.
    MFiData assigned;
    // The data byte 48 is 9 * 8 + 0, channel 9 as melody. The mark stands in track 0 but acts on a
    // channel of track 2.
    assigned.FromBytes(test::FileBytes("melo", 4, test::InfoChunk("vers", "0200"),
                                       {TrackChunk("00 FF BA 48"), empty, TrackChunk("00 4B 30 C8"), empty}));
    MobileData song;
    assigned.ToMobileData(song);
    EXPECT_EQ(song.Channel(9).kind, kMobileChannelMelody);
    EXPECT_EQ(NotesOf(test::VoiceRows(song.Channel(9))),
              (std::vector<TrackRow>{MobileNoteRow(0, 56, 100, 48)}));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

} // namespace
} // namespace zep
