#pragma once

#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiTrackData.h"
#include "music/theory/ScaleString.h"

#include <cstdint>

namespace zep {

// Effect codes of a part (PartParams::effect).
inline constexpr int kEffectNone = 0;
inline constexpr int kEffectChokingL = 5;
inline constexpr int kEffectSilen = 8;
inline constexpr int kEffectLongPipe = 9;
inline constexpr int kEffectVibrato = 10;
inline constexpr int kEffectFormant = 12;
inline constexpr int kEffectShake = 13;
inline constexpr int kEffectChokingM = 17;
inline constexpr int kEffectScat = 18;
inline constexpr int kEffectShakeHead = 19;
inline constexpr int kEffectYodel = 20;

// 1 once the melody effects have run in this run of the program; the warning about effects that the
// program cannot play back is asked at most once.
extern int32_t EffectQuestionAsked;

// The effect pass of one finished part track, chosen by the part's effect and ornament codes; the
// melody then gets its own effects.
void ApplyPartEffects(MidiTrackData& track, int channel);
void ApplyMelodyEffects(int channel, MidiTrackData& track);

void ApplyChokingL(MidiTrackData& track);
void ApplyChokingM(MidiTrackData& track);
void ApplyScat(MidiTrackData& track);
void ApplyShake(MidiTrackData& track);
void ApplyVibrato(MidiTrackData& track);
void ApplyShakeHead(MidiTrackData& track);
// Splits long notes into yodelled pieces that leap to a strong pitch of the scale, never above the
// highest note; the lowest is not used.
void ApplyYodel(MidiTrackData& track, int lowest, int highest, const ScaleString& scale);
void ApplySilen(int channel, MidiTrackData& track);
void ApplyLongPipe(int channel, MidiTrackData& track);
void ApplyFormant(int channel, MidiTrackData& track);

// On a format-0 song in notes form: removes every note of yieldChannel that starts a semitone, whole
// tone, major seventh or minor ninth away from a sounding note of keepChannel.
void RemoveClashes(MidiF0Data& song, int keepChannel, int yieldChannel);

} // namespace zep
