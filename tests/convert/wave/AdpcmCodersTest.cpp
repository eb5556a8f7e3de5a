#include "convert/wave/AdpcmCoders.h"
#include "convert/wave/G726Codec.h"
#include "support/ExternalTool.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

using Coder = size_t (*)(std::span<const int16_t>, std::span<uint8_t>);

Bytes Encode(Coder coder, const std::vector<int16_t>& samples, size_t room) {
    Bytes out(room, 0xEE);
    out.resize(coder(samples, out));
    return out;
}

std::vector<int> YamahaCodes(const std::vector<int16_t>& samples) {
    YamahaAdpcmState state;
    std::vector<int> codes;
    for (int16_t s : samples)
        codes.push_back(YamahaAdpcmStep(state, s));
    return codes;
}

std::vector<int> OkiCodes(const std::vector<int16_t>& samples) {
    OkiAdpcmState state;
    std::vector<int> codes;
    for (int16_t s : samples)
        codes.push_back(OkiAdpcmStep(state, static_cast<int16_t>(s / 16)));
    return codes;
}

TEST(AdpcmCodersTest, YamahaAndOkiCodeTheSmallCasesAsThePhonesDecode) {
    const std::vector<int16_t> steps{0, 0, 1000, -1000};
    const std::vector<int16_t> zeros(8, 0);
    EXPECT_EQ(YamahaCodes(steps), (std::vector<int>{0, 0, 7, 15}));
    EXPECT_EQ(Encode(YamahaAdpcmEncode, steps, 8), (Bytes{0x00, 0xF7}));
    // A small negative difference whose scaled value truncates to 0 counts as positive.
    EXPECT_EQ(YamahaCodes(zeros), (std::vector<int>{0, 0, 8, 0, 8, 0, 8, 0}));
    EXPECT_EQ(Encode(YamahaAdpcmEncode, zeros, 8), (Bytes{0x00, 0x08, 0x08, 0x08}));

    EXPECT_EQ(OkiCodes(steps), (std::vector<int>{0, 8, 7, 15}));
    EXPECT_EQ(Encode(OkiAdpcmEncode, steps, 8), (Bytes{0x08, 0x7F}));
    EXPECT_EQ(Encode(OkiAdpcmEncode, zeros, 8), (Bytes{0x08, 0x08, 0x08, 0x08}));
}

TEST(AdpcmCodersTest, CodesThatDoNotFillALastByteAreNotWritten) {
    const std::vector<int16_t> three{100, -200, 300};
    const std::pair<Coder, size_t> cases[] = {
        {YamahaAdpcmEncode, 1}, {OkiAdpcmEncode, 1}, {G721Encode, 1}, {G726At16Encode, 0}};
    for (const auto& [coder, bytes] : cases) {
        Bytes out(4, 0xEE);
        EXPECT_EQ(coder(three, out), bytes);
        EXPECT_EQ(out[bytes], 0xEE); // nothing past what was coded
    }
    EXPECT_EQ(Encode(OkiAdpcmEncode, {123}, 4).size(), 0u);
    EXPECT_EQ(Encode(G726At16Encode, std::vector<int16_t>(7, 5), 4).size(), 1u);
}

TEST(AdpcmCodersTest, TheOkiStepIndexNeverPassesItsLimitAndThePredictionStaysInRange) {
    OkiAdpcmState state;
    for (int i = 0; i < 2000; ++i) {
        // A full-scale square wave drives the index up as far as it goes.
        OkiAdpcmStep(state, static_cast<int16_t>((i / 3) % 2 == 0 ? 2047 : -2048));
        ASSERT_LE(state.index, 24);
        ASSERT_GE(state.index, 0);
        ASSERT_LE(state.predicted, 2048);
        ASSERT_GE(state.predicted, -2048);
    }
    EXPECT_EQ(state.index, 24);
    // All decoder steps at once, from the top: the magnitudes add, the sign bit negates.
    OkiAdpcmState top{0, 24};
    OkiAdpcmDecodeStep(top, 7);
    EXPECT_EQ(top.predicted, 157 / 8 + 157 / 4 + 157 / 2 + 157);
    EXPECT_EQ(top.index, 24);
    OkiAdpcmState upper{2040, 10};
    OkiAdpcmDecodeStep(upper, 7);
    EXPECT_EQ(upper.predicted, 2048);
}

