// Any bytes as a WAVE file on its way to a wave ringtone: parsed, mixed, resampled, normalised and
// coded for the phone family that the last byte picks, as Make does, without saving the file.
#include "convert/wave/MldMaker.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::MldMaker input(nullptr);
    input.image.assign(data, data + size);
    if (!input.ParseWave())
        return 0;
    const int family = size > 0 ? 1 + data[size - 1] % (zep::kPhoneFamilyRows - 1) : 1;
    zep::PhoneFamily row = zep::PhoneFamilyTable[static_cast<size_t>(family)];
    const int rates[] = {4000, 8000, 16000};
    int rate = rates[size % 3];
    if (row.coder == 3 && rate == 4000) {
        row.coder = 4;
        rate = 8000;
    }
    zep::MldMaker output(&input);
    output.format = input.format;
    output.dataSize = input.dataSize;
    output.samples = input.samples;
    output.MixToMono();
    if (!output.Resample(rate))
        return 0;
    output.Normalize(static_cast<int>(size % 501));
    output.WriteMld("fuzz", row);
    return 0;
}
