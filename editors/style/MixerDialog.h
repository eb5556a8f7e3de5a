#pragma once

#include "editors/style/MixerKnobs.h"
#include "skin/SkinDialog.h"

namespace zep {

// The mixer of the current style: a grid of knobs, parts as columns and items as rows, turned by
// dragging; every turn is in the style at once. Track and Item choose what the grid shows.
class MixerDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit MixerDialog(QWidget* parent = nullptr);

    const MixerKnobs& Knobs() const { return knobs_; }
    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PaintGrid(QPainter& painter) const;
    void Redraw();

    MixerKnobs knobs_;
};

} // namespace zep
