#pragma once

#include "editors/style/InstrumentChoice.h"
#include "skin/LabelledChoiceDialog.h"

class QComboBox;

namespace zep {

// The Instrument dialog: a group list over an instrument list. OK is the only way out; the voice
// chosen is read from Voice() afterwards.
class InstrumentDialog : public LabelledChoiceDialog {
    Q_OBJECT
public:
    InstrumentDialog(InstrumentFamily family, int32_t voice, QWidget* parent = nullptr);

    int32_t Voice() const { return voice_; }
    QComboBox* GroupList() const;
    QComboBox* InstrumentList() const;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void FillInstruments();

    InstrumentChoice choice_;
    int32_t voice_;
};

} // namespace zep
