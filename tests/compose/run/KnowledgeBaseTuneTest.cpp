// Knowledge files written back by the knowledge-base editor's codec compose the same tunes.
#include "compose/chords/KnowledgeBaseCodec.h"
#include "compose/shared/StyleOptions.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zep {
namespace {

// Pairs a style lookup with a compose step that hands the written tune back as bytes. The test can
// then compose the same style and seed twice, changing just the program folder in between, and
// compare the results byte for byte.
class KnowledgeBaseTuneTest : public test::BuiltinStyleTuneFixture {
protected:
    // The first built-in style that draws its chords from the knowledge files of that name.
    static const StyleData* StyleOfPatternFile(const std::string& name) {
        // Groups count from 0 but slots from 1, so slot 0 is left out of the search.
        for (int group = 0; group < kStyleGroups; ++group)
            for (int slot = 1; slot < kStyleSlots; ++slot) {
                const StyleData* style = StyleTableEntry(group, slot);
                // The method is checked along with the name: a style may name a pattern file and
                // still take its chords by another method, and such a style would tell nothing
                // about the files.
                if (style && style->progressionMethod == kChordMethodKnowledgeBase &&
                    style->PatternFileName() == name)
                    return style;
            }
        // The caller has to check for null before it uses the style.
        return nullptr;
    }

    std::vector<uint8_t> ComposedTune(const StyleData& style, uint32_t seed) {
        SetCurrentStyle(style);
        // Without the removal, a run that writes nothing would hand back the tune of the run
        // before, and the comparison would pass on stale bytes. A missing file reads as an empty
        // vector instead.
        std::filesystem::remove(TunePath());
        EXPECT_EQ(Compose(seed), 1);
        std::ifstream in(TunePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(KnowledgeBaseTuneTest, TunesComposedFromTheWrittenFilesEqualThoseFromTheShippedOnes) {
    const std::filesystem::path shipped = ZEP_BUILD_DIR;
    test::TempFolder rewritten;
    // These files are copied as they are, so a difference between the tunes can come just from the
    // PATTERN and RESOLUT files that are parsed and written below.
    for (const char* name : {"NOTE.DB", "note.dbb", "TIMECHT.DB", "TIMECHT.DB2", "TIMECHT3.DB", "TIMECHT7.DB",
                             "RESTIME.DB", "RESTIME.DB2", "RESTIME3.DB", "RESTIME7.DB"})
        std::filesystem::copy_file(shipped / name, rewritten / name);
    for (const char* suffix : {"DB", "DB2", "DBB"}) {
        const std::string pattern = std::string("PATTERN.") + suffix, resolut = std::string("RESOLUT.") + suffix;
        std::string text;
        ASSERT_TRUE(ReadKnowledgeBaseFile(shipped / pattern, text));
        ASSERT_TRUE(WriteTransitionFile(rewritten / pattern, ParseTransitions(text).entries));
        ASSERT_TRUE(ReadKnowledgeBaseFile(shipped / resolut, text));
        ASSERT_TRUE(WriteCadenceFile(rewritten / resolut, ParseCadences(text).entries));
    }

    for (const char* name : {"PATTERN.DB", "PATTERN.DB2", "PATTERN.DBB"}) {
        SCOPED_TRACE(name);
        const StyleData* style = StyleOfPatternFile(name);
        ASSERT_NE(style, nullptr);
        for (uint32_t seed : {3u, 11u}) {
            // The folder has to be switched before each run, as both runs share the one platform.
            CurrentPlatform().programFolder = shipped;
            const std::vector<uint8_t> original = ComposedTune(*style, seed);
            CurrentPlatform().programFolder = rewritten.Path();
            const std::vector<uint8_t> again = ComposedTune(*style, seed);
            // Two runs that wrote nothing would compare equal, so the first tune must have bytes.
            ASSERT_FALSE(original.empty());
            EXPECT_EQ(again, original) << seed;
        }
    }
}

} // namespace
} // namespace zep
