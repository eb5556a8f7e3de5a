/*
 * Turns the composer's display calls into text lines that a test can compare in order. The
 * constructor installs the object, and the destructor sets the display to null instead of an
 * earlier one, so two of these should not overlap in lifetime. Redraws are counted apart from the
 * lines.
 */
#include "support/RecordingComposeDisplay.h"

namespace zep::test {

RecordingComposeDisplay::RecordingComposeDisplay() {
    SetComposeDisplay(this);
}

RecordingComposeDisplay::~RecordingComposeDisplay() {
    SetComposeDisplay(nullptr);
}

void RecordingComposeDisplay::ShowComposingTitle(std::string_view tuneDigits, std::string_view styleName) {
    calls.push_back("title " + std::string(tuneDigits) + " " + std::string(styleName));
}

void RecordingComposeDisplay::ShowPlayingMessage(bool converted, std::string_view styleName) {
    calls.push_back(std::string(converted ? "playing converted " : "playing ") + std::string(styleName));
}

void RecordingComposeDisplay::ShowNotPlayedMessage(std::string_view styleName) {
    calls.push_back("not played " + std::string(styleName));
}

void RecordingComposeDisplay::ShowStyleSavedMessage() {
    calls.push_back("style saved");
}

void RecordingComposeDisplay::ShowSavedAsMessage(std::string_view fileName) {
    calls.push_back("saved as " + std::string(fileName));
}

void RecordingComposeDisplay::KeepDisplayAwake() {
    calls.push_back("awake");
}

void RecordingComposeDisplay::ShowStatusNote(std::string_view text) {
    calls.push_back("note " + std::string(text));
}

void RecordingComposeDisplay::DrawDisplay(bool) {
    // Counted before the hook runs, so the hook sees 1 during the first redraw.
    ++redraws;
    if (onRedraw)
        onRedraw();
}

} // namespace zep::test
