#include "app/MainPanelDialog.h"
#include "editors/song/ChordInputDialog.h"
#include "editors/song/ChordProgression.h"
#include "editors/song/EditSong.h"
#include "music/theory/ChordNames.h"
#include "tests/app/PanelFixture.h"
#include "tests/editors/song/ChordSongBytes.h"
#include "tests/skin/ModalSupport.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace zep {
namespace {

constexpr QPoint kEditKey{246, 172}, kGridOk{547, 411};

// A plain MIDI file without a marker, two beats each of C, F, G and Am: a flute on root and third,
// a bass on the root and a piano holding the chord.
test::Bytes PlainChordSong() {
    struct Chord {
        int root;
        std::vector<int> tones;
    };
    const Chord chords[] = {{0, {0, 4, 7}}, {5, {0, 4, 7}}, {7, {0, 4, 7}}, {9, {0, 3, 7}}};
    std::vector<std::pair<int, test::Bytes>> flute{{0, {0xC0, 73}}}, bass{{0, {0xC1, 33}}},
        piano{{0, {0xC2, 0}}};
    auto note = [](std::vector<std::pair<int, test::Bytes>>& part, int channel, int at, int key, int length) {
        part.push_back({at, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), 100}});
        part.push_back({at + length, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0}});
    };
    int at = 0;
    for (const Chord& chord : chords) {
        note(flute, 0, at, 72 + chord.root, 96);
        note(flute, 0, at + 96, 72 + chord.root + chord.tones[1], 96);
        note(bass, 1, at, 36 + chord.root, 192);
        for (int tone : chord.tones)
            note(piano, 2, at, 60 + chord.root + tone, 192);
        at += 192;
    }
    const test::Bytes tempo{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    return test::Join({test::SmfHeaderBytes(1, 4, 96), test::TrackChunk(tempo),
                       test::TrackChunk(test::TimedEvents(flute)), test::TrackChunk(test::TimedEvents(bass)),
                       test::TrackChunk(test::TimedEvents(piano))});
}

class EditPlainMidiTest : public test::PanelFixture {
protected:
    ~EditPlainMidiTest() override { CurrentEditSong.reset(); }
};

// The chords of a file without markers are recognised and written into it before the grid reads
// the song again, so the grid shows them and the song is saved with them.
TEST_F(EditPlainMidiTest, EditRecognisesTheChordsOfAPlainMidiFileBeforeTheGridOpens) {
    const std::filesystem::path input = platform.folder / "plain.mid";
    const std::filesystem::path saved = platform.folder / "edited.mid";
    test::WriteBytes(input, PlainChordSong());
    ASSERT_EQ(EditSong(input.string()).song->chordCount, 0);
    platform.dialogs.ScriptChoice(input.string());
    platform.dialogs.ScriptChoice(saved.string());
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    while (AppMode.load() != kModeEdit)
        panel.CycleMode();

    std::vector<std::string> shown;
    bool opened = false;
    test::WhenModalOpens([&](QWidget& top) {
        opened = true;
        for (const ChordCell& cell : ChordCells)
            shown.emplace_back(cell.name);
        test::ClickAt(top, kGridOk);
        // A grid without chords refuses OK; it must not stay open.
        if (top.isVisible())
            static_cast<QDialog&>(top).done(0);
    });
    test::ClickAt(panel, kEditKey);
    ASSERT_TRUE(opened);
    const std::vector<std::string> expected{"C ", "F ", "G ", "Am "};
    EXPECT_EQ(shown, expected);
    EditSong written(saved.string());
    std::vector<std::string> markers;
    for (int i = 0; i < written.song->chordCount; ++i)
        markers.emplace_back(ChordCodeName(written.song->CodeOf(i)));
    EXPECT_EQ(markers, expected);
}

} // namespace
} // namespace zep
