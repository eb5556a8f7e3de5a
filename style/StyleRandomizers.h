#pragma once

#include "style/StyleData.h"

namespace zep {

// The settings a random style draws anew, each written into the style given. Tempo classes and
// voice classes follow the random style's group; a class without a table changes nothing.
void RandomizeKeyMode(StyleData& style);
void RandomizeMelodyAlgorithm(StyleData& style);
void RandomizeTempo(StyleData& style, int tempoClass);
void RandomizeOrnament(StyleData& style);
void RandomizeMixerLevels(StyleData& style);
// Draws programs until one suits the class and part; a part that is off stays off. A class and
// part without a column show "undefined error!" and change nothing.
void RandomizeVoice(StyleData& style, int part, int voiceClass);
void RandomizeMeter(StyleData& style);
void RandomizeNoteLength(StyleData& style);
void RandomizeChordStyle(StyleData& style);
void RandomizeBassKind(StyleData& style);
void RandomizeRhythm(StyleData& style);
void RandomizeHealingVoices(StyleData& style);

} // namespace zep
