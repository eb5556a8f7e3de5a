#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zep {

// One entry of an option list: the name shown and the code the style stores.
struct OptionEntry {
    const char* name;
    int32_t code;
};

// Past the last entry a step comes back to the first, or stays on the last.
enum class StepRule { Wrap, Clamp };

// A fixed list of options in the order the user sees and steps through them, which is not the order
// of their codes.
class OptionList {
public:
    constexpr OptionList(std::span<const OptionEntry> entries) : entries_(entries) {}

    int Count() const { return static_cast<int>(entries_.size()); }
    // The position of a code; a code not in the list stands one past the end.
    int PositionOf(int32_t code) const;
    // The position of a code, or -1 (nothing chosen) when it is not in the list.
    int ChoiceOf(int32_t code) const;
    bool Contains(int32_t code) const { return ChoiceOf(code) >= 0; }
    // The name at a position; empty outside the list.
    const char* NameAt(int position) const;
    // The name of a code; empty when it is not in the list.
    const char* NameOf(int32_t code) const { return NameAt(ChoiceOf(code)); }
    // The code one step on from a code; a step of 0 brings a code from outside the list into it.
    int32_t Step(int32_t code, int step, StepRule rule) const;
    // The code a chooser's answer gives: a position outside the list (-1 when nothing was chosen)
    // keeps the code as it was.
    int32_t Chosen(int32_t code, int position) const;
    std::vector<const char*> Names() const;
    std::vector<int32_t> Codes() const;

private:
    std::span<const OptionEntry> entries_;
};

} // namespace zep
