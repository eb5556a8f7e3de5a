#include "compose/run/ComposerHooks.h"
#include "platform/Platform.h"
#include "platform/fakes/FakeOneShotTimer.h"
#include "platform/fakes/FakePcmOut.h"
#include "platform/fakes/RecordingMessageSink.h"
#include "platform/fakes/RecordingMidiOut.h"
#include "platform/fakes/VirtualClock.h"
#include "support/PrivateTemporaryFolder.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

// The program handles memory running out, so the sanitizers' allocators must say so instead of
// stopping the test. Options given in the environment are read after these.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
extern "C" const char* __tsan_default_options() {
    return "allocator_may_return_null=1";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zep::test::UsePrivateTemporaryFolder();
    // No test may block on a box or a real pause, nor make a sound, even one that installs nothing of
    // its own.
    static zep::RecordingMessageSink sink;
    static zep::VirtualClock clock;
    zep::test::WaitWhileThePlayerWorks(clock);
    static zep::RecordingMidiOutFactory midiOut{clock};
    static zep::FakeOneShotTimer timer{clock};
    static zep::FakePcmOut pcmOut;
    zep::InstallComposerHooks();
    zep::InstallPlatform(zep::Platform{&sink, &clock, nullptr, {}, &midiOut, &timer, &pcmOut});
    return RUN_ALL_TESTS();
}
