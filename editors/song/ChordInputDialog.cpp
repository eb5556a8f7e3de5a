/*
 * Joins the chord grid, the scroll bar and the buttons to a ChordInputModel, which holds the
 * selection and carries out the commands. Mouse presses reach the dialog because the grid view
 * lets them through; a press on a button is remembered until the release, and any other press goes
 * to the model as a beat. After a command the dialog either closes or refreshes itself from the
 * model. The scroll bar follows GridScrollRow, which also decides which beat a cell stands for.
 */
#include "editors/song/ChordInputDialog.h"

#include "compose/chords/ChordInputProgression.h"
#include "editors/common/EditorPage.h"
#include "editors/common/ValueCaption.h"
#include "editors/song/ChordGridGeometry.h"
#include "editors/song/ChordGridView.h"
#include "skin/SkinBitmaps.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace zep {

namespace {

using M = ChordInputModel;

constexpr int kTemplateId = 153;
constexpr int kKeyNormal = 768;
constexpr int kKeyPressed = 767;

// Buttons 1..10; OK is the wide key.
constexpr PageKey kKeys[M::kButtons - 1] = {
    {2063, 0, 100, 392, 432, kKeyNormal, kKeyPressed},   {2061, 95, 195, 392, 432, kKeyNormal, kKeyPressed},
    {2062, 190, 290, 392, 432, kKeyNormal, kKeyPressed}, {2059, 285, 385, 392, 432, kKeyNormal, kKeyPressed},
    {2060, 380, 480, 392, 432, kKeyNormal, kKeyPressed}, {2056, 0, 100, 427, 467, kKeyNormal, kKeyPressed},
    {2057, 95, 195, 427, 467, kKeyNormal, kKeyPressed},  {2058, 190, 290, 427, 467, kKeyNormal, kKeyPressed},
    {2054, 285, 385, 427, 467, kKeyNormal, kKeyPressed}, {2055, 380, 480, 427, 467, kKeyNormal, kKeyPressed},
};

// The grid's strips, from the top of the first row to the bottom of the last.
const QRect kGridArea(0, 58, 644, 64 * kGridRows);

} // namespace

ChordInputDialog::ChordInputDialog(int mode, EditSong* song, EditorOpeners& editors,
                                   SongEditorOpeners& songEditors, QWidget* parent)
    : SkinDialog(kTemplateId, parent), model_(mode, song, editors, songEditors) {
    // The model calls this back when playback ends; the QPointer reads as null once the dialog is
    // gone.
    QPointer<ChordInputDialog> self(this);
    model_.SetRepaint([self] {
        if (self)
            self->Refresh();
    });
}

ChordInputDialog::~ChordInputDialog() = default;

int ChordInputDialog::BeatAt(int x, int y) {
    const int cell = HitGridCell(x, y);
    // Cell 5 with two rows scrolled away is beat 37. The beat may lie past TotalBeats, so users of
    // the result must allow for that.
    return cell < 0 ? -1 : cell + kGridColumns * GridScrollRow;
}

void ChordInputDialog::OnInitDialog() {
    setWindowTitle("Chord Input");
    InitEditorPage(*this, M::kButtons, buttons[0]);
    for (int i = 1; i < M::kButtons; ++i) {
        SkinButton& button = buttons[static_cast<size_t>(i)];
        // kKeys has no entry for OK, so button i takes entry i - 1.
        SetPageKey(*this, button, kKeys[i - 1]);
        SetSkinCaption(button, model_.Caption(i));
    }
    MoveSkinButtons(M::kButtons, buttons.data());
    // Open must come before the scroll bar is set up, because the bar's range is computed from
    // TotalBeats.
    model_.Open();

    grid_ = new ChordGridView(model_, this);
    grid_->setGeometry(kGridArea);
    grid_->raise();
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setGeometry(280, 33, 300, 20);
    scroll_->setPageStep(2);
    scroll_->setSingleStep(1);
    scroll_->setRange(0, GridScrollLimit(TotalBeats));
    scroll_->setValue(0);
    // Connected after the first range and value, so that setting those does not call the model.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int row) {
        model_.SetScroll(row);
        grid_->update();
    });
    scroll_->show();
    grid_->show();
}

void ChordInputDialog::Refresh() {
    SetSkinCaption(buttons[1], model_.Caption(1));
    if (scroll_) {
        // Range before value, because QScrollBar cuts a value to the range it has at that moment.
        scroll_->setRange(0, GridScrollLimit(TotalBeats));
        scroll_->setValue(GridScrollRow);
    }
    OnPaint();
}

void ChordInputDialog::OnPaint() {
    PaintButtons();
    if (grid_)
        grid_->update();
}

void ChordInputDialog::OnLButtonDown(int x, int y) {
    hitControl = HitTestSkinButtons(x, y, &pressedIndex, buttons.data(), buttonCount);
    if (hitControl != nullptr) {
        DrawBitmapOnControl(buttons[static_cast<size_t>(pressedIndex)].pressedBitmap, hitControl);
        return;
    }
    pressedIndex = -1;
    model_.Press(BeatAt(x, y));
    grid_->update();
}

void ChordInputDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!model_.Dragging())
        return;
    const QPoint at = event->position().toPoint();
    const int before = model_.SelectionLast();
    model_.Drag(BeatAt(at.x(), at.y()));
    // Repaints only when the end of the selection reaches another beat, not at each mouse step.
    if (model_.SelectionLast() != before)
        grid_->update();
}

void ChordInputDialog::OnLButtonUp(int x, int y) {
    // Copied and cleared first, so that no press is left pending while the command runs.
    const int index = pressedIndex;
    pressedIndex = -1;
    hitControl = nullptr;
    if (index >= 0) {
        OnPaint();
        if (model_.Command(index)) {
            SkinDialog::OnOK();
            return;
        }
        Refresh();
        return;
    }
    // The press on the grid holds the mouse until this release, wherever it happens.
    if (model_.Dragging())
        model_.Release(BeatAt(x, y));
    grid_->update();
}

void ChordInputDialog::OnOK() {
    // Enter acts as the OK key, with its checks.
    if (model_.Command(0))
        SkinDialog::OnOK();
}

void ChordInputDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    for (int i = 0; i < M::kButtons; ++i) {
        const SkinButton& button = buttons[static_cast<size_t>(i)];
        if (button.placeholder == control)
            PaintKeyCaption(painter, control->rect(), QString::fromUtf8(button.caption));
    }
}

} // namespace zep
