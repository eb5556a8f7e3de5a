#pragma once

#include "platform/fakes/RecordingMessageSink.h"

namespace zep {

// For programs with nobody to answer a box, such as fuzz harnesses and benchmarks: installs, once,
// recording boxes, a virtual clock with its fake timer and silent outputs so that nothing blocks, pauses
// or sounds. Returns the boxes' record.
RecordingMessageSink& InstallQuietPlatform();

} // namespace zep
