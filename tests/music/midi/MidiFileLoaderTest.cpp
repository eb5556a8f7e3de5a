/*
 * Builds small Standard MIDI Files byte by byte, writes them into the folder of a TestPlatform and
 * checks what a MidiFileLoader constructed on that path holds afterwards. The byte constants feed
 * Write, whose returned path goes to the loader, so the platform object has to exist first.
 * Failures are expected as an empty loader plus texts collected in platform.messages, not as
 * exceptions, so the message list is compared along with the loader's fields. Loaded songs are
 * also carried on into saving, merging to format 0 and splitting back.
 */
#include "music/midi/MidiFileLoader.h"
#include "music/common/FileHelpers.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::Bytes;
using test::Join;
using test::SmfHeaderBytes;
using test::TextBytes;
using test::TrackChunk;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Track 0 "Piano" on channel 0, track 1 "Bass" on channel 1.
const Bytes kNamedTracks = Join({
    SmfHeaderBytes(1, 2, 96),
    TrackChunk(Join({test::kFullVolumeEvent,
                     {0x00, 0xFF, 0x03, 0x05},
                     TextBytes("Piano"),
                     {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40},
                     test::kEndEvent})),
    TrackChunk(Join({{0x00, 0xFF, 0x03, 0x04},
                     TextBytes("Bass"),
                     {0x00, 0x91, 0x24, 0x64, 0x60, 0x81, 0x24, 0x40},
                     test::kEndEvent})),
});

// The note is on channel 2 (status bytes 0x92 and 0x82) although the file has a single track, so a
// mix-up of channel and track index shows when the file is split.
const Bytes kFormatZero =
    Join({SmfHeaderBytes(0, 1, 96),
          TrackChunk(Join(
              {test::kFullVolumeEvent, {0x00, 0x92, 0x3C, 0x64, 0x60, 0x82, 0x3C, 0x40}, test::kEndEvent}))});

// The path depends only on the platform's folder and the name, so loaders sharing one platform
// need distinct names or the later file would replace the earlier.
std::string Write(const test::TestPlatform& platform, const std::string& name, const Bytes& bytes) {
    auto path = platform.folder / name;
    test::WriteBytes(path, bytes);
    return path.string();
}

