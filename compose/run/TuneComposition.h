#pragma once

#include "compose/shared/ComposerState.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class MidiF0Data;

// How the last tune came about: every progression made for it, with its bar count after the fitting,
// and the passes that composed a melody.
struct TuneAttempts {
    static constexpr size_t kKeptBars = 64;
    int32_t progressions = 0;
    int32_t melodyPasses = 0;
    // The first kKeptBars progressions' bar counts, in order.
    std::vector<int32_t> fittedBars;
    // The window the last progression was tested against.
    int32_t windowLow = 0;
    int32_t windowHigh = 0;
};
// Written and read on the thread that composes.
extern TuneAttempts LastTuneAttempts;

// Composes one whole tune from the current style and delivers it: "temp.mid" in the work folder, the
// tune in the output folder (or at the output path in Convert mode) converted to the output type,
// and its format-0 image in smf. 1 when the tune was composed and written; 0 when it was stopped,
// the knowledge files failed, or the tune could not be rendered, copied or converted (nothing is
// then reported as saved). The state is the composer's memory between tunes. `played`, when given,
// receives the tune as its format-0 image reads, in on/off form, ready for the player.
int ComposeTune(ComposerState& state, std::vector<uint8_t>& smf, int& length, MidiF0Data* played = nullptr);
// The same with the run's own memory.
int ComposeTune(std::vector<uint8_t>& smf, int& length, MidiF0Data* played = nullptr);

// Whether a tune composed now is played once it is written: in Compose mode, unless "Don't play" is
// on. The player then says whether it plays.
bool PlaysComposedTune();

// The name, without its folder, that a tune of the output name is written under as the type: the
// output name for the Standard MIDI File types, else that name with the type's extension.
std::string ComposedFileName(std::string_view outputName, int32_t type);

// The path of the temporary file of every composed tune, in the work folder in use; empty when there
// is none, the user then told why.
std::string TemporaryTunePath();

} // namespace zep
