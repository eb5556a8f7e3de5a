#pragma once

namespace zep {

// A stop request belongs to the run it stops. Taken back when that run has ended and before a run
// the user starts, so that it cannot end the next one at once; while the program is ending it stays.
void TakeBackStopRequest();

} // namespace zep
