#pragma once

namespace zep {

// Ends the batch run after the current tune: the batch-run flag is cleared.
void StopBatchComposition();

// Asks the tune being composed or played to stop. Only a Compose-mode run can be stopped this way:
// in the other modes the request is refused with its message and no flag is set.
void RequestStopComposing();

} // namespace zep
