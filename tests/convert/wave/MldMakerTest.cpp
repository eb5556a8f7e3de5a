/*
 * Checks the conversion of a WAVE into an MLD ringtone at three depths: whole files on disk, the
 * track body built in memory from coded bytes, and the sound steps run directly on an MldMaker's
 * own fields. The file tests write a WAVE into a temporary folder, convert it, then compare the
 * output and the messages collected on the way. Expected sizes and offsets are added up by hand
 * from the layout, so a change in a header's length shifts them. Two samples share a coded byte,
 * so 8 kHz sound takes 4,000 bytes a second, the divisor behind the play part figures.
 */
#include "convert/wave/MldMaker.h"
#include "convert/OutputConversion.h"
#include "convert/wave/MldTrack.h"
#include "support/TestPlatform.h"
#include "support/WaveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

// googletest builds a new fixture for each test, so messages and folder start fresh there; a loop
// over cases inside one test shares them and has to clear what the previous case left.
class MldMakerTest : public ::testing::Test {
protected:
    // Writes the WAVE, makes the MLD, returns Make's result.
    int MakeFrom(const fs::path& wave, const Bytes& bytes, int family, int rate, int level = 100) {
        test::WriteBytes(wave, bytes);
        MldMaker input(wave.string());
        // The second maker gets a pointer to the first, so input is declared before it and is
        // freed after it.
        MldMaker output(&input);
        const int result = output.Make(family, rate, level);
        output.Free();
        input.Free();
        return result;
    }
    std::vector<std::string> Messages() { return platform.messages.Texts(); }

    test::TestPlatform platform;
    test::TempFolder folder;
};

// Pins the whole layout with the smallest useful sound: 40 samples make 20 coded bytes, so the
// block length is 5 + 20 = 0x19. The track is 8 + 5 + 25 + 4 + 10 + 4 = 56 = 0x38 bytes, and with
// the 48 bytes before it the file has 104, whose length field holds 96 = 0x60.
TEST_F(MldMakerTest, FortySilentSamplesForFamilyOneGiveTheFileByteForByte) {
    const fs::path wave = folder / "song.wav";
    ASSERT_EQ(MakeFrom(wave, test::WaveFileBytes({}, std::vector<int16_t>(40, 0)), 1, 8000), 1);
    Bytes expected{
        'm',  'e',  'l',  'o',  0x00, 0x00, 0x00, 0x60, // file length - 8
        0x00, 0x1E, 0x01, 0x01, 0x01,                   // info length 26 + 4
        's',  'o',  'r',  'c',  0x00, 0x01, 0x00,       // source
        't',  'i',  't',  'l',  0x00, 0x04, 's',  'o',  'n',  'g',  'v',  'e',  'r',  's',
        0x00, 0x04, '0',  '2',  '0',  '0',  't',  'r',  'a',  'c',  0x00, 0x00, 0x00, 0x38, // track length
        0x00, 0xFF, 0xD0, 0x00, 0x00, 0xFF, 0xCA, 0x80, 0x00, 0xFF, 0xFF, 0x00, 0x19, 0x11,
        0xF0, 0x02, 0x01, 0x01, // data block, 5 + 20 bytes
        0x00};
    expected.insert(expected.end(), 19, 0x08); // the Yamaha codes of silence
    // The sound lasts 20 x 128 / 4,000 = 0.64 ticks, which truncates to the gate of 0.
    const Bytes tail{0x00, 0xFF, 0xDE, 0x00,   // trailer
                     0x00, 0xFF, 0xFF, 0x00, 0x05, 0x11, 0xF1, 0x20, 0x01, 0x00, // one note, gate T = 0
                     0x00, 0xFF, 0xDF, 0x00};
    expected.insert(expected.end(), tail.begin(), tail.end());
    ASSERT_EQ(expected.size(), 104u);
    EXPECT_EQ(test::ReadBytes(folder / "song_n1.mld"), expected);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MldMakerTest, OutputNamesTitlesAndVersionsFollowTheFamily) {
    struct Case {
        const char* input;
        int family;
        const char* output;
        std::string title;
        const char* version;
    };
    fs::create_directories(folder / "my.tunes");
    const Case cases[] = {
        {"song.wav", 3, "song_d1.mld", "song", "0200"},
        {"song.wav", 2, "song_n2.mld", "song", "0300"},
        {"song.wav", 5, "song_p1.mld", "song", "0200"},
        // Only the file name's extension goes; a dot in the folder stays.
        {"my.tunes/take", 4, "my.tunes/take_f1.mld", "take", "0300"},
        {"my.tunes/a.b.wav", 11, "my.tunes/a.b_san.mld", "a.b", "0300"},
        // The title in code page 932; what the page cannot hold becomes '?'.
        {"着信.wav", 1, "着信_n1.mld", "\x92\x85\x90\x4D", "0200"},
        {"é.wav", 1, "é_n1.mld", "?", "0200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ASSERT_EQ(MakeFrom(folder / c.input, test::WaveFileBytes({}, std::vector<int16_t>(400, 300)),
                           c.family, 8000),
                  1);
        const Bytes file = test::ReadBytes(folder / c.output);
        // The longest title expected here has 4 bytes, so its version ends at 26 + 4 + 10 = 40; a
        // shorter file would put the reads below past its end.
        ASSERT_GT(file.size(), 40u);
        // The title's length is big-endian and sits after 8 bytes of file head, 5 of info head, 7
        // of source and the 4 letters of its tag: 24.
        const size_t t = file[24] << 8 | file[25];
        EXPECT_EQ(std::string(file.begin() + 26, file.begin() + 26 + static_cast<long>(t)), c.title);
        // Six bytes lie between the title and the version digits: the tag and its two length
        // bytes.
        EXPECT_EQ(std::string(file.begin() + 26 + static_cast<long>(t) + 6,
                              file.begin() + 26 + static_cast<long>(t) + 10),
                  c.version);
    }
}

