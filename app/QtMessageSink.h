#pragma once

#include "platform/MessageSink.h"

namespace zep {

// Shows the program's boxes as modal QMessageBoxes with the caption "ZEP". A worker thread that
// calls it waits until the UI thread has shown the box and the user answered.
class QtMessageSink : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override;
    void Beep(int frequencyHz, int durationMs) override;
};

} // namespace zep
