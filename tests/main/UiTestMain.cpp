#include "platform/Platform.h"
#include "platform/RecordingMessageSink.h"
#include "platform/VirtualClock.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    static zep::RecordingMessageSink sink;
    static zep::VirtualClock clock;
    zep::InstallPlatform(zep::Platform{&sink, &clock, nullptr, {}});
    return RUN_ALL_TESTS();
}