TEST(AdpcmCodersTest, TheYamahaStepStopsAtItsOwnLimit) {
    YamahaAdpcmState state;
    int highest = 0;
    for (int i = 0; i < 400; ++i) {
        YamahaAdpcmStep(state, static_cast<int16_t>(i % 2 == 0 ? 32767 : -32768));
        highest = std::max(highest, state.step);
    }
    EXPECT_EQ(highest, 24567);
}

// Signals of one second at 8 kHz.
std::vector<int16_t> SineSweep() {
    std::vector<int16_t> samples(8000);
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double frequency =
            100.0 + 3400.0 * static_cast<double>(i) / static_cast<double>(samples.size());
        phase += 2 * std::numbers::pi * frequency / 8000.0;
        samples[i] = static_cast<int16_t>(std::lround(12000.0 * std::sin(phase)));
    }
    return samples;
}

// Noise through two low-pass stages, shaped into syllables of about a fifth of a second.
std::vector<int16_t> SpeechLikeNoise() {
    std::vector<int16_t> samples(8000);
    uint32_t seed = 12345;
    double low1 = 0, low2 = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        seed = seed * 214013 + 2531011;
        const double white = static_cast<double>((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
        low1 += 0.35 * (white - low1);
        low2 += 0.35 * (low1 - low2);
        const double envelope =
            std::pow(std::sin(std::numbers::pi * static_cast<double>(i % 1600) / 1600.0), 2);
        samples[i] =
            static_cast<int16_t>(std::lround(std::clamp(60000.0 * low2 * envelope, -32000.0, 32000.0)));
    }
    return samples;
}

double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded) {
    const size_t n = std::min(reference.size(), decoded.size());
    double signal = 0, noise = 0;
    for (size_t i = 0; i < n; ++i) {
        signal += static_cast<double>(reference[i]) * reference[i];
        const double error = static_cast<double>(reference[i]) - decoded[i];
        noise += error * error;
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

std::vector<int16_t> ReadSamples(const fs::path& path) {
    const Bytes bytes = test::ReadBytes(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

void WriteSamples(const fs::path& path, const std::vector<int16_t>& samples) {
    test::WriteBytes(path, std::span(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2));
}

// A mono 8 kHz WAVE file of Yamaha ADPCM (format 0x20), so that FFmpeg's decoder takes our codes.
Bytes YamahaWave(const Bytes& codes) {
    auto le16 = [](int v) { return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; };
    auto le32 = [](uint32_t v) {
        return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                     static_cast<uint8_t>(v >> 24)};
    };
    const uint32_t size = static_cast<uint32_t>(codes.size());
    return test::Join({test::TextBytes("RIFF"), le32(4 + 24 + 8 + size), test::TextBytes("WAVE"),
                       test::TextBytes("fmt "), le32(16),
                       le16(0x20), // Yamaha ADPCM
                       le16(1),    // mono
                       le32(8000), // rate
                       le32(4000), // bytes per second
                       le16(1),    // block align
                       le16(4),    // bits per sample
                       test::TextBytes("data"), le32(size), codes});
}

class AdpcmAgainstFfmpegTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::ToolAvailable("ffmpeg"))
            GTEST_SKIP() << "ffmpeg is not installed";
    }

    std::string Ffmpeg(const std::string& arguments) {
        int status = 0;
        test::RunCommand("ffmpeg -hide_banner -loglevel error -y " + arguments + " 2>&1", &status);
        EXPECT_EQ(status, 0) << arguments;
        return {};
    }
    std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

    // Ours coded, FFmpeg decoding; and FFmpeg both ways on the same input. The SNR of each.
    std::pair<double, double> G726Snrs(const std::vector<int16_t>& input, Coder coder, int codeBits) {
        const fs::path raw = folder / "input.raw", ours = folder / "ours.g726",
                       theirs = folder / "theirs.g726";
        const fs::path oursDecoded = folder / "ours.raw", theirsDecoded = folder / "theirs.raw";
        WriteSamples(raw, input);
        test::WriteBytes(ours, Encode(coder, input, input.size()));
        // Our packing (first code in the low bits) is FFmpeg's little-endian G.726.
        const std::string codeSize = std::to_string(codeBits);
        Ffmpeg("-f g726le -code_size " + codeSize + " -sample_rate 8000 -i " + Quoted(ours) + " -f s16le " +
               Quoted(oursDecoded));
        Ffmpeg("-f s16le -ar 8000 -ac 1 -i " + Quoted(raw) + " -c:a g726le -b:a " +
               std::to_string(codeBits * 8) + "k -f g726le " + Quoted(theirs));
        Ffmpeg("-f g726le -code_size " + codeSize + " -sample_rate 8000 -i " + Quoted(theirs) + " -f s16le " +
               Quoted(theirsDecoded));
        return {SnrDb(input, ReadSamples(oursDecoded)), SnrDb(input, ReadSamples(theirsDecoded))};
    }

    std::pair<double, double> YamahaSnrs(const std::vector<int16_t>& input) {
        const fs::path raw = folder / "input.raw", ours = folder / "ours.wav", theirs = folder / "theirs.wav";
        const fs::path oursDecoded = folder / "ours.raw", theirsDecoded = folder / "theirs.raw";
        WriteSamples(raw, input);
        test::WriteBytes(ours, YamahaWave(Encode(YamahaAdpcmEncode, input, input.size())));
        Ffmpeg("-i " + Quoted(ours) + " -f s16le " + Quoted(oursDecoded));
        Ffmpeg("-f s16le -ar 8000 -ac 1 -i " + Quoted(raw) + " -c:a adpcm_yamaha " + Quoted(theirs));
        Ffmpeg("-i " + Quoted(theirs) + " -f s16le " + Quoted(theirsDecoded));
        return {SnrDb(input, ReadSamples(oursDecoded)), SnrDb(input, ReadSamples(theirsDecoded))};
    }

    test::TempFolder folder;
};

