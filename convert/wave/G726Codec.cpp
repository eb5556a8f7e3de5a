/*
 * Codes one sample at a time into 4 or 2 bits by quantising its difference from a prediction, on a
 * scale that follows the signal. G726EncodeSample takes the estimate and the scale factor from the
 * state, quantises the difference, rebuilds it from the code alone and feeds that to G726Update.
 * Estimate and scale factor must be taken before the update, which overwrites what they read. The
 * update sees the rebuilt difference, not the sample, so a decoder starting from the same state
 * can keep in step.
 */
#include "convert/wave/G726Codec.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace zep {

namespace {

// Tables by the code's magnitude |I|.
// Reconstruction levels, log2|dq| - y in units of 1/128.
constexpr std::array<int, 8> kLevel32{-2048, 4, 135, 213, 273, 323, 373, 425};
constexpr std::array<int, 2> kLevel16{116, 365};
// Scale-factor multipliers W(|I|) in units of 1/16.
constexpr std::array<int, 8> kScale32{-12, 18, 41, 64, 112, 198, 355, 1122};
constexpr std::array<int, 2> kScale16{-22, 439};
// Speed-control weights F(|I|).
constexpr std::array<int, 8> kSpeed32{0, 0, 0, 1, 1, 1, 3, 7};
constexpr std::array<int, 2> kSpeed16{0, 7};
// Lower bounds of the 32 kbit/s decision intervals for |I| = 1..7, normalised log units.
constexpr std::array<int, 7> kDecision32{-124, 80, 178, 246, 300, 349, 400};
constexpr int kDecision16 = 261;

int BitLength(int magnitude) {
    return magnitude == 0 ? 0 : std::bit_width(static_cast<unsigned>(magnitude));
}

// Scales the magnitude so that its top bit lands in bit 5: 100 has 7 bits and gives (100 << 6) >>
// 7 = 50, so exponent 7 and mantissa 50.
G726Float ToFloat(bool negative, int magnitude) {
    const int exponent = BitLength(magnitude);
    return {negative, exponent, magnitude == 0 ? 32 : (magnitude << 6) >> exponent};
}

int WrapTo16Bits(int value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// FMULT: a coefficient (16-bit, two's complement) times a value in the floating form.
int MultiplyFloat(int coefficient, const G726Float& value) {
    const int magnitude = (coefficient >= 0 ? coefficient >> 2 : -(coefficient >> 2)) & 8191;
    const int exponent = BitLength(magnitude);
    const int mantissa = magnitude == 0 ? 32 : (magnitude << 6) >> exponent;
    const int productExponent = exponent + value.exponent;
    const int productMantissa = (mantissa * value.mantissa + 48) >> 4;
    // A coefficient of 16384 (exponent 13, mantissa 32) times 100 (exponent 7, mantissa 50) gives
    // mantissa 103, exponent 20 and the product 206, about twice the value. G726Predict halves its
    // sums to match.
    const int product = productExponent <= 26 ? (productMantissa << 7) >> (26 - productExponent)
                                              : ((productMantissa << 7) << (productExponent - 26)) & 32767;
    return value.negative != (coefficient < 0) ? -product : product;
}

// Negative codes count down from the top: with 4 bits, 15 is magnitude 0 and 8 is magnitude 7;
// with 2 bits, 3 is 0 and 2 is 1.
int CodeMagnitude(int code, G726Rate rate) {
    const int top = (1 << static_cast<int>(rate)) - 1;
    const int half = 1 << (static_cast<int>(rate) - 1);
    return code < half ? code : top - code;
}

bool CodeNegative(int code, G726Rate rate) {
    return (code >> (static_cast<int>(rate) - 1)) != 0;
}

} // namespace

G726Estimate G726Predict(const G726State& state) {
    int zero = 0;
    for (size_t n = 0; n < state.b.size(); ++n)
        zero += MultiplyFloat(state.b[n], state.dq[n]);
    zero = WrapTo16Bits(zero);
    const int all =
        WrapTo16Bits(zero + MultiplyFloat(state.a[0], state.sr[0]) + MultiplyFloat(state.a[1], state.sr[1]));
    return {all >> 1, zero >> 1};
}

int G726ScaleFactor(const G726State& state) {
    const int limitedSpeed = state.ap >= 256 ? 64 : state.ap >> 2;
    const int slow = state.yl >> 6;
    const int difference = state.yu - slow;
    // A speed of 0 gives the slow factor alone, 64 the fast one alone. Shifting the positive
    // amount makes both signs round towards the slow factor.
    const int mixed =
        difference >= 0 ? (difference * limitedSpeed) >> 6 : -((-difference * limitedSpeed) >> 6);
    return (slow + mixed) & 8191;
}

int G726Quantize(int difference, int scaleFactor, G726Rate rate) {
    const bool negative = difference < 0;
    const int magnitude = std::min(std::abs(difference), 32767);
    // LOG: the magnitude as exponent and 7-bit mantissa, then normalised by the scale factor.
    const int exponent = magnitude < 2 ? 0 : std::bit_width(static_cast<unsigned>(magnitude)) - 1;
    // The mask drops the leading one: 100 has exponent 6 and fraction 72, so 6 * 128 + 72 = 840.
    // In a fresh state y is 544, which leaves 840 - 136 = 704, above the last bound, so the code
    // is 7.
    const int logMagnitude = (exponent << 7) + (((magnitude << 7) >> exponent) & 127);
    const int normalised = logMagnitude - (scaleFactor >> 2);
    if (rate == G726Rate::Kbit16) {
        const int level = normalised >= kDecision16 ? 1 : 0;
        return negative ? 3 - level : level;
    }
    int level = 0;
    while (level < static_cast<int>(kDecision32.size()) &&
           normalised >= kDecision32[static_cast<size_t>(level)])
        ++level;
    if (negative)
        return 15 - level;
    // The all-zero code is not sent: the smallest positive difference goes as the smallest negative.
    return level == 0 ? 15 : level;
}

G726Difference G726Reconstruct(int code, int scaleFactor, G726Rate rate) {
    const size_t level = static_cast<size_t>(CodeMagnitude(code, rate));
    const int logLevel = (rate == G726Rate::Kbit16 ? kLevel16[level] : kLevel32[level]) + (scaleFactor >> 2);
    G726Difference dq{CodeNegative(code, rate), 0};
    // A negative log means less than one unit and rebuilds as 0 with the sign kept. Level 7 in a
    // fresh state gives 425 + 136 = 561: exponent 4, mantissa 177, magnitude 22.
    if (logLevel >= 0) {
        const int exponent = (logLevel >> 7) & 15;
        const int mantissa = 128 + (logLevel & 127);
        dq.magnitude = (mantissa << 7) >> (14 - exponent);
    }
    return dq;
}

void G726Update(G726State& s, G726Rate rate, int code, int y, G726Difference dq,
                const G726Estimate& estimate) {
    const size_t level = static_cast<size_t>(CodeMagnitude(code, rate));
    const bool rate16 = rate == G726Rate::Kbit16;
    const int reconstructed = WrapTo16Bits(dq.Value() + estimate.se);
    const int partial = WrapTo16Bits(dq.Value() + estimate.sez);
    const int pk0 = partial < 0 ? 1 : 0;
    const bool partialZero = partial == 0;

    // Transition: a large difference while a tone is held.
    const int ylInteger = s.yl >> 15;
    const int ylFraction = (s.yl >> 10) & 31;
    // The test below compares with three quarters of this. The starting yl of 34816 gives (32 + 2)
    // << 1 = 68, so a difference above 51 counts as large.
    const int threshold = ylInteger > 9 ? 31 << 10 : (32 + ylFraction) << ylInteger;
    const bool transition = s.td == 1 && dq.magnitude > (threshold + (threshold >> 1)) >> 1;

    // Scale factors.
    const int w = rate16 ? kScale16[level] : kScale32[level];
    // Moves from the mixed factor y, not from the old yu, by 1/32 of the way to w * 32: y = 544
    // and w = 1122 give 544 + 1105 = 1649.
    const int yu = std::clamp(y + (((w << 5) - y) >> 5), 544, 5120);
    // The slow factor holds six more fraction bits and goes 1/64 of the way to the new yu, so yu
    // has to be ready first.
    const int yl = s.yl + yu + ((-s.yl) >> 6);

    // Pole coefficients.
    const int signsDiffer1 = pk0 ^ s.pk[0];
    const int signsDiffer2 = pk0 ^ s.pk[1];
    int a2 = s.a[1] - (s.a[1] >> 7);
    int a1 = s.a[0] - (s.a[0] >> 8);
    // With no sign to compare, the coefficients only leak towards zero.
    if (!partialZero) {
        const int f = std::clamp(s.a[0], -8191, 8191) << 2;
        a2 += ((signsDiffer2 == 0 ? 16384 : -16384) + (signsDiffer1 == 0 ? -f : f)) >> 7;
        a1 += signsDiffer1 == 0 ? 192 : -192;
    }
    a2 = std::clamp(a2, -12288, 12288);
    // The room for a1 depends on a2, so a2 is clamped first. Together the limits keep the two-pole
    // predictor stable.
    const int a1Limit = 15360 - a2;
    a1 = std::clamp(a1, -a1Limit, a1Limit);

    // Zero coefficients.
    std::array<int, 6> b{};
    for (size_t n = 0; n < b.size(); ++n) {
        b[n] = s.b[n] - (s.b[n] >> 8);
        if (dq.magnitude != 0)
            b[n] += dq.negative == s.dq[n].negative ? 128 : -128;
    }
    // Read before a transition clears a2, since the speed control below still needs it.
    const bool tone = a2 < -11776;
    if (transition) {
        a1 = a2 = 0;
        b.fill(0);
    }

    // Speed control.
    const int f = rate16 ? kSpeed16[level] : kSpeed32[level];
    const int dms = (s.dms + (((f << 9) - s.dms) >> 5)) & 4095;
    const int dml = (s.dml + (((f << 11) - s.dml) >> 7)) & 16383;
    const bool steady = y >= 1536 && std::abs((dms << 2) - dml) < (dml >> 3) && !tone;
    // The speed sinks towards 0 while the signal is steady and otherwise climbs towards 512, past
    // the 256 where G726ScaleFactor stops counting. A transition jumps straight to 256, so the
    // next sample uses the fast factor alone.
    const int ap = transition ? 256 : (s.ap + (((steady ? 0 : 1 << 9) - s.ap) >> 4)) & 1023;

    s.yu = yu;
    s.yl = yl;
    s.a = {a1, a2};
    s.b = b;
    // Runs from the oldest entry back, or the newest value would be copied over the whole history.
    for (size_t n = s.dq.size() - 1; n > 0; --n)
        s.dq[n] = s.dq[n - 1];
    s.dq[0] = ToFloat(dq.negative, dq.magnitude);
    s.sr[1] = s.sr[0];
    s.sr[0] = ToFloat(reconstructed < 0, std::abs(reconstructed) & 32767);
    s.pk = {pk0, s.pk[0]};
    s.td = transition ? 0 : (tone ? 1 : 0);
    s.dms = dms;
    s.dml = dml;
    s.ap = ap;
}

int G726EncodeSample(G726State& state, G726Rate rate, int sample14) {
    const G726Estimate estimate = G726Predict(state);
    const int y = G726ScaleFactor(state);
    const int code = G726Quantize(sample14 - estimate.se, y, rate);
    G726Update(state, rate, code, y, G726Reconstruct(code, y, rate), estimate);
    return code;
}

} // namespace zep
