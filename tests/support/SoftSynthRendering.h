#pragma once

#include "music/midi/MidiF0Data.h"
#include "platform/FluidSynthMidiOut.h"
#include "support/TestPlatform.h"

#include <cstdint>
#include <vector>

namespace zep::test {

// Plays the song (on/off form) with the program's player on the synthesizer, the virtual clock and
// the samples going on together 10 ms at a time, and returns the samples: interleaved stereo at
// kSoftSynthSampleRate, at most the given seconds of them.
std::vector<int16_t> PlayThroughSoftSynth(TestPlatform& platform, FluidSynthMidiOut& synth, MidiF0Data& song,
                                          int maxSeconds);

// Level of the samples relative to full scale: their root mean square and their peak.
double RmsDbfs(const std::vector<int16_t>& samples);
double PeakDbfs(const std::vector<int16_t>& samples);

} // namespace zep::test
