#pragma once

#include "editors/common/OptionList.h"
#include "style/StyleData.h"

namespace zep {

// The kind of pattern the next pattern chooser offers, set by its opener: 2 bass, 3 Harmony(Main),
// 4 obligato kind, 5 Drums(Sub) kind, 7 Harmony(Sub), 9 rhythm. It is also the part whose octave
// shift the chooser edits.
extern int PatternChoiceKind;

// One kind of the chooser: what it is called, what it offers and where the choice is kept.
struct PatternKind {
    int kind;
    const char* windowText;
    const OptionList& (*list)();
    int32_t StyleData::*field;
    bool octave;
    bool listen;
};

// The kind's row, or null for a kind the chooser does not have.
const PatternKind* FindPatternKind(int kind);

// The chooser's logic over the current style, without a window.
class PatternChoice {
public:
    explicit PatternChoice(int kind);

    const PatternKind* Kind() const { return kind_; }
    // The positions the chooser opens on, -1 for none: a stored value outside the list, an octave
    // shift outside the four, or a kind without octave.
    int PatternSelection() const;
    int OctaveSelection() const;
    // Writes the chosen pattern and octave into the style; a position of -1 keeps what is stored.
    // " undefined " cannot be a harmony part's pattern: "General Error", nothing stored, false.
    bool Store(int patternPosition, int octavePosition) const;

private:
    const PatternKind* kind_;
};

} // namespace zep