// The caller keeps at + n within the bytes.
Bytes Slice(const Bytes& bytes, size_t at, size_t n) {
    return Bytes(bytes.begin() + at, bytes.begin() + at + n);
}

TEST_F(MldMakerTest, ManyBlockFamiliesSplitTheSoundAndCarryItsLength) {
    const Bytes coded(70000, 0x5A);
    const Bytes body = BuildMldTrack(6, 8000, coded);
    // Prologue, then the first block at 16: 00 FF FF, length 65,535, header, 65,526 coded bytes.
    EXPECT_EQ(Slice(body, 8, 8), (Bytes{0x00, 0xFF, 0xFF, 0x00, 0x03, 0x41, 0x81, 0x3F}));
    // The 9 header bytes count in the block's length, so 65,535 - 9 = 65,526 coded bytes fit. The
    // last four header bytes give the whole sound's length, 0x00011170 = 70,000, not this block's
    // share.
    EXPECT_EQ(Slice(body, 16, 14),
              (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x84, 0x00, 0x45, 0x01, 0x00, 0x01, 0x11, 0x70}));
    const size_t second = 16 + 5 + 65535;
    // The remaining 70,000 - 65,526 = 4,474 bytes plus 9 of header give 4,483 = 0x1183. The fifth
    // header byte is 1 on the block that has a follower and 0 on this last one, and the total
    // length is not repeated.
    EXPECT_EQ(Slice(body, second, 14),
              (Bytes{0x00, 0xFF, 0xFF, 0x11, 0x83, 0x41, 0x84, 0x00, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00}));
    const size_t trailer = second + 5 + 4483;
    Bytes tail{0x00, 0xFF, 0xDE, 0x00};
    // Whole seconds are halved with integer division: 70,000 / 4,000 = 17, and 17 / 2 = 8 waits.
    for (int i = 0; i < 8; ++i)
        tail.insert(tail.end(), {0xFF, 0xFF, 0xDE, 0x00});
    // 70,000 x 128 / 4,000 = 2,240, and 2,240 - 8 x 256 = 192 = 0xC0.
    tail.insert(tail.end(), {0xC0, 0xFF, 0xDF, 0x00}); // T = (70,000 x 128 / 4,000) mod 256
    EXPECT_EQ(Bytes(body.begin() + static_cast<long>(trailer), body.end()), tail);

    // The other trailers and prologues.
    const Bytes family8 = BuildMldTrack(8, 8000, Bytes(10, 0));
    // The offset skips the 8-byte prologue, the 8-byte event after it, the block's 5-byte prefix,
    // its 9-byte header and the 10 coded bytes. This family closes the sound with D0 where family
    // 6 has DE.
    EXPECT_EQ(Slice(family8, 8 + 8 + 5 + 9 + 10, 4), (Bytes{0x00, 0xFF, 0xD0, 0x00}));
    const Bytes family10 = BuildMldTrack(10, 16000, Bytes(10, 0));
    // Here 27 bytes stand between the prologue and the block, against 8 in family 6.
    EXPECT_EQ(Slice(family10, 8 + 27 + 5, 5), (Bytes{0x71, 0x84, 0x00, 0x4D, 0x00}));
}

