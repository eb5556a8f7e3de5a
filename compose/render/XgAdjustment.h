#pragma once

#include <cstdint>

namespace zep {

// Balances the current style for XG sound modules, where the drums sound louder and the distortion
// guitar harsher than on others: Drums(Main) 20 softer, melody and Harmony(Main) 10 louder, the
// harmony parts' distortion guitar made an overdrive guitar. Only when the settings' MIDI type is
// XG; returns 10 then, otherwise the MIDI type, with nothing changed.
int32_t AdjustPartsForXg();

} // namespace zep
