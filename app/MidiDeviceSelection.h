#pragma once

#include "platform/MidiOut.h"

#include <string>
#include <vector>

class QWidget;

namespace zep {

// The lower list of the device selection: texts and the device id of each entry.
struct MidiDeviceList {
    std::vector<std::string> names;
    std::vector<int> ids;
};

// "MIDI MAPPER" (the built-in synthesizer, -1) first, then the system's output ports in order. A
// port past the first that cannot tell its name ends the list, with the message for its error.
MidiDeviceList ListMidiOutputDevices();

// The text shown for a port that could not tell its name.
std::string MidiDeviceNameErrorText(MidiOutNameError error);

// The MIDI type of composed tunes and the output device, chosen in one dialog. The type changes only
// when one of the three types was chosen.
void SelectMidiDevice(QWidget* parent);

} // namespace zep
