/*
 * Tests a song held as several tracks: reading and writing format 1, splitting a one-track song by
 * channel and merging it back, and the queries and edits that span tracks. FromFile also accepts
 * format 0 and splits it, while FromBytes insists on format 1. As with a one-track song, writing
 * goes from notes to on/off to the raw image, but SaveToFile does this by itself and leaves the
 * song as it was. The song owns its tracks, and trackCount tells how many are in use. Edits can
 * renumber tracks, so an index is good until the next removal or regrouping.
 */
#include "music/midi/MidiF1Data.h"
#include "music/common/FileHelpers.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/SmfHeader.h"
#include "music/midi/SysEx.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::Bytes;
using test::ControlRow;
using test::EndRow;
using test::Join;
using test::MakeTrack;
using test::MetaRow;
using test::NoteRow;
using test::ProgramRow;
using test::SmfHeaderBytes;
using test::SysExRow;
using test::TextBytes;
using test::TrackChunk;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two tracks as the writer writes them: a conductor and a piano holding the master volume.
const Bytes kFormatOneSong = Join({
    SmfHeaderBytes(1, 2, 96),
    TrackChunk(Join({{0x00, 0xFF, 0x03, 0x04},
                     TextBytes("Tune"),                          // track name
                     {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, // tempo
                     {0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08},
                     test::kEndEvent})),
    TrackChunk(Join({test::kFullVolumeEvent,
                     {0x00, 0xC0, 0x00, 0x00, 0xB0, 0x07, 0x64},       // program, volume
                     {0x00, 0x90, 0x3C, 0x64, 0x00, 0x90, 0x40, 0x64}, // two notes
                     {0x60, 0x80, 0x40, 0x40, 0x00, 0x80, 0x3C, 0x40},
                     test::kEndEvent})), // note-offs, the later first
});

// The two steps must run in this order, and the song is used up by them: after success its tracks
// are gone. An empty result stands for a failure of either step.
Bytes Written(MidiF1Data& song) {
    if (song.NotesToOnOff() == 0 || song.Serialize() == 0)
        return {};
    auto image = song.Image();
    return Bytes(image.begin(), image.end());
}

// Builds a song with division 96 in the notes form, one track for each list of rows, in the same
// order. The rows are taken as they are, so a list without an EndRow makes a track without an end.
MidiF1Data SongOf(const std::vector<std::vector<TrackRow>>& tracks) {
    MidiF1Data song(96);
    for (const auto& rows : tracks)
        song.AddTrack(
            std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(MakeTrack(kTrackStateNotes, rows))));
    return song;
}

