/*
 * Applies the cleanups of a single voice to the whole song and works out measure sizes. The Remove
 * methods visit each voice whether it is used or not, while KeepTempoInFirstChannel goes by the
 * used flag. The duplicate checks run through one template that hands the user's answer from voice
 * to voice.
 */
#include "convert/mobile/MobileData.h"

#include <algorithm>

namespace zep {

void MobileData::RemoveOverlaps() {
    for (auto& voice : channels_)
        voice->RemoveOverlaps();
}

void MobileData::KeepTempoInFirstChannel() {
    auto first =
        std::find_if(channels_.begin(), channels_.end(), [](const auto& voice) { return voice->used == 1; });
    // Without a used voice no tempo is removed. Otherwise voices ahead of the first used one keep
    // theirs too, as only those behind it are stripped.
    if (first == channels_.end())
        return;
    for (auto it = first + 1; it != channels_.end(); ++it)
        (*it)->RemoveTempos();
}

void MobileData::RemovePitchBends() {
    for (auto& voice : channels_)
        voice->RemoveMetas(kMobilePitchBend);
}

void MobileData::RemoveEmptyNotes() {
    for (auto& voice : channels_)
        voice->RemoveEmptyNotes();
}

void MobileData::RemovePitchBendRanges() {
    for (auto& voice : channels_)
        voice->RemovePitchBendRanges();
}

// Each voice starts from the answer the voice before it left, so the song asks at most once.
template <class Check> int MobileData::CheckEveryVoice(Check check, int MobileChanelData::*answer) {
    // The member pointer must name the answer field that the check itself reads. Starting from
    // "not asked" overwrites answers of an earlier run, so a new run may ask again.
    int last = kAnswerNotAsked;
    for (auto& voice : channels_) {
        (*voice).*answer = last;
        last = check(*voice);
    }
    return last;
}

int MobileData::CheckDuplicatePrograms() {
    return CheckEveryVoice([](MobileChanelData& voice) { return voice.CheckDuplicatePrograms(); },
                           &MobileChanelData::programAnswer);
}

int MobileData::CheckDuplicateVolumes() {
    return CheckEveryVoice([](MobileChanelData& voice) { return voice.CheckDuplicateVolumes(); },
                           &MobileChanelData::volumeAnswer);
}

int MobileData::CheckDuplicateTempos() {
    return CheckEveryVoice([](MobileChanelData& voice) { return voice.CheckDuplicateTempos(); },
                           &MobileChanelData::tempoAnswer);
}

int MobileData::TicksPerMeasure() const {
    int numerator = timeSignature >> 8;
    int denominator = timeSignature & 0xFF;
    if (timeSignature == 0 || resolution == 0 || denominator == 0)
        return kDefaultTicksPerMeasure;
    // 6/8 is stored as 6 * 256 + 8 = 1544; at 480 ticks a quarter it gives 4.0 / 8 * 6 * 480 =
    // 1440. Integer division would turn 4 / 8 into 0.
    double ticks = 4.0 / denominator * numerator * resolution;
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return static_cast<int>(std::clamp(ticks, -2147483648.0, 2147483647.0));
}

// The longest voice decides, and a song without voices gives 0.
int MobileData::MeasureCount() const {
    int ticksPerMeasure = TicksPerMeasure();
    int most = 0;
    for (const auto& voice : channels_)
        most = std::max(most, voice->MeasureCount(ticksPerMeasure));
    return most;
}

} // namespace zep