std::vector<int> UnpackCodes(const Bytes& packed, int bits) {
    std::vector<int> codes;
    for (uint8_t byte : packed)
        for (int k = 0; k < 8 / bits; ++k)
            codes.push_back((byte >> (k * bits)) & ((1 << bits) - 1));
    return codes;
}

// The recommendation's decoder, made of the same blocks: what a conforming phone plays.
std::vector<int16_t> ConformingDecode(const std::vector<int>& codes, G726Rate rate) {
    G726State state;
    std::vector<int16_t> out;
    for (int code : codes) {
        const G726Estimate estimate = G726Predict(state);
        const int y = G726ScaleFactor(state);
        const G726Difference dq = G726Reconstruct(code, y, rate);
        out.push_back(static_cast<int16_t>(std::clamp((dq.Value() + estimate.se) * 4, -32768, 32767)));
        G726Update(state, rate, code, y, dq, estimate);
    }
    return out;
}

const std::pair<const char*, std::vector<int16_t>>& Signal(size_t index) {
    static const std::pair<const char*, std::vector<int16_t>> signals[] = {
        {"sine sweep", SineSweep()}, {"speech-like noise", SpeechLikeNoise()}};
    return signals[index];
}

// FFmpeg's G.726 departs from the recommendation in two places: it divides the input by 4 toward
// zero, and it rounds the scale-factor mix (yl + (yu - yl/64) * al) / 64 as a whole where the
// recommendation truncates the mixed part on its own. With those two put into the loop, every other
// block (quantiser, reconstruction, predictor, update, tables) must give FFmpeg's codes exactly.
TEST_F(AdpcmAgainstFfmpegTest, TheG726BlocksGiveFfmpegsCodesWhenItsTwoDeparturesAreMirrored) {
    for (size_t s = 0; s < 2; ++s) {
        const auto& [name, input] = Signal(s);
        for (G726Rate rate : {G726Rate::Kbit32, G726Rate::Kbit16}) {
            const int bits = static_cast<int>(rate);
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bits) + " bits");
            G726State state;
            std::vector<int> mirrored;
            for (int16_t sample : input) {
                const G726Estimate estimate = G726Predict(state);
                const int al = state.ap >= 256 ? 64 : state.ap >> 2;
                const int y = (state.yl + (state.yu - (state.yl >> 6)) * al) >> 6;
                const int code = G726Quantize(sample / 4 - estimate.se, y, rate);
                G726Update(state, rate, code, y, G726Reconstruct(code, y, rate), estimate);
                mirrored.push_back(code);
            }
            const fs::path raw = folder / "input.raw", theirs = folder / "theirs.g726";
            WriteSamples(raw, input);
            Ffmpeg("-f s16le -ar 8000 -ac 1 -i " + Quoted(raw) + " -c:a g726le -b:a " +
                   std::to_string(bits * 8) + "k -f g726le " + Quoted(theirs));
            EXPECT_EQ(mirrored, UnpackCodes(test::ReadBytes(theirs), bits));
        }
    }
}

