/*
 * Shows the mixer grid and passes mouse input to MixerKnobs, which supplies the values and pointer
 * positions painted here. OnInitDialog sets the default columns and rows before the knobs are
 * bound. Track and Item open dialogs that may change those shared arrays, so the knobs are bound
 * again before the redraw. The grid is painted together with the captions of the background
 * control, which is why a redraw is an update of that control.
 */
#include "editors/style/MixerDialog.h"

#include "editors/common/EditorPage.h"
#include "editors/style/MixerDisplayDialogs.h"
#include "skin/SkinBitmaps.h"

#include <QMouseEvent>
#include <QPainter>

namespace zep {

namespace {

constexpr int kBackground = 2049;
// Positions in buttons, and the values OnLButtonUp compares with pressedIndex.
constexpr int kOk = 0, kTrack = 1, kItem = 2;

const QColor kTitleColour{0, 255, 0};
const QColor kLabelColour{127, 0, 0};
const QColor kValueColour{0, 255, 0};
const QColor kPointerFill{24, 24, 24};
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextSingleLine;

// The box a column's title is centred in, and those of a knob's label and value beside it.
QRect TitleBox(int column) {
    // Columns lie 104 pixels apart: column 2 runs from 40 + 208 = 248 to 100 + 208 = 308.
    QRect box;
    SetRectCoords(box, 40 + 104 * column, 55, 100 + 104 * column, 85);
    return box;
}
QRect LabelBox(const MixerKnob& knob) {
    QRect box;
    SetRectCoords(box, knob.left + 30, knob.top - 10, knob.left + 90, knob.top + 20);
    return box;
}
QRect ValueBox(const MixerKnob& knob) {
    // This box overlaps the label's by 10 pixels: for a knob at top 100 the label spans 90 to 120
    // and the value 110 to 140. Blacking the whole box would therefore cut into the label's.
    QRect box;
    SetRectCoords(box, knob.left + 30, knob.top + 10, knob.left + 90, knob.top + 40);
    return box;
}

} // namespace

MixerDialog::MixerDialog(QWidget* parent) : SkinDialog(685, parent) {}

void MixerDialog::OnInitDialog() {
    setWindowTitle("Mixer");
    // Runs at every opening, so what Track and Item chose lasts only until the dialog is opened
    // again.
    DefaultMixerColumns();
    DefaultMixerRows();
    InitSkin(this, 3);
    const int captions[] = {kOk, kTrack, kItem};
    SetCaptionList(3, captions);
    SetBackground(SkinBitmap(686), Control(kBackground), 644, 464);
    const struct {
        int index;
        const char* caption;
        PageKey key;
    } keys[] = {{kOk, "OK", {2050, 505, 620, 401, 434, 689, 690}},
                {kTrack, "Track", {2051, 33, 148, 403, 435, 692, 693}},
                {kItem, "Item", {2052, 155, 275, 403, 434, 718, 719}}};
    for (const auto& key : keys) {
        SetPageKey(*this, buttons[static_cast<size_t>(key.index)], key.key);
        SetSkinCaption(buttons[static_cast<size_t>(key.index)], key.caption);
    }
    MoveSkinButtons(3, buttons.data());
    knobs_.BindKnobs();
}

void MixerDialog::OnPaint() {
    PaintButtons();
    DrawCaptions();
}

void MixerDialog::Redraw() {
    if (backgroundControl)
        backgroundControl->update();
}

void MixerDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    // The base class paints first, so the grid lies on top of its captions.
    SkinDialog::PaintCaptionsOn(control, painter);
    if (control == backgroundControl)
        PaintGrid(painter);
}

void MixerDialog::PaintGrid(QPainter& painter) const {
    // The painter belongs to the caller, so the font kept here has to be put back at the end; an
    // early return would leave the skin font selected.
    const QFont previous = SelectSkinFont(painter);
    painter.setPen(kTitleColour);
    // A long title ("Sub Harmony", "Environment") runs past its box, within its column.
    for (int column = 0; column < kMixerColumns; ++column)
        painter.drawText(TitleBox(column), kTextFlags | Qt::TextDontClip,
                         QString::fromUtf8(MixerColumnTitle(MixerColumnParts[static_cast<size_t>(column)])));
    for (int i = 0; i < kMixerKnobs; ++i) {
        const MixerKnob& knob = knobs_.Knob(i);
        painter.setPen(kLabelColour);
        // Knobs are numbered row by row, six to a row: knob 13 takes its label from
        // MixerRowItems[13 / 6], which is row 2.
        painter.drawText(
            LabelBox(knob), kTextFlags,
            QString::fromUtf8(MixerItemLabel(MixerRowItems[static_cast<size_t>(i / kMixerColumns)])));
        // The value lights on black just behind its digits.
        const QString value = QString::fromStdString(knobs_.ValueText(i));
        const QRect box = ValueBox(knob);
        painter.fillRect(painter.boundingRect(box, kTextFlags, value), Qt::black);
        painter.setPen(kValueColour);
        painter.drawText(box, kTextFlags, value);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kValueColour, 2));
    painter.setBrush(kPointerFill);
    // A second pass, after all the texts, so that no black ground behind a value can cover a
    // pointer.
    for (int i = 0; i < kMixerKnobs; ++i) {
        const PointerDot dot = knobs_.Pointer(i);
        // A QRect made from two points includes both, so this is 3 by 3 pixels centred on the dot.
        painter.drawEllipse(QRect(QPoint(dot.x - 1, dot.y - 1), QPoint(dot.x + 1, dot.y + 1)));
    }
    RestoreSelectedFont(painter, previous);
}

void MixerDialog::OnLButtonDown(int x, int y) {
    knobs_.Press(x, y);
    OnButtonDown(x, y);
    Redraw();
}

void MixerDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (knobs_.Drag(at.x(), at.y()))
        Redraw();
}

void MixerDialog::OnLButtonUp(int x, int y) {
    knobs_.Release();
    OnButtonUp(x, y);
    // Copied and cleared before the switch, because exec() returns only when the choice is closed
    // and the button must not count as pressed meanwhile.
    const int pressed = pressedIndex;
    pressedIndex = -1;
    switch (pressed) {
    case kOk:
        OnOK();
        return;
    case kTrack: {
        DisplayTrackDialog choice(this);
        choice.exec();
        break;
    }
    case kItem: {
        DisplayItemDialog choice(this);
        choice.exec();
        break;
    }
    default:
        // The release did not end on a button, so the shown parts and items are unchanged and need
        // no new binding.
        return;
    }
    knobs_.BindKnobs();
    Redraw();
}

} // namespace zep
