// Composed tunes read by an independent reader: Debian's python3-mido.
#include "music/midi/MidiF1Data.h"
#include "support/Mido.h"
#include "support/SmfBytes.h"
#include "tests/compose/TuneFixture.h"

#include <gmock/gmock.h>

#include <sstream>

namespace zep {
namespace {

using ::testing::ElementsAre;

// One line for the file, then one per track: its channels and its notes; then the conductor's
// meter, key and tempo.
constexpr char kDescribe[] = R"(import sys, mido
song = mido.MidiFile(sys.argv[1])
print('type', song.type, 'division', song.ticks_per_beat, 'tracks', len(song.tracks))
for track in song.tracks:
    channels = sorted({m.channel for m in track if hasattr(m, 'channel')})
    notes = sum(1 for m in track if m.type == 'note_on' and m.velocity > 0)
    print('channels', ','.join(str(c) for c in channels) or '-', 'notes', notes)
for m in song.tracks[0]:
    if m.type == 'time_signature':
        print('meter', m.numerator, m.denominator)
    elif m.type == 'key_signature':
        print('key', m.key)
    elif m.type == 'set_tempo':
        print('tempo', m.tempo)
print('seconds', int(song.length) > 0)
)";

// A final newline adds no empty element, because getline fails once nothing follows it, so the
// matcher below can demand exactly the printed lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class TuneMidoTest : public test::TuneFixture {};

// Compose(9) leaves the tune in two forms, the file at TunePath() and the bytes in smf, and mido
// reads each of them separately.
TEST_F(TuneMidoTest, MidoReadsTheComposedTune) {
    if (!test::MidoAvailable())
        GTEST_SKIP() << "python3-mido is not installed";
    UseTestStyle(1);
    CurrentStyle.partVoice[kPartHarmonyMain] = 0;
    ASSERT_EQ(Compose(9), 1);
    MidiF1Data song = MidiF1Data::FromFile(TunePath().string());
    ASSERT_EQ(song.trackCount, 4);
    // The expected counts come from the project's own reader, so the check fails when the two
    // readers disagree, however many notes were composed.
    auto notes = [&](int track) { return "notes " + std::to_string(song.tracks[track]->NoteCount()); };
    // Track 0 has no channel events and prints a dash. mido numbers channels from 0 and gives the
    // tempo in microseconds per beat: 60,000,000 / 600,000 is 100 beats a minute.
    EXPECT_THAT(Lines(test::RunPythonScript(work.Path(), kDescribe, TunePath().string())),
                ElementsAre("type 1 division 96 tracks 4", "channels - notes 0", "channels 1 " + notes(1),
                            "channels 3 " + notes(2), "channels 9 " + notes(3), "meter 3 4", "key C",
                            "tempo 600000", "seconds True"));

    // The image handed back for playing is one track of all the channels.
    const auto image = work / "image.mid";
    test::WriteBytes(image, smf);
    // Track 0 is left out of the sum because it is expected above to hold no notes.
    int all = song.tracks[1]->NoteCount() + song.tracks[2]->NoteCount() + song.tracks[3]->NoteCount();
    std::vector<std::string> lines = Lines(test::RunPythonScript(work.Path(), kDescribe, image.string()));
    // Stops here if the script printed too little, as the next lines index the vector unchecked.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "type 0 division 96 tracks 1");
    EXPECT_EQ(lines[1], "channels 1,3,9 notes " + std::to_string(all));
}

} // namespace
} // namespace zep
