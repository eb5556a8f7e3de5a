#pragma once

#include "skin/SkinDialog.h"

namespace zep {

// The lowest and highest note of a melody-type part of the current style. OK stores both and ends
// only on a range wider than six semitones.
class NoteRangeDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit NoteRangeDialog(QWidget* parent = nullptr);

    int part = 1;

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

} // namespace zep
