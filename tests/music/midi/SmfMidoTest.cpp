// Files of our writer read by an independent reader: Debian's python3-mido.
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "support/Mido.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace zep {
namespace {

// Mido gives the time of a message as a delta, so the script adds the deltas up to absolute ticks
// within each track. A note-on at velocity 0 counts as an off, and offs print 0 whatever velocity
// is stored, which keeps the release velocity out of the comparison.
constexpr char kListNotes[] = R"(import sys, mido
song = mido.MidiFile(sys.argv[1])
print('type', song.type, 'division', song.ticks_per_beat, 'tracks', len(song.tracks))
for index, track in enumerate(song.tracks):
    tick = 0
    for message in track:
        tick += message.time
        if message.type in ('note_on', 'note_off'):
            on = message.type == 'note_on' and message.velocity > 0
            print(index, tick, message.channel, message.note, message.velocity if on else 0)
)";

// Ticks are absolute and count from the start of the song.
struct Note {
    int track;
    int channel;
    int tick;
    int note;
    int velocity;
    int duration;
};

// Within a track the notes must be in tick order, since MakeSong turns the ticks into deltas. Two
// notes share tick 96 to test a delta of 0. The last note ends at 20200, which is 19890 ticks
// after the off at 310 and needs a delta of three bytes.
const std::vector<Note> kNotes = {
    {1, 0, 0, 60, 100, 96},  {1, 0, 96, 62, 90, 96},  {1, 0, 96, 67, 80, 192},    {2, 9, 0, 36, 127, 24},
    {2, 9, 48, 38, 110, 24}, {3, 3, 10, 40, 64, 300}, {3, 3, 200, 43, 70, 20000},
};

// The lines the script prints for the notes: an on and an off line each, sorted.
std::vector<std::string> ExpectedLines(bool oneTrack) {
    std::vector<std::string> lines;
    // The first note gives "1 0 0 60 100" and "1 96 0 60 0", in the order track, tick, channel,
    // key, velocity; for the merged file the track number becomes 0.
    for (const Note& n : kNotes) {
        int track = oneTrack ? 0 : n.track;
        lines.push_back(std::to_string(track) + " " + std::to_string(n.tick) + " " +
                        std::to_string(n.channel) + " " + std::to_string(n.note) + " " +
                        std::to_string(n.velocity));
        lines.push_back(std::to_string(track) + " " + std::to_string(n.tick + n.duration) + " " +
                        std::to_string(n.channel) + " " + std::to_string(n.note) + " 0");
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

MidiF1Data MakeSong() {
    MidiF1Data song(96);
    // Four tracks are needed because kNotes names tracks 1 to 3 and track 0 holds just the tempo
    // and time signature.
    for (int k = 0; k < 4; ++k)
        song.AddTrack(std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes)));
    song.tracks[0]->AppendTempo(400000);
    song.tracks[0]->AppendTimeSignature(4, 2);
    // AppendNote wants the distance from the start of the previous note in the same track, not
    // from its end. The notes of track 3 start at 10 and 200 and so get the deltas 10 and 190.
    std::vector<int> last(4, 0);
    for (const Note& n : kNotes) {
        song.tracks[n.track]->AppendNote(n.channel, n.tick - last[n.track], n.note, n.velocity, n.duration);
        last[n.track] = n.tick;
    }
    // The end events come after all notes because Serialize refuses a track that does not finish
    // with one.
    for (int k = 0; k < 4; ++k)
        song.tracks[k]->AppendEndOfTrack();
    return song;
}

// The script's output: its first line, and the note lines sorted.
std::pair<std::string, std::vector<std::string>> ListNotes(const test::TestPlatform& platform,
                                                           const std::string& file) {
    std::istringstream in(test::RunPythonScript(platform.folder.Path(), kListNotes, file));
    std::string head;
    // The head is taken off before sorting, which would otherwise mix it with the note lines.
    // Sorting makes the order of events on the same tick irrelevant.
    std::getline(in, head);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return {head, lines};
}

TEST(SmfMidoTest, MidoReadsTheNotesWeWrite) {
    if (!test::MidoAvailable())
        GTEST_SKIP() << "python3-mido is not installed";
    test::TestPlatform platform;

    MidiF1Data song = MakeSong();
    const std::string one = (platform.folder / "one.mid").string();
    ASSERT_EQ(song.SaveToFile(one), 1);
    auto [oneHead, oneLines] = ListNotes(platform, one);
    EXPECT_EQ(oneHead, "type 1 division 96 tracks 4");
    EXPECT_EQ(oneLines, ExpectedLines(false));

    MidiF0Data merged;
    // The merge uses the song that was just saved, so saving must leave its notes usable. The
    // merged song is then turned into on and off events and serialized by hand, because Image() is
    // written out directly here.
    ASSERT_EQ(song.ToF0Data(merged), 1);
    ASSERT_EQ(merged.NotesToOnOff(), 1);
    ASSERT_EQ(merged.Serialize(), 1);
    const std::string zero = (platform.folder / "zero.mid").string();
    test::WriteBytes(zero, merged.Image());
    auto [zeroHead, zeroLines] = ListNotes(platform, zero);
    EXPECT_EQ(zeroHead, "type 0 division 96 tracks 1");
    EXPECT_EQ(zeroLines, ExpectedLines(true));
}

} // namespace
} // namespace zep