TEST(MidiF1DataTest, ReadsAndWritesBackByteForByte) {
    test::TestPlatform platform;
    for (bool macBinary : {false, true}) {
        SCOPED_TRACE(macBinary ? "with MacBinary" : "plain");
        const Bytes file = macBinary ? test::WithMacBinary(kFormatOneSong) : kFormatOneSong;
        MidiF1Data song = MidiF1Data::FromBytes(file);
        ASSERT_EQ(song.trackCount, 2);
        EXPECT_EQ(song.division, 96);
        EXPECT_EQ(Written(song), kFormatOneSong);
        // Serialize has given up the tracks, but chunkCount still tells how many the image holds.
        EXPECT_EQ(song.trackCount, 0);
        EXPECT_EQ(song.chunkCount, 2);

        const auto path = platform.folder / "one.mid";
        test::WriteBytes(path, file);
        MidiF1Data fromFile = MidiF1Data::FromFile(path.string());
        const auto saved = platform.folder / "saved.mid";
        // Saving goes through the raw image as well, yet the song is back in the notes form with
        // both tracks afterwards. Written leaves it raw.
        ASSERT_EQ(fromFile.SaveToFile(saved.string()), 1);
        EXPECT_EQ(test::ReadBytes(saved), kFormatOneSong);
        EXPECT_EQ(fromFile.state, kTrackStateNotes);
        EXPECT_EQ(fromFile.trackCount, 2);
    }
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

// Each known form can be saved and is left in place: an on/off song keeps its tracks, and a raw
// one stays raw.
TEST(MidiF1DataTest, SaveToFileFromEveryState) {
    test::TestPlatform platform;
    const auto path = platform.folder / "saved.mid";
    MidiF1Data song = MidiF1Data::FromBytes(kFormatOneSong);
    song.NotesToOnOff();
    ASSERT_EQ(song.SaveToFile(path.string()), 1);
    EXPECT_EQ(song.state, kTrackStateOnOff);
    EXPECT_EQ(song.trackCount, 2);
    ASSERT_EQ(song.Serialize(), 1);
    ASSERT_EQ(song.SaveToFile(path.string()), 1);
    EXPECT_EQ(test::ReadBytes(path), kFormatOneSong);
    EXPECT_EQ(song.state, kTrackStateRaw);
    // No known form has this number, so the save is refused with a message instead of writing a
    // wrong image.
    song.state = 7;
    EXPECT_EQ(song.SaveToFile(path.string()), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Internal error has been occured in MidiF1Data!"));
}

TEST(MidiF1DataTest, AHeaderOfSeventyTracksReadsThirtyTwo) {
    // One track more than a song can hold is enough for the error; with 70 announced, the first 32
    // are kept and the result is still a usable song.
    test::TestPlatform platform;
    Bytes file = SmfHeaderBytes(1, 70, 96);
    for (int k = 0; k < 70; ++k)
        file = Join({file, TrackChunk(Join({test::kFullVolumeEvent, test::kEndEvent}))});
    MidiF1Data song = MidiF1Data::FromBytes(file);
    EXPECT_EQ(song.trackCount, 32);
    EXPECT_EQ(song.state, kTrackStateNotes);
    ASSERT_FALSE(platform.messages.Texts().empty());
    // Each track carries a master volume, so a text about duplicates may follow. That is why the
    // first message alone is compared.
    EXPECT_EQ(platform.messages.Texts().front(), "Track Error");
}

TEST(MidiF1DataTest, FromFileSplitsAFormatZeroFileByChannel) {
    test::TestPlatform platform;
    const Bytes file =
        Join({SmfHeaderBytes(0, 1, 96), TrackChunk(Join({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                                                         {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
                                                         {0x00, 0x90, 0x3C, 0x64, 0x00, 0x99, 0x24, 0x64},
                                                         {0x30, 0x80, 0x3C, 0x40, 0x30, 0x89, 0x24, 0x40},
                                                         test::kEndEvent}))});
    const auto path = platform.folder / "zero.mid";
    test::WriteBytes(path, test::WithMacBinary(file));
    MidiF1Data song = MidiF1Data::FromFile(path.string());
    // The split always gives 17 tracks: one for what has no channel, then one for each of the 16
    // channels, with channel c in tracks[c + 1]. Empty channels get a track too, so that the index
    // can be worked out without a search.
    ASSERT_EQ(song.trackCount, 17);
    EXPECT_EQ(song.state, kTrackStateNotes);
    EXPECT_THAT(TrackRows(*song.tracks[0]), ElementsAre(MetaRow(0, kMetaTempo, 500000), EndRow(96)));
    // SysEx events go to the track of channel 0 and not to the tempo track. The missing master
    // volume is added there, ahead of the GM message.
    EXPECT_THAT(TrackRows(*song.tracks[1]),
                ElementsAre(TrackRow{0, kEventSysEx, kNoChannel, 0, 127, 0, kSysExMasterVolume},
                            SysExRow(0, kSysExGmSystemOn), NoteRow(0, 0, 60, 100, 48), EndRow(96)));
    EXPECT_THAT(TrackRows(*song.tracks[10]), ElementsAre(NoteRow(0, 9, 36, 100, 96), EndRow(96)));
    // The end stands at 96 in each track, the length of the whole song, even where the channel is
    // silent.
    EXPECT_THAT(TrackRows(*song.tracks[5]), ElementsAre(EndRow(96)));
    // A format-0 file is no error of the format-1 reader: it goes to the format-0 reader at once.
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("There is no master volume! 127 has been set!"));
}

TEST(MidiF1DataTest, NotesWithoutNoteOffLastToTheEndOfTheirTrackWithOneWarningAFile) {
    // Each note is held until the end of its own track. In the second track the end is at 0x30 +
    // 0x30 = 96, so the note from 0 lasts 96 ticks and the one from 48 lasts 48. Both tracks have
    // such notes, but the warning must not come once for each.
    test::TestPlatform platform;
    const Bytes file =
        Join({SmfHeaderBytes(1, 2, 96),
              TrackChunk(Join({test::kFullVolumeEvent, {0x00, 0x90, 0x3C, 0x64, 0x60, 0xFF, 0x2F, 0x00}})),
              TrackChunk({0x00, 0x91, 0x40, 0x64, 0x30, 0x91, 0x43, 0x64, 0x30, 0xFF, 0x2F, 0x00})});
    MidiF1Data song = MidiF1Data::FromBytes(file);
    ASSERT_EQ(song.trackCount, 2);
    EXPECT_THAT(test::RowsOfType(*song.tracks[0], kEventNote), ElementsAre(NoteRow(0, 0, 60, 100, 96)));
    EXPECT_THAT(test::RowsOfType(*song.tracks[1], kEventNote),
                ElementsAre(NoteRow(0, 1, 64, 100, 96), NoteRow(48, 1, 67, 100, 48)));
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("Notes without note-off have been ended with their track."));
}

TEST(MidiF1DataTest, HeaderErrorsLeaveARawSongWithoutTracks) {
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    // Format 0 is an error here because the bytes go straight to the format-1 reader; FromFile
    // would pass such a file on to the other reader.
    const std::vector<Case> cases = {
        {"format 0", Join({SmfHeaderBytes(0, 1, 96), TrackChunk(test::kEndEvent)}),
         "This file is not format 1 of midi."},
        {"format 2", Join({SmfHeaderBytes(2, 1, 96), TrackChunk(test::kEndEvent)}),
         "This file is not format 1 of midi."},
        {"not a MIDI file", TextBytes("just some text, long enough"), "This is not Midi file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestPlatform platform;
        MidiF1Data song = MidiF1Data::FromBytes(c.file);
        EXPECT_EQ(song.state, kTrackStateRaw);
        EXPECT_EQ(song.trackCount, 0);
        EXPECT_THAT(platform.messages.Texts(), ElementsAre(c.message));
    }
}

TEST(MidiF1DataTest, StepsOverChunksOfOtherKinds) {
    test::TestPlatform platform;
    // The foreign chunk stands between the two tracks and is passed over by its length. It does
    // not count towards the two announced tracks, otherwise the second would be lost.
    const Bytes file = Join({SmfHeaderBytes(1, 2, 96),
                             TrackChunk(Join({test::kFullVolumeEvent, test::kEndEvent})),
                             TextBytes("Xtra"),
                             {0, 0, 0, 2, 0xF0, 0xF7},
                             TrackChunk({0x00, 0xC5, 0x10, 0x00, 0xFF, 0x2F, 0x00})});
    MidiF1Data song = MidiF1Data::FromBytes(file);
    ASSERT_EQ(song.trackCount, 2);
    EXPECT_THAT(TrackRows(*song.tracks[1]), ElementsAre(ProgramRow(0, 5, 16), EndRow(0)));
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiF1DataTest, MasterVolumeIsAddedWhenMissingAndDuplicatesAreReported) {
    test::TestPlatform platform;
    const Bytes noVolume = Join({SmfHeaderBytes(1, 2, 96), TrackChunk(test::kEndEvent),
                                 TrackChunk({0x00, 0xC2, 0x01, 0x00, 0xFF, 0x2F, 0x00})});
    MidiF1Data song = MidiF1Data::FromBytes(noVolume);
    // The added volume goes into tracks[1]; tracks[0] still answers -1, which means that there is
    // none.
    EXPECT_EQ(song.tracks[1]->GetMasterVolume(), 127);
    EXPECT_EQ(song.tracks[0]->GetMasterVolume(), -1);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("There is no master volume! 127 has been set!"));
    platform.messages.Clear();

    // This reader leaves the song as the file has it, for callers who have to know that no volume
    // was set. It adds nothing and shows nothing.
    MidiF1Data kept = MidiF1Data::FromBytesKeepVolume(noVolume);
    EXPECT_EQ(kept.FindMasterVolume(), -1);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());

    song.tracks[0]->InsertMasterVolume(100);
    // Two tracks now hold a volume, 100 and 127. The one in the first track wins and the duplicate
    // is reported.
    EXPECT_EQ(song.FindMasterVolume(), 100);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("There are more than two master volume!"));
}

