#pragma once

#include "skin/SkinDialog.h"

class QComboBox;

namespace zep {

// "Chord Edit": a root and a chord type for the chord in EditChordCode; OK writes the chosen code
// and name back into EditChordCode and EditChordName (and NewChordName).
class ChordEditDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit ChordEditDialog(QWidget* parent = nullptr);

    QComboBox* RootList() const;
    QComboBox* TypeList() const;
    void OnOK() override;

protected:
    void OnInitDialog() override;
};

} // namespace zep
