/*
 * Keeps the state of source tunes in globals that the functions here fill, switch and reset
 * together. StoreSourceSlot saves an analyzer's tables with the current range; UseSourceSlot later
 * copies a slot back into the current path, range and analyzer. PickSourceSlot only chooses a
 * number and leaves LastSourceSlot alone, so its avoidance of repeats relies on UseSourceSlot
 * being called with the result.
 */
#include "style/StyleSources.h"

#include "music/common/Random.h"
#include "music/theory/ChannelRoleAnalyzer.h"

#include <algorithm>
#include <cstring>

namespace zep {

std::array<SourceSlot, kSourceSlotCount> SourceSlots;
SourceRange CurrentSourceRange;
std::filesystem::path CurrentSourcePath;
int LastSourceSlot = -1;
int32_t SourceDivision = 0;
int32_t SourceKeyMode = 1;
int32_t SourceKeyFound = 0;
SourceChordNameTable SourceChordNames;
ChannelRoleAnalyzer* SourceRoleAnalyzer = nullptr;

namespace {
constexpr std::string_view kUnknownChord = "UnKnown";
}

int SourceChordNameTable::Count() const {
    return std::clamp<int32_t>(count, 0, kSourceChordNameCapacity);
}

// The length is bounded by the field, so a name that fills its field without a terminating zero is
// still read correctly. The view points into the table and changes with it.
std::string_view SourceChordNameTable::Name(int window) const {
    if (window < 0 || window >= Count())
        return kUnknownChord;
    const char* field = names.data() + static_cast<size_t>(window) * kChordNameFieldSize;
    return std::string_view(field, strnlen(field, kChordNameFieldSize));
}

// Both arguments are clamped to the windows present: with 10 windows, first 8 and length 5 keep
// two, which become windows 0 and 1. Old names stay in the bytes behind them, hidden by the new
// count.
void SourceChordNameTable::KeepWindows(int first, int length) {
    int available = Count();
    first = std::clamp(first, 0, available);
    length = std::clamp(length, 0, available - first);
    // Source and target can overlap, which memmove allows and memcpy does not.
    if (first > 0 && length > 0)
        std::memmove(names.data(), names.data() + static_cast<size_t>(first) * kChordNameFieldSize,
                     static_cast<size_t>(length) * kChordNameFieldSize);
    count = length;
}

void SourceChordNameTable::Clear() {
    names.fill(0);
    count = 0;
    windowTicks = 0;
    key = {};
}

ScopedSourceAnalyzer::ScopedSourceAnalyzer()
    : owned_(std::make_unique<ChannelRoleAnalyzer>()), previous_(SourceRoleAnalyzer) {
    SourceRoleAnalyzer = owned_.get();
}

ScopedSourceAnalyzer::~ScopedSourceAnalyzer() {
    // Restores the previous analyzer if this one is still current or the pointer was cleared
    // meanwhile. If a different analyzer has become current, the pointer is left to it.
    if (SourceRoleAnalyzer == owned_.get() || SourceRoleAnalyzer == nullptr)
        SourceRoleAnalyzer = previous_;
}

void StoreSourceSlot(int slot, const std::filesystem::path& path, const ChannelRoleAnalyzer& analyzer) {
    if (slot < 0 || slot >= kSourceSlotCount)
        return;
    SourceSlot& s = SourceSlots[static_cast<size_t>(slot)];
    s.path = path;
    std::copy_n(analyzer.role.begin(), kSourceRoleEntries, s.roles.begin());
    std::copy_n(analyzer.used.begin(), kSourceRoleEntries, s.used.begin());
    s.range = CurrentSourceRange;
}

// A free slot with a valid number is accepted too and makes the current path empty.
bool UseSourceSlot(int slot) {
    if (slot < 0 || slot >= kSourceSlotCount)
        return false;
    const SourceSlot& s = SourceSlots[static_cast<size_t>(slot)];
    LastSourceSlot = slot;
    CurrentSourcePath = s.path;
    CurrentSourceRange = s.range;
    if (SourceRoleAnalyzer) {
        std::copy(s.roles.begin(), s.roles.end(), SourceRoleAnalyzer->role.begin());
        std::copy(s.used.begin(), s.used.end(), SourceRoleAnalyzer->used.begin());
    }
    return true;
}

bool AnySourceSlotFilled() {
    return std::any_of(SourceSlots.begin(), SourceSlots.end(),
                       [](const SourceSlot& s) { return s.IsFilled(); });
}

int PickSourceSlot() {
    // Without this check the inner loop below would never end when every slot is free.
    if (!AnySourceSlotFilled())
        return -1;
    constexpr int kDrawsBeforeRepeat = 10;
    for (int filledDraws = 1;; ++filledDraws) {
        int slot = RandomBetween(0, kSourceSlotCount - 1);
        while (!SourceSlots[static_cast<size_t>(slot)].IsFilled())
            slot = RandomBetween(0, kSourceSlotCount - 1);
        // With one filled slot that was also used last, the first nine filled draws are rejected
        // and the tenth is returned. Draws of free slots don't count.
        if (slot != LastSourceSlot || filledDraws >= kDrawsBeforeRepeat)
            return slot;
    }
}

// SourceRoleAnalyzer is left alone, because its lifetime belongs to a ScopedSourceAnalyzer.
void ResetSourceState() {
    SourceSlots = {};
    CurrentSourceRange = {};
    CurrentSourcePath.clear();
    LastSourceSlot = -1;
    SourceDivision = 0;
    SourceKeyMode = 1;
    SourceKeyFound = 0;
    SourceChordNames.Clear();
}

} // namespace zep
