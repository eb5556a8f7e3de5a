/*
 * Tests a song held as one track: reading it from bytes or a file, editing it, and writing it
 * back. A song moves through three forms, notes with durations, separate note-ons and note-offs,
 * and the raw image, and state tells which one it is in. Reading ends in the notes form; writing
 * needs NotesToOnOff first and Serialize second, after which the track is gone and the image
 * remains. Operations called in the wrong form return 0 and show a message. Several tests
 * therefore compare the message list as well as the bytes, to catch complaints about good input.
 */
#include "music/midi/MidiF0Data.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SysEx.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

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
using test::TextBytes;
using test::TrackChunk;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Division 96, tempo 500000, one note (channel 0, key 60, velocity 100, 96 ticks).
const Bytes kExampleSong{
    0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, // "MThd", header length 6
    0x00, 0x00, 0x00, 0x01, 0x00, 0x60,             // format 0, one track, division 96
    0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x13, // "MTrk", 19 bytes of events
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // tempo 500000
    0x00, 0x90, 0x3C, 0x64,                         // note on
    0x60, 0x80, 0x3C, 0x40,                         // note off 96 ticks later
    0x00, 0xFF, 0x2F, 0x00,                         // end of track
};

// Uses up the song it is given: after success it is raw and has no track, so a caller who still
// needs the events must read them first. Serialize works on the on/off form, hence the order of
// the two calls. A failure of either gives an empty result, which differs from every real file.
Bytes Written(MidiF0Data& song) {
    if (song.NotesToOnOff() == 0 || song.Serialize() == 0)
        return {};
    auto image = song.Image();
    return Bytes(image.begin(), image.end());
}

// A song with a little of everything, as the writer puts it.
Bytes RichSong() {
    // The second argument of AppendNote is the distance from the event before. The drum note
    // therefore starts at 240, and the marker and the note on key 62 at 480, the tick where the
    // first note ends. That puts a note-off, a marker and a note-on on one tick, where the order
    // of writing matters.
    MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateNotes, 480);
    MidiTrackData& track = *song.track;
    track.PrependMetaText(kMetaTrackName, "Song");
    track.AppendTempo(400000);
    track.AppendTimeSignature(3, 2);
    track.AppendGsReset();
    track.AppendProgramChange(0, 24);
    track.AppendControlChange(1, 7, 90);
    track.AppendNote(0, 0, 60, 100, 480);
    track.AppendNote(1, 0, 64, 90, 960);
    track.AppendNote(9, 240, 36, 127, 30);
    track.AppendMarker(240, "B");
    track.AppendNote(0, 0, 62, 80, 240);
    // Counts from the last event and not from the start of the song, so the end stands at 480 +
    // 960 = 1440.
    track.AppendEndOfTrackAt(960);
    return Written(song);
}

TEST(MidiF0DataTest, WritesTheExampleSong) {
    test::TestPlatform platform;
    MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateNotes, 96);
    song.track->AppendTempo(500000);
    song.track->AppendNote(0, 0, 60, 100, 96);
    song.track->AppendEndOfTrack();
    EXPECT_EQ(Written(song), kExampleSong);
    // Serialize trades the track for the image: the song cannot be edited any more without being
    // read again.
    EXPECT_EQ(song.state, kTrackStateRaw);
    EXPECT_EQ(song.track, nullptr);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiF0DataTest, WriteHeader) {
    MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateOnOff, 480);
    song.WriteHeader();
    // The last two bytes are the division, 480 = 0x01E0, with the high byte first. The cursor is
    // left at 14, where the track chunk is to begin.
    EXPECT_EQ(Bytes(song.bytes.begin(), song.bytes.begin() + 14),
              (Bytes{0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0xE0}));
    EXPECT_EQ(song.cursor, 14);
}

