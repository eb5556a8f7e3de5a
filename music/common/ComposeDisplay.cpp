/*
 * Routes the composer's reports through one atomic pointer shared by all threads, with a
 * do-nothing object standing in while that pointer is null.
 */
#include "music/common/ComposeDisplay.h"

#include <atomic>

namespace zep {

namespace {

ComposeDisplay silentDisplay;
std::atomic<ComposeDisplay*> installedDisplay{nullptr};

} // namespace

void ComposeDisplay::ShowComposingTitle(std::string_view, std::string_view) {}
void ComposeDisplay::ShowPlayingMessage(bool, std::string_view) {}
void ComposeDisplay::ShowNotPlayedMessage(std::string_view) {}
void ComposeDisplay::ShowStyleSavedMessage() {}
void ComposeDisplay::ShowSavedAsMessage(std::string_view) {}
void ComposeDisplay::KeepDisplayAwake() {}
void ComposeDisplay::DrawDisplay(bool) {}
void ComposeDisplay::ShowStatusNote(std::string_view) {}
void ComposeDisplay::ShowDetailNote(std::string_view) {}

ComposeDisplay& CurrentComposeDisplay() {
    // Loaded once into a local, so the null test and the dereference use the same pointer even
    // when another thread stores between them.
    ComposeDisplay* display = installedDisplay.load();
    return display ? *display : silentDisplay;
}

void SetComposeDisplay(ComposeDisplay* display) {
    installedDisplay.store(display);
}

} // namespace zep
