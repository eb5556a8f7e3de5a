#pragma once

#include "editors/common/OptionList.h"

namespace zep {

// The instrument groups of the Instrument dialog: group g holds the voices 8g .. 8g + 7 of the
// voice-name table; the last group, "None", stands for no voice.
inline constexpr int kInstrumentGroups = 20;
inline constexpr int kVoicesPerGroup = 8;
inline constexpr int kNoVoiceGroup = kInstrumentGroups - 1;
extern const char* const InstrumentGroupNames[kInstrumentGroups];

// The fixed lists of the other families; each ends with "None", no voice.
extern const OptionList DrumSetList;
extern const OptionList SoundEffectList;
extern const OptionList PercussionList;

} // namespace zep