TEST(MidiF0DataTest, ReadsAndWritesBackByteForByte) {
    test::TestPlatform platform;
    const Bytes rich = RichSong();
    // An empty result would mean that the writer failed, and the loop below would then test an
    // empty file.
    ASSERT_FALSE(rich.empty());
    for (const Bytes& file : {kExampleSong, rich}) {
        for (bool macBinary : {false, true}) {
            SCOPED_TRACE(macBinary ? "with MacBinary" : "plain");
            // The MacBinary header is stepped over on reading and not kept, so both variants are
            // compared with the plain file.
            MidiF0Data song = MidiF0Data::FromBytes(macBinary ? test::WithMacBinary(file) : file);
            ASSERT_EQ(song.state, kTrackStateNotes);
            EXPECT_EQ(Written(song), file);

            const auto path = platform.folder / "song.mid";
            test::WriteBytes(path, macBinary ? test::WithMacBinary(file) : file);
            MidiF0Data fromFile = MidiF0Data::FromFile(path.string());
            EXPECT_EQ(Written(fromFile), file);
        }
    }
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiF0DataTest, AFormatOneFileIsMergedIntoOneTrack) {
    test::TestPlatform platform;
    const Bytes file = Join({SmfHeaderBytes(1, 2, 120),
                             TrackChunk({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00}),
                             TrackChunk({0x00, 0xC3, 0x05, 0x78, 0x93, 0x3C, 0x64, 0x78, 0x83, 0x3C, 0x40,
                                         0x00, 0xFF, 0x2F, 0x00})});
    const auto path = platform.folder / "two.mid";
    test::WriteBytes(path, file);
    // FromFile accepts format 1 and merges its tracks, whereas FromBytes refuses such a file, as
    // HeaderErrors shows. The note starts at 0x78 = 120 and ends 120 ticks later, which gives the
    // end at 240. The master volume of 127 is not in the file; it is added on this path and
    // announced by the message.
    MidiF0Data song = MidiF0Data::FromFile(path.string());
    EXPECT_EQ(song.state, kTrackStateNotes);
    EXPECT_EQ(song.division, 120);
    EXPECT_THAT(TrackRows(*song.track),
                ElementsAre(MetaRow(0, kMetaTempo, 500000),
                            TrackRow{0, kEventSysEx, kNoChannel, 0, 127, 0, kSysExMasterVolume},
                            ProgramRow(0, 3, 5), NoteRow(120, 3, 60, 100, 120), EndRow(240)));
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("There is no master volume! 127 has been set!"));
}

