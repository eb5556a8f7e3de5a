/*
 * Passes the composer's messages to the current display, filling in style name, tune digits, mode
 * or file name from the shared state as it stands at each call.
 */
#include "compose/run/TuneDisplay.h"

#include "compose/run/TuneComposition.h"
#include "compose/shared/ComposeWorkspace.h"
#include "convert/OutputType.h"
#include "music/common/AppFlags.h"
#include "music/common/ProgressStars.h"
#include "style/StyleTable.h"

namespace zep {

std::string_view TuneDigits() {
    std::string_view name = Workspace.OutputName();
    // The size test keeps substr from throwing on a start past the end of a short name.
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
    // Outside Convert mode the tune is written under this same function's name, so message and
    // file agree while the output type is unchanged.
    CurrentComposeDisplay().ShowSavedAsMessage(ComposedFileName(Workspace.OutputName(), OutputType.load()));
}

void KeepDisplayAwake() {
    CurrentComposeDisplay().KeepDisplayAwake();
}

} // namespace zep
