// The bytes as a WAVE file: its layout, then every sample byte it says it holds.
#include "music/common/RiffReader.h"

#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    zep::WaveLayout layout;
    if (zep::ReadWaveLayout(in, layout) != 0)
        return 0;
    if (layout.dataOffset > size || layout.dataSize > size - layout.dataOffset)
        std::abort();
    return 0;
}