TEST(MidiF1DataTest, SerializeRefusesASongLargerThanTheImage) {
    test::TestPlatform platform;
    MidiF1Data song(96);
    for (int k = 0; k < 3; ++k) {
        auto track = std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes));
        // Each note becomes two events of four bytes, a one-byte delta and three bytes of message,
        // so a track takes about 240000 bytes. One track fits the image and two do not, so the
        // failure comes in the middle of the writing.
        for (int i = 0; i < 30000; ++i)
            track->AppendNote(k, 1, 60, 100, 1);
        track->AppendEndOfTrack();
        song.AddTrack(std::move(track));
    }
    ASSERT_EQ(song.NotesToOnOff(), 1);
    // The first track is written before the second overflows the image: it comes back whole.
    auto eventsOf = [](const MidiTrackData& track) {
        // Ticks are compared instead of deltas, so a track that came back with its events shifted
        // or reordered would differ.
        std::vector<std::array<int64_t, 5>> events;
        const std::vector<int64_t> ticks = track.Ticks();
        for (int i = 0; i < track.EventCount(); ++i) {
            const MidiEvent& event = track.Event(i);
            events.push_back({ticks[static_cast<size_t>(i)], event.type, event.channel, event.note, event.velocity});
        }
        return events;
    };
    const auto before = eventsOf(*song.tracks[0]);
    // A failed write must not cost the user the song: the form, the number of tracks and their
    // events have to be as before the call.
    EXPECT_EQ(song.Serialize(), 0);
    EXPECT_EQ(song.state, kTrackStateOnOff);
    EXPECT_EQ(song.trackCount, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(song.tracks[k]->state, kTrackStateOnOff);
        // 30000 notes give 60000 note-ons and note-offs, and the end of the track makes 60001.
        EXPECT_EQ(song.tracks[k]->EventCount(), 60001);
    }
    EXPECT_EQ(eventsOf(*song.tracks[0]), before);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Data is too large!"));
}

