/*
 * Declares the ALSA player: Supports checks a format, Open returns a device or null.
 */
#pragma once

#include "platform/PcmOut.h"

namespace zep {

// ALSA PCM "default".
class AlsaPcmOut : public PcmOut {
public:
    bool Supports(const PcmFormat& format) override;
    std::unique_ptr<PcmOutDevice> Open(const PcmFormat& format, BlockDone blockDone) override;
};

} // namespace zep
