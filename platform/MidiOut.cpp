/*
 * Tells channel messages from other status bytes and silences a port with plain controller
 * messages.
 */
#include "platform/MidiOut.h"

namespace zep {

bool SendAllNotesAndSoundOff(MidiOutPort& port) {
    constexpr uint8_t kAllSoundOff = 120;
    constexpr uint8_t kAllNotesOff = 123;
    bool sent = true;
    for (uint8_t channel = 0; channel < 16; ++channel) {
        // The send stands left of &&, so a refusal is remembered but the remaining messages still
        // go out.
        sent = port.SendShort(static_cast<uint8_t>(0xB0 | channel), kAllNotesOff, 0) && sent;
        sent = port.SendShort(static_cast<uint8_t>(0xB0 | channel), kAllSoundOff, 0) && sent;
    }
    return sent;
}

int ShortMessageLength(uint8_t status) {
    if (status < 0x80 || status >= 0xF0)
        return 0;
    int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

} // namespace zep
