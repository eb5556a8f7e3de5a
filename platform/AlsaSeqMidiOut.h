#pragma once

#include "platform/MidiOut.h"

#include <vector>

namespace zep {

// The writable ports of the ALSA sequencer (a hardware synthesizer, or a soft synthesizer such as a
// running FluidSynth or TiMidity server), numbered from 0 in the sequencer's order, with their names;
// none when there is no sequencer.
std::vector<MidiOutDeviceInfo> ListAlsaSeqPorts();

// Opens port `index` of that list: NoDevice when there is no sequencer or no such port, Failed when the
// port refuses the connection.
MidiOutOpening OpenAlsaSeqPort(int index);

} // namespace zep
