#pragma once

#include <string>

namespace zep {

// The stars the main panel's display shows while a tune is composed. The composer adds them from
// its thread; the panel reads the text and redraws when told.

// One more star; past 20 the text starts again empty. Then the listener, if any, is called.
void AdvanceProgressStars();
std::string ProgressStarText();
void ClearProgressStars();
// Called after every star, on the thread that composes; null for none.
void SetProgressStarListener(void (*listener)());

} // namespace zep
