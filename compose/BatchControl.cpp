/*
 * Ends a batch run by storing zero in the shared BatchRunFlag.
 */
#include "compose/BatchControl.h"

#include "music/AppFlags.h"

namespace zep {

void StopBatchComposition() {
    BatchRunFlag.store(0);
}

} // namespace zep
