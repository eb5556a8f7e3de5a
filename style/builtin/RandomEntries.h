#pragma once

namespace zep {

// Writes the random entry of a group into the table entry of (group, slot): the defaults with the
// entry's name, description and random kind (group + 1).
void DefineRandomEntry(int group, int slot);
// The random entry of group ofGroup, written into the table entry of (intoGroup, intoSlot).
void DefineRandomEntry(int ofGroup, int intoGroup, int intoSlot);

} // namespace zep
