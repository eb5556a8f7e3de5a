#pragma once

#include <array>
#include <cstdint>

namespace zep {

// The ADPCM of ITU-T G.726 (which holds G.721 as its 32 kbit/s rate) for the encoder's side: the
// quantiser, the reconstruction of the quantised difference, the adaptive predictor and the update
// of the state, on 14-bit linear samples. Only the 4-bit (32 kbit/s) and 2-bit (16 kbit/s) codes
// are used here.

enum class G726Rate { Kbit16 = 2, Kbit32 = 4 };

// A number in the standard's short floating form: sign, exponent 0..15 and a 6-bit mantissa.
struct G726Float {
    bool negative = false;
    int exponent = 0;
    int mantissa = 32;
};

struct G726State {
    int yl = 34816; // slow scale factor
    int yu = 544;   // fast scale factor
    int dms = 0;
    int dml = 0;
    int ap = 0;
    std::array<int, 2> a{};        // pole coefficients a1, a2
    std::array<int, 6> b{};        // zero coefficients b1..b6
    std::array<G726Float, 6> dq{}; // the last six quantised differences, newest first
    std::array<G726Float, 2> sr{}; // the last two reconstructed signals, newest first
    std::array<int, 2> pk{};       // signs of the last two partial reconstructions
    int td = 0;                    // tone detected
};

struct G726Estimate {
    int se = 0;  // the signal estimate (15 bits)
    int sez = 0; // its zero part
};

// A quantised difference as the decoder rebuilds it: sign and magnitude (the sign may come with 0).
struct G726Difference {
    bool negative = false;
    int magnitude = 0;
    int Value() const { return negative ? -magnitude : magnitude; }
};

G726Estimate G726Predict(const G726State& state);
// The quantiser's scale factor y, mixed from the fast and slow factors.
int G726ScaleFactor(const G726State& state);
// The code of the difference d = sl - se at the scale factor.
int G726Quantize(int difference, int scaleFactor, G726Rate rate);
G726Difference G726Reconstruct(int code, int scaleFactor, G726Rate rate);
// Moves the state on after the code: scale factors, speed control, predictor coefficients, tone and
// transition detection and the delayed values.
void G726Update(G726State& state, G726Rate rate, int code, int scaleFactor, G726Difference dq,
                const G726Estimate& estimate);
// One 14-bit sample coded.
int G726EncodeSample(G726State& state, G726Rate rate, int sample14);

} // namespace zep
