/*
 * Checks the lookups that turn an output type number into a file extension, a dialog filter, a
 * voice count and its kind, then the selection that sets the global type from a filter index. The
 * lookups run from one table, with seeded buffers so that an answer left unwritten can be told
 * from a written one. The selection reads two more globals, the composed MIDI type and the audio
 * flag, so its tests share a fixture that puts all three back.
 */
#include "convert/OutputType.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zep {
namespace {

// Filled with 'x' beforehand, so a type without an extension comes back as "xxxx". The explicit
// length of 4 keeps a written NUL in the result, and a call that wrote only three letters would
// show as "midx".
std::string ExtensionOf(int32_t type) {
    std::array<char, 4> out{'x', 'x', 'x', 'x'};
    OutputTypeExtension(out, type);
    return std::string(out.data(), 4);
}

// The seed text survives when the type has no filter, which an empty string could not tell from a
// filter written as empty.
std::string FilterOf(int32_t type) {
    std::string filter = "unchanged";
    OutputTypeFilterText(type, filter);
    return filter;
}

TEST(OutputTypeTest, TableOfTypes) {
    struct Case {
        int32_t type;
        const char* extension; // with its NUL, or "xxxx" when nothing is written
        const char* filter;
        int polyphony;
        bool audio, mail, smf, mobile;
    };
    // Built by count, because a "\0" literal converts to an empty string.
    const std::string nul(1, '\0');
    // Extension and filter are answered apart: 23 has only an extension, 25 only a filter, and 26
    // and -1 have neither. These four belong to no kind and expect polyphony 0.
    const Case cases[] = {
        {0, "mid", "midi files|*.mid|", 0, false, false, true, false},
        {1, "mid", "midi files|*.mid|", 0, false, false, true, false},
        {2, "mid", "midi files|*.mid|", 0, false, false, true, false},
        {3, "mld", "DOCOMO 16 Voice files|*.mld|", 16, false, false, false, true},
        {4, "mmf", "vodafone 16 Voice files|*.mmf|", 16, false, false, false, true},
        {5, "pmd", "au 16 Voice files (pmd)|*.pmd|", 16, false, false, false, true},
        {6, "mmf", "au 16 Voice files (mmf)|*.mmf|", 16, false, false, false, true},
        {7, "mmf", "vodafone 4 Voice files|*.mmf|", 4, false, false, false, true},
        {8, "ma1", "MA1 files|*.ma1|", 0, false, false, false, true},
        {9, "mld", "DOCOMO 4 Voice files|*.mld|", 4, false, false, false, true},
        {10, "txt", "DOCOMO 16 Voice Melody Mail files|*.txt|", 0, false, true, false, false},
        {11, "mld", "DOCOMO 4 Voice files (N502i)|*.mld|", 4, false, false, false, true},
        {12, "txt", "DOCOMO 4 Voice Melody Mail files|*.txt|", 0, false, true, false, false},
        {13, "mld", "DOCOMO 16 Voice files(F)|*.mld|", 16, false, false, false, true},
        {14, "mld", "DOCOMO 32 Voice files|*.mld|", 32, false, false, false, true},
        {15, "mld", "DOCOMO 32 Voice files(F)|*.mld|", 32, false, false, false, true},
        {16, "mld", "DOCOMO 32 Voice files(P211)|*.mld|", 32, false, false, false, true},
        {17, "mmf", "vodafone 40 Voice files|*.mmf|", 40, false, false, false, true},
        {18, "mld", "DOCOMO 64 Voice files|*.mld|", 64, false, false, false, true},
        {19, "mmf", "au 40/64 Voice files|*.mmf|", 40, false, false, false, true},
        {20, "mfm", "MFM files|*.mfm|", 0, false, false, false, true},
        {21, "aif", "aiff files|*.aiff|", 0, true, false, false, false},
        {22, "wav", "wave files|*.wav|", 0, true, false, false, false},
        {23, "pmd", "unchanged", 0, false, false, false, false},
        {24, "mld", "DOCOMO 16 Voice files(PCM)|*.mld|", 16, false, false, false, true},
        {25, "xxxx", "DOCOMO 着うたfiles|*.mld|", 0, false, false, false, false},
        {26, "xxxx", "unchanged", 0, false, false, false, false},
        {-1, "xxxx", "unchanged", 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string extension = c.extension;
        // A C string cannot show its closing NUL, so it is added here: "mid" becomes four
        // characters to match the buffer. The untouched marker is already four long.
        EXPECT_EQ(ExtensionOf(c.type), extension == "xxxx" ? extension : extension + nul);
        EXPECT_EQ(FilterOf(c.type), c.filter);
        EXPECT_EQ(OutputTypePolyphony(c.type), c.polyphony);
        EXPECT_EQ(IsAudioOutputType(c.type), c.audio);
        EXPECT_EQ(IsMelodyMailOutputType(c.type), c.mail);
        EXPECT_EQ(IsSmfOutputType(c.type), c.smf);
        EXPECT_EQ(IsMobileOutputType(c.type), c.mobile);
    }
}

// The globals outlive a test, so their values are read as the fixture is built, before the test
// body changes them, and restored in the destructor even when an assertion ends the body early.
class SelectOutputTypeTest : public ::testing::Test {
protected:
    ~SelectOutputTypeTest() override {
        OutputType = savedType;
        ComposeMidiType = savedComposeType;
        AudioExportAvailable = savedAudio;
    }

    test::TestPlatform platform;
    int32_t savedType = OutputType.load();
    int32_t savedComposeType = ComposeMidiType.load();
    int32_t savedAudio = AudioExportAvailable.load();
};

TEST_F(SelectOutputTypeTest, FilterIndexPicksTheType) {
    // No accepted row below expects 7, so finding it afterwards means the selection left the type
    // alone.
    constexpr int32_t kBefore = 7;
    const std::string undefined = "undefined error!";
    const std::string noAudio =
        "To select this file type needs QuickTime 6.3 or later. If output format is not "
        "wav or aiff, it is not neccessary.";
    struct Case {
        const char* name;
        int index;
        int32_t composeType;
        int32_t audio;
        int result;
        int32_t type;
        std::string message; // empty: none
    };
    // Indexes count from 1 to 23 and are not the type plus a constant: 4 gives type 3, but 15
    // gives 20. Index 1 takes the composed type when it is 0 or 1, while 5 and -1 both end as 2.
    // The out-of-range indexes run with audio on, so their refusal cannot come from the audio
    // check.
    const Case cases[] = {
        {"index 1 follows the composed type", 1, 1, 0, 1, 1, ""},
        {"index 1 with XG", 1, 0, 0, 1, 0, ""},
        {"index 1 with a composed type out of range", 1, 5, 0, 1, 2, ""},
        {"index 1 with a negative composed type", 1, -1, 0, 1, 2, ""},
        {"first ringtone row", 4, 0, 0, 1, 3, ""},
        {"middle row", 15, 0, 0, 1, 20, ""},
        {"last row", 23, 0, 0, 1, 25, ""},
        {"wave without the synthesizer", 2, 0, 0, 0, kBefore, noAudio},
        {"aiff without the synthesizer", 3, 0, 0, 0, kBefore, noAudio},
        {"wave with the synthesizer", 2, 0, 1, 1, 22, ""},
        {"aiff with the synthesizer", 3, 0, 1, 1, 21, ""},
        {"index 0", 0, 0, 1, 0, kBefore, undefined},
        {"index 24", 24, 0, 1, 0, kBefore, undefined},
        {"negative index", -3, 0, 1, 0, kBefore, undefined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and the type carry over from the row before; without these resets a refused row
        // would be judged by its predecessor's result.
        platform.messages.Clear();
        OutputType = kBefore;
        ComposeMidiType = c.composeType;
        AudioExportAvailable = c.audio;
        EXPECT_EQ(SelectOutputTypeByFilterIndex(c.index), c.result);
        EXPECT_EQ(OutputType.load(), c.type);
        // Comparing the whole list also catches a message on a row that expects none, or a second
        // one after the expected text.
        std::vector<std::string> messages;
        if (!c.message.empty())
            messages.push_back(c.message);
        EXPECT_EQ(platform.messages.Texts(), messages);
    }
}

TEST_F(SelectOutputTypeTest, AudioExportNeedsASoundFont) {
    std::filesystem::path soundFont = platform.folder / "own.sf2";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before detection looks for it. Two letters of content are enough for the flag to be set.
    std::ofstream(soundFont) << "sf";
    // Starts from 0, so the 1 expected below can only come from the detection.
    AudioExportAvailable = 0;
    DetectAudioExport(soundFont.string());
    EXPECT_EQ(AudioExportAvailable.load(), 1);
}

} // namespace
} // namespace zep
