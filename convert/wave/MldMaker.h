#pragma once

#include "convert/wave/PhoneFamilyTable.h"
#include "music/common/RiffReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zep {

// Makes a wave ringtone (an MLD file of coded wave data) for one phone family from a 16-bit PCM
// WAVE file. One object reads the input; a second one, made from the first, builds and writes the
// output "<input without its extension>_<family code>.mld".
class MldMaker {
public:
    // Reads the whole file and parses it; what failed has been shown.
    explicit MldMaker(const std::string& path);
    // An output object for the loaded input.
    explicit MldMaker(const MldMaker* source);

    void Free();

    // Family index 0..11, rate 0 (the WAVE's own) or 4,000, 8,000 or 16,000, normalize level 0..500
    // (the peak as a percentage of full scale; 2000 keeps the level). 1 when the file was written, 0
    // after the message of what failed.
    int Make(int family, int sampleRate, int normalizeLevel);

    // The steps, on the output object.
    bool LoadWave();
    bool ParseWave();
    void MixToMono();
    bool Resample(int sampleRate);
    void Normalize(int level);
    bool WriteMld(const std::string& title, const PhoneFamily& row);
    bool SaveImage(const std::string& fileName);

    // The output's name for the family row.
    std::string OutputName(const PhoneFamily& row) const;

    bool parsed = false;
    std::vector<uint8_t> image;
    std::string path;
    WaveFormatRecord format{};
    uint32_t dataSize = 0;
    std::vector<int16_t> samples;

private:
    const MldMaker* source_ = nullptr;
};

} // namespace zep
