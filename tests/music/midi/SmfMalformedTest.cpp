// Damaged and foreign files through every reader and back through the writers. The sanitizers of
// the test build catch any read or write out of bounds; each case also names a box it must raise.
#include "music/common/FileHelpers.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/MidiFileLoader.h"
#include "music/midi/SmfFormat.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::Bytes;
using test::Join;
using test::SmfHeaderBytes;
using test::TextBytes;
using test::TrackChunk;
using ::testing::Contains;

// Serialize refuses tracks that still hold whole notes, so NotesToOnOff has to come first. A song
// that did not load into the notes state is skipped, and the result of Serialize is dropped
// because the messages and the sanitizers judge the outcome.
void WriteBack(MidiF0Data& song) {
    if (song.state == kTrackStateNotes && song.NotesToOnOff() == 1)
        song.Serialize();
}

void WriteBack(MidiF1Data& song) {
    if (song.state == kTrackStateNotes && song.NotesToOnOff() == 1)
        song.Serialize();
}

// Sends one file through both song types, from memory and from disk, then through the loader and
// the converters. Both types get the file whatever its format, so a reader may also complain about
// a format that is not its own. Results are ignored; the caller looks at the collected messages.
void ReadEverywhere(const test::TestPlatform& platform, const Bytes& file) {
    MidiF0Data zero = MidiF0Data::FromBytes(file);
    WriteBack(zero);
    MidiF1Data one = MidiF1Data::FromBytes(file);
    WriteBack(one);

    // The name is reused by later calls with the same platform, so the file has to be written
    // again before the readers open it.
    const std::string path = (platform.folder / "damaged.mid").string();
    test::WriteBytes(path, file);
    MidiF0Data zeroFromFile = MidiF0Data::FromFile(path);
    WriteBack(zeroFromFile);
    MidiF1Data oneFromFile = MidiF1Data::FromFile(path);
    WriteBack(oneFromFile);
    MidiFileLoader loader(path);
    // A damaged file may leave the loader without a format 1 song, and then there is nothing to
    // merge.
    if (loader.f1Song)
        loader.MergeToF0JoiningNames();

    // The image is built anew for each wanted format because a conversion changes it in place; a
    // second run on the same buffer would no longer see the damaged input.
    for (int wanted : {0, 1}) {
        Bytes image(kFileImageCapacity, 0);
        std::copy(file.begin(), file.end(), image.begin());
        int size = static_cast<int>(file.size());
        ConvertSmfFormat(image, size, wanted);
    }
    Bytes image(kFileImageCapacity, 0);
    std::copy(file.begin(), file.end(), image.begin());
    int size = static_cast<int>(file.size());
    ConvertSmfBytesToFormat0(image, size);
}

TEST(SmfMalformedTest, DamagedFilesAreReportedAndNeverReadPastTheirEnd) {
    // The byte FF has its top bit set, so as a variable-length number it joins the 01 behind it:
    // 127 * 128 + 1 = 16257. Just 258 bytes follow, 254 of filler and 4 of end event.
    Bytes longEscape{0x00, 0xF7, 0xFF};
    longEscape.resize(longEscape.size() + 255, 0x01);
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    // Lengths and counts here claim more than the file holds: the truncated chunk announces 100
    // bytes and has 2, and one header announces 9 tracks and has one. In the division 0xE250 the
    // set top bit marks SMPTE time, with E2 standing for -30 frames per second and 0x50 for 80
    // ticks per frame.
    const std::vector<Case> cases = {
        {"truncated header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "This is not Midi file!"},
        {"truncated chunk", Join({SmfHeaderBytes(1, 1, 96), TextBytes("MTrk"), {0, 0, 0, 100, 0x00, 0x90}}),
         "MidiTrackData Internal Error"},
        {"text length past the chunk end",
         Join({SmfHeaderBytes(1, 1, 96), TrackChunk({0x00, 0xFF, 0x01, 0x7F, 'a', 'b', 'c'})}),
         "MidiTrackData Internal Error"},
        {"F7 with length 255",
         Join({SmfHeaderBytes(1, 1, 96), TrackChunk(Join({longEscape, test::kEndEvent}))}),
         "MidiTrackData Internal Error"},
        {"format 0 with 2 tracks",
         Join({SmfHeaderBytes(0, 2, 96), TrackChunk(test::kEndEvent), TrackChunk(test::kEndEvent)}),
         "トラック数に誤りがあります。"},
        {"time signature power 8",
         Join({SmfHeaderBytes(0, 1, 96),
               TrackChunk(Join({{0x00, 0xFF, 0x58, 0x04, 0x04, 0x08, 0x18, 0x08}, test::kEndEvent}))}),
         "MidiTrackData error."},
        {"note byte 0x90 in data position",
         Join({SmfHeaderBytes(0, 1, 96),
               TrackChunk(Join({{0x00, 0x90, 0x90, 0x40, 0x10, 0x80, 0x90, 0x40}, test::kEndEvent}))}),
         "MidiTrackData error."},
        {"delta of 5 VLQ bytes",
         Join({SmfHeaderBytes(1, 1, 96),
               TrackChunk(Join({{0x81, 0x81, 0x81, 0x81, 0x01, 0xC0, 0x01}, test::kEndEvent}))}),
         "MidiTrackData Internal Error"},
        {"alien chunk between two tracks",
         Join({SmfHeaderBytes(1, 2, 96),
               TrackChunk(Join({{0x00, 0x90, 0x3C, 0x64, 0x10, 0x80, 0x3C, 0x40}, test::kEndEvent})),
               TextBytes("JUNK"),
               {0, 0, 0, 3, 0xFF, 0xFF, 0xFF},
               TrackChunk(test::kEndEvent)}),
         "There is no master volume! 127 has been set!"},
        {"header length beyond the file", Join({TextBytes("MThd"), {0x7F, 0, 0, 6, 0, 1, 0, 1, 0, 96}}),
         "This is not Midi file!"},
        {"track count larger than the chunks", Join({SmfHeaderBytes(1, 9, 96), TrackChunk(test::kEndEvent)}),
         "This is not a midi file."},
        {"empty file", {}, "Midiファイルではありません。"},
        {"SMPTE division",
         Join({SmfHeaderBytes(1, 1, 0xE250), TrackChunk(Join({{0x00, 0x90, 0x3C, 0x64}, test::kEndEvent}))}),
         "This Format is not supported!"},
        {"non-MIDI file", TextBytes("GIF89a this is a picture, not a song at all"), "This is not Midi file!"},
    };
    // A new platform per case keeps the messages of one file from satisfying the next. The plain
    // and the MacBinary run share it, and Contains is used because the readers word their
    // complaints differently, so one matching text from either run is enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestPlatform platform;
        ReadEverywhere(platform, c.file);
        ReadEverywhere(platform, test::WithMacBinary(c.file));
        EXPECT_THAT(platform.messages.Texts(), Contains(c.message));
    }
}

} // namespace
} // namespace zep
