#pragma once

namespace zep {

// Starts the timer thread of the running program, which starts and ends batch runs at the set times;
// the shut-down stops and joins it before the settings are saved. Once per run, after the panel is
// made; nothing happens without a running program.
void StartTimerThread();

} // namespace zep