// A file of exactly `total` bytes: the master volume, a text that pads it, control changes and End
// of Track in one track; a format-1 file also has a second, short track at its end.
Bytes FileOfSize(int format, size_t total) {
    const Bytes lastTrack = TrackChunk({0x00, 0xC1, 0x05, 0x00, 0xFF, 0x2F, 0x00});
    Bytes controls;
    // These 81900 events of four bytes make 327600 bytes, which brings the file close to the size
    // wanted; the text fills the rest.
    for (int i = 0; i < 81900; ++i)
        controls.insert(controls.end(), {0x00, 0xB0, 0x07, 0x64});
    // The 8 is the tag and length of the track chunk, and the 4 is the text event before its
    // letters: delta, 0xFF, type and length. The length of the text is written as a single byte,
    // so total - fixed has to lie between 0 and 127. If kFileImageCapacity or an event above
    // changes, the number of control changes must be adjusted to keep it there.
    const size_t fixed = kSmfHeaderSize + 8 + test::kFullVolumeEvent.size() + 4 + controls.size() +
                         test::kEndEvent.size() + (format == 1 ? lastTrack.size() : 0);
    const Bytes text =
        Join({{0x00, 0xFF, 0x01, static_cast<uint8_t>(total - fixed)}, Bytes(total - fixed, 'a')});
    const Bytes first = TrackChunk(Join({test::kFullVolumeEvent, text, controls, test::kEndEvent}));
    Bytes file =
        Join({SmfHeaderBytes(format, format == 1 ? 2 : 1, 96), first, format == 1 ? lastTrack : Bytes{}});
    EXPECT_EQ(file.size(), total);
    return file;
}

// The state and the number of tracks of the song the format's reader makes of the bytes.
std::pair<int, int> ReadAs(int format, const Bytes& file) {
    // A one-track song has no track count, so a track that exists counts as 1 and none as 0. This
    // lets both formats be compared with the same pair.
    if (format == 0) {
        MidiF0Data song = MidiF0Data::FromBytes(file);
        return {song.state, song.track ? 1 : 0};
    }
    MidiF1Data song = MidiF1Data::FromBytes(file);
    return {song.state, song.trackCount};
}

// Bytes beyond the image would be read cut short, and a song written back without its last tracks.
TEST(MidiF1DataTest, FromBytesRefusesAFileLargerThanTheImageWhole) {
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        test::TestPlatform platform;
        // A file that fills the image to the last byte is accepted. The expected count format + 1
        // is one track for format 0 and two for format 1, whose short last track would be the
        // first to be cut off.
        EXPECT_EQ(ReadAs(format, FileOfSize(format, kFileImageCapacity)),
                  std::make_pair(kTrackStateNotes, format + 1));
        EXPECT_THAT(platform.messages.Texts(), IsEmpty());
        // One byte more and nothing is read at all: raw, no tracks and a single message.
        EXPECT_EQ(ReadAs(format, FileOfSize(format, kFileImageCapacity + 1)),
                  std::make_pair(kTrackStateRaw, 0));
        EXPECT_THAT(platform.messages.Texts(), ElementsAre("data size is too large!"));
    }
}

