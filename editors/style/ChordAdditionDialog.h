#pragma once

#include "skin/SkinDialog.h"

class QListWidget;
class QSpinBox;

namespace zep {

// Builds one chord transition: the from chord, the to chord and the rate. OK leaves it in
// AddedTransition; the same chord on both sides is refused and the dialog stays open.
class ChordAdditionDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit ChordAdditionDialog(QWidget* parent = nullptr);

    QListWidget* FromRoots() const;
    QListWidget* FromTypes() const;
    QListWidget* ToRoots() const;
    QListWidget* ToTypes() const;
    QSpinBox* Rate() const;

    void OnOK() override;

protected:
    void OnInitDialog() override;
};

} // namespace zep
