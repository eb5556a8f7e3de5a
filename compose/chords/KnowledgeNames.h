#pragma once

namespace zep {

// The knowledge files of the current style beyond the two its record names, and the chord that
// closes its tunes, written into the workspace. Chosen whenever a style becomes current and again
// before every load of the knowledge files.

// The current style becomes major; its time charts follow its meter.
void SetMajorKnowledgeNames();
// The current style becomes minor, unless its chord style is "Three Chords", which stays major.
void SetMinorKnowledgeNames();
// The one of the two that the current style's key asks for.
void SetKnowledgeNamesByKey();

} // namespace zep