TEST(MidiF0DataTest, AFormatZeroFileWithOtherTrackCountsKeepsEveryTrackItAnnounces) {
    const Bytes first = TrackChunk({0x00, 0x90, 0x3C, 0x64, 0x10, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00});
    const Bytes second = TrackChunk({0x00, 0x91, 0x3E, 0x64, 0x10, 0x81, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00});
    // With 0 announced tracks the first chunk is still read and the second ignored. With 2 both
    // are merged, and the notes of channels 0 and 1 stand side by side at tick 0.
    struct Case {
        int tracks;
        std::vector<TrackRow> rows;
    } const cases[] = {
        {0, {NoteRow(0, 0, 60, 100, 16), EndRow(16)}},
        {2, {NoteRow(0, 0, 60, 100, 16), NoteRow(0, 1, 62, 100, 16), EndRow(16)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracks);
        test::TestPlatform platform;
        const Bytes file = Join({SmfHeaderBytes(0, c.tracks, 96), first, second});
        const auto path = platform.folder / "bad.mid";
        test::WriteBytes(path, file);
        std::vector<MidiF0Data> songs;
        songs.push_back(MidiF0Data::FromFile(path.string()));
        // Both ways of reading must agree, and each shows the track count message once.
        songs.push_back(MidiF0Data::FromBytes(file));
        for (const MidiF0Data& song : songs) {
            ASSERT_EQ(song.state, kTrackStateNotes);
            EXPECT_EQ(TrackRows(*song.track), c.rows);
        }
        // The format-1 reader hands the file to the format-0 reader without a word of its own.
        MidiF1Data split = MidiF1Data::FromFile(path.string());
        ASSERT_EQ(split.state, kTrackStateNotes);
        // After the split by channel, channel 1 is in tracks[2], because tracks[0] holds what has
        // no channel. The third count message comes from this reading, as does the one about the
        // master volume.
        EXPECT_EQ(split.tracks[2]->NoteCount(), c.tracks == 2 ? 1 : 0);
        EXPECT_THAT(platform.messages.Texts(),
                    ElementsAre("トラック数に誤りがあります。", "トラック数に誤りがあります。",
                                "トラック数に誤りがあります。",
                                "There is no master volume! 127 has been set!"));
    }
}

TEST(MidiF0DataTest, HeaderErrors) {
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"format 1", Join({SmfHeaderBytes(1, 1, 96), TrackChunk({0x00, 0xFF, 0x2F, 0x00})}),
         "Format 0のファイルではありません。"},
        {"no header", TextBytes("RIFF0000WAVEfmt "),
         "MIDIファイルではないか、ファイルにマックバイナリがついています。"},
        {"header cut short", Bytes(kExampleSong.begin(), kExampleSong.begin() + 12),
         "MIDIファイルではないか、ファイルにマックバイナリがついています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestPlatform platform;
        MidiF0Data song = MidiF0Data::FromBytes(c.file);
        EXPECT_EQ(song.state, kTrackStateRaw);
        EXPECT_EQ(song.track, nullptr);
        EXPECT_THAT(platform.messages.Texts(), ElementsAre(c.message));
        // The texts are compared before this call, since a refused Serialize can add one of its
        // own, as in CopiesKeepTheSong.
        EXPECT_EQ(song.Serialize(), 0);
    }
    test::TestPlatform platform;
    // Empty input is refused without a message, unlike bytes that are not a MIDI file.
    EXPECT_EQ(MidiF0Data::FromBytes({}).ParseHeader(1), 0);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiF0DataTest, HonoursTheHeaderLengthAndStepsOverOtherChunks) {
    test::TestPlatform platform;
    Bytes header = SmfHeaderBytes(0, 1, 96);
    // The low byte of the header length is raised from 6 to 8. A reader that assumed 14 header
    // bytes would take 0xAA for the start of the next chunk.
    header[7] = 8;
    const Bytes file = Join({header,
                             {0xAA, 0xBB}, // two more header bytes
                             TextBytes("XFIH"),
                             {0, 0, 0, 3, 1, 2, 3}, // a chunk of another kind
                             TrackChunk({0x00, 0xC0, 0x07, 0x00, 0xFF, 0x2F, 0x00})});
    MidiF0Data song = MidiF0Data::FromBytes(file);
    ASSERT_EQ(song.state, kTrackStateNotes);
    EXPECT_THAT(TrackRows(*song.track), ElementsAre(ProgramRow(0, 0, 7), EndRow(0)));
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiF0DataTest, TicksPerBar) {
    struct Case {
        int code;
        bool inTrack;
        int division;
        int ticks;
    };
    // The code is numerator * 256 + denominator, and a bar has division * 4 * numerator /
    // denominator ticks: 7/8 at 96 gives 96 * 4 * 7 / 8 = 336. Where a part is missing or 0 the
    // result is 384, whatever the division, as the first case shows with 480. The last case works
    // out at 4 / 128, which would be 0 as a whole number, and is raised to 1 so that callers can
    // divide by it.
    const std::vector<Case> cases = {
        {0, false, 480, 384},          // no time signature anywhere
        {7 * 256 + 8, false, 96, 336}, // 7/8
        {3 * 256 + 4, true, 96, 288},  // 3/4 from the track
        {6 * 256 + 8, false, 96, 288}, // 6/8
        {4 * 256 + 4, false, 0, 384},  // no division
        {4 * 256, false, 96, 384},     // a denominator of 0
        {4, false, 96, 384},           // a numerator of 0
        {1 * 256 + 128, false, 1, 1},  // less than a tick still counts one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateNotes, c.division);
        if (c.inTrack) {
            song.track->AppendMeta(0, kMetaTimeSignature, Bytes{0x03, 0x02, 0x18, 0x08});
            // The event's value is given the code too, besides the bytes of the message.
            song.track->Event(0).value = c.code;
        } else {
            song.timeSignatureCode = c.code;
        }
        EXPECT_EQ(song.TicksPerBar(), c.ticks);
    }
}

