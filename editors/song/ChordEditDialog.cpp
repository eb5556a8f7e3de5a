/*
 * Lets the user pick a root and a chord type from two lists, with the variables of the chord edit
 * as input and output. The caller sets EditChordCode before constructing the dialog, since the
 * constructor reads it to choose the opening positions. OnOK replaces that code and both names,
 * while OldChordCode still holds the code from before.
 */
#include "editors/song/ChordEditDialog.h"

#include "editors/song/ChordEditChoice.h"
#include "skin/ChooserSupport.h"

#include <QComboBox>
#include <QLabel>

namespace zep {

namespace {
constexpr int kTemplateId = 152;
constexpr int kRootLabel = 1538;
constexpr int kTypeLabel = 1539;
constexpr int kRootList = 2064;
constexpr int kTypeList = 2065;
} // namespace

ChordEditDialog::ChordEditDialog(QWidget* parent) : SkinDialog(kTemplateId, parent) {
    FillChoiceList(RootList(), kChordRootTexts.data(), kChordRootChoices);
    FillChoiceList(TypeList(), kChordTypeTexts.data(), kChordTypeChoices);
    SelectChoice(RootList(), RootSelectionOf(EditChordCode));
    SelectChoice(TypeList(), TypeSelectionOf(EditChordCode));
    OldChordCode = EditChordCode;
}

QComboBox* ChordEditDialog::RootList() const {
    return ControlAs<QComboBox>(kRootList);
}

QComboBox* ChordEditDialog::TypeList() const {
    return ControlAs<QComboBox>(kTypeList);
}

void ChordEditDialog::OnInitDialog() {
    setWindowTitle("Chord Edit");
    InitOkOnlySkin(394, 346, 144, 96, "OK");
    Control(kRootLabel)->setGeometry(130, 30, 100, 30);
    Control(kTypeLabel)->setGeometry(240, 30, 100, 30);
    // A closed combo box is one line high; its list drops below it.
    RootList()->setGeometry(130, 60, 100, 26);
    TypeList()->setGeometry(240, 60, 100, 26);
    for (int id : {kRootLabel, kTypeLabel, kRootList, kTypeList})
        Control(id)->raise();
}

void ChordEditDialog::OnOK() {
    // A list with nothing chosen has index -1, which ChordFromChoice takes as no root or as the
    // first type.
    const ChosenChord chosen = ChordFromChoice(RootList()->currentIndex(), TypeList()->currentIndex());
    EditChordCode = chosen.code;
    NewChordName = chosen.name;
    EditChordName = chosen.name;
    SkinDialog::OnOK();
}

} // namespace zep
