#pragma once

#include "skin/ChoiceCheckDialog.h"

namespace zep::test {

// The lists the chooser dialogs are filled with in the tests.
inline const char* const kColours[] = {"Red", "Green", "Blue", "White"};
inline const char* const kSizes[] = {"Small", "Large", "Huge"};
inline const int kSizeCodes[] = {40, 7, 12};

// A Voicing chooser over the sizes with the values given, on the caller's value and octave switch.
inline void FillVoicing(ChoiceCheckDialog& dialog, const int* values, int& value, int& octave) {
    dialog.caption = "Voicing";
    dialog.checkText = "Octave";
    dialog.entryCount = 3;
    dialog.entryTexts = kSizes;
    dialog.entryValues = values;
    dialog.valuePtr = &value;
    dialog.checkPtr = &octave;
}

} // namespace zep::test
