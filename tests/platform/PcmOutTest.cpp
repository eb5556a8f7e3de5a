/*
 * Checks which sample formats count as plain and how an output reports finished blocks. Write
 * queues a block under a tag, the callback given to Open gets that tag when the block is done, and
 * Reset reports what is still queued before it returns. The fake finishes blocks on demand, while
 * the ALSA tests depend on /dev/snd.
 */
#include "platform/AlsaPcmOut.h"
#include "platform/fakes/FakePcmOut.h"
#include "support/PlaybackFixture.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace zep {
namespace {

bool HasSoundDevices() {
    std::error_code error;
    return std::filesystem::exists("/dev/snd", error);
}

TEST(PcmOutTest, OnlyPlainIntegerFormatsAreAskedFor) {
    // Each refused format breaks one field only: no channels, 9 channels, 12 bits, or a rate of
    // 10.
    const std::pair<PcmFormat, bool> cases[] = {
        {{2, 44100, 16}, true},  {{1, 8000, 8}, true},    {{8, 192000, 32}, true}, {{2, 48000, 24}, true},
        {{0, 44100, 16}, false}, {{9, 44100, 16}, false}, {{2, 44100, 12}, false}, {{2, 10, 16}, false},
    };
    for (const auto& [format, plain] : cases)
        EXPECT_EQ(IsPlainPcmFormat(format), plain)
            << format.channels << " " << format.sampleRate << " " << format.bitsPerSample;
}

TEST(PcmOutTest, TheFakeReportsBlocksWhenTheTestSaysAndNothingAfterClose) {
    FakePcmOut out;
    std::vector<int> done;
    std::unique_ptr<PcmOutDevice> device = out.Open({2, 44100, 16}, [&](int tag) { done.push_back(tag); });
    ASSERT_TRUE(device);
    // The fake refuses a second device while the first is open.
    EXPECT_FALSE(out.Open({2, 44100, 16}, [](int) {}));
    std::vector<uint8_t> samples(16, 1);
    EXPECT_TRUE(device->Write(samples, 4));
    EXPECT_TRUE(device->Write(samples, 5));
    EXPECT_TRUE(device->Write(samples, 6));
    // Reports the oldest block, 4; the reset then reports 5 and 6 in the order written.
    EXPECT_TRUE(out.FinishNext());
    EXPECT_TRUE(device->Reset());
    EXPECT_EQ(done, (std::vector<int>{4, 5, 6}));
    // Still queued at Close and never reported, so the count stays at 3.
    EXPECT_TRUE(device->Write(samples, 7));
    EXPECT_TRUE(device->Close());
    EXPECT_FALSE(out.FinishNext());
    EXPECT_FALSE(device->Write(samples, 8));
    EXPECT_EQ(done.size(), 3u);
}

TEST(PcmOutTest, WithoutSoundDevicesAlsaDoesNotOpen) {
    if (HasSoundDevices())
        GTEST_SKIP() << "this machine has sound devices";
    AlsaPcmOut out;
    // Support is judged by the format, so it holds even where opening fails.
    EXPECT_TRUE(out.Supports({2, 44100, 16}));
    EXPECT_FALSE(out.Open({2, 44100, 16}, [](int) {}));
}

TEST(PcmOutTest, AlsaPlaysABlockAndReportsIt) {
    if (!HasSoundDevices())
        GTEST_SKIP() << "needs /dev/snd";
    AlsaPcmOut out;
    std::atomic<int> done{0};
    std::unique_ptr<PcmOutDevice> device = out.Open({2, 44100, 16}, [&](int) { ++done; });
    ASSERT_TRUE(device);
    // A tenth of a second: 4410 frames of 4 bytes, two channels of 16 bits each.
    std::vector<uint8_t> silence(44100 / 10 * 4);
    EXPECT_TRUE(device->Write(silence, 0));
    EXPECT_TRUE(test::Eventually([&] { return done.load() == 1; }));
    EXPECT_TRUE(device->Write(silence, 1));
    EXPECT_TRUE(device->Reset());
    // Checked without polling, because Reset must have reported the block by the time it returns.
    EXPECT_TRUE(done.load() == 2);
    EXPECT_TRUE(device->Close());
}

} // namespace
} // namespace zep
