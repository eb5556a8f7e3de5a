#include "skin/NumberPairDialog.h"

#include <QSpinBox>

namespace zep {

namespace {
void SetSpin(QSpinBox* spin, const NumberPairDialog::Number& number) {
    spin->setRange(number.minValue, number.maxValue);
    spin->setValue(number.value);
}
} // namespace

NumberPairDialog::NumberPairDialog(QWidget* parent) : SkinDialog(763, parent) {}

void NumberPairDialog::OnInitDialog() {
    // The template has no title: the caller's caption says what is asked.
    if (caption)
        setWindowTitle(QString::fromUtf8(caption));
    InitOkOnlySkin(394, 346, 144, 96, "OK");
    SetSpin(ControlAs<QSpinBox>(2150), first);
    if (twoNumbers == 1)
        SetSpin(ControlAs<QSpinBox>(2152), second);
    else
        ControlAs<QSpinBox>(2152)->hide();
}

void NumberPairDialog::OnOK() {
    // The hidden second box is read too: callers take both values whatever they asked for.
    ControlAs<QSpinBox>(2150)->interpretText();
    ControlAs<QSpinBox>(2152)->interpretText();
    first.value = ControlAs<QSpinBox>(2150)->value();
    second.value = ControlAs<QSpinBox>(2152)->value();
    SkinDialog::OnOK();
}

} // namespace zep
