#pragma once

#include <string>

namespace zep {

// The stars the main panel's display shows while a tune is composed. The composer adds them from
// its thread; the panel reads the text when the display is told to redraw.

// One more star, then the display redraws; the 21st star is shown once, then the count starts
// again empty.
void AdvanceProgressStars();
// The same on every third call only (the first call adds one); the display redraws every time.
void AdvanceProgressStarsSlow();
// The progress routines of chord detection: one more star, and a single star to start again.
// Both return 0.
int ProgressStarCallback();
int ProgressResetCallback();
// Exactly the given number of stars (0..20), shown at once; the display redraws.
void SetProgressStars(int count);
std::string ProgressStarText();
void ClearProgressStars();

} // namespace zep
