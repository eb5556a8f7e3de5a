#pragma once

#include "music/common/ComposeDisplay.h"

#include <functional>
#include <string>
#include <vector>

namespace zep::test {

// Installed as the composer's display for its lifetime: keeps every call as a line of text, such
// as "title 07 Waltz" or "playing converted Waltz", and runs the hook on every redraw.
class RecordingComposeDisplay : public ComposeDisplay {
public:
    RecordingComposeDisplay();
    ~RecordingComposeDisplay() override;
    RecordingComposeDisplay(const RecordingComposeDisplay&) = delete;
    RecordingComposeDisplay& operator=(const RecordingComposeDisplay&) = delete;

    void ShowComposingTitle(std::string_view tuneDigits, std::string_view styleName) override;
    void ShowPlayingMessage(bool converted, std::string_view styleName) override;
    void ShowNotPlayedMessage(std::string_view styleName) override;
    void ShowStyleSavedMessage() override;
    void ShowSavedAsMessage(std::string_view fileName) override;
    void KeepDisplayAwake() override;
    void DrawDisplay(bool force) override;
    void ShowStatusNote(std::string_view text) override;

    // The calls other than redraws, in order.
    std::vector<std::string> calls;
    int redraws = 0;
    std::function<void()> onRedraw;
};

} // namespace zep::test
