#pragma once

#include <string>

namespace zep {

class EditorOpeners;

// Where a key of the style selection lies, in client pixels, both bounds inside.
struct SelectionKeyRect {
    int left, right, top, bottom;
};

// The logic of the style selection: which styles of the table take part in the current mode, one
// group of 24 slots at a time. Button 0 is OK, 1..24 the slots, 25..48 their edit squares, then
// previous, the group's name and next. Every click writes the mode's selection at once.
class StyleSelectionModel {
public:
    static constexpr int kOk = 0;
    static constexpr int kFirstSlot = 1;
    static constexpr int kFirstEdit = 25;
    static constexpr int kPrevious = 49;
    static constexpr int kGroupName = 50;
    static constexpr int kNext = 51;
    static constexpr int kButtons = 52;
    static constexpr int kSlots = 24;

    explicit StyleSelectionModel(EditorOpeners& openers) : openers_(openers) {}

    static SelectionKeyRect KeyRect(int index);
    // The button under a point, -1 for none; where keys overlap the later one wins, so an edit
    // square wins over the slot around it.
    static int HitTest(int x, int y);

    // The group shown, 0..8.
    int Page() const;
    const char* GroupName() const;
    // Whether a slot of the group shown is selected in the mode; in Convert mode slot 0 of every
    // group is the one format-change entry.
    bool Selected(int slot) const;
    std::string SlotCaption(int slot) const;
    // The description of the style in a slot, which its tooltip shows.
    std::string SlotDescription(int slot) const;

    void SetSlotSelection(int button, int value);
    // A click on a slot (button 1..24) or its edit square (25..48): Compose mode flips a slot and
    // an edit square selects it; Convert mode keeps exactly the slot clicked selected.
    void OnSlotClicked(int button);
    // An edit square (25..48): the slot's style made current and defined, then written back.
    void EditSlotStyle(int button);
    void StepGroupPage(int delta);
    // OK: true when the mode has a style selected; otherwise message 71 and the dialog stays.
    bool AcceptOk() const;

    // The mouse-up on the button pressed at the mouse-down; true when the dialog ends.
    bool Release(int button);

private:
    int Entry(int slot) const;

    EditorOpeners& openers_;
};

} // namespace zep
