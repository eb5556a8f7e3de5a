/*
 * Translates between an option's code and its position in a list, by linear search over the
 * entries.
 */
#include "editors/common/OptionList.h"

#include "music/common/NumberHelpers.h"

namespace zep {

// An unknown code gives Count(), so a step of -1 from it lands on the last entry.
int OptionList::PositionOf(int32_t code) const {
    const int found = ChoiceOf(code);
    return found < 0 ? Count() : found;
}

// If a code appears twice, the first row wins.
int OptionList::ChoiceOf(int32_t code) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[static_cast<size_t>(i)].code == code)
            return i;
    return -1;
}

const char* OptionList::NameAt(int position) const {
    return position >= 0 && position < Count() ? entries_[static_cast<size_t>(position)].name : "";
}

int32_t OptionList::Step(int32_t code, int step, StepRule rule) const {
    // An empty list has no entry to land on, so the code comes back unchanged.
    if (Count() == 0)
        return code;
    int position = PositionOf(code) + step;
    ClampOrWrap(position, 0, Count() - 1, rule == StepRule::Wrap);
    return entries_[static_cast<size_t>(position)].code;
}

int32_t OptionList::Chosen(int32_t code, int position) const {
    return position >= 0 && position < Count() ? entries_[static_cast<size_t>(position)].code : code;
}

std::vector<const char*> OptionList::Names() const {
    std::vector<const char*> names;
    for (const OptionEntry& entry : entries_)
        names.push_back(entry.name);
    return names;
}

// Same order as Names(), so the two arrays can be used side by side.
std::vector<int32_t> OptionList::Codes() const {
    std::vector<int32_t> codes;
    for (const OptionEntry& entry : entries_)
        codes.push_back(entry.code);
    return codes;
}

} // namespace zep
