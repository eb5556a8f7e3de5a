#include "platform/Platform.h"

#include "platform/ProgramFolder.h"

namespace zep {

namespace {
Platform MakeDefaultPlatform() {
    static StderrMessageSink stderrSink;
    static SystemClock systemClock;
    static NoFileDialogs noDialogs;
    return Platform{&stderrSink, &systemClock, &noDialogs, ExecutableFolder()};
}
} // namespace

Platform& CurrentPlatform() {
    static Platform current = MakeDefaultPlatform();
    return current;
}

void InstallPlatform(const Platform& platform) {
    Platform& current = CurrentPlatform();
    Platform defaults = MakeDefaultPlatform();
    current.messages = platform.messages ? platform.messages : defaults.messages;
    current.clock = platform.clock ? platform.clock : defaults.clock;
    current.dialogs = platform.dialogs ? platform.dialogs : defaults.dialogs;
    current.programFolder = platform.programFolder.empty() ? defaults.programFolder : platform.programFolder;
}

ScopedPlatform::ScopedPlatform(const Platform& platform) : previous_(CurrentPlatform()) {
    InstallPlatform(platform);
}

ScopedPlatform::~ScopedPlatform() {
    InstallPlatform(previous_);
}

} // namespace zep
