/*
 * Paints the chord grid in layers: strips, then the selection over them, then the texts, so that
 * no background covers a name. Cells are positions on the screen and beats are positions in the
 * progression; GridScrollRow links the two at 16 beats a row. The names are worked out anew from
 * ChordCells at each paint, so after a change of the cells an update is enough.
 */
#include "editors/song/ChordGridView.h"

#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "editors/song/ChordGridGeometry.h"
#include "editors/song/ChordInputModel.h"
#include "skin/CaptionFit.h"
#include "skin/SkinDialog.h"

#include <QPainter>
#include <algorithm>

namespace zep {

namespace {

const QColor kBarStrip{200, 200, 200};
const QColor kBeatStrip{210, 210, 210};
const QColor kNameStrip{220, 220, 220};
const QColor kSelected{150, 150, 150};
constexpr int kTextInset = 3;

void FillStrip(QPainter& painter, const QRect& strip, const QColor& colour) {
    painter.setPen(QPen(colour, 2));
    painter.setBrush(colour);
    // The pen is 2 wide and straddles the outline; pulling the rectangle in by 1 keeps the stroke
    // within the strip.
    painter.drawRect(strip.adjusted(1, 1, -1, -1));
}

QRect Strip(int cell, int strip) {
    const QRect r = GridCellRect(cell);
    return QRect(r.left(), r.top() + strip * kStripHeight, r.width(), kStripHeight);
}

struct ShownName {
    std::string text;
    int beats = 0;
};

// The chord name shown on each beat that starts a chord of one beat or more, by beat.
std::vector<ShownName> NamesByBeat() {
    std::vector<ShownName> names(static_cast<size_t>(std::max(TotalBeats, 0)));
    size_t beat = 0;
    for (const ChordCell& cell : ChordCells) {
        // Whole beats of 96 ticks: 240 ticks give 2. A cell under 96 ticks gives 0, so it shows no
        // name and does not move the beat on.
        const int beats = std::max(cell.length, 0) / 96;
        if (beats > 0 && beat < names.size())
            names[beat] = {std::string(cell.name, strnlen(cell.name, sizeof cell.name)).substr(0, 8), beats};
        beat += static_cast<size_t>(beats);
    }
    return names;
}

} // namespace

ChordGridView::ChordGridView(const ChordInputModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChordGridView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // GridCellRect gives dialog coordinates; moving the origin by the widget's own position lets
    // the painting use them unchanged, as the hit test does.
    painter.translate(-pos());
    for (int strip = 0; strip < 3; ++strip)
        for (int cell = 0; cell < kGridCells; ++cell)
            FillStrip(painter, Strip(cell, strip),
                      strip == 0   ? kBarStrip
                      : strip == 1 ? kBeatStrip
                                   : kNameStrip);

    const int firstShown = kGridColumns * GridScrollRow;
    if (model_.SelectionFirst() >= 0) {
        int from = model_.SelectionFirst();
        // Without a last beat the mouse has only been pressed so far, and the first beat alone is
        // marked.
        int to = model_.SelectionLast() >= 0 ? model_.SelectionLast() : from;
        if (to < from)
            std::swap(from, to);
        // Clipped to the cells on screen: with one row scrolled away, beats 10 to 20 become cells
        // 0 to 4.
        for (int cell = std::max(from - firstShown, 0); cell <= std::min(to - firstShown, kGridCells - 1);
             ++cell) {
            const QRect r = GridCellRect(cell);
            FillStrip(painter, QRect(r.left(), r.top(), r.width(), 3 * kStripHeight), kSelected);
        }
    }

    const int perBar = std::max(BeatsPerBar(), 1);
    const std::vector<ShownName> names = NamesByBeat();
    const QFont font = SkinFont();
    painter.setPen(Qt::black);
    for (int cell = 0; cell < kGridCells; ++cell) {
        const int beat = firstShown + cell;
        if (beat >= TotalBeats)
            break;
        // A name may run on over the other beats of its chord in the row.
        auto text = [&](int strip, const QString& value, int cells) {
            QRect area = Strip(cell, strip);
            area.setWidth(area.width() + (cells - 1) * 40);
            area.adjust(kTextInset, 0, -kTextInset, 0);
            const FittedCaption fitted = FitCaption(font, value, area.width());
            painter.setFont(fitted.font);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fitted.text);
        };
        if (beat % perBar == 0)
            text(0, QString::number(beat / perBar + 1), 1);
        text(1, QString::number(beat % perBar + 1), 1);
        const ShownName& name = names[static_cast<size_t>(beat)];
        // A chord of 4 beats starting in column 14 gets 2 cells, so that its name stops at the
        // row's end.
        if (!name.text.empty())
            text(2, QString::fromStdString(name.text),
                 std::min(name.beats, kGridColumns - cell % kGridColumns));
    }
}

} // namespace zep
