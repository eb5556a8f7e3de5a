/*
 * Builds a platform from fakes kept in static variables and installs it on the first call; later
 * calls return the same sink.
 */
#include "platform/fakes/QuietPlatform.h"

#include "platform/Platform.h"
#include "platform/fakes/FakeOneShotTimer.h"
#include "platform/fakes/FakePcmOut.h"
#include "platform/fakes/RecordingMidiOut.h"
#include "platform/fakes/VirtualClock.h"

namespace zep {

RecordingMessageSink& InstallQuietPlatform() {
    static RecordingMessageSink sink;
    // Stands before the MIDI output and the timer, which keep references to it, because statics
    // are destroyed in reverse order.
    static VirtualClock clock;
    static RecordingMidiOutFactory midiOut{clock};
    static FakeOneShotTimer timer{clock};
    static FakePcmOut pcmOut;
    static const bool installed = [] {
        InstallPlatform(Platform{&sink, &clock, nullptr, {}, &midiOut, &timer, &pcmOut});
        return true;
    }();
    (void)installed;
    return sink;
}

} // namespace zep