TEST(MidiF1DataTest, SplitAndMergeBetweenTheFormats) {
    test::TestPlatform platform;
    MidiF0Data one = MidiF0Data::WithStateAndDivision(kTrackStateNotes, 120);
    *one.track = MakeTrack(kTrackStateNotes, {MetaRow(0, kMetaTempo, 400000), NoteRow(0, 2, 60, 100, 10),
                                              NoteRow(5, 0, 62, 100, 10), EndRow(20)});
    // Channel 2 goes to tracks[3] and channel 0 to tracks[1], and both keep the end at 20. Unlike
    // reading from a file, this way adds no master volume, so no message about it is expected.
    MidiF1Data split = MidiF1Data::FromF0Data(one);
    EXPECT_EQ(split.division, 120);
    EXPECT_THAT(TrackRows(*split.tracks[3]), ElementsAre(NoteRow(0, 2, 60, 100, 10), EndRow(20)));
    EXPECT_THAT(TrackRows(*split.tracks[1]), ElementsAre(NoteRow(5, 0, 62, 100, 10), EndRow(20)));

    MidiF0Data merged;
    // Merging puts the events back by tick: channel 2 at 0 comes before channel 0 at 5, although
    // its track has the higher index. The ends of the 17 tracks become one.
    ASSERT_EQ(split.ToF0Data(merged), 1);
    EXPECT_EQ(merged.division, 120);
    EXPECT_THAT(TrackRows(*merged.track),
                ElementsAre(MetaRow(0, kMetaTempo, 400000), NoteRow(0, 2, 60, 100, 10),
                            NoteRow(5, 0, 62, 100, 10), EndRow(20)));

    MidiF1Data replaced = SongOf({{EndRow(0)}});
    // The old track and the old division of 96 are both replaced by what the split gives.
    ASSERT_EQ(replaced.ReplaceFromF0Data(one), 1);
    EXPECT_EQ(replaced.trackCount, 17);
    EXPECT_EQ(replaced.division, 120);

    // Splitting works on notes with durations. A song in the on/off form is refused with 0 and the
    // internal error.
    MidiF0Data raw = MidiF0Data::WithState(kTrackStateOnOff);
    EXPECT_EQ(split.SplitF0ByChannel(raw), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Internal error has been occured in MidiF1Data!"));
}

TEST(MidiF1DataTest, CollectTemposStopsAt512) {
    test::TestPlatform platform;
    std::vector<TrackRow> rows;
    // Two tracks with 300 tempos each make 600, more than the 512 that are collected.
    for (int i = 0; i < 300; ++i)
        rows.push_back(MetaRow(i * 10, kMetaTempo, 500000 + i));
    MidiF1Data song = SongOf({rows, rows});
    std::vector<TempoPoint> points;
    EXPECT_EQ(song.CollectTempos(points), 512);
    // The points stand track after track and are not sorted by tick: entry 300 is the first of the
    // second track, at tick 0 again. Entry 511 is that track's number 211, at tick 2110. Callers
    // who need them by time have to sort them.
    EXPECT_EQ(points[300], (TempoPoint{0, 500000}));
    EXPECT_EQ(points[511], (TempoPoint{2110, 500211}));
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("Too many tempo data have been found!"));
}

TEST(MidiF1DataTest, TrackEditsAcrossTheSong) {
    test::TestPlatform platform;
    MidiF1Data song = SongOf({{ControlRow(0, 3, 7, 1), ControlRow(50, 3, 7, 2), ControlRow(200, 3, 7, 3)},
                              {ControlRow(100, 4, 7, 1), ControlRow(384, 4, 7, 2), ControlRow(400, 4, 7, 3),
                               ControlRow(500, 4, 7, 4)},
                              {ProgramRow(0, 4, 1)},
                              {ProgramRow(0, 5, 1)}});
    // What lies before the cut is moved to 0 and kept, since later notes depend on these settings.
    // The event at 200 goes to 200 - 96 = 104.
    song.TrimTrackStart(0, 96);
    EXPECT_THAT(TrackRows(*song.tracks[0]),
                ElementsAre(ControlRow(0, 3, 7, 1), ControlRow(0, 3, 7, 2), ControlRow(104, 3, 7, 3)));
    // The event exactly at 384 stays and those after it go. An end is added at 384, although the
    // track had none.
    song.TruncateTrackAfter(1, 384);
    EXPECT_THAT(TrackRows(*song.tracks[1]),
                ElementsAre(ControlRow(100, 4, 7, 1), ControlRow(384, 4, 7, 2), EndRow(384)));
    // Tracks 1 and 2 both play on channel 4 and are removed. The track of channel 5 moves up from
    // index 3 to 1, and the slots after it are emptied.
    song.RemoveChannelTracks(4);
    ASSERT_EQ(song.trackCount, 2);
    EXPECT_EQ(song.tracks[1]->GetChannel(), 5);
    EXPECT_EQ(song.tracks[2], nullptr);
}

