/*
 * Shows the chord options of the current style and writes them back on OK. The combo boxes are
 * driven by one table that ties each control to its option list and its style field, so filling
 * and storing walk the same entries. Until OK the style is only read.
 */
#include "editors/style/ChordProgressionDialog.h"

#include "editors/style/TuneOptionLists.h"
#include "music/common/Messages.h"
#include "style/StyleTable.h"

#include <QCheckBox>
#include <QComboBox>

namespace zep {

namespace {
constexpr int kChordStyle = 2064;
constexpr int kMethod = 2065;
constexpr int kFixBass = 2098;
constexpr int kAdjustToScale = 2099;
constexpr int kOnChord = 1794;
constexpr int kPatternLength = 2100;
constexpr int kChordLength = 2101;
// The style keeps Fix Bass as 0 or 10, not 0 or 1.
constexpr int32_t kFixBassOn = 10;

struct ListField {
    int control;
    const OptionList* list;
    int32_t StyleData::*field;
};
// A new list option needs just a row here; the loops in OnInitDialog and StoreOptions pick it up.
constexpr ListField kLists[] = {
    {kChordStyle, &ChordStyleOptions, &StyleData::chordStyle},
    {kMethod, &ChordMethodOptions, &StyleData::progressionMethod},
    {kPatternLength, &PatternLengthOptions, &StyleData::patternLength},
    {kChordLength, &ChordLengthOptions, &StyleData::chordLength},
};
} // namespace

ChordProgressionDialog::ChordProgressionDialog(QWidget* parent) : SkinDialog(709, parent) {}

void ChordProgressionDialog::OnInitDialog() {
    InitOkOnlySkin(708, 346, 288, 230, "OK");
    const int32_t fixBass = CurrentStyle.fixBass;
    // Another value, say 5, is reported and shown unchecked, so OK turns it into 0 unless the user
    // ticks the box.
    if (fixBass != 0 && fixBass != kFixBassOn)
        ShowNumberedError(0);
    ControlAs<QCheckBox>(kFixBass)->setChecked(fixBass == kFixBassOn);
    ControlAs<QCheckBox>(kOnChord)->setChecked(CurrentStyle.onChord == 1);
    ControlAs<QCheckBox>(kAdjustToScale)->setChecked(CurrentStyle.adjustToScale == 1);
    for (const ListField& entry : kLists) {
        auto* box = ControlAs<QComboBox>(entry.control);
        for (const char* name : entry.list->Names())
            box->addItem(QString::fromUtf8(name));
        // Must follow the filling: a combo box selects its first item by itself when that is
        // added, which would hide a code that has no entry.
        box->setCurrentIndex(entry.list->ChoiceOf(CurrentStyle.*entry.field));
    }
}

void ChordProgressionDialog::StoreOptions() {
    CurrentStyle.fixBass = ControlAs<QCheckBox>(kFixBass)->isChecked() ? kFixBassOn : 0;
    CurrentStyle.onChord = ControlAs<QCheckBox>(kOnChord)->isChecked() ? 1 : 0;
    CurrentStyle.adjustToScale = ControlAs<QCheckBox>(kAdjustToScale)->isChecked() ? 1 : 0;
    // A code of no entry, shown with nothing chosen, stays as it was.
    for (const ListField& entry : kLists)
        CurrentStyle.*entry.field =
            entry.list->Chosen(CurrentStyle.*entry.field, ControlAs<QComboBox>(entry.control)->currentIndex());
}

void ChordProgressionDialog::OnOK() {
    StoreOptions();
    SkinDialog::OnOK();
}

} // namespace zep
