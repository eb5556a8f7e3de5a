#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace zep {

// The Ring Voice Format dialog: the phone family a WAVE file is made into a ringtone for. A plain
// dialog in the desktop's look; only OK confirms, Cancel and Esc choose no family.
class CRingVoiceSelectionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRingVoiceSelectionDlg(QWidget* parent = nullptr);

    QComboBox* FamilyBox() const { return families_; }
    QPushButton* OkButton() const { return ok_; }

    // Valid after the run; 0 when the dialog was not confirmed.
    int chosenFamily = 0;

    void accept() override;
    void reject() override;

private:
    QComboBox* families_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Runs the dialog modally and gives the family chosen, 0 for none.
int AskRingVoiceFamily(QWidget* parent);

} // namespace zep
