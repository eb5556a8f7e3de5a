/*
 * Accepts a PCM format by fixed limits, both ends included; the sample rate must lie between 1000
 * and 384000 Hz.
 */
#include "platform/PcmOut.h"

namespace zep {

bool IsPlainPcmFormat(const PcmFormat& format) {
    bool bits = format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 24 ||
                format.bitsPerSample == 32;
    return bits && format.channels >= 1 && format.channels <= 8 && format.sampleRate >= 1000 &&
           format.sampleRate <= 384000;
}

} // namespace zep
