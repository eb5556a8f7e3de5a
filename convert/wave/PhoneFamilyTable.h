#pragma once

#include <array>
#include <cstdint>

namespace zep {

// A family of phones that play coded wave data, with the coder they decode and the sample rates
// they take.
struct PhoneFamily {
    const char* code; // in the output name: song_n1.mld
    int index;
    int coder; // 1 Yamaha ADPCM, 2 OKI ADPCM, 3 G.721; 4 (G.726 at 16 kbit/s) only as chosen by Make
    int allows4000;
    int allows8000;
    int allows16000;
    const char* version; // the "vers" chunk
    const char* phones;
};

inline constexpr int kPhoneFamilyRows = 12;
// The family dialog lists rows 0..PhoneFamilyCount - 1.
inline constexpr int PhoneFamilyCount = 11;

extern const std::array<PhoneFamily, kPhoneFamilyRows> PhoneFamilyTable;

} // namespace zep
