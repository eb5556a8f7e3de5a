#pragma once

#include <span>

namespace zep {

// Writes one style into the table entry of (group, slot).
using StyleDefinition = void (*)(int group, int slot);

// The built-in styles of a group, in slot order from slot 1.
std::span<const StyleDefinition> BuiltinStyleDefinitions(int group);

// The defaults alone, with their chord list: empty name, "No music style is defined.".
void DefineEmptyStyle(int group, int slot);

// Runs the built-in definition of table place (group, slot) into the entry (intoGroup, intoSlot);
// false when that place holds no built-in style.
bool RunBuiltinDefinition(int group, int slot, int intoGroup, int intoSlot);

// "Country Side", the built-in style without a place in the table.
void DefineCountrySide(int intoGroup, int intoSlot);

// Fills every table entry: each group's random entry, its built-in styles, empty styles in the
// slots left; then copies group 0, slot 1 into the clipboard.
void InitStyleTable();

} // namespace zep
