/*
 * Passes the composer's messages to the installed display, or to a silent one when none is
 * installed, so callers need no check. The free functions fetch the tune digits and the style name
 * from the shared workspace and current style before they pass a message on.
 */
#include "compose/ComposeDisplay.h"

#include "compose/ComposeWorkspace.h"
#include "compose/ProgressStars.h"
#include "music/AppFlags.h"
#include "style/StyleTable.h"

#include <atomic>

namespace zep {

namespace {

ComposeDisplay silentDisplay;
// Not owned: a display has to stay alive until another one or null is installed.
std::atomic<ComposeDisplay*> installedDisplay{nullptr};

} // namespace

// The empty bodies let the base class itself serve as the silent display.
void ComposeDisplay::ShowComposingTitle(std::string_view, std::string_view) {}
void ComposeDisplay::ShowPlayingMessage(bool, std::string_view) {}
void ComposeDisplay::ShowNotPlayedMessage(std::string_view) {}
void ComposeDisplay::ShowStyleSavedMessage() {}
void ComposeDisplay::ShowSavedAsMessage(std::string_view) {}
void ComposeDisplay::KeepDisplayAwake() {}
void ComposeDisplay::DrawDisplay(bool) {}
void ComposeDisplay::ShowStatusNote(std::string_view) {}

ComposeDisplay& CurrentComposeDisplay() {
    // Loaded once, so a change by another thread cannot fall between the test and the use.
    ComposeDisplay* display = installedDisplay.load();
    return display ? *display : silentDisplay;
}

void SetComposeDisplay(ComposeDisplay* display) {
    installedDisplay.store(display);
}

std::string_view TuneDigits() {
    std::string_view name = Workspace.OutputName();
    // A name too short to hold both digits gives "00"; the check also keeps substr from throwing.
    return name.size() >= kOutputNumberAt + 2 ? name.substr(kOutputNumberAt, 2) : std::string_view("00");
}

void ShowComposingTitle() {
    CurrentComposeDisplay().ShowComposingTitle(TuneDigits(), CurrentStyle.StyleName());
}

void ShowPlayingMessage() {
    ClearProgressStars();
    CurrentComposeDisplay().ShowPlayingMessage(AppMode.load() == kModeConvert, CurrentStyle.StyleName());
}

void ShowNotPlayedMessage() {
    CurrentComposeDisplay().ShowNotPlayedMessage(CurrentStyle.StyleName());
}

void ShowStyleSavedMessage() {
    CurrentComposeDisplay().ShowStyleSavedMessage();
}

void ShowSavedAsMessage() {
    CurrentComposeDisplay().ShowSavedAsMessage(TuneDigits());
}

void KeepDisplayAwake() {
    CurrentComposeDisplay().KeepDisplayAwake();
}

} // namespace zep
