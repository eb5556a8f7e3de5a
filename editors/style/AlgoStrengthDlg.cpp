/*
 * Lets the user pick 0 or 1 in a spin box. The caller sets value before running the dialog and
 * reads it afterwards; showing loads it into the box and only accept stores it back.
 */
#include "editors/style/AlgoStrengthDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

namespace zep {

AlgoStrengthDlg::AlgoStrengthDlg(QWidget* parent) : QDialog(parent), strength_(new QSpinBox(this)) {
    setWindowTitle("Algo Strength");
    strength_->setObjectName("1129");
    strength_->setRange(0, 1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    // accept is virtual, so this click reaches the override below.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Wide enough for its title on the desktop's frame.
    setMinimumWidth(240);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(strength_, 1);
    layout->addWidget(ok);
}

void AlgoStrengthDlg::showEvent(QShowEvent* event) {
    strength_->setValue(value);
    QDialog::showEvent(event);
}

void AlgoStrengthDlg::accept() {
    // Takes over text that was typed but not yet committed.
    strength_->interpretText();
    value = strength_->value();
    QDialog::accept();
}

} // namespace zep
