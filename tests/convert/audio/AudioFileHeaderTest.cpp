#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zep {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

void Id(Bytes& out, const char (&id)[5]) {
    out.insert(out.end(), id, id + 4);
}
void Le(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void Be(Bytes& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The 44 bytes in front of the samples of a 16-bit stereo WAVE file at 44,100 Hz.
Bytes WaveHeader(uint32_t dataBytes) {
    Bytes h;
    Id(h, "RIFF");
    Le(h, 36 + dataBytes, 4); // all that follows this field
    Id(h, "WAVE");
    Id(h, "fmt ");
    Le(h, 16, 4);
    Le(h, 1, 2);         // PCM
    Le(h, 2, 2);         // channels
    Le(h, 44100, 4);     // frames a second
    Le(h, 44100 * 4, 4); // bytes a second
    Le(h, 4, 2);         // bytes a frame
    Le(h, 16, 2);        // bits a sample
    Id(h, "data");
    Le(h, dataBytes, 4);
    return h;
}

// The 54 bytes in front of the samples of the same sound as AIFF.
Bytes AiffHeader(uint32_t soundBytes) {
    Bytes h;
    Id(h, "FORM");
    Be(h, 46 + soundBytes, 4); // "AIFF", COMM and SSND with their heads
    Id(h, "AIFF");
    Id(h, "COMM");
    Be(h, 18, 4);
    Be(h, 2, 2);                                                   // channels
    Be(h, soundBytes / 4, 4);                                      // frames
    Be(h, 16, 2);                                                  // bits a sample
    h.insert(h.end(), {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}); // 44,100 as an 80-bit extended
    Id(h, "SSND");
    Be(h, 8 + soundBytes, 4);
    Be(h, 0, 4); // offset
    Be(h, 0, 4); // block size
    return h;
}

class AudioFileHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        DetectAudioExport({});
        if (AudioExportAvailable.load() == 0)
            GTEST_SKIP() << "no soundfont";
        fs::create_directories(folder / "work");
        SetFixedText(AppSettings.WorkFolder, (folder / "work").string() + "/");
        AppSettings.ConvertPitchBend = 0;
        AppSettings.Make16ChannelFirst = 0;
    }
    void TearDown() override {
        OutputType = savedType;
        AppSettings = savedSettings;
        SetOutputFilePath("");
        AudioExportAvailable = savedAvailable;
    }

    test::TestPlatform platform;
    test::TempFolder folder;
    int32_t savedType = OutputType.load();
    AppSettingsBlock savedSettings = AppSettings;
    int32_t savedAvailable = AudioExportAvailable.load();
};

// Every field of the header is the format's, sizes and rates included, which lenient readers skip.
TEST_F(AudioFileHeaderTest, EveryHeaderFieldIsTheFormats) {
    // One short note.
    const Bytes song =
        test::Join({test::SmfHeaderBytes(0, 1, 96),
                    test::TrackChunk({0x00, 0x90, 60, 100, 0x30, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00})});
    const struct {
        int32_t type;
        size_t headerSize;
        Bytes (*header)(uint32_t);
    } cases[] = {{kOutputWave, 44, WaveHeader}, {kOutputAiff, 54, AiffHeader}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const fs::path output = folder / ("out" + std::to_string(c.type));
        test::WriteBytes(folder / "song.mid", song);
        OutputType = c.type;
        SetOutputFilePath(output.string());
        std::string path = (folder / "song.mid").string();
        ASSERT_EQ(ConvertToOutputType(path, 1), 1);
        const Bytes written = test::ReadBytes(output);
        ASSERT_GT(written.size(), c.headerSize + 4 * 44100 / 10) << "a tenth of a second at least";
        const auto soundBytes = static_cast<uint32_t>(written.size() - c.headerSize);
        EXPECT_EQ(soundBytes % 4, 0u) << "whole frames";
        EXPECT_EQ(Bytes(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(c.headerSize)),
                  c.header(soundBytes));
    }
}

} // namespace
} // namespace zep