TEST(MidiF1DataTest, TrimTrackStartDropsOnOffNotes) {
    MidiF1Data song = SongOf({});
    auto track = std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromEvents(
        {test::EventFromRow(test::OnRow(0, 0, 60)), test::EventFromRow(test::OffRow(40, 0, 60))},
        kTrackStateOnOff));
    // The note-off is placed 40 ticks after the note-on by hand, so that the whole note lies
    // before the cut.
    track->Event(1).delta = 40;
    track->AppendEndOfTrackAt(100);
    song.AddTrack(std::move(track));
    song.TrimTrackStart(0, 96);
    // Notes before the cut are dropped, whereas control changes would be gathered at 0; moved
    // there, the note would sound at the start. The end was 100 ticks after the note-off, at 140,
    // and goes to 140 - 96 = 44.
    EXPECT_THAT(TrackRows(*song.tracks[0]), ElementsAre(EndRow(44)));
}

TEST(MidiF1DataTest, OneTrackPerChannel) {
    test::TestPlatform platform;
    MidiF1Data song = SongOf({{MetaRow(0, kMetaTempo, 500000), EndRow(0)},
                              {NoteRow(0, 0, 60, 100, 10), EndRow(10)},
                              {NoteRow(0, 9, 36, 100, 10), EndRow(10)}});
    // Here channel c is in tracks[c], without a separate track at the front, so the indexes differ
    // by one from those of a split.
    song.OneTrackPerChannel();
    ASSERT_EQ(song.trackCount, 16);
    EXPECT_THAT(TrackRows(*song.tracks[0]), ElementsAre(NoteRow(0, 0, 60, 100, 10), EndRow(10)));
    // The tempo has no channel and ends up in tracks[1]. Code that looks for tempos in the first
    // track would miss it after this call.
    EXPECT_THAT(TrackRows(*song.tracks[1]), ElementsAre(MetaRow(0, kMetaTempo, 500000), EndRow(0)));
    EXPECT_THAT(TrackRows(*song.tracks[9]), ElementsAre(NoteRow(0, 9, 36, 100, 10), EndRow(10)));
    EXPECT_THAT(TrackRows(*song.tracks[5]), ElementsAre(EndRow(0)));
}

