/*
 * Lets the user pick two chords and a rate and hands them on as one transition. Both chords use
 * the same kind of picker, a root list beside a type list, filled at initialisation and read back
 * on OK. The result goes into the shared AddedTransition, which is written only when the chords
 * differ.
 */
#include "editors/style/ChordAdditionDialog.h"

#include "editors/style/KnowledgeBaseModel.h"
#include "editors/style/KnowledgeDialogParts.h"
#include "music/common/Messages.h"

#include <QListWidget>
#include <QSpinBox>

namespace zep {

namespace {
constexpr int kTemplateId = 220;
constexpr int kFromRoots = 1483, kFromTypes = 1875, kToRoots = 1876, kToTypes = 1482, kRate = 1129;
constexpr int kFirstRate = 500;
constexpr int kSameChordMessage = 86;
} // namespace

ChordAdditionDialog::ChordAdditionDialog(QWidget* parent) : SkinDialog(kTemplateId, parent) {}

QListWidget* ChordAdditionDialog::FromRoots() const {
    return ControlAs<QListWidget>(kFromRoots);
}
QListWidget* ChordAdditionDialog::FromTypes() const {
    return ControlAs<QListWidget>(kFromTypes);
}
QListWidget* ChordAdditionDialog::ToRoots() const {
    return ControlAs<QListWidget>(kToRoots);
}
QListWidget* ChordAdditionDialog::ToTypes() const {
    return ControlAs<QListWidget>(kToTypes);
}
QSpinBox* ChordAdditionDialog::Rate() const {
    return ControlAs<QSpinBox>(kRate);
}

void ChordAdditionDialog::OnInitDialog() {
    InitKnowledgeDialogSkin(*this, buttons[0]);
    FillChordPicker(FromRoots(), FromTypes());
    FillChordPicker(ToRoots(), ToTypes());
    // The range has to come first: a new spin box ends at 99 and would cut the 500 down to that.
    Rate()->setRange(1, kHighestTransitionRate);
    Rate()->setValue(kFirstRate);
}

void ChordAdditionDialog::OnOK() {
    const ChordCode from = PickedChord(FromRoots(), FromTypes());
    const ChordCode to = PickedChord(ToRoots(), ToTypes());
    if (from == to) {
        ShowNumberedError(kSameChordMessage);
        return;
    }
    // A rate typed but not yet taken by the box counts.
    Rate()->interpretText();
    // Stored before the base class handles OK, so the opener finds the transition once the dialog
    // has ended.
    AddedTransition = {from, to, Rate()->value()};
    SkinDialog::OnOK();
}

} // namespace zep
