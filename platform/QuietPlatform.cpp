/*
 * Builds the recording and virtual services as statics and installs them on the first call; the
 * timer and the MIDI output share one clock.
 */
#include "platform/QuietPlatform.h"

#include "platform/FakeOneShotTimer.h"
#include "platform/FakePcmOut.h"
#include "platform/Platform.h"
#include "platform/RecordingMidiOut.h"
#include "platform/VirtualClock.h"

namespace zep {

RecordingMessageSink& InstallQuietPlatform() {
    static RecordingMessageSink sink;
    static VirtualClock clock;
    static RecordingMidiOutFactory midiOut{clock};
    static FakeOneShotTimer timer{clock};
    static FakePcmOut pcmOut;
    static const bool installed = [] {
        // The null dialogs and the empty folder make InstallPlatform fill in its defaults.
        InstallPlatform(Platform{&sink, &clock, nullptr, {}, &midiOut, &timer, &pcmOut});
        return true;
    }();
    (void)installed;
    return sink;
}

} // namespace zep
