#pragma once

#include "platform/RecordingMessageSink.h"

namespace zep {

// For programs with nobody to answer a box, such as fuzz harnesses and benchmarks: installs, once,
// recording boxes and a virtual clock so that nothing blocks or pauses. Returns the boxes' record.
RecordingMessageSink& InstallQuietPlatform();

} // namespace zep
