#include "convert/RingtoneInput.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "music/midi/MidiF1Data.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;
using test::HexBytes;

class SmafFortyVoiceInputTest : public ::testing::Test {
protected:
    // The bytes as Convert's input "tone.mmf": the result, the boxes in platform.messages.
    int Convert(const std::vector<uint8_t>& bytes) {
        test::WriteBytes(input, bytes);
        platform.messages.Clear();
        return RingtoneFileToMidi(input.string(), output.string());
    }

    test::TestPlatform platform;
    test::TempFolder folder;
    fs::path input = folder / "tone.mmf";
    fs::path output = folder / "tone.mid";
};

// A damaged file whose first score track is empty and whose second one is of the 16-channel format is
// refused with the reader's message, by the reader and by Convert; nothing is written.
TEST_F(SmafFortyVoiceInputTest, AnEmptyScoreTrackBeforeASixteenChannelOneIsRefused) {
    const std::vector<uint8_t> bytes = {
        'M',  'M',  'M',  'D',  0x80, 0x00, 0x00, 0x2B, // the file chunk, its size far past the end
        'M',  'T',  'R',  0x05, 0x00, 0x00, 0x00, 0x00, // a score track with an empty body
        'M',  'T',  'R',  0x06, 0x00, 0x00, 0x02, 0x58, // a score track cut after three bytes...
        0x02, 0x3B, 0x12,                               // ...of which the first is the 16-channel format
    };
    ASSERT_EQ(bytes.size(), 27u);
    ASSERT_EQ(IsSingleTrackSmaf(bytes), 1);
    platform.messages.Clear();
    SmafSingleTrackData single;
    EXPECT_EQ(single.FromBytes(bytes), 0);
    const std::vector<std::string> said = platform.messages.Texts();
    EXPECT_EQ(said, std::vector<std::string>{"チャンクサイズが不正です。"});

    EXPECT_EQ(Convert(bytes), 0);
    EXPECT_EQ(platform.messages.Texts(), said);
    EXPECT_FALSE(fs::exists(output));
}

} // namespace
} // namespace zep
