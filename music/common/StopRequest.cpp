#include "music/common/StopRequest.h"

#include "music/common/AppFlags.h"

namespace zep {

void TakeBackStopRequest() {
    StopRequestFlag = 0;
    // The end is flagged before its stop is asked for and read here after the clear: an end that
    // came before, or comes meanwhile, keeps its stop.
    if (ProgramEndFlag.load() == 1)
        StopRequestFlag = 1;
}

} // namespace zep
