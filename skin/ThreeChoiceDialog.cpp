/*
 * Passes the dialog's public fields to the shared labelled-choice base on opening, and on OK hands
 * it the selections before the common OK handling runs.
 */
#include "skin/ThreeChoiceDialog.h"

namespace zep {

namespace {
const LabelledChoiceLayout kLayout{
    774, {40, 120, 200}, {2068, 2069, 2071}, {2064, 2065, 2070}, {85, 165, 245}};
} // namespace

ThreeChoiceDialog::ThreeChoiceDialog(QWidget* parent) : LabelledChoiceDialog(kLayout, 3, parent) {}

void ThreeChoiceDialog::OnInitDialog() {
    InitChoices(caption, selections, lists, counts, okCaption, labels);
}

void ThreeChoiceDialog::OnOK() {
    ReadChoices(selections);
    SkinDialog::OnOK();
}

} // namespace zep
