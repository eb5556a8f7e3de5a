/*
 * Puts the style definition model on a skinned dialog: it lays out the buttons, turns mouse events
 * into model calls and paints the captions. Button numbers are shared with StyleDefinitionModel,
 * which decides what is offered, what a release does and which text stands under a voice. A press
 * is kept in pressedIndex from the mouse-down to the mouse-up, and the action runs only on the
 * mouse-up. OnInitDialog has the model load its voice texts, and PaintCaptionsOn reads them at
 * paint time.
 */
#include "editors/style/StyleDefinitionDialog.h"

#include "editors/common/EditorPage.h"
#include "editors/common/ValueCaption.h"
#include "skin/SkinBitmaps.h"

namespace zep {

namespace {

using M = StyleDefinitionModel;

constexpr int kTemplateId = 274;
constexpr int kSectionBar = 1445;

// Buttons 1..14; OK is the wide key.
constexpr PageKey kKeys[M::kButtons - 1] = {
    {2054, 26, 172, 75, 141, 511, 523},   {2055, 177, 318, 75, 141, 512, 524},
    {2056, 327, 469, 75, 141, 513, 525},  {2057, 478, 620, 75, 141, 514, 526},
    {2058, 26, 172, 155, 230, 515, 527},  {2059, 177, 318, 155, 230, 516, 528},
    {2060, 327, 469, 155, 230, 517, 529}, {2061, 478, 620, 155, 230, 518, 530},
    {2065, 39, 159, 256, 372, 519, 531},  {2066, 190, 310, 256, 372, 520, 532},
    {2067, 336, 460, 256, 372, 521, 533}, {2062, 487, 611, 256, 372, 522, 535},
    {2063, 27, 173, 392, 432, 696, 697},  {2078, 190, 332, 392, 431, 722, 721},
};

} // namespace

StyleDefinitionDialog::StyleDefinitionDialog(int captionFlag, EditorOpeners& openers, QWidget* parent)
    : SkinDialog(kTemplateId, parent), model_(captionFlag, openers) {}

void StyleDefinitionDialog::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(model_.Title()));
    InitEditorPage(*this, M::kButtons, buttons[M::kOk]);
    for (int i = 1; i < M::kButtons; ++i) {
        SkinButton& button = buttons[static_cast<size_t>(i)];
        // The key table starts at button 1, so button i takes entry i - 1; OK is set up by
        // InitEditorPage above.
        SetPageKey(*this, button, kKeys[i - 1]);
        SetSkinCaption(button, M::Caption(i));
        if (!model_.Offered(i))
            button.placeholder->hide();
    }
    MoveSkinButtons(M::kButtons, buttons.data());
    PlaceSectionBar(Control(kSectionBar), 1);
    model_.LayoutButtons();
}

void StyleDefinitionDialog::OnPaint() {
    PaintButtons();
    DrawBitmapOnControl(SkinBitmap(701), Control(kSectionBar));
}

void StyleDefinitionDialog::OnLButtonDown(int x, int y) {
    hitControl = HitTestSkinButtons(x, y, &pressedIndex, buttons.data(), buttonCount);
    // Covers both a miss, where the index is -1, and a button not offered in this mode, so the
    // mouse-up finds nothing to do.
    if (!model_.Offered(pressedIndex)) {
        pressedIndex = -1;
        hitControl = nullptr;
        return;
    }
    DrawBitmapOnControl(buttons[static_cast<size_t>(pressedIndex)].pressedBitmap, hitControl);
}

void StyleDefinitionDialog::OnLButtonUp(int, int) {
    const int index = pressedIndex;
    pressedIndex = -1;
    hitControl = nullptr;
    if (index < 0)
        return;
    // Raises the pressed key before the action, which may open another page; the second repaint
    // below shows a voice text the action changed.
    OnPaint();
    if (model_.Release(index))
        SkinDialog::OnOK();
    else
        OnPaint();
}

void StyleDefinitionDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    for (int i = 0; i < M::kButtons; ++i) {
        const SkinButton& button = buttons[static_cast<size_t>(i)];
        if (button.placeholder != control)
            continue;
        const QString caption = QString::fromUtf8(button.caption);
        // OK has part 0 and takes the other branch, so i - 1 never falls below 0 here.
        if (M::PartOf(i) != 0)
            PaintValueCaptions(painter, control->rect(), kKeys[i - 1].normalBitmap, caption,
                               QString::fromStdString(model_.ValueText(i)));
        else
            PaintKeyCaption(painter, control->rect(), caption);
    }
}

} // namespace zep
