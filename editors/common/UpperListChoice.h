#pragma once

#include <cstdint>

namespace zep {

class EditorOpeners;
class OptionList;

// Runs the list chooser in mode 1 on the list, opened on the code's entry (none when the code is
// not in it): the code of the entry chosen, or the code as it was when nothing was.
int32_t ChooseFromUpperList(const char* title, const OptionList& list, int32_t code, EditorOpeners& openers);

} // namespace zep
