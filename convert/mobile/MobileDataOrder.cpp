/*
 * Reorders the voices of a song and clears the used mark of those beyond a limit. The ordering
 * methods only permute channels_, and LimitChannels keeps used voices from the front, so whatever
 * order was set before it decides which voices stay in use. No voice is deleted here.
 */
#include "convert/mobile/MobileData.h"

#include <algorithm>
#include <set>

namespace zep {

namespace {

// Snare, bass drum and closed hi-hat: the hi-hat ends up first.
constexpr int kEnhancedKeys[] = {38, 35, 42};

bool IsDrum(const MobileChanelData& voice) {
    return voice.kind == kMobileChannelDrum;
}

bool IsMelody(const MobileChanelData& voice) {
    return voice.kind == kMobileChannelMelody;
}

} // namespace

// An exchange sort, largest event count first. It is not stable: with counts 3, 3 and 5 the first
// voice trades places with the third and ends up behind its equal.
void MobileData::SortByEventCount() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        for (size_t j = i + 1; j < channels_.size(); ++j) {
            if (channels_[j]->EventCount() > channels_[i]->EventCount())
                std::swap(channels_[i], channels_[j]);
        }
    }
}

void MobileData::DrumsFirst() {
    // Stable: the drum voices and the others each keep the order they were chosen in.
    std::stable_partition(channels_.begin(), channels_.end(),
                          [](const std::unique_ptr<MobileChanelData>& voice) { return IsDrum(*voice); });
}

void MobileData::MoveDrumKeysFirst() {
    for (int key : kEnhancedKeys) {
        for (size_t i = 0; i < channels_.size(); ++i) {
            const MobileChanelData& voice = *channels_[i];
            // Moves voice i to the front and shifts those before it back by one, so the scan can
            // go on at i + 1 without missing any. Several voices of one key end up in reverse
            // order.
            if (IsDrum(voice) && voice.FindMeta(kMobileProgramChange) == key)
                std::rotate(channels_.begin(), channels_.begin() + static_cast<std::ptrdiff_t>(i),
                            channels_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
}

void MobileData::MoveRepeatedProgramsLast() {
    std::set<int> programs;
    size_t scanned = channels_.size();
    for (size_t i = 0; i < scanned;) {
        const MobileChanelData& voice = *channels_[i];
        if (!IsMelody(voice)) {
            ++i;
            continue;
        }
        int program = voice.FindMeta(kMobileProgramChange);
        // The first voice of a program keeps its place. Programs 1, 1, 2 become 1, 2, 1, and i
        // stays put after a move because the next voice has slid into it.
        if (programs.insert(program).second) {
            ++i;
            continue;
        }
        // The voices behind move up; the moved one is not looked at again.
        std::rotate(channels_.begin() + static_cast<std::ptrdiff_t>(i),
                    channels_.begin() + static_cast<std::ptrdiff_t>(i) + 1, channels_.end());
        --scanned;
    }
}

void MobileData::LimitChannels(int count, int unmarkDrums) {
    if (unmarkDrums == 1) {
        for (auto& voice : channels_) {
            if (IsDrum(*voice))
                voice->used = 0;
        }
    }
    int kept = 0;
    for (auto& voice : channels_) {
        // A count of zero or less clears the mark on every voice.
        if (kept >= count)
            voice->used = 0;
        else if (voice->used == 1)
            ++kept;
    }
}

} // namespace zep
