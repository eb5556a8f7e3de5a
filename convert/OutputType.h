#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace zep {

// Codes of the output format; the composer sets up a tune for XG, GS or GM by them.
inline constexpr int32_t kOutputSmfXg = 0;
inline constexpr int32_t kOutputSmfGs = 1;
inline constexpr int32_t kOutputSmfGm = 2;
inline constexpr int32_t kOutputMelodyMail16Voice = 10;
inline constexpr int32_t kOutputMelodyMail4Voice = 12;
inline constexpr int32_t kOutputAiff = 21;
inline constexpr int32_t kOutputWave = 22;
inline constexpr int32_t kOutputWaveRingtone = 25;
inline constexpr int32_t kLastOutputType = 25;

// The save dialog lists this many output types; its 1-based filter index picks one.
inline constexpr int kSaveDialogTypeCount = 23;

// The current output format, followed by every conversion and preview. The save dialog and the start
// of a batch run set it; the composer reads it. Not saved with the settings.
extern std::atomic<int32_t> OutputType;

// Copies the save-dialog filter text of the type ("midi files|*.mid|"); a type without one leaves
// the destination as it is.
void OutputTypeFilterText(int32_t type, std::string& destination);
// The three-letter file extension of the output type and a NUL; nothing is written for a type
// outside 0..24.
void OutputTypeExtension(std::span<char, 4> out, int32_t type);
// The most voices the format sounds together; 0 for a format without a limit.
int OutputTypePolyphony(int32_t type);

// True for AIFF and WAVE audio.
bool IsAudioOutputType(int32_t type);
// True for the two melody-mail texts.
bool IsMelodyMailOutputType(int32_t type);
// True for the ringtone formats.
bool IsMobileOutputType(int32_t type);
// True for the Standard MIDI File types (XG, GS, GM).
bool IsSmfOutputType(int32_t type);
// The Standard MIDI File type that composed tunes are written as: the compose MIDI type, or GM
// when that holds no such type.
int32_t ComposedOutputType();

// Makes the type at the save dialog's filter index (1..kSaveDialogTypeCount) the current one; index
// 1 stands for the MIDI type of composed tunes. 1, or 0 after a message with the type unchanged.
int SelectOutputTypeByFilterIndex(int index);
// The output type of the save dialog's row (1..kSaveDialogTypeCount), or -1 outside.
int32_t SaveDialogOutputType(int index);

} // namespace zep
