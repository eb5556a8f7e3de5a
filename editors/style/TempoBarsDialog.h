#pragma once

#include "skin/SkinDialog.h"

namespace zep {

// The tempo and bars of the current style with the time they play for; every change is stored at
// once, and the dialog cannot be cancelled.
class TempoBarsDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit TempoBarsDialog(QWidget* parent = nullptr);

    void OnPresetChange(int preset);
    void OnTempoChange(int bpm);
    void OnBarsChange(int bars);

protected:
    void OnInitDialog() override;

private:
    void UpdatePlayingTime();
    bool settingUp_ = false;
};

} // namespace zep