TEST_F(MldMakerTest, OneBlockFamiliesKeepWhatFitsWhileThePlayPartCoversTheWholeSound) {
    const Bytes body = BuildMldTrack(1, 8000, Bytes(100000, 0x11));
    // The 5-byte header leaves room for 65,530 of the 100,000 coded bytes; the rest is dropped,
    // yet the notes below are still counted from 100,000.
    EXPECT_EQ(Slice(body, 8, 10), (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0xF0, 0x02, 0x01, 0x01}));
    const size_t trailer = 8 + 5 + 65535;
    EXPECT_EQ(Slice(body, trailer, 4), (Bytes{0x00, 0xFF, 0xDE, 0x00}));
    // (100,000 / 4,000) / 2 = 12, so 13 notes, the last with the gate T = (100,000 x 128 / 4,000) mod 256.
    const size_t notes = trailer + 4;
    EXPECT_EQ(body.size(), notes + 13 * 10 + 4);
    // The second note starts after a wait of 0xFE and has the full gate 0xFF; only the last note's
    // gate is cut to the remainder.
    EXPECT_EQ(Slice(body, notes + 10, 10),
              (Bytes{0xFE, 0xFF, 0xFF, 0x00, 0x05, 0x11, 0xF1, 0x20, 0x01, 0xFF}));
    // 100,000 x 128 / 4,000 = 3,200, and 3,200 - 12 x 256 = 128 = 0x80.
    EXPECT_EQ(body[notes + 12 * 10 + 9], 0x80);
    // Family 2 carries the rate; family 7 plays notes with its own prefix.
    EXPECT_EQ(Slice(BuildMldTrack(2, 4000, Bytes(4, 0)), 13, 8),
              (Bytes{0x11, 0x01, 0xF0, 0x07, 0x00, 0x01, 0x0F, 0xA0}));
    // 240,000 coded bytes are 60 seconds, so 60 / 2 + 1 = 31 notes of 10 bytes and the closing 4.
    EXPECT_EQ(BuildMldPlayPart(0x31, 4000 * 2 * 30, 8000).size(), 31u * 10 + 4);
}

