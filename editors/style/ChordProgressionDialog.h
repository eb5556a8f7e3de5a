#pragma once

#include "skin/SkinDialog.h"

namespace zep {

// The chord options of the current style: its chord style, the method that makes the chords, Fix
// Bass, Adjust To Scale, On Chord and the pattern and chord lengths, stored on OK.
class ChordProgressionDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit ChordProgressionDialog(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void StoreOptions();
};

} // namespace zep
