#pragma once

#include "editors/style/StyleSelectionModel.h"
#include "skin/SkinDialog.h"

namespace zep {

// The Music Style Selection dialog: one group of the style table at a time, its slots lit where
// the current mode selects them, an edit square on each slot that defines its style.
class StyleSelectionDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit StyleSelectionDialog(EditorOpeners& openers, QWidget* parent = nullptr);

    const StyleSelectionModel& Model() const { return model_; }
    // What the Popup Guide shows at a point of the dialog: the description of the style under it,
    // elsewhere the dialog's own hint; empty while the guide is off.
    QString ToolTipAt(QPoint at) const;

    // OK with no style selected in the mode is refused, from the keyboard too.
    void OnOK() override;
    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    bool event(QEvent* event) override;

private:
    // The keys on their places, then the group's captions and lit slots.
    void LayoutButtons();
    // The captions of the group shown and the slots its selection lights.
    void LoadSlotStates();

    StyleSelectionModel model_;
};

} // namespace zep
