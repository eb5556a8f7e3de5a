#pragma once

#include "convert/VoiceSelectionModel.h"
#include "skin/SkinDialog.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace zep {

// The Voice Selection dialog of a ringtone conversion: a row per voice (check, program or drum key,
// volume), the range of measures, OK, Listen and the automatic adjustment. The model holds the logic
// and the song; the dialog shows its rows and hands it the user's changes before every key.
class MobileDialogSelectChanel : public SkinDialog {
    Q_OBJECT
public:
    explicit MobileDialogSelectChanel(const VoiceSelectionRequest& request, QWidget* parent = nullptr);

    QCheckBox* CheckBox(int row) const;
    QComboBox* VoiceBox(int row) const;
    QSpinBox* VolumeBox(int row) const;
    QSpinBox* StartBox() const;
    QSpinBox* EndBox() const;
    VoiceSelectionModel& Model() { return model_; }
    // What OK gave.
    VoiceRange Range() const { return {model_.startTick, model_.endTick}; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;
    void OnLButtonUp(int x, int y) override;

private:
    void ShowRows();
    void TakeRows();
    void ShowListenCaption();
    void Listen();
    void Adjust();

    VoiceSelectionModel model_;
};

} // namespace zep
