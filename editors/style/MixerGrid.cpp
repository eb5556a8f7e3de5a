/*
 * Keeps which part kind each mixer column and which item each row shows, and turns such a pair
 * into the address of a byte in the current style. Kinds and items are codes that index the two
 * tables here; a code outside its table counts as empty. The shared arrays are filled by the
 * defaults or by an accepted choice.
 */
#include "editors/style/MixerGrid.h"

#include "music/common/Messages.h"
#include "style/StyleTable.h"

namespace zep {

// Starts as all zeros, and 0 is the code of Melody, not the empty mark, so it has to be filled
// before use.
std::array<int, kMixerColumns> MixerColumnParts{};
std::array<int, kMixerRows> MixerRowItems{};
uint8_t MixerSpareByte = 0;

namespace {

constexpr const char* kEmptyTitle = "---";

struct PartKind {
    const char* title;
    int part;
};
constexpr PartKind kPartKinds[kMixerPartKinds] = {
    {"Melody", kPartMelody},       {"Obligato", kPartObligato},
    {"Harmony", kPartHarmonyMain}, {"Sub Harmony", kPartHarmonySub},
    {"Bass", kPartBass},           {"Drum", kPartDrumsMain},
    {"Sub Drum", kPartDrumsSub},   {"Environment", kPartEnvironment},
};

struct Item {
    const char* label;
    // A pointer to member, so one table entry serves the record of whichever part MixerByte picks.
    uint8_t MixerRecord::*byte;
};
constexpr Item kItems[kMixerItems] = {
    {"vol", &MixerRecord::volume},     {"reb", &MixerRecord::reverb},    {"cho", &MixerRecord::chorus},
    {"bri", &MixerRecord::brightness}, {"res", &MixerRecord::resonance}, {"atk", &MixerRecord::attack},
    {"dcy", &MixerRecord::decay},      {"rel", &MixerRecord::release},   {"dly", &MixerRecord::delay},
    {"pan", &MixerRecord::panpot},
};

bool IsKind(int kind) {
    return kind >= 0 && kind < kMixerPartKinds;
}
bool IsItem(int item) {
    return item >= 0 && item < kMixerItems;
}

// Fills the slots with the checked codes in code order, the rest empty; refused when more are
// checked than there are slots.
template <size_t Slots, size_t Codes>
bool Collect(std::array<int, Slots>& slots, const std::array<bool, Codes>& checked) {
    // Counting comes first so that a refusal leaves the slots untouched. Codes 0, 2 and 5 checked
    // for six slots give 0, 2, 5, -1, -1, -1.
    size_t count = 0;
    for (bool on : checked)
        count += on ? 1 : 0;
    if (count > Slots)
        return false;
    slots.fill(kMixerEmpty);
    size_t next = 0;
    for (size_t code = 0; code < Codes; ++code)
        if (checked[code])
            slots[next++] = static_cast<int>(code);
    return true;
}

} // namespace

const char* MixerColumnTitle(int kind) {
    return IsKind(kind) ? kPartKinds[kind].title : kEmptyTitle;
}

int MixerPartOfKind(int kind) {
    return IsKind(kind) ? kPartKinds[kind].part : -1;
}

const char* MixerItemLabel(int item) {
    return IsItem(item) ? kItems[item].label : kEmptyTitle;
}

void DefaultMixerColumns() {
    MixerColumnParts.fill(kMixerEmpty);
    // Melody takes the first column even without a voice. If all seven other kinds have one, kinds
    // 1 to 5 fill the rest and 6 and 7 are left out.
    MixerColumnParts[0] = 0;
    size_t next = 1;
    for (int kind = 1; kind < kMixerPartKinds && next < MixerColumnParts.size(); ++kind)
        if (CurrentStyle.partVoice[kPartKinds[kind].part] != kVoiceOff)
            MixerColumnParts[next++] = kind;
}

void DefaultMixerRows() {
    for (size_t row = 0; row < MixerRowItems.size(); ++row)
        MixerRowItems[row] = static_cast<int>(row);
}

uint8_t* MixerByte(int kind, int item) {
    if (!IsKind(kind) || !IsItem(item))
        return &MixerSpareByte;
    // Points into the style itself, so a write through it is an edit at once.
    return &(CurrentStyle.partMixer[kPartKinds[kind].part].*kItems[item].byte);
}

bool CollectTrackChoices(const std::array<bool, kMixerPartKinds>& checked) {
    if (Collect(MixerColumnParts, checked))
        return true;
    ShowCommonDialogError(1046);
    return false;
}

bool CollectItemChoices(const std::array<bool, kMixerItems>& checked) {
    if (Collect(MixerRowItems, checked))
        return true;
    ShowNumberedError(1050);
    return false;
}

} // namespace zep
