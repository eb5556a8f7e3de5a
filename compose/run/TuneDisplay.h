#pragma once

#include "music/common/ComposeDisplay.h"

#include <string_view>

namespace zep {

// The calls of the composer, gathering what the display is told.
void ShowComposingTitle();
// Empties the progress stars too.
void ShowPlayingMessage();
void ShowNotPlayedMessage();
void ShowStyleSavedMessage();
void ShowSavedAsMessage();
void KeepDisplayAwake();

// The two digits of the tune number as they stand in the output name.
std::string_view TuneDigits();

} // namespace zep
