/*
 * Shows the pattern and octave lists for one kind and hands the selected positions to
 * PatternChoice, which does the storing. The opener has to set PatternChoiceKind first, since the
 * constructor copies its row. OK and the listen button store through the same method; listening
 * then goes on to play a preview.
 */
#include "editors/style/PatternChoiceDialog.h"

#include "editors/common/PatternPreview.h"
#include "editors/style/PatternLists.h"
#include "music/playback/PartListen.h"
#include "skin/ChooserSupport.h"
#include "skin/WaitCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace zep {

namespace {
constexpr int kPatternList = 2064;
constexpr int kOctaveList = 2065;
constexpr int kOctaveLabel = 2152;
constexpr int kListen = 1038;

void FillList(QComboBox* combo, const OptionList& list, int selection) {
    const std::vector<const char*> names = list.Names();
    FillChoiceList(combo, names.data(), list.Count());
    SelectChoice(combo, selection);
}
} // namespace

PatternChoiceDialog::PatternChoiceDialog(QWidget* parent)
    : SkinDialog(712, parent), choice_(PatternChoiceKind) {
    connect(ControlAs<QPushButton>(kListen), &QPushButton::clicked, this, &PatternChoiceDialog::Listen);
}

void PatternChoiceDialog::OnInitDialog() {
    // Filled without a selection here, before the kind is looked at; the stored octave is selected
    // below once a row is known.
    FillList(ControlAs<QComboBox>(kOctaveList), OctaveShifts(), -1);
    InitOkOnlySkin(394, 346, 144, 96, "OK");
    const PatternKind* kind = choice_.Kind();
    if (!kind)
        return;
    setWindowTitle(QString::fromUtf8(kind->windowText));
    FillList(ControlAs<QComboBox>(kPatternList), kind->list(), choice_.PatternSelection());
    SelectChoice(ControlAs<QComboBox>(kOctaveList), choice_.OctaveSelection());
    ControlAs<QPushButton>(kListen)->setVisible(kind->listen);
    ControlAs<QLabel>(kOctaveLabel)->setVisible(kind->octave);
    // For a kind without octave the hidden list stays at -1, and PatternChoice does not read its
    // position.
    ControlAs<QComboBox>(kOctaveList)->setVisible(kind->octave);
}

bool PatternChoiceDialog::Store() const {
    return choice_.Store(ControlAs<QComboBox>(kPatternList)->currentIndex(),
                         ControlAs<QComboBox>(kOctaveList)->currentIndex());
}

void PatternChoiceDialog::OnOK() {
    Store();
    SkinDialog::OnOK();
}

void PatternChoiceDialog::Listen() {
    const PatternKind* kind = choice_.Kind();
    // The order of the tests counts: nothing is stored for a kind that cannot be listened to,
    // while a preview already set only prevents a new one and the choice is still stored. Storing
    // has to come before the preview is built, because BuildPatternPreview gets the kind but not
    // the chosen pattern.
    if (!kind || !kind->listen || !Store() || EditorPreviewSong.IsSet())
        return;
    WaitCursor wait;
    PlayPreviewSong(BuildPatternPreview(kind->kind));
}

} // namespace zep