TEST_F(MldMakerTest, RatesTheFamilyCannotTakeAndUnknownFamiliesWriteNothing) {
    struct Case {
        int family, rate;
        const char* message;
    };
    const Case cases[] = {
        {1, 16000, "samplerate_f16:n1"},
        {0, 8000, "samplerate_f08:none"},
        {0, 4000, "samplerate_f04:none"},
        {1, 11025, "samplerate:4000,8000,16000"},
        {12, 8000, "fmt_num"},
        {-1, 8000, "fmt_num"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        platform.messages.Clear();
        EXPECT_EQ(MakeFrom(folder / "song.wav", test::WaveFileBytes({}, std::vector<int16_t>(400, 300)),
                           c.family, c.rate),
                  0);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        // Looks at the whole folder rather than one expected name, so an output under another name
        // would be caught too.
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            EXPECT_EQ(entry.path().extension(), ".wav");
    }
}

// Count is in frames: the integer division i / channels gives the samples of one frame the same
// value, so mixing to mono keeps the tone.
std::vector<int16_t> Tone(size_t count, int amplitude, int channels = 1) {
    std::vector<int16_t> samples(count * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(amplitude * std::sin(static_cast<double>(i / channels) * 0.3));
    return samples;
}

TEST_F(MldMakerTest, MalformedAndUnusualWavesGetADefinedResult) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message; // none: written
    };
    test::WaveShape wide;
    wide.formatSize = 40;
    test::WaveShape pastEnd;
    pastEnd.dataSizeChange = 100000;
    test::WaveShape noRate;
    noRate.rate = 0;
    test::WaveShape eightBit;
    eightBit.bits = 8;
    test::WaveShape threeChannels;
    threeChannels.channels = 3;
    test::WaveShape extensible;
    extensible.formatTag = 0xFFFE;
    extensible.formatSize = 40;
    test::WaveShape noData;
    noData.withData = false;
    test::WaveShape oneHertz;
    oneHertz.rate = 1;
    test::WaveShape long44k;
    long44k.rate = 44100;
    long44k.channels = 2;
    // 24 bytes hold the 12-byte RIFF head, the 8-byte chunk head and only 4 bytes of the format
    // itself.
    const Bytes cutFormat = Slice(test::WaveFileBytes({}, {}), 0, 24);
    const Case cases[] = {
        {"fmt of 40 bytes", test::WaveFileBytes(wide, Tone(800, 9000)), nullptr},
        {"data past the file", test::WaveFileBytes(pastEnd, Tone(800, 9000)), nullptr},
        {"rate 0", test::WaveFileBytes(noRate, Tone(800, 9000)), "samplerate:0"},
        // 40,000 samples a second apart come to 640 MB at 8 kHz.
        {"rate 1 Hz", test::WaveFileBytes(oneHertz, Tone(40000, 9000)), "no memory"},
        {"8-bit", test::WaveFileBytes(eightBit, Tone(800, 9000)), "pcm16"},
        {"3 channels", test::WaveFileBytes(threeChannels, Tone(800, 9000, 3)), "channels:1,2"},
        {"extensible format", test::WaveFileBytes(extensible, Tone(800, 9000)), "pcm16"},
        {"no data chunk", test::WaveFileBytes(noData, {}), "data"},
        {"fmt cut short", cutFormat, "fmt"},
        {"not RIFF", test::TextBytes("RIFX...."), "RIFF"},
        {"not WAVE", test::Join({test::TextBytes("RIFF"), test::Le32(4), test::TextBytes("AVI ")}), "WAVE"},
        {"empty data", test::WaveFileBytes({}, {}), "makemld function"},
        {"60 s of 44.1 kHz stereo", test::WaveFileBytes(long44k, Tone(44100 * 60, 12000, 2)), nullptr},
    };
    // The cases share one output name, so the file of the case before is removed first. The minute
    // of stereo has to stay last, because its output is read after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.Clear();
        fs::remove(folder / "in_n2.mld");
        const int made = MakeFrom(folder / "in.wav", c.bytes, 2, 8000);
        EXPECT_EQ(made, c.message ? 0 : 1);
        EXPECT_EQ(fs::exists(folder / "in_n2.mld"), c.message == nullptr);
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // The minute at 8 kHz: 181 / 1,000 of the 5,292,000 mono bytes are 478,926 samples, 239,463 coded
    // bytes in one block of family 2's 65,527, and a play part of (239,463 / 4,000) / 2 = 29 waits.
    const Bytes file = test::ReadBytes(folder / "in_n2.mld");
    // The head is 48 bytes with a 4-letter title, here 2 for "in". The block's 8-byte header
    // leaves 65,535 - 8 = 65,527 coded bytes, while the waits still cover the whole minute.
    EXPECT_EQ(file.size(), 48u - 4 + 2 + 8 + 5 + 8 + 65527 + 11 + 29 * 4 + 4);
}

