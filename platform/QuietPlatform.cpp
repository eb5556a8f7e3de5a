#include "platform/QuietPlatform.h"

#include "platform/Platform.h"
#include "platform/VirtualClock.h"

namespace zep {

RecordingMessageSink& InstallQuietPlatform() {
    static RecordingMessageSink sink;
    static VirtualClock clock;
    static const bool installed = [] {
        InstallPlatform(Platform{&sink, &clock, nullptr, {}});
        return true;
    }();
    (void)installed;
    return sink;
}

} // namespace zep
