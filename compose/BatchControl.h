#pragma once

namespace zep {

// Ends the batch run after the current tune: the batch-run flag is cleared.
void StopBatchComposition();

} // namespace zep
