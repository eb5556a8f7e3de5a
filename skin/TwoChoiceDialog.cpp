/*
 * Runs the labelled-choice base with two choices; the layout has places for three, so the zeros
 * fill the third and the count excludes it.
 */
#include "skin/TwoChoiceDialog.h"

namespace zep {

namespace {
const LabelledChoiceLayout kLayout{764, {45, 155, 0}, {2068, 2069, 0}, {2064, 2065, 0}, {90, 203, 0}};
} // namespace

TwoChoiceDialog::TwoChoiceDialog(QWidget* parent) : LabelledChoiceDialog(kLayout, 2, parent) {}

void TwoChoiceDialog::OnInitDialog() {
    InitChoices(caption, selections, lists, counts, okCaption, labels);
}

void TwoChoiceDialog::OnOK() {
    ReadChoices(selections);
    SkinDialog::OnOK();
}

} // namespace zep
