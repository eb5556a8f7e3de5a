#pragma once

namespace zep {

class EditorOpeners;

// The melody algorithm of a part of the current style and its repeat, from the list chooser; then
// the table of "Melody Table" or the strength of "Directional".
void ChooseMelodyAlgorithm(int part, EditorOpeners& openers);

} // namespace zep
