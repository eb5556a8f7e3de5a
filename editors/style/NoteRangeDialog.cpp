/*
 * Edits the lowest and highest note of one part in two spin boxes. The part number has to be set
 * before the dialog opens, because it is read at opening to fill the boxes and again on OK to find
 * the record to write.
 */
#include "editors/style/NoteRangeDialog.h"

#include "music/common/Messages.h"
#include "style/StyleTable.h"

#include <QSpinBox>

namespace zep {

namespace {
constexpr int kLower = 2112;
constexpr int kUpper = 2113;
// The narrowest range a melody can move in.
constexpr int kWidestRefused = 6;

// A number outside 0..15 falls back to part 1, so the index stays within the sixteen parts.
PartParams& PartOf(int part) {
    return CurrentStyle.partParams[part >= 0 && part < 16 ? part : 1];
}
} // namespace

NoteRangeDialog::NoteRangeDialog(QWidget* parent) : SkinDialog(711, parent) {}

void NoteRangeDialog::OnInitDialog() {
    InitOkOnlySkin(394, 346, 144, 96, "OK");
    const PartParams& params = PartOf(part);
    auto* upper = ControlAs<QSpinBox>(kUpper);
    upper->setRange(25, 127);
    upper->setValue(params.highestNote);
    auto* lower = ControlAs<QSpinBox>(kLower);
    lower->setRange(25, 100);
    lower->setValue(params.lowestNote);
}

void NoteRangeDialog::OnOK() {
    auto* upper = ControlAs<QSpinBox>(kUpper);
    auto* lower = ControlAs<QSpinBox>(kLower);
    // Takes over text still being typed, so that value() below returns it.
    upper->interpretText();
    lower->interpretText();
    PartParams& params = PartOf(part);
    params.highestNote = upper->value();
    params.lowestNote = lower->value();
    // 60 to 66 is refused, 60 to 67 passes.
    if (params.highestNote - params.lowestNote > kWidestRefused)
        SkinDialog::OnOK();
    else
        ShowNumberedError(1085);
}

} // namespace zep