TEST(MidiFileLoaderTest, HoldsEitherFormatAsAFormatOneSong) {
    test::TestPlatform platform;
    MidiFileLoader one(Write(platform, "one.mid", kNamedTracks));
    EXPECT_EQ(one.fileSize, static_cast<int>(kNamedTracks.size()));
    // Asserted, not merely expected, because the lines below dereference the song and a failed
    // load leaves it null.
    ASSERT_NE(one.f1Song, nullptr);
    EXPECT_EQ(one.f1Song->trackCount, 2);
    EXPECT_EQ(one.fileFormat, 1);
    EXPECT_EQ(one.currentFormat, 1);
    EXPECT_EQ(one.bytes, kNamedTracks);

    MidiFileLoader zero(Write(platform, "zero.mid", test::WithMacBinary(kFormatZero)));
    // The MacBinary wrapper puts 128 bytes in front. They count towards fileSize but must not hide
    // the MIDI header behind them.
    EXPECT_EQ(zero.fileSize, static_cast<int>(kFormatZero.size()) + 128);
    ASSERT_NE(zero.f1Song, nullptr);
    // Splitting format 0 yields 17 tracks, one ahead of the 16 for the channels, so the note of
    // channel 2 is found in tracks[3].
    EXPECT_EQ(zero.f1Song->trackCount, 17);
    EXPECT_EQ(zero.f1Song->tracks[3]->NoteCount(), 1);
    // After loading, fileFormat reports the 0 read from disk while currentFormat is 1, since the
    // split song has replaced the format-0 one.
    EXPECT_EQ(zero.fileFormat, 0);
    EXPECT_EQ(zero.currentFormat, 1);
    EXPECT_EQ(zero.f0Song, nullptr);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiFileLoaderTest, TracksWithoutEndOfTrackAtTheirEndAreSavedAsRead) {
    test::TestPlatform platform;
    // Track 0 has no End of Track; track 1 has one in front of its note.
    const Bytes file =
        Join({SmfHeaderBytes(1, 2, 96),
              TrackChunk(Join({test::kFullVolumeEvent, {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40}})),
              TrackChunk({0x00, 0xFF, 0x2F, 0x00, 0x10, 0x91, 0x24, 0x64, 0x60, 0x81, 0x24, 0x40})});
    MidiFileLoader loader(Write(platform, "open.mid", file));
    ASSERT_NE(loader.f1Song, nullptr);
    const std::string saved = (platform.folder / "saved.mid").string();
    ASSERT_EQ(loader.f1Song->SaveToFile(saved), 1);
    MidiF1Data back = MidiF1Data::FromFile(saved);
    ASSERT_EQ(back.trackCount, 2);
    // Only the note rows of track 0 are compared, with its length checked by EndTick below, so the
    // result does not depend on an end event being listed.
    EXPECT_THAT(test::RowsOfType(*back.tracks[0], kEventNote), ElementsAre(test::NoteRow(0, 0, 60, 100, 96)));
    // The early end at tick 0 is not kept. The note starts at 16 (delta 0x10) and its off follows
    // 96 ticks later (0x60), so the end lands on 16 + 96 = 112.
    EXPECT_THAT(test::TrackRows(*back.tracks[1]),
                ElementsAre(test::NoteRow(16, 1, 36, 100, 96), test::EndRow(112)));
    EXPECT_EQ(back.tracks[0]->EndTick(), 96);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiFileLoaderTest, AWarningComesOnceAFileWhenOpenedAndOnceWhenSaved) {
    test::TestPlatform platform;
    // A format-0 file of 50 system-exclusive messages of 300 bytes each.
    Bytes events;
    for (int k = 0; k < 50; ++k) {
        // 0x82 0x2C is a variable-length number: 2 * 128 + 44 = 300. That length includes the
        // closing F7, hence 299 filler bytes and then one more.
        Bytes message{0x00, 0xF0, 0x82, 0x2C}; // delta, F0, length 300
        message.resize(message.size() + 299, 0x11);
        message.push_back(0xF7);
        events = Join({events, message});
    }
    const Bytes file =
        Join({SmfHeaderBytes(0, 1, 96),
              TrackChunk(Join({events, {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40}, test::kEndEvent}))});
    const std::vector<std::string> once{"サイズが大きすぎるイベントが含まれています。",
                                        "MidiTrackData error."};
    MidiFileLoader loader(Write(platform, "long.mid", file));
    ASSERT_NE(loader.f1Song, nullptr);
    // Fifty oversized events yield each text just once, and loading still succeeds. The order of
    // the two texts is left open.
    EXPECT_THAT(platform.messages.Texts(), ::testing::UnorderedElementsAreArray(once));
    // Without clearing, the texts from loading would be counted again in the check after saving.
    platform.messages.Clear();
    EXPECT_EQ(loader.f1Song->SaveToFile((platform.folder / "saved.mid").string()), 1);
    EXPECT_THAT(platform.messages.Texts(), ::testing::UnorderedElementsAreArray(once));
}

