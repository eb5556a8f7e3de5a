#pragma once

#include <span>

namespace zep {

// Writes one style into the table entry of (group, slot).
using StyleDefinition = void (*)(int group, int slot);

// The built-in styles of a group, in slot order from slot 1.
std::span<const StyleDefinition> BuiltinStyleDefinitions(int group);

// The defaults alone, with their chord list: empty name, "No music style is defined.".
void DefineEmptyStyle(int group, int slot);

} // namespace zep
