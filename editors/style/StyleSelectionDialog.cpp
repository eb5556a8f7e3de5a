/*
 * Shows one group of styles as a grid of lit or unlit slots with edit squares, and passes clicks
 * on to StyleSelectionModel. The model owns the selection and the key rectangles; the dialog
 * copies them into its buttons, in LayoutButtons once and in LoadSlotStates again after a click. A
 * press is kept in pressedIndex and acted on at the mouse-up. OK takes its own way through OnOK,
 * so that the mouse and the keyboard meet the same test. Tooltips hit-test the model's rectangles
 * rather than the buttons.
 */
#include "editors/style/StyleSelectionDialog.h"

#include "editors/common/EditorPage.h"
#include "editors/common/ValueCaption.h"
#include "music/common/AppSettings.h"
#include "skin/SkinBitmaps.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

namespace zep {

namespace {

using M = StyleSelectionModel;

constexpr int kTemplateId = 258;
constexpr int kSectionBar = 1445;
constexpr int kSlotPlaceholder = 2050; // + button index
constexpr int kEditPlaceholder = 1421; // + slot
constexpr int kLastEditNormal = 506;   // the 24th edit square's bitmap stands apart from the others
constexpr int kTipWidth = 288;
const QColor kGroupShadow{100, 80, 20};
const QColor kGroupText{255, 180, 48};

struct KeyFace {
    int placeholder, normal, pressed;
};

// The placeholder and bitmaps of a button from 1 on.
KeyFace FaceOf(int index) {
    // Slot button 1 gives placeholder 2051 with bitmaps 409 and 433; slot button 24 gives 2074
    // with 432 and 456.
    if (index < M::kFirstEdit) {
        const int s = index - M::kFirstSlot;
        return {kSlotPlaceholder + index, 409 + s, 433 + s};
    }
    if (index < M::kPrevious) {
        const int s = index - M::kFirstEdit;
        // Edit button 25 has s = 0 and gives 1421, 481 and 457. Edit button 48 has s = 23, where
        // the row would give 504, so the constant replaces it.
        return {kEditPlaceholder + s, s < M::kSlots - 1 ? 481 + s : kLastEditNormal, 457 + s};
    }
    switch (index) {
    case M::kPrevious:
        return {2075, 713, 714};
    case M::kGroupName:
        // The same bitmap serves both states, so the group name never looks pressed.
        return {2076, 717, 717};
    default:
        return {2077, 716, 715};
    }
}

// The tooltip broken into lines no wider than the guide allows: between words, and inside a word
// too wide for a line of its own, as a Japanese text without blanks is.
QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    auto add = [&](const QString& piece, const QString& gap) {
        const QString longer = line.isEmpty() ? piece : line + gap + piece;
        // An empty line takes its piece unmeasured, so a single letter wider than the limit still
        // gets a line and no empty line is stored. Otherwise a piece that would overflow closes
        // the line and starts the next one, and its gap is dropped at the break.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = piece;
        } else {
            line = longer;
        }
    };
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) <= width) {
            add(word, QStringLiteral(" "));
            continue;
        }
        // Adds just the blank before the long word, or starts a new line if even the blank does
        // not fit. The letters then follow without gaps and fill what is left of the line.
        add(QString(), QStringLiteral(" "));
        for (const QChar letter : word)
            add(letter, QString());
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join('\n');
}

} // namespace

StyleSelectionDialog::StyleSelectionDialog(EditorOpeners& openers, QWidget* parent)
    : SkinDialog(kTemplateId, parent), model_(openers) {}

void StyleSelectionDialog::OnInitDialog() {
    setWindowTitle(QStringLiteral("Music Style Selection"));
    InitEditorPage(*this, M::kButtons, buttons[M::kOk]);
    // Gives the buttons their rectangles and placeholders, so it must come before MoveSkinButtons
    // works on them.
    LayoutButtons();
    MoveSkinButtons(M::kButtons, buttons.data());
    PlaceSectionBar(Control(kSectionBar), 2);
}

void StyleSelectionDialog::LayoutButtons() {
    for (int i = M::kFirstSlot; i < M::kButtons; ++i) {
        const SelectionKeyRect r = M::KeyRect(i);
        const KeyFace face = FaceOf(i);
        SetPageKey(*this, buttons[static_cast<size_t>(i)],
                   {face.placeholder, r.left, r.right, r.top, r.bottom, face.normal, face.pressed});
    }
    LoadSlotStates();
}

