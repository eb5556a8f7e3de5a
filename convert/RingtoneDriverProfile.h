#pragma once

#include "convert/VoiceLimits.h"

#include <cstdint>
#include <vector>

namespace zep {

class MobileData;

enum class RingtoneSong { Mobile, MultiTrack };
enum class AutomaticVoiceLimit { None, ToFirst, ByPolyphony };

// What the polyphony check of a slice does above its limit.
enum class PolyphonyCheck {
    None,
    RefuseAbove,           // "Voice over!", nothing written
    WarnAbove,             // "Voice over!", written all the same
    RefuseUsedVoicesAbove, // more used voices than the limit: the general error, nothing written
};

// The limits the Voice Selection dialog is given.
struct VoiceDialogLimits {
    int fourVoiceModel = 0;
    int multiTrack = 0;
    int voiceLimit = 16;
};

// The file of a slice for the model: its bytes, or false after the message when it cannot be built.
using RingtoneWriter = bool (*)(MobileData& slice, int model, std::vector<uint8_t>& bytes);

// How one ringtone driver differs from the others; every driver runs the same steps.
struct RingtoneDriverProfile {
    const char* name = "";
    RingtoneSong song = RingtoneSong::Mobile;
    bool cutDrumOverlaps = false; // and keep the first track name
    bool unifyDrumKeys = false;   // when the settings pack the drums
    bool dropEarlyTempos = false;
    int division = 96;
    bool thinForModel9 = false; // at most 16 voices for the PCM model
    bool foldExpression = false;
    bool removePitchBends = false;
    bool sortByEventCount = false;
    bool optionalReorders = false;       // drum keys first, repeated programs last, by the settings
    bool defaultProgramForDrums = false; // a voice on channel 9 without a program gets one too
    AutomaticVoiceLimit automaticLimit = AutomaticVoiceLimit::None;
    bool alwaysDialog = false;
    bool drumsFirstAndNoOverlaps = false;
    PolyphonyCheck polyphonyCheck = PolyphonyCheck::None;
    bool copyrightDialog = false;
    bool sizeCheck = false;
    // A driver without one refuses its format with a message.
    RingtoneWriter writer = nullptr;

    // By the model (or channel count, or content type) the driver was called with.
    VoiceDialogLimits (*dialogLimits)(int model) = nullptr;
    int (*polyphonyLimit)(int model) = nullptr;
    // The voices the writer plays, for the automatic choice of the first voices; all when none.
    VoiceRoom (*voiceRoom)(int model) = nullptr;
};

extern const RingtoneDriverProfile kMfiDriver;
extern const RingtoneDriverProfile kMfi16VoiceDriver;
extern const RingtoneDriverProfile kMa1Driver;
extern const RingtoneDriverProfile kSmafDriver;
extern const RingtoneDriverProfile kSmafSingleTrackDriver;
extern const RingtoneDriverProfile kMfmDriver;

} // namespace zep
