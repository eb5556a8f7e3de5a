#pragma once

#include <string>

namespace zep {

class EditorOpeners;

// What the Style Operation dialog does with the whole current style and the style clipboard.
void OnCopy();
void OnPaste();
void OnMix();
// The style wizard, whose match becomes the current style under a name of its own.
void OnWizard(EditorOpeners& openers);
void OnSaveParam();
void OnLoadParam();
// Asks for a Standard MIDI File, opening where the last one was chosen, and extracts the current
// style from it, asking for the channel roles on the way.
void OnExtract();

// The file the extraction chose last; empty before the first.
const std::string& LastExtractedFile();
void ForgetExtractedFile();

} // namespace zep
