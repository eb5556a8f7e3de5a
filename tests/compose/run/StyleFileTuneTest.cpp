#include "style/StyleFiles.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace zep {
namespace {

class StyleFileTuneTest : public test::TuneFixture {};

// Style files from outside are taken as they are: a tune is composed from any of them, never with
// a crash, an overflow or a run that cannot end.
TEST_F(StyleFileTuneTest, ATuneIsComposedFromAStyleFileOfAnyBytes) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        std::vector<uint8_t> file(kStyleFileBytes);
        uint32_t x = seed;
        for (uint8_t& byte : file) {
            x = x * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(x >> 16);
        }
        // A short tune from the shipped knowledge files keeps the test quick; every other byte is
        // left to chance.
        const int32_t bars = 8;
        std::memcpy(file.data() + offsetof(StyleData, tuneBars), &bars, sizeof bars);
        std::memcpy(file.data() + offsetof(StyleData, patternFileName), "PATTERN.DB", 11);
        std::memcpy(file.data() + offsetof(StyleData, resolutFileName), "RESOLUT.DB", 11);
        ResetStyleData(CurrentStyle);
        ASSERT_EQ(LoadStyleImage(CurrentStyle, file), kStyleLoaded);
        SetCurrentStyle(CurrentStyle);
        std::filesystem::remove(TunePath());
        EXPECT_EQ(Compose(seed), 1);
        EXPECT_TRUE(std::filesystem::exists(TunePath()));
    }
}

} // namespace
} // namespace zep
