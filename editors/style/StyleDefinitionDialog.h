#pragma once

#include "editors/style/StyleDefinitionModel.h"
#include "skin/SkinDialog.h"

namespace zep {

// The Style Definition dialog over the current style: each part's voice under its name, the
// launchers of the style's pages below.
class StyleDefinitionDialog : public SkinDialog {
    Q_OBJECT
public:
    StyleDefinitionDialog(int captionFlag, EditorOpeners& openers, QWidget* parent = nullptr);

    const StyleDefinitionModel& Model() const { return model_; }

    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

private:
    StyleDefinitionModel model_;
};

} // namespace zep
