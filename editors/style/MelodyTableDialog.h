#pragma once

#include "skin/SkinDialog.h"

namespace zep {

// The interval table of the "Melody Table" algorithm, two rows of eight, and the four switches that
// fit its notes to the chords; all of the current style, stored on OK. A bar moves only where its
// thumb is dropped.
class MelodyTableDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit MelodyTableDialog(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

} // namespace zep
