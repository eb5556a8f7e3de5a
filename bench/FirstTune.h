#pragma once

namespace zep::bench {

// Started with this option and a style's index, the benchmark program composes that one tune,
// prints its time in milliseconds and ends: the first tune of a fresh process.
inline constexpr const char* kFirstTuneOption = "--first-tune";

// The process's exit code: 0 when the tune was composed.
int ComposeFirstTuneOfProcess(int styleIndex);

} // namespace zep::bench
