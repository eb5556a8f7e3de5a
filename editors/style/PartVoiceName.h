#pragma once

#include <cstdint>
#include <string>

namespace zep {

// The name a part's voice shows under the part: the drum set of Drums(Main), the voice-name table's
// entry for every other part; "---" for no voice. A voice the part cannot hold has no name, and a
// melodic one says so with message 0.
std::string GetPartVoiceName(int part, int32_t voice);

} // namespace zep
