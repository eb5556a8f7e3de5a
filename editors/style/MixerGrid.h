#pragma once

#include <array>
#include <cstdint>

namespace zep {

// The mixer shows up to six parts as columns by eight of its items as rows.
inline constexpr int kMixerColumns = 6;
inline constexpr int kMixerRows = 8;
// The part kinds a column can show and the items a row can show; -1 is an empty column or row.
inline constexpr int kMixerPartKinds = 8;
inline constexpr int kMixerItems = 10;
inline constexpr int kMixerEmpty = -1;

// Which part kind each column shows and which item each row shows, shared by the mixer and its two
// display dialogs while the mixer is open.
extern std::array<int, kMixerColumns> MixerColumnParts;
extern std::array<int, kMixerRows> MixerRowItems;
// What the knobs of empty columns and rows turn; it goes back to 0 after every move.
extern uint8_t MixerSpareByte;

// "Melody", "Obligato", ... for a part kind; "---" for an empty column.
const char* MixerColumnTitle(int kind);
// The part of the style a kind stands for, or -1.
int MixerPartOfKind(int kind);
// "vol", "reb", ... for an item; "---" for an empty row.
const char* MixerItemLabel(int item);

// Melody first, then every other part with a voice, in the kinds' order, up to six columns.
void DefaultMixerColumns();
// The eight items but delay and pan.
void DefaultMixerRows();

// The byte of the current style's mixer record a column kind and row item show; the spare byte
// when either is empty.
uint8_t* MixerByte(int kind, int item);

// The display dialogs' choices: checked[k] for kind (item) k. More than fit are refused with the
// message of each (1046 parts, 1050 items) and the choice stays as it was; false then.
bool CollectTrackChoices(const std::array<bool, kMixerPartKinds>& checked);
bool CollectItemChoices(const std::array<bool, kMixerItems>& checked);

} // namespace zep