TEST_F(AdpcmAgainstFfmpegTest, OurCodesDecodeAsWellAsFfmpegsOwn) {
    for (size_t s = 0; s < 2; ++s) {
        const auto& [name, input] = Signal(s);
        SCOPED_TRACE(name);
        const auto [g721Ours, g721Theirs] = G726Snrs(input, G721Encode, 4);
        const auto [g726Ours, g726Theirs] = G726Snrs(input, G726At16Encode, 2);
        const auto [yamahaOurs, yamahaTheirs] = YamahaSnrs(input);
        const double g721Conforming =
            SnrDb(input, ConformingDecode(UnpackCodes(Encode(G721Encode, input, input.size()), 4),
                                          G726Rate::Kbit32));
        const double g726Conforming =
            SnrDb(input, ConformingDecode(UnpackCodes(Encode(G726At16Encode, input, input.size()), 2),
                                          G726Rate::Kbit16));
        std::printf(
            "%s, SNR dB ours through FFmpeg / FFmpeg both ways / ours through the recommendation's decoder:\n"
            "  G.721 %.2f / %.2f / %.2f, G.726-16 %.2f / %.2f / %.2f, Yamaha %.2f / %.2f\n",
            name, g721Ours, g721Theirs, g721Conforming, g726Ours, g726Theirs, g726Conforming, yamahaOurs,
            yamahaTheirs);
        // A conforming decoder plays our codes at least as well as FFmpeg plays its own.
        EXPECT_GE(g721Conforming, g721Theirs - 1.0);
        EXPECT_GE(g726Conforming, g726Theirs - 1.0);
        if (s == 0) {
            // On the sweep FFmpeg's decoder follows our codes too.
            EXPECT_GE(g721Ours, g721Theirs - 1.0);
            EXPECT_GE(g726Ours, g726Theirs - 1.0);
            EXPECT_GE(yamahaOurs, yamahaTheirs - 1.0);
        }
        // On the noise its scale-factor rounding drifts from a conforming coder's; still far from a
        // coder whose state ran away.
        EXPECT_GE(g721Ours, g721Theirs - 3.0);
        EXPECT_GE(g726Ours, g726Theirs - 3.0);
        // The phones' Yamaha coder gives a small negative difference the positive code, which FFmpeg's
        // does not: a little below FFmpeg's own on quiet passages.
        EXPECT_GE(yamahaOurs, yamahaTheirs - 2.0);
    }
}

// FFmpeg's Yamaha decoder rebuilds exactly the prediction our coder tracks while the step stays
// below its top (FFmpeg stops it at 24,576, the phones at 24,567).
TEST_F(AdpcmAgainstFfmpegTest, FfmpegsYamahaDecoderFollowsOurPredictionSampleForSample) {
    const std::vector<int16_t>& input = Signal(1).second;
    YamahaAdpcmState state;
    std::vector<int16_t> predicted;
    int highestStep = 0;
    for (int16_t sample : input) {
        YamahaAdpcmStep(state, sample);
        predicted.push_back(static_cast<int16_t>(state.predicted));
        highestStep = std::max(highestStep, state.step);
    }
    ASSERT_LT(highestStep, 24567);
    const fs::path ours = folder / "ours.wav", decoded = folder / "ours.raw";
    test::WriteBytes(ours, YamahaWave(Encode(YamahaAdpcmEncode, input, input.size())));
    Ffmpeg("-i " + Quoted(ours) + " -f s16le " + Quoted(decoded));
    EXPECT_EQ(ReadSamples(decoded), predicted);
}

} // namespace
} // namespace zep
