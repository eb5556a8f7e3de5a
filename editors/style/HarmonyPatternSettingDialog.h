#pragma once

#include "editors/style/HarmonyPatternSetting.h"
#include "skin/SkinDialog.h"

namespace zep {

class EditorOpeners;

// The custom pattern grid editor of the grid part GridMode names: the grid drawn on its controls
// and edited with the mouse, the variant and the check boxes of the part, OK, Load and Save.
class HarmonyPatternSettingDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit HarmonyPatternSettingDialog(EditorOpeners& openers, QWidget* parent = nullptr);

    const HarmonyPatternSetting& Setting() const { return setting_; }

    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;
    void OnOK() override;

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

private:
    void ShowControlsOfSetting();
    void PaintLayer(int layer, QPainter& painter) const;
    void PaintNumbers(int layer, QPainter& painter, bool skinFont) const;
    void PaintRowLabels(QPainter& painter) const;

    EditorOpeners& openers_;
    HarmonyPatternSetting setting_;
};

} // namespace zep
