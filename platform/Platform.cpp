/*
 * Keeps one process-wide Platform and replaces its fields in place, so a reference from
 * CurrentPlatform also sees later installs. The default services are statics, built on first use
 * and shared by every later call.
 */
#include "platform/Platform.h"

#include "platform/AlsaPcmOut.h"
#include "platform/ProgramFolder.h"
#include "platform/SteadyOneShotTimer.h"
#include "platform/SystemMidiOut.h"

namespace zep {

namespace {
Platform MakeDefaultPlatform() {
    static StderrMessageSink stderrSink;
    static SystemClock systemClock;
    static NoFileDialogs noDialogs;
    static SystemMidiOutFactory systemMidiOut;
    static SteadyOneShotTimer steadyTimer;
    static AlsaPcmOut alsaPcmOut;
    return Platform{&stderrSink,    &systemClock, &noDialogs, ExecutableFolder(),
                    &systemMidiOut, &steadyTimer, &alsaPcmOut};
}
} // namespace

Platform& CurrentPlatform() {
    static Platform current = MakeDefaultPlatform();
    return current;
}

void InstallPlatform(const Platform& platform) {
    Platform& current = CurrentPlatform();
    Platform defaults = MakeDefaultPlatform();
    // A null pointer or an empty folder selects the default, not the service now in force:
    // installing a Platform with only a clock sends messages back to stderr.
    current.messages = platform.messages ? platform.messages : defaults.messages;
    current.clock = platform.clock ? platform.clock : defaults.clock;
    current.dialogs = platform.dialogs ? platform.dialogs : defaults.dialogs;
    current.programFolder = platform.programFolder.empty() ? defaults.programFolder : platform.programFolder;
    current.midiOut = platform.midiOut ? platform.midiOut : defaults.midiOut;
    current.timer = platform.timer ? platform.timer : defaults.timer;
    current.pcmOut = platform.pcmOut ? platform.pcmOut : defaults.pcmOut;
}

// The copy is taken before the install overwrites the current context. It holds pointers only, so
// the earlier services must outlive this object, and nested scopes must end in reverse order.
ScopedPlatform::ScopedPlatform(const Platform& platform) : previous_(CurrentPlatform()) {
    InstallPlatform(platform);
}

ScopedPlatform::~ScopedPlatform() {
    InstallPlatform(previous_);
}

} // namespace zep