TEST_F(MldMakerTest, MixResampleAndNormalizeKeepTheSoundInRange) {
    // With no source maker, the test fills the format, samples and dataSize itself and keeps them
    // in step.
    MldMaker maker(nullptr);
    maker.format.channels = 2;
    maker.format.samplesPerSecond = 4000;
    maker.format.blockAlign = 4;
    maker.format.averageBytesPerSecond = 16000;
    maker.samples = {1000, 3000, -1, -2, 0, 0};
    maker.dataSize = 12;
    maker.MixToMono();
    // The pair -1 and -2 averages to -1.5, which truncates toward zero to -1.
    EXPECT_EQ(maker.samples, (std::vector<int16_t>{2000, -1, 0}));
    EXPECT_EQ(maker.dataSize, 6u);
    EXPECT_EQ(maker.format.channels, 1);
    EXPECT_EQ(maker.format.blockAlign, 2);

    // Up to twice the rate: the last sample stands for its own follower.
    maker.samples = {0, 1000};
    maker.dataSize = 4;
    ASSERT_TRUE(maker.Resample(8000));
    // The new samples fall at source positions 0, 0.5, 1 and 1.5; the second is interpolated to
    // 500, and the last has no follower, so it repeats 1,000.
    EXPECT_EQ(maker.samples, (std::vector<int16_t>{0, 500, 1000, 1000}));
    EXPECT_EQ(maker.format.averageBytesPerSecond, 16000u);
    EXPECT_FALSE(maker.Resample(0));
    // A rate of 0 is refused on either side: as the target above, as the source here.
    maker.format.samplesPerSecond = 0;
    EXPECT_FALSE(maker.Resample(8000));

    maker.samples = {1000, -2000, 500};
    // F = 100 x 32,767 / 2,000 = 1,638; each sample F x s / 100.
    maker.Normalize(100);
    EXPECT_EQ(maker.samples, (std::vector<int16_t>{16380, -32760, 8190}));
    // Applied as a factor, 2,000 would clip all three samples; the unchanged values show that this
    // level is not applied.
    maker.Normalize(2000);
    EXPECT_EQ(maker.samples, (std::vector<int16_t>{16380, -32760, 8190}));
    // The peak is now 32,760, so F = 500 x 32,767 / 32,760 = 500 and samples grow fivefold: 8,190
    // would become 40,950 and is held at 32,767.
    maker.Normalize(500);
    EXPECT_EQ(maker.samples, (std::vector<int16_t>{32767, -32768, 32767}));
    // Silence has no peak to scale by.
    maker.samples = {0, 0, 0};
    maker.Normalize(100);
    EXPECT_EQ(maker.samples, (std::vector<int16_t>{0, 0, 0}));
}

// Convert mode's entry: 8 kHz at a level that keeps the sound (a quiet WAVE comes out at full scale).
TEST_F(MldMakerTest, TheWaveRingtoneConversionWritesAnAudibleFileForTheFamilyGiven) {
    const fs::path wave = folder / "quiet.wav";
    test::WaveShape shape;
    shape.rate = 16000;
    test::WriteBytes(wave, test::WaveFileBytes(shape, Tone(16000, 300)));
    ASSERT_EQ(ConvertWaveToRingtone(wave.string(), 4), 1);
    // One second of sound gives 4,000 / 4,000 / 2 = 0 waits, so only the 4-byte trailer and the
    // 4-byte end follow the coded bytes.
    const Bytes file = test::ReadBytes(folder / "quiet_f1.mld");
    // 8,000 samples at 8 kHz: 4,000 OKI bytes after the 49-byte head, the start and the block header.
    ASSERT_EQ(file.size(), 49u + 8 + 5 + 5 + 4000 + 4 + 4);
    const Bytes coded(file.begin() + 67, file.begin() + 67 + 4000);
    // Loud codes (magnitude bit 2 set) in many bytes: the sound was raised, not kept at 300.
    EXPECT_GT(std::count_if(coded.begin(), coded.end(), [](uint8_t b) { return (b & 0x77) >= 0x44; }), 500);
    // The mask 0x77 drops both codes' sign bits. The first code is in the high half, so a byte
    // counts when that code's magnitude is 5 to 7, or 4 with a second of at least 4: 0x50 counts,
    // 0x43 does not.
    EXPECT_TRUE(platform.messages.Texts().empty());
    // No family chosen (the family dialog's Cancel): nothing written, nothing said.
    EXPECT_EQ(ConvertWaveToRingtone(wave.string(), 0), 0);
    // Make reports samplerate_f08:none for family 0, so an empty list shows that the entry point
    // keeps that message from a user who cancelled.
    EXPECT_TRUE(Messages().empty());
}

} // namespace
} // namespace zep
