/*
 * Checks that a TestPlatform installs its fakes for its own scope and then restores what was
 * there, and that the recording sink and the virtual clock answer without a user or real waiting.
 */
#include "support/TestPlatform.h"

#include <gtest/gtest.h>
#include <thread>

namespace zep {

TEST(PlatformTest, ScopedPlatformRestoresWhatWasInstalledBefore) {
    MessageSink* before = CurrentPlatform().messages;
    {
        test::TestPlatform fakes;
        EXPECT_EQ(CurrentPlatform().messages, &fakes.messages);
        EXPECT_EQ(CurrentPlatform().programFolder, fakes.folder.Path());
    }
    EXPECT_EQ(CurrentPlatform().messages, before);
}

TEST(PlatformTest, RecordingSinkAnswersFromItsScriptFromAnyThread) {
    RecordingMessageSink sink;
    // Used up by the first Show; the second finds no script and gets kBoxOk.
    sink.ScriptAnswer(kBoxCancel);
    int first = 0;
    std::thread worker([&] {
        first = sink.Show({0, "from a worker", BoxKind::SystemModal, BoxButtons::OkCancel});
    });
    // The join must come before `first` is read, as it is a plain int written by the worker.
    worker.join();
    EXPECT_EQ(first, kBoxCancel);
    EXPECT_EQ(sink.Show({0, "second", BoxKind::Plain, BoxButtons::Ok}), kBoxOk);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"from a worker", "second"}));
}

TEST(PlatformTest, VirtualClockPausesCostNoRealTime) {
    VirtualClock clock;
    clock.SetUnixSeconds(1000);
    clock.SleepMs(500);
    clock.SleepMs(700);
    EXPECT_EQ(clock.NowMs(), 1200);
    EXPECT_EQ(clock.TotalSleptMs(), 1200);
    // 1000 s plus 1200 ms, rounded down to whole seconds.
    EXPECT_EQ(clock.UnixSeconds(), 1001);
}

} // namespace zep
