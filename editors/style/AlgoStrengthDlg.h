#pragma once

#include <QDialog>

class QSpinBox;

namespace zep {

// The strength of the "Directional" algorithm, 0 or 1: a plain dialog, which Esc and the close box
// cancel with the value as it was.
class AlgoStrengthDlg : public QDialog {
    Q_OBJECT
public:
    explicit AlgoStrengthDlg(QWidget* parent = nullptr);

    int value = 0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSpinBox* strength_;
};

} // namespace zep
