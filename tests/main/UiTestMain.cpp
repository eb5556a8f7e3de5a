/*
 * Runs the UI tests with a Qt application and with fakes installed for messages, clock, MIDI,
 * timer and sound. The fakes are static because the platform is handed their addresses, and the
 * clock comes first because the MIDI output and the timer are built on it.
 */
#include "compose/run/ComposerHooks.h"
#include "platform/Platform.h"
#include "platform/fakes/FakeOneShotTimer.h"
#include "platform/fakes/FakePcmOut.h"
#include "platform/fakes/RecordingMessageSink.h"
#include "platform/fakes/RecordingMidiOut.h"
#include "platform/fakes/VirtualClock.h"
#include "support/PrivateTemporaryFolder.h"
#include "support/TestPlatform.h"
#include "tests/skin/ModalSupport.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Must be settled before QApplication is constructed, which reads it; a platform chosen by the
    // caller is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    zep::test::UsePrivateTemporaryFolder();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new zep::test::ModalWatchesEndWithTheirTest);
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
