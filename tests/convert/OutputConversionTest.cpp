#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace zep {
namespace {

using ::testing::ElementsAre;

std::string ExtensionOf(int32_t type) {
    std::array<char, 4> out{'x', 'x', 'x', 'x'};
    OutputTypeExtension(out, type);
    return std::string(out.data(), 4);
}

TEST(OutputTypeExtensionTest, ThreeLettersAndANulForEveryType) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "mid"},  {1, "mid"},  {2, "mid"},  {3, "mld"},  {4, "mmf"},  {5, "pmd"},  {8, "ma1"},
        {10, "txt"}, {20, "mfm"}, {21, "aif"}, {22, "wav"}, {23, "pmd"}, {24, "mld"},
    };
    for (auto [type, extension] : cases)
        EXPECT_EQ(ExtensionOf(type), std::string(extension) + '\0') << type;
    for (int32_t type : {25, 26, -1})
        EXPECT_EQ(ExtensionOf(type), "xxxx") << type;
}

class OutputConversionTest : public ::testing::Test {
protected:
    OutputConversionTest() { test::WriteBytes(source, test::Bytes{'M', 'T', 'h', 'd', 1, 2, 3}); }
    ~OutputConversionTest() override {
        OutputType = saved;
        SetOutputFilePath("");
    }

    test::TestPlatform platform;
    test::TempFolder folder;
    std::filesystem::path source = folder / "temp.mid";
    int32_t saved = OutputType.load();
};

TEST_F(OutputConversionTest, StandardMidiFileTypesAreCopiedToTheOutputPath) {
    for (int32_t type : {kOutputSmfXg, kOutputSmfGs, kOutputSmfGm}) {
        OutputType = type;
        std::filesystem::path target = folder / ("out" + std::to_string(type) + ".mid");
        SetOutputFilePath(target.string());
        EXPECT_EQ(ConvertToOutputType(source.string(), 1), 1);
        EXPECT_EQ(test::ReadBytes(target), test::ReadBytes(source));
    }
    // A copy that fails is a failed conversion.
    SetOutputFilePath((folder / "missing" / "out.mid").string());
    EXPECT_EQ(ConvertToOutputType(source.string(), 1), 0);
    EXPECT_GE(platform.messages.Count(), 1u);
}

TEST_F(OutputConversionTest, OtherTypesAreRefused) {
    for (int32_t type : {3, 7, 10, 21, 23, 25}) {
        OutputType = type;
        std::filesystem::path target = folder / "out.bin";
        SetOutputFilePath(target.string());
        EXPECT_EQ(ConvertToOutputType(source.string(), 1), 0) << type;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    EXPECT_EQ(platform.messages.Count(), 6u);
    EXPECT_EQ(platform.messages.Texts()[0], "This output format can not be written.");
}

} // namespace
} // namespace zep
