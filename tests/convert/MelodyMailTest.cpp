/*
 * Checks the mail text made from a ringtone file: a fixed head followed by the file's bytes in
 * Base64. MakeMelodyMailText reads the file named by the global output path and writes to the path
 * it is given, so the first tests put their own bytes there. The last test goes through
 * ConvertToOutputType, where the output path names the text file at first and the ringtone file
 * afterwards. The global path, type, settings and conversion window are reset by the fixture.
 */
#include "convert/MelodyMail.h"

#include "convert/ConversionUi.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/mfi/MFiData.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "support/TestPlatform.h"
#include "tests/convert/RingtoneSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;

// The paths are built from folder, so it has to stay declared before them.
class MelodyMailTest : public ::testing::Test {
protected:
    MelodyMailTest() { SetOutputFilePath(mld.string()); }
    ~MelodyMailTest() override {
        SetOutputFilePath("");
        OutputType = savedType;
        AppSettings = savedSettings;
        // A window object made inside a test body is gone by now, so it must not stay installed
        // for the next test.
        InstallConversionUi(nullptr);
    }
    std::string Text() const {
        test::Bytes bytes = test::ReadBytes(text);
        return {bytes.begin(), bytes.end()};
    }

    test::TestPlatform platform;
    test::TempFolder folder;
    fs::path mld = folder / "mmail.mld";
    fs::path text = folder / "mail.txt";
    int32_t savedType = OutputType.load();
    AppSettingsBlock savedSettings = AppSettings;
};

TEST_F(MelodyMailTest, TheTextIsTheHeadAndTheBase64AndLongTextsAreWrittenAfterTheWarning) {
    test::WriteBytes(mld, test::TextBytes("abc"));
    ASSERT_EQ(MakeMelodyMailText(text.string()), 1);
    EXPECT_EQ(Text(), "--B:M\r\nYWJj");
    struct Case {
        size_t bytes;
        size_t characters;
        bool warned;
    };
    // The head has 7 characters and each started group of 3 bytes gives 4 more, without line
    // breaks: 219 bytes make 73 groups and 7 + 292 = 299, and 220 make 74 groups and 303. The
    // warning begins between these two sizes, and the text is still written in full.
    for (const Case& c : {Case{219, 299, false}, Case{220, 303, true}, Case{60000, 80007, true}}) {
        SCOPED_TRACE(c.bytes);
        platform.messages.Clear();
        test::WriteBytes(mld, test::Bytes(c.bytes, 0xA5));
        ASSERT_EQ(MakeMelodyMailText(text.string()), 1);
        EXPECT_EQ(Text().size(), c.characters);
        EXPECT_EQ(platform.messages.Texts(),
                  c.warned ? std::vector<std::string>{"Text is too big for melody mail!"}
                           : std::vector<std::string>{});
    }
}

TEST_F(MelodyMailTest, NothingIsWrittenWhenTheFileOrTheTextCannotBe) {
    // No ringtone file exists yet, so reading fails before a text file is created.
    EXPECT_EQ(MakeMelodyMailText(text.string()), 0);
    EXPECT_FALSE(fs::exists(text));
    test::WriteBytes(mld, test::TextBytes("abc"));
    const fs::path missing = folder / "missing" / "mail.txt";
    EXPECT_EQ(MakeMelodyMailText(missing.string()), 0);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_GE(platform.messages.Count(), 2u);
}

// Stands in for the conversion window and records the paths of the texts it is asked to show.
class ShownTexts : public ConversionUi {
public:
    VoiceRange SelectVoices(const VoiceSelectionRequest&) override { return {}; }
    void EditCopyright(MobileData&) override {}
    void ShowMelodyMailText(const std::string& path) override { shown.push_back(path); }
    std::vector<std::string> shown;
};

// The automatic path gives the melody mails the dialog's limit, so that their MFi file has voices.
TEST_F(MelodyMailTest, TheMelodyMailTypesWriteTheTextOfANonEmptyMfiFileAndPlayItsMld) {
    ShownTexts ui;
    InstallConversionUi(&ui);
    const fs::path work = folder / "work";
    fs::create_directories(work);
    SetFixedText(AppSettings.OutputFolder, folder.Path().string() + "/");
    AppSettings.ConvertPitchBend = 0;
    AppSettings.Make16ChannelFirst = 0;
    AppSettings.WarningSize = 100000;
    const std::vector<test::ChordTrack> tracks = {{0, 0, 60, 1, 4}, {1, 0, 48, 1, 4}};
    const fs::path song = folder / "song.mid";
    test::WriteBytes(song, test::ChordSongBytes(tracks));
    for (int32_t type : {kOutputMelodyMail16Voice, kOutputMelodyMail4Voice}) {
        SCOPED_TRACE(type);
        // Without this the second type could pass on the file left by the first.
        fs::remove(mld);
        OutputType = type;
        // The conversion leaves the output path on the ringtone file, so the text path has to be
        // set again for each type.
        SetOutputFilePath(text.string());
        std::string path = song.string();
        ASSERT_EQ(ConvertToOutputType(path, 1), 1);
        EXPECT_EQ(OutputFilePath(), mld.string());
        MFiData file;
        ASSERT_EQ(file.FromFile(mld.string(), type == kOutputMelodyMail16Voice ? 4 : 1), 1);
        MobileData read;
        file.ToMobileData(read);
        EXPECT_EQ(test::SongKeys(read), test::ChordSongKeys(tracks));
        EXPECT_TRUE(Text().starts_with("--B:M\r\nbWVsb"));
        EXPECT_EQ(ui.shown.back(), text.string());
    }
    // The text file cannot be written: a failure, whatever the MFi file.
    SetOutputFilePath((folder / "missing" / "mail.txt").string());
    std::string path = song.string();
    EXPECT_EQ(ConvertToOutputType(path, 1), 0);
    // Still the two from the loop: a failed conversion shows no text.
    EXPECT_EQ(ui.shown.size(), 2u);
}

} // namespace
} // namespace zep