TEST(MidiF1DataTest, TrackQueries) {
    test::TestPlatform platform;
    MidiF1Data song = SongOf({{MetaRow(0, kMetaTempo, 500000), EndRow(0)},
                              {ProgramRow(0, 3, 5), NoteRow(0, 3, 60, 100, 10), ProgramRow(5, 3, 5)},
                              {ProgramRow(0, 4, 5), NoteRow(0, 4, 60, 100, 10)},
                              {ProgramRow(0, 5, 6), ProgramRow(1, 5, 5)},
                              {NoteRow(0, 9, 36, 100, 10)}});
    song.tracks[0]->AppendTimeSignature(3, 2);
    // The code for 3/4 is 3 * 256 + 4 = 772. It is set by hand because FindTimeSignature is
    // expected to return this number, while the append takes the denominator as a power of two.
    song.tracks[0]->Event(song.tracks[0]->EventCount() - 1).value = 772;
    song.tracks[1]->PrependMetaText(kMetaInstrumentName, "Piano");
    song.tracks[2]->PrependMetaText(kMetaInstrumentName, "Piano");
    song.tracks[4]->PrependMetaText(kMetaInstrumentName, "SC-88 B Drums");

    // Tracks 1 and 2 use program 5 throughout, though on different channels. Track 3 also reaches
    // program 5 but has 6 before it, so it does not match, and a track without a program matches
    // no other. A track compared with itself gives 1 even then.
    EXPECT_EQ(song.TracksShareProgram(1, 2), 1);
    EXPECT_EQ(song.TracksShareProgram(3, 1), 0);
    EXPECT_EQ(song.TracksShareProgram(0, 1), 0);
    EXPECT_EQ(song.TracksShareProgram(0, 0), 1);
    EXPECT_EQ(song.ChannelHasNotes(4), 1);
    // Channel 5 has program changes but no notes, which does not count as played.
    EXPECT_EQ(song.ChannelHasNotes(5), 0);
    std::vector<std::string> names;
    EXPECT_EQ(song.CollectInstrumentNames(names), 3);
    // Equal names are listed once, so two tracks called "Piano" give one entry. The empty entry
    // comes from the tracks without a name and is counted in the 3.
    EXPECT_THAT(names, ElementsAre("", "Piano", "SC-88 B Drums"));
    int code = 0;
    EXPECT_EQ(song.FindTimeSignature(code), 1);
    EXPECT_EQ(code, 772);
    std::string text;
    EXPECT_EQ(song.FindMetaText(kMetaInstrumentName, text), 1);
    EXPECT_EQ(text, "Piano");
    // One name is removed; since two tracks were called "Piano", the search after it still finds
    // the other.
    EXPECT_EQ(song.RemoveMetaEvents(kMetaInstrumentName, 1), 1);
    EXPECT_EQ(song.FindMetaText(kMetaInstrumentName, text), 1);
    EXPECT_EQ(text, "Piano");

    song.MoveTrackToChannel(2, 7);
    EXPECT_EQ(song.tracks[2]->GetChannel(), 7);
    EXPECT_EQ(song.tracks[1]->GetChannel(), 3);
}

TEST(MidiF1DataTest, DrumTracks) {
    MidiF1Data song = SongOf({{MetaRow(0, kMetaTempo, 500000)},
                              {NoteRow(0, 9, 36, 100, 10)},
                              {NoteRow(0, 3, 36, 100, 10)},
                              {NoteRow(0, 4, 36, 100, 10)}});
    // The setting sits in the first track but concerns a channel, so asking about track 2 has to
    // take in messages from other tracks. The value 1 makes channel 3 a drum channel and 0 makes
    // channel 4 a melody channel.
    song.tracks[0]->InsertGsRhythmPart(1, 3);
    song.tracks[0]->InsertGsRhythmPart(0, 4);
    const MidiEvent& message = song.tracks[0]->Event(1);
    // The second byte, 0x0A, counts the ten bytes after it. The 0x16 before the closing byte is
    // the checksum over the address and the value: 0x40 + 0x14 + 0x15 + 0x01 = 0x6A, and 0x80 -
    // 0x6A = 0x16.
    EXPECT_EQ(Bytes(message.data.begin(), message.data.begin() + message.dataLength),
              (Bytes{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x14, 0x15, 0x01, 0x16, 0xF7}));
    EXPECT_EQ(song.IsDrumTrack(0), 0);
    // Needs no message: its notes are on channel 9, the drum channel.
    EXPECT_EQ(song.IsDrumTrack(1), 1);
    EXPECT_EQ(song.IsDrumTrack(2), 1);
    EXPECT_EQ(song.IsDrumTrack(3), 0);
}