void StyleSelectionDialog::LoadSlotStates() {
    // All 24 slots are read again, because a page step changes every caption and a click in
    // Convert mode also puts out the slot lit before.
    for (int s = 0; s < M::kSlots; ++s) {
        SkinButton& slot = buttons[static_cast<size_t>(M::kFirstSlot + s)];
        SetSkinCaption(slot, model_.SlotCaption(s).c_str());
        slot.toggled = model_.Selected(s) ? 1 : 0;
    }
    SetSkinCaption(buttons[M::kGroupName], model_.GroupName());
}

void StyleSelectionDialog::OnPaint() {
    DrawBitmapOnControl(backgroundBitmap, backgroundControl);
    for (int i = 0; i < M::kButtons; ++i) {
        const SkinButton& button = buttons[static_cast<size_t>(i)];
        // A lit slot uses its pressed bitmap as its face. A key drawn down at the mouse-down has
        // toggled unset and so comes up again with this repaint.
        DrawBitmapOnControl(button.toggled == 1 ? button.pressedBitmap : button.normalBitmap,
                            button.placeholder);
    }
    DrawBitmapOnControl(SkinBitmap(702), Control(kSectionBar));
}

void StyleSelectionDialog::OnLButtonDown(int x, int y) {
    hitControl = HitTestSkinButtons(x, y, &pressedIndex, buttons.data(), buttonCount);
    // A slot answers on the mouse-up by lighting or going out; the other keys go down meanwhile.
    const bool slot = pressedIndex >= M::kFirstSlot && pressedIndex < M::kFirstEdit;
    if (pressedIndex >= 0 && pressedIndex != M::kGroupName && !slot)
        DrawBitmapOnControl(buttons[static_cast<size_t>(pressedIndex)].pressedBitmap, hitControl);
}

void StyleSelectionDialog::OnLButtonUp(int, int) {
    const int index = pressedIndex;
    // Cleared before acting, so a mouse-up without a press of its own finds -1 and does nothing.
    // The action belongs to the key pressed, wherever the mouse is let go.
    pressedIndex = -1;
    hitControl = nullptr;
    if (index < 0)
        return;
    if (index == M::kOk) {
        OnOK();
        return;
    }
    // The result can be ignored: it is true only for OK, which has been handled above.
    model_.Release(index);
    LoadSlotStates();
    OnPaint();
}

void StyleSelectionDialog::OnOK() {
    // Raises the OK key first, as the dialog stays open when the model refuses.
    OnPaint();
    if (model_.AcceptOk())
        SkinDialog::OnOK();
}

void StyleSelectionDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    for (int i = 0; i < M::kButtons; ++i) {
        const SkinButton& button = buttons[static_cast<size_t>(i)];
        if (button.placeholder != control)
            continue;
        const QString caption = QString::fromUtf8(button.caption);
        const bool on = button.toggled == 1;
        if (i == M::kGroupName) {
            PaintShadowedCaption(painter, control->rect(), caption, SkinCaptionFont(), kGroupShadow,
                                 kGroupText, 1);
        } else if (i >= M::kFirstSlot && i < M::kFirstEdit) {
            // The name takes the width of the key right of its edit square.
            const SelectionKeyRect edit = M::KeyRect(i - M::kFirstSlot + M::kFirstEdit);
            QRect free = control->rect();
            // Turns a dialog coordinate into one inside the control. In the first column the edit
            // square ends at 34 + 28 = 62 and the slot starts at 26, so the text begins 36 pixels
            // in.
            free.setLeft(edit.right - button.left);
            PaintShadowedCaption(painter, free, caption, SkinFont(), on ? kToggledShadow : kCaptionShadow,
                                 on ? kToggledText : kCaptionText, 1);
        } else if (i == M::kOk) {
            PaintShadowedCaption(painter, control->rect(), caption, SkinCaptionFont(), kCaptionShadow,
                                 kCaptionText, 1);
        }
    }
}

QString StyleSelectionDialog::ToolTipAt(QPoint at) const {
    if (LoadSetting(AppSettings.PopupGuide) == 0)
        return {};
    const int index = M::HitTest(at.x(), at.y());
    QString text = QStringLiteral("Please select music styles.");
    if (index >= M::kFirstSlot && index < M::kFirstEdit + M::kSlots) {
        // A slot and its edit square give the same number: button 6 gives 5 % 24 = 5, and button
        // 30 gives 29 % 24 = 5.
        const int slot = (index - M::kFirstSlot) % M::kSlots;
        text = QString::fromStdString(model_.SlotDescription(slot));
    }
    return WrapToWidth(text, QFontMetrics(QToolTip::font()), kTipWidth);
}

bool StyleSelectionDialog::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Marks the event as handled, also when there was no text to show, so the base class does
        // not answer it as well.
        return true;
    }
    return SkinDialog::event(event);
}

} // namespace zep