TEST(MidiFileLoaderTest, RefusesWhatItCannotLoad) {
    struct Case {
        const char* name;
        Bytes file;
        std::vector<std::string> messages;
    };
    // The capacity case holds nothing but zero bytes yet expects the size message, so the size has
    // to be judged before the header. The broken track announces 256 bytes (0, 0, 1, 0) and
    // delivers none; the track's message must come before the song's, as the lists are compared in
    // order.
    const std::vector<Case> cases = {
        {"not MIDI", TextBytes("RIFF....WAVEfmt a sound, not a song"), {"Midiファイルではありません。"}},
        {"format 2",
         Join({SmfHeaderBytes(2, 1, 96), TrackChunk(test::kEndEvent)}),
         {"Midiファイルではありません。"}},
        {"too large",
         Bytes(kFileImageCapacity, 0),
         {"MidiFileLoaderでデータが大きすぎてロードできませんでした。"}},
        {"format 1 without tracks", SmfHeaderBytes(1, 0, 96), {"Midiファイルではありません。"}},
        // 25 frames a second of 40 ticks: no ticks per quarter note to convert by.
        {"format 1 in SMPTE time",
         Join({SmfHeaderBytes(1, 1, 0xE728), TrackChunk(Join({test::kFullVolumeEvent, test::kEndEvent}))}),
         {"This Format is not supported!"}},
        {"format 0 in SMPTE time",
         Join({SmfHeaderBytes(0, 1, 0xE728), TrackChunk(Join({test::kFullVolumeEvent, test::kEndEvent}))}),
         {"This Format is not supported!"}},
        {"format 0 with a broken track",
         Join({SmfHeaderBytes(0, 1, 96), TextBytes("MTrk"), {0, 0, 1, 0}}),
         {"MidiTrackData Internal Error", "MidiF0Dataで内部エラーが発生しました。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh platform per case keeps one case's messages out of the next comparison.
        test::TestPlatform platform;
        MidiFileLoader loader(Write(platform, "file.mid", c.file));
        EXPECT_EQ(loader.fileSize, 0);
        EXPECT_EQ(loader.f1Song, nullptr);
        EXPECT_EQ(loader.f0Song, nullptr);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
    }
    test::TestPlatform platform;
    const std::string missing = (platform.folder / "missing.mid").string();
    MidiFileLoader loader(missing);
    EXPECT_EQ(loader.fileSize, 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Midiファイルが開けませんでした。" + missing));
}

TEST(MidiFileLoaderTest, TheLargestFileThatLoads) {
    test::TestPlatform platform;
    // A format-1 file padded behind its track to one byte below the image capacity.
    Bytes file = kNamedTracks;
    // The header still says two tracks, so the zero padding must not be read as further ones. One
    // byte more would reach kFileImageCapacity, the size that the refusal cases expect to be
    // turned away.
    file.resize(kFileImageCapacity - 1, 0);
    MidiFileLoader loader(Write(platform, "large.mid", file));
    EXPECT_EQ(loader.fileSize, kFileImageCapacity - 1);
    ASSERT_NE(loader.f1Song, nullptr);
    EXPECT_EQ(loader.f1Song->trackCount, 2);
}

TEST(MidiFileLoaderTest, AWildcardAsksForTheFile) {
    test::TestPlatform platform;
    const std::string chosen = Write(platform, "chosen.mid", kNamedTracks);
    // One scripted answer serves the first wildcard loader only; the second finds none left and
    // counts as cancelled.
    platform.dialogs.ScriptChoice(chosen);
    MidiFileLoader loader("*.mid");
    EXPECT_EQ(loader.path, chosen);
    EXPECT_EQ(loader.f1Song->trackCount, 2);
    auto asked = platform.dialogs.Requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].request.filter, "指定種別のSMFファイル|*.mid|");
    EXPECT_EQ(asked[0].request.defaultExtension, "mid");

    // Cancelling is not an error: the loader stays empty and no message appears.
    MidiFileLoader cancelled("*.mid");
    EXPECT_EQ(cancelled.fileSize, 0);
    EXPECT_EQ(cancelled.f1Song, nullptr);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiFileLoaderTest, MergesToFormatZeroAndBack) {
    test::TestPlatform platform;
    MidiFileLoader loader(Write(platform, "named.mid", kNamedTracks));
    // Merging fills f0Song and empties f1Song, and converting back does the reverse, so a pointer
    // taken from the old song must not be used afterwards.
    loader.MergeToF0JoiningNames();
    EXPECT_EQ(loader.f1Song, nullptr);
    ASSERT_NE(loader.f0Song, nullptr);
    EXPECT_EQ(loader.f0Song->division, 96);
    std::string name;
    EXPECT_EQ(loader.f0Song->track->CopyMetaText(kMetaTrackName, name), 1);
    // Names are joined with the later track in front, the opposite of the order that events on
    // equal ticks get.
    EXPECT_EQ(name, "Bass / Piano");
    EXPECT_EQ(loader.f0Song->track->NoteCount(), 2);
    // Lower tracks come first on equal ticks.
    EXPECT_EQ(loader.f0Song->track->Event(loader.f0Song->track->FirstNoteIndex()).channel, 0);
    EXPECT_EQ(loader.currentFormat, 1);

    loader.ConvertF0ToF1();
    EXPECT_EQ(loader.f0Song, nullptr);
    ASSERT_NE(loader.f1Song, nullptr);
    // The split goes by channel, so a round trip does not restore the original two tracks.
    EXPECT_EQ(loader.f1Song->trackCount, 17);

    MidiFileLoader kept(Write(platform, "kept.mid", kNamedTracks));
    kept.MergeToF0(0);
    // Tracks with channel events lose their names.
    EXPECT_EQ(kept.f0Song->track->CopyMetaText(kMetaTrackName, name), 0);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());

    // The first MergeToF0 has used up the format-1 song, so this one finds nothing to merge. With
    // f0Song reset as well, the conversion back has no source either, which gives the second
    // message.
    kept.MergeToF0(1);
    kept.f0Song.reset();
    kept.ConvertF0ToF1();
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiFileLoaderで内部エラーが発生しました。",
                                                       "MidiFileLoaderで内部エラーが発生しました。"));
}

} // namespace
} // namespace zep
