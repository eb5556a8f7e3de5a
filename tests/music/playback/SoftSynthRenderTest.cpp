/*
 * Plays a composed tune through the FluidSynth synthesizer and measures the sound it makes.
 * ComposedTune writes the song in notes form, NotesToOnOff turns it into separate note-on and
 * note-off events, and the test then checks the length and loudness of the rendered samples. It
 * needs the fallback sound font.
 */
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/SysEx.h"
#include "platform/FluidSynthMidiOut.h"
#include "platform/SoundFont.h"
#include "support/SoftSynthRendering.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zep {
namespace {

// Four bars of a tune at 120 bpm: melody, chords, bass and drums, in notes form.
MidiF0Data ComposedTune() {
    MidiF0Data tune = MidiF0Data::WithStateAndDivision(kTrackStateNotes, 96);
    MidiTrackData& track = *tune.track;
    track.Append(MakeSysExEvent(kGmSystemOnMessage));
    track.AppendTempo(500000);
    track.AppendProgramChange(0, 73);
    track.AppendProgramChange(1, 48);
    track.AppendProgramChange(2, 33);
    const int melody[] = {72, 74, 76, 79, 77, 76, 74, 72, 71, 72, 74, 76, 79, 77, 76, 72};
    const int roots[] = {48, 53, 55, 48};
    int64_t previous = 0;
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            int64_t tick = (bar * 4 + beat) * 96;
            // Only the melody note carries the distance from the beat before; the other notes of
            // the beat use 0 and so fall on the same tick.
            int delta = static_cast<int>(tick - previous);
            previous = tick;
            track.AppendNote(0, delta, melody[bar * 4 + beat], 100, 90);
            if (beat == 0) {
                // Offsets 12, 16 and 19 make a major chord an octave above the root, held for the
                // whole bar of 384 ticks.
                for (int interval : {12, 16, 19})
                    track.AppendNote(1, 0, roots[bar] + interval, 70, 384);
            }
            track.AppendNote(2, 0, roots[bar] - 12 + (beat % 2) * 7, 100, 90);
            track.AppendNote(kDrumChannel, 0, beat % 2 == 0 ? 36 : 38, 110, 24);
            track.AppendNote(kDrumChannel, 0, 42, 80, 24);
        }
    }
    // The last beat starts at tick 1440; 96 more make 1536, sixteen quarters of 500 ms, which is
    // the 8 s checked below.
    track.AppendEndOfTrackAt(96);
    return tune;
}

TEST(SoftSynthRenderTest, TheSoftwareSynthesizerRendersAComposedTune) {
    auto synth = FluidSynthMidiOut::Create(kFallbackSoundFont);
    ASSERT_TRUE(synth) << "needs " << kFallbackSoundFont;
    test::TestPlatform platform;
    MidiF0Data tune = ComposedTune();
    ASSERT_EQ(tune.NotesToOnOff(), 1);
    std::vector<int16_t> samples = test::PlayThroughSoftSynth(platform, *synth, tune, 20);

    // Four bars at 120 bpm: 8 s.
    double seconds = static_cast<double>(samples.size()) / 2 / kSoftSynthSampleRate;
    EXPECT_NEAR(seconds, 8.0, 0.05);
    // Every half second of it sounds.
    const size_t half = kSoftSynthSampleRate;
    // Samples of the two channels alternate, so as many values as the sample rate cover half a
    // second.
    for (size_t from = 0; from + half <= samples.size(); from += half) {
        double sum = 0;
        for (size_t i = from; i < from + half; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        EXPECT_GT(std::sqrt(sum / half), 200) << "at " << from / 2 / kSoftSynthSampleRate << " s";
    }
    EXPECT_TRUE(platform.messages.Texts().empty());
}

} // namespace
} // namespace zep