TEST(MidiF1DataTest, TrackNames) {
    test::TestPlatform platform;
    MidiF1Data song = SongOf({{MetaRow(0, kMetaTempo, 500000)},
                              {NoteRow(0, 2, 60, 100, 10)},
                              {NoteRow(0, 2, 62, 100, 10)},
                              {NoteRow(0, 3, 62, 100, 10)}});
    song.tracks[0]->PrependMetaText(kMetaTrackName, "Song");
    song.tracks[1]->PrependMetaText(kMetaTrackName, "First");
    song.tracks[3]->PrependMetaText(kMetaTrackName, "Bass");

    std::array<std::string, kSplitTrackCount> names;
    // Names are stored by channel and not by track index, with the last slot, 16, for tracks
    // without a channel. This lets them survive a regrouping of the tracks. Where two tracks share
    // a channel the later one decides, even if it has no name, and so "First" is lost.
    song.SaveTrackNames(names);
    EXPECT_EQ(names[16], "Song");
    EXPECT_EQ(names[2], ""); // the second track of channel 2 has no name
    EXPECT_EQ(names[3], "Bass");
    std::string text;
    // Saving also takes the names out of the tracks, so that RestoreTrackNames does not leave two
    // in one track.
    EXPECT_EQ(song.tracks[1]->GetMetaText(kMetaTrackName, text), 0);
    EXPECT_EQ(song.tracks[3]->GetMetaText(kMetaTrackName, text), 0);

    names[2] = "Strings";
    song.RestoreTrackNames(names);
    // Both tracks of channel 2 get the name stored for that channel, including the one that had
    // none before.
    for (auto [index, name] :
         std::vector<std::pair<int, std::string>>{{0, "Song"}, {1, "Strings"}, {2, "Strings"}, {3, "Bass"}}) {
        EXPECT_EQ(song.tracks[index]->GetMetaText(kMetaTrackName, text), 1);
        EXPECT_EQ(text, name);
    }

    song.KeepFirstTrackName();
    EXPECT_EQ(song.tracks[0]->GetMetaText(kMetaTrackName, text), 1);
    EXPECT_EQ(song.tracks[1]->GetMetaText(kMetaTrackName, text), 0);
    EXPECT_EQ(song.tracks[3]->GetMetaText(kMetaTrackName, text), 0);
}

TEST(MidiF1DataTest, CountUsedChannels) {
    MidiF1Data song = SongOf({{MetaRow(0, kMetaTempo, 500000)},
                              {NoteRow(0, 2, 60, 100, 10)},
                              {NoteRow(0, 2, 62, 100, 10)},
                              {NoteRow(0, 3, 62, 100, 10)}});
    int portB = 0;
    // Channels are counted and not tracks: the two tracks on channel 2 count once, channel 3 makes
    // 2, and the tempo track adds nothing.
    EXPECT_EQ(song.CountUsedChannels(portB), 2);
    EXPECT_EQ(portB, 0);
    song.tracks[2]->PrependMetaText(kMetaInstrumentName, "SC-88 B Bass");
    // The instrument name now puts one of the two tracks of channel 2 on the second port. The same
    // channel number there is a channel of its own, so the total goes from 2 to 3 and portB tells
    // that one of them is on that port.
    EXPECT_EQ(song.CountUsedChannels(portB), 3);
    EXPECT_EQ(portB, 1);
}

TEST(MidiF1TrackDataTest, IsMetaOnly) {
    EXPECT_EQ(MidiF1TrackData().IsMetaOnly(), 1);
    // A bare end of track does not make a track meta-only, though a track without events does
    // count. With a tempo before the end the answer is 1, and a program change makes it 0.
    EXPECT_EQ(MidiF1TrackData::FromTrack(MakeTrack(kTrackStateNotes, {EndRow(0)})).IsMetaOnly(), 0);
    EXPECT_EQ(MidiF1TrackData::FromTrack(MakeTrack(kTrackStateNotes, {MetaRow(0, kMetaTempo, 1), EndRow(0)}))
                  .IsMetaOnly(),
              1);
    EXPECT_EQ(MidiF1TrackData::FromTrack(MakeTrack(kTrackStateNotes, {ProgramRow(0, 0, 1), EndRow(0)}))
                  .IsMetaOnly(),
              0);
}

TEST(MidiF1TrackDataTest, ConstructorsClearTheBendRangeWarning) {
    // The answer to this first call is not checked, because it depends on what ran earlier in the
    // same process. The call makes sure that the warning counts as given; the next one must then
    // answer false.
    FirstBendRangeWarning();
    EXPECT_FALSE(FirstBendRangeWarning());
    // Making a track resets the flag, which is shared outside the object, so that a new track can
    // warn again.
    MidiF1TrackData track;
    EXPECT_TRUE(FirstBendRangeWarning());
}

TEST(MidiF1DataTest, ShowError) {
    test::TestPlatform platform;
    MidiF1Data::ShowError(kF1TrackError);
    MidiF1Data::ShowError(0x2000019);
    // This code has no text of its own and falls back to the general message of the class; the 1
    // given to the track class below does the same.
    MidiF1Data::ShowError(0x2000013);
    MidiF1TrackData::ShowError(0x2E00000C);
    MidiF1TrackData::ShowError(1);
    EXPECT_THAT(platform.messages.Texts(),
                ElementsAre("Track Error", "Data is too large!", "MidiF1Data Error!",
                            "０ボイスには間引けません。", "MidiF1TrackDataでエラーが発生しました。"));
}

} // namespace
} // namespace zep
