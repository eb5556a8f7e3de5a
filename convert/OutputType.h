#pragma once

#include <atomic>
#include <cstdint>

namespace zep {

// Codes of the output format; the composer sets up a tune for XG, GS or GM by them.
inline constexpr int32_t kOutputSmfXg = 0;
inline constexpr int32_t kOutputSmfGs = 1;
inline constexpr int32_t kOutputSmfGm = 2;
inline constexpr int32_t kLastOutputType = 25;

// The current output format. The batch composer copies the chosen format into it when a run starts;
// the composer and the dialogs only read it.
extern std::atomic<int32_t> OutputType;

// True for the ringtone formats.
bool IsMobileOutputType(int32_t type);
// True for the Standard MIDI File types (XG, GS, GM).
bool IsSmfOutputType(int32_t type);

} // namespace zep
