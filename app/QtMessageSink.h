#pragma once

#include "platform/MessageSink.h"

class QWidget;

namespace zep {

// Shows the program's boxes as modal QMessageBoxes with the caption "ZEP". A worker thread that
// calls it waits until the UI thread has shown the box and the user answered. A box that holds no
// caller is shown by the UI thread as a box of its own, not modal, once while it is on screen.
class QtMessageSink : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override;
    // While on (the program is being ended by the system or the session), every box is printed to
    // stderr and answered OK, so that nothing waits for a user who is gone.
    static void SetUnattended(bool on);
    // The panel (none when null) that the boxes holding no one are placed beside, clear of its keys,
    // and kept in front of; called on the interface thread.
    static void KeepBoxesClearOf(QWidget* panel);
    void Beep(int frequencyHz, int durationMs) override;
};

} // namespace zep