TEST(MidiF0DataTest, TrimLeadingBars) {
    test::TestPlatform platform;
    MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateNotes, 96);
    *song.track = MakeTrack(kTrackStateNotes, {ControlRow(100, 0, 7, 100), ProgramRow(768, 0, 5),
                                               NoteRow(800, 0, 60, 100, 96), EndRow(1000)});
    // Without a time signature a bar has 384 ticks, so the first note at 800 lies in the bar that
    // begins at 768. Whole bars are cut, and the note keeps its place 32 ticks into its bar. The
    // control change at 100 is moved to 0 instead of being dropped, for the note still needs its
    // volume.
    EXPECT_EQ(song.TrimLeadingBars(), 768);
    EXPECT_THAT(TrackRows(*song.track), ElementsAre(ControlRow(0, 0, 7, 100), ProgramRow(0, 0, 5),
                                                    NoteRow(32, 0, 60, 100, 96), EndRow(232)));
    EXPECT_EQ(song.FirstNoteTick(), 32);
    // A request beyond the end removes no more than the song has: its end stands at 1000 - 768 =
    // 232.
    EXPECT_EQ(song.RemoveLeadingTicks(5000), 232);
    EXPECT_THAT(platform.messages.Texts(), IsEmpty());
}

TEST(MidiF0DataTest, SerializePutsEachTickInPlayingOrder) {
    test::TestPlatform platform;
    MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateOnOff, 96);
    *song.track = MakeTrack(kTrackStateOnOff, {test::OnRow(10, 0, 60), ControlRow(10, 0, 7, 100)});
    song.track->Append(MakeSysExEvent(kGmSystemOnMessage));
    // The distance is again counted from the event before, so the end stands at tick 20 and its
    // delta is 0x0A in the expected bytes.
    song.track->AppendEndOfTrackAt(10);
    ASSERT_EQ(song.Serialize(), 1);
    // The three events of tick 10 were added as note, control change, SysEx, and come out the
    // other way round. A reset sent after the volume would undo it, and a note sent before the
    // volume would sound at the old one. The comparison skips the 14 header bytes and ends at
    // size.
    EXPECT_EQ(Bytes(song.bytes.begin() + 14, song.bytes.begin() + song.size),
              TrackChunk({0x0A, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xB0,
                          0x07, 0x64, 0x00, 0x90, 0x3C, 0x64, 0x0A, 0xFF, 0x2F, 0x00}));
}

TEST(MidiF0DataTest, CopiesKeepTheSong) {
    test::TestPlatform platform;
    MidiF0Data song = MidiF0Data::FromBytes(kExampleSong);
    song.timeSignatureCode = 772;
    MidiF0Data copy = MidiF0Data::CopyOf(song);
    EXPECT_EQ(copy.division, 96);
    EXPECT_EQ(copy.timeSignatureCode, 772);
    EXPECT_EQ(TrackRows(*copy.track), TrackRows(*song.track));
    // The range takes in events by their start: the note keeps its 96 ticks although the range
    // ends at 48.
    MidiF0Data range = MidiF0Data::FromTickRange(song, 0, 48);
    EXPECT_THAT(TrackRows(*range.track),
                ElementsAre(MetaRow(0, kMetaTempo, 500000), NoteRow(0, 0, 60, 100, 96), EndRow(0)));
    // The division given here is simply taken on, whereas SetDivision below rescales the ticks.
    MidiF0Data fromTrack = MidiF0Data::FromTrack(*song.track, 480);
    EXPECT_EQ(fromTrack.division, 480);
    EXPECT_EQ(fromTrack.state, kTrackStateNotes);
    // Halving the division from 96 to 48 halves starts and durations, so the note and the end go
    // from 96 ticks to 48. The result is 0 here although the change has been made, so it cannot be
    // read as a failure.
    EXPECT_EQ(song.SetDivision(48), 0);
    EXPECT_THAT(TrackRows(*song.track),
                ElementsAre(MetaRow(0, kMetaTempo, 500000), NoteRow(0, 0, 60, 100, 48), EndRow(48)));
    // Operations check the song's form.
    EXPECT_EQ(song.Serialize(), 0);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiF0Dataで内部エラーが発生しました。"));
}

} // namespace
} // namespace zep
