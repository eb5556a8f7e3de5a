#pragma once

#include "editors/style/PatternChoice.h"
#include "skin/SkinDialog.h"

namespace zep {

// One accompaniment pattern of the current style and the octave of its part, of the kind in
// PatternChoiceKind when the dialog is made. "Listen" stores the choice and plays it on one chord;
// the dialog waits until the preview has ended.
class PatternChoiceDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit PatternChoiceDialog(QWidget* parent = nullptr);

    const PatternChoice& Choice() const { return choice_; }
    // Stores the choice and plays its preview.
    void Listen();

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    bool Store() const;

    PatternChoice choice_;
};

} // namespace zep
