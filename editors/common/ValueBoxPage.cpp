/*
 * Runs an editor page of value boxes described by a layout table. The logic part turns the table
 * into a numbered list of targets and passes a released button on to the model as a step or a
 * choice; the dialog part places the keys, paints them and feeds in the mouse. Both rely on one
 * numbering: button 0 is OK and button i is targets_[i - 1]. Value texts are fetched from the
 * model while painting, so a change shows with the repaint after the release.
 */
#include "editors/common/ValueBoxPage.h"

#include "editors/common/ValueCaption.h"
#include "skin/SkinBitmaps.h"

#include <QPainter>

namespace zep {

// With a title as box 0 and two boxes with both arrows, buttons 1 to 3 are the boxes, 4 and 5 the
// left arrows, 6 and 7 the right ones. A title keeps a number but has kind None. The entries point
// at keys inside the table, so the table must outlive this object.
ValueBoxPageLogic::ValueBoxPageLogic(std::span<const ValueBox> boxes, ValueBoxModel& model,
                                     EditorOpeners& openers)
    : boxes_(boxes), model_(model), openers_(openers) {
    using Kind = Target::Kind;
    for (size_t b = 0; b < boxes.size(); ++b)
        targets_.push_back(
            {{boxes[b].title ? Kind::None : Kind::Box, static_cast<int>(b), 0}, &boxes[b].key});
    for (int step : {-1, 1})
        for (size_t b = 0; b < boxes.size(); ++b) {
            const PageKey& arrow = step < 0 ? boxes[b].leftArrow : boxes[b].rightArrow;
            // A placeholder of 0 means the box has no arrow on that side.
            if (arrow.placeholder != 0 && !boxes[b].title)
                targets_.push_back({{Kind::Arrow, static_cast<int>(b), step}, &arrow});
        }
}

ValueBoxPageLogic::Target ValueBoxPageLogic::TargetOf(int index) const {
    if (index == 0)
        return {Target::Kind::Ok, -1, 0};
    // Numbers outside the page, among them the -1 of no pressed button, give kind None, which
    // Release ignores.
    if (index < 1 || index >= ButtonCount())
        return {};
    return targets_[static_cast<size_t>(index - 1)].target;
}

const PageKey& ValueBoxPageLogic::KeyOf(int index) const {
    // Static, so that the reference returned for OK or a number outside the page stays valid.
    static const PageKey kNone{};
    if (index < 1 || index >= ButtonCount())
        return kNone;
    return *targets_[static_cast<size_t>(index - 1)].key;
}

void ValueBoxPageLogic::Open() {
    for (int box : model_.OpeningOrder())
        if (box >= 0 && box < static_cast<int>(boxes_.size()))
            model_.Step(box, 0);
}

bool ValueBoxPageLogic::Release(int index) {
    const Target target = TargetOf(index);
    switch (target.kind) {
    case Target::Kind::Ok:
        return true;
    case Target::Kind::Box:
        model_.Choose(target.box, openers_);
        break;
    case Target::Kind::Arrow:
        model_.Step(target.box, target.step);
        break;
    case Target::Kind::None:
        break;
    }
    return false;
}

ValueBoxPage::ValueBoxPage(const ValueBoxPageLayout& layout, ValueBoxModel& model, EditorOpeners& openers,
                           QWidget* parent)
    : SkinDialog(layout.templateId, parent), layout_(layout), model_(model),
      logic_(layout.boxes, model, openers) {}

void ValueBoxPage::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(layout_.title));
    // Button 0, the OK key, is handed over here, so the loop below starts at 1.
    InitEditorPage(*this, logic_.ButtonCount(), buttons[0]);
    for (int i = 1; i < buttonCount; ++i) {
        const PageKey& key = logic_.KeyOf(i);
        const ValueBoxPageLogic::Target target = logic_.TargetOf(i);
        SkinButton& button = buttons[static_cast<size_t>(i)];
        SetPageKey(*this, button, key);
        // A row title does not go down under the mouse.
        const bool title = target.kind == ValueBoxPageLogic::Target::Kind::None;
        button.pressedBitmap = SkinBitmap(title ? key.normalBitmap : key.pressedBitmap);
        // From button 1 on a target has a real box number; the -1 belongs to OK.
        if (target.kind != ValueBoxPageLogic::Target::Kind::Arrow)
            SetSkinCaption(button, layout_.boxes[static_cast<size_t>(target.box)].label);
    }
    MoveSkinButtons(buttonCount, buttons.data());
    for (const SectionBarPlace& bar : layout_.sectionBars)
        PlaceSectionBar(Control(bar.placeholder), bar.kind);
    // The steps of 0 make the value texts that PaintCaptionsOn asks the model for.
    logic_.Open();
}

void ValueBoxPage::OnPaint() {
    PaintButtons();
    for (const SectionBarPlace& bar : layout_.sectionBars)
        DrawBitmapOnControl(SkinBitmap(bar.bitmap), Control(bar.placeholder));
}

void ValueBoxPage::OnLButtonDown(int x, int y) {
    OnButtonDown(x, y);
}

void ValueBoxPage::OnLButtonUp(int x, int y) {
    OnButtonUp(x, y);
    // The pressed state is taken and cleared before Release, which may run a chooser, so no button
    // counts as held while that is open.
    const int index = pressedIndex;
    pressedIndex = -1;
    hitControl = nullptr;
    if (logic_.Release(index))
        OnOK();
    else if (index >= 0)
        OnPaint();
}

// Boxes get label and value, OK and titles a single caption, arrows none. The box's normal bitmap
// tells where its value window lies.
void ValueBoxPage::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    for (int i = 0; i < buttonCount; ++i) {
        const SkinButton& button = buttons[static_cast<size_t>(i)];
        if (button.placeholder != control)
            continue;
        const ValueBoxPageLogic::Target target = logic_.TargetOf(i);
        const QString caption = QString::fromUtf8(button.caption);
        if (target.kind == ValueBoxPageLogic::Target::Kind::Box)
            PaintValueCaptions(painter, control->rect(), logic_.KeyOf(i).normalBitmap, caption,
                               QString::fromStdString(model_.ValueText(target.box)));
        else if (target.kind != ValueBoxPageLogic::Target::Kind::Arrow)
            PaintKeyCaption(painter, control->rect(), caption);
    }
}

} // namespace zep
