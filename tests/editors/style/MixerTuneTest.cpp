/*
 * Follows one knob turn from the mouse to the composed tune. The mixer page opens as a modal
 * dialog, the drag sets the melody's volume in CurrentStyle to 40, and the MIDI file composed next
 * must carry 40 in its volume events on the melody's channel. The file is read by MidiF1Data and
 * then, where mido is installed, by a Python script.
 */
#include "editors/style/DialogOpeners.h"
#include "editors/style/MixerKnobs.h"
#include "music/midi/MidiF1Data.h"
#include "skin/SkinBitmaps.h"
#include "support/Mido.h"
#include "tests/compose/TuneFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zep {
namespace {

constexpr int kVolumeController = 7;

// The volumes the file sets on a channel, in track order.
std::vector<int> VolumesOn(const MidiF1Data& song, int channel) {
    std::vector<int> volumes;
    for (int k = 0; k < song.trackCount; ++k)
        for (int i = 0; i < song.tracks[k]->EventCount(); ++i) {
            const MidiEvent& e = song.tracks[k]->Event(i);
            if (e.type == kEventControlChange && e.channel == channel && e.subType == kVolumeController)
                volumes.push_back(e.value);
        }
    return volumes;
}

constexpr char kVolumes[] = R"(import sys, mido
for track in mido.MidiFile(sys.argv[1]).tracks:
    for m in track:
        if m.type == 'control_change' and m.control == 7:
            print(m.channel, m.value)
)";

class MixerTuneTest : public test::BuiltinStyleTuneFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
};

TEST_F(MixerTuneTest, ATuneComposedAfterTheMelodyVolumeKnobIsTurnedPlaysThatVolume) {
    SetCurrentStyle(*StyleTableEntry(0, 1));
    // The style must not start at 40, or the test would pass without the drag.
    ASSERT_NE(CurrentStyle.partMixer[kPartMelody].volume, 40);
    const uint8_t harmony = CurrentStyle.partMixer[kPartHarmonyMain].volume;
    // The actions are queued first because OpenStylePage does not return while the dialog is open.
    // A turn of 55 degrees left is worth (135 - 55) / 2 = 40, and the last click has to close the
    // page.
    test::WhenModalOpens([](QWidget& mixer) {
        // The melody's volume knob, first column, first row, turned 55 degrees left of straight up.
        const QPoint centre(32 + 16, 89 + 16), to = centre + QPoint(-20, -14);
        test::PressAt(mixer, centre);
        QTest::mouseMove(mixer.windowHandle(), to);
        test::ReleaseAt(mixer, to);
        test::ClickAt(mixer, {560, 417});
    });
    DialogOpeners program;
    program.OpenStylePage(StylePage::Mixer, kPartMelody);
    ASSERT_EQ(CurrentStyle.partMixer[kPartMelody].volume, 40);
    ASSERT_EQ(CurrentStyle.partMixer[kPartHarmonyMain].volume, harmony);

    ASSERT_EQ(Compose(5), 1);
    const MidiF1Data song = MidiF1Data::FromFile(TunePath().string());
    const std::vector<int> melody = VolumesOn(song, kPartMelody);
    // An empty list would equal the expected one below, which is made as long as the list found.
    ASSERT_FALSE(melody.empty());
    EXPECT_EQ(melody, std::vector<int>(melody.size(), 40));

    if (!test::MidoAvailable())
        GTEST_SKIP() << "python3-mido is not installed";
    // The independent reader sees the same: every volume of the melody's channel is the knob's.
    std::istringstream read(test::RunPythonScript(work.Path(), kVolumes, TunePath().string()));
    std::vector<std::string> seen;
    // mido counts channels from 0. The space keeps channels 10 to 15 out.
    for (std::string line; std::getline(read, line);)
        if (line.starts_with("1 "))
            seen.push_back(line);
    EXPECT_EQ(seen, std::vector<std::string>(melody.size(), "1 40"));
}

} // namespace
} // namespace zep
