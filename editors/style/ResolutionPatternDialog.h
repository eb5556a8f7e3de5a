#pragma once

#include "skin/SkinDialog.h"

class QLabel;
class QListWidget;

namespace zep {

// Builds one cadence of up to 8 chords, picked one at a time with "Add ->", straight into the row
// just past the last cadence (KnowledgeBase.nextCadence).
class ResolutionPatternDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit ResolutionPatternDialog(QWidget* parent = nullptr);

    QListWidget* Roots() const;
    QListWidget* Types() const;
    // The static that shows chord i of the row.
    QLabel* ChordStatic(int i) const;
    // "Add ->": the picked chord goes into the next slot while fewer than 8 are added.
    void AddPickedChord();

protected:
    void OnInitDialog() override;

private:
    int added_ = 0;
};

} // namespace zep
