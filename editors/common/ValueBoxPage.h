#pragma once

#include "editors/common/EditorPage.h"
#include "skin/SkinDialog.h"

#include <span>
#include <string>
#include <vector>

namespace zep {

class EditorOpeners;

// One box of a value-box page: a label over a value band, and the arrows inside it that step the
// value. A row title names a row of boxes: it has no value, no arrows and does nothing.
struct ValueBox {
    const char* label;
    PageKey key;
    PageKey leftArrow = {};
    PageKey rightArrow = {};
    bool title = false;
};

// A section bar of a page: its placeholder, its place (PlaceSectionBar) and its bitmap.
struct SectionBarPlace {
    int placeholder;
    int kind;
    int bitmap;
};

// The 644 x 464 page of boxes, with the wide OK key.
struct ValueBoxPageLayout {
    int templateId;
    const char* title;
    std::span<const ValueBox> boxes;
    std::span<const SectionBarPlace> sectionBars = {};
};

// What a page does with its boxes, by box number (the position in the layout's table). Every
// change goes into the style at once.
class ValueBoxModel {
public:
    virtual ~ValueBoxModel() = default;
    // Moves the box's value by a step of -1 or +1 and writes it; a step of 0 brings a stored value
    // into its range. Either way the box's value text is made anew.
    virtual void Step(int box, int step) = 0;
    // Runs the box's chooser.
    virtual void Choose(int box, EditorOpeners& openers) = 0;
    virtual std::string ValueText(int box) const = 0;
    // The boxes a step of 0 refreshes when the page opens, in this order.
    virtual std::span<const int> OpeningOrder() const = 0;
};

// The buttons of a page: 0 is OK, then the boxes, then the left arrows and the right arrows of the
// boxes that have them, in box order. An arrow comes after its box, so it wins the hit test inside.
class ValueBoxPageLogic {
public:
    ValueBoxPageLogic(std::span<const ValueBox> boxes, ValueBoxModel& model, EditorOpeners& openers);

    struct Target {
        enum class Kind { None, Ok, Box, Arrow } kind = Kind::None;
        int box = -1;
        int step = 0;
    };
    int ButtonCount() const { return 1 + static_cast<int>(targets_.size()); }
    Target TargetOf(int index) const;
    // The key of a button from 1 on.
    const PageKey& KeyOf(int index) const;

    // The refresh a page opens with.
    void Open();
    // The mouse-up on the button pressed at the mouse-down; true when it was OK, which ends the page.
    bool Release(int index);

private:
    struct Entry {
        Target target;
        const PageKey* key;
    };
    std::span<const ValueBox> boxes_;
    ValueBoxModel& model_;
    EditorOpeners& openers_;
    std::vector<Entry> targets_;
};

// A page of value boxes on the editor background, laid out from its table.
class ValueBoxPage : public SkinDialog {
    Q_OBJECT
public:
    ValueBoxPage(const ValueBoxPageLayout& layout, ValueBoxModel& model, EditorOpeners& openers,
                 QWidget* parent = nullptr);

    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

private:
    const ValueBoxPageLayout& layout_;
    ValueBoxModel& model_;
    ValueBoxPageLogic logic_;
};

} // namespace zep
