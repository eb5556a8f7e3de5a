#pragma once

#include <cstdint>
#include <string>

namespace zep {

// The name a part's voice shows under the part: the drum set of Drums(Main), the voice-name table's
// entry for every other part; "---" for no voice. A voice the part cannot hold has no name, and a
// melodic one says so with message 0.
std::string GetPartVoiceName(int part, int32_t voice);

// An instrument voice stepped on a page: wrapped within the General MIDI programs 0..119. A voice
// without sound (256) takes the first program from any step but stays so under a refresh (0).
void StepInstrumentVoice(int32_t& voice, int step);

} // namespace zep
