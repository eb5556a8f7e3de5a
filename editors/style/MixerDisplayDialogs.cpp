/*
 * Lets the user tick which parts or items the mixer shows. Both dialogs are one class given
 * different data: a template, a table of check boxes, the shared array of shown codes and a
 * function that takes the answer. A box's position in its table is its code, both when the ticks
 * are set from the array and when they are handed to MixerGrid.
 */
#include "editors/style/MixerDisplayDialogs.h"

#include "editors/style/MixerGrid.h"

#include <QCheckBox>
#include <algorithm>

namespace zep {

namespace {

// The check box of each part kind and of each item, in code order.
constexpr int kTrackBoxes[kMixerPartKinds] = {2089, 1144, 1145, 1345, 1346, 1347, 1348, 1349};
constexpr int kItemBoxes[kMixerItems] = {1153, 1154, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162};

// Codes past the end of a shorter span count as unchecked.
template <size_t N> std::array<bool, N> AsArray(std::span<const bool> checked) {
    std::array<bool, N> out{};
    std::copy_n(checked.begin(), std::min(N, checked.size()), out.begin());
    return out;
}

bool TakeTracks(std::span<const bool> checked) {
    return CollectTrackChoices(AsArray<kMixerPartKinds>(checked));
}

bool TakeItems(std::span<const bool> checked) {
    return CollectItemChoices(AsArray<kMixerItems>(checked));
}

} // namespace

// The spans are views, not copies, so the tables and arrays behind them must outlive the dialog.
MixerChoiceDialog::MixerChoiceDialog(int templateId, std::span<const int> boxes, std::span<const int> shown,
                                     Take take, QWidget* parent)
    : SkinDialog(templateId, parent), boxes_(boxes), shown_(shown), take_(take) {}

void MixerChoiceDialog::OnInitDialog() {
    InitOkOnlySkin(708, 346, 288, 230, "OK");
    for (size_t code = 0; code < boxes_.size(); ++code)
        ControlAs<QCheckBox>(boxes_[code])
            ->setChecked(std::find(shown_.begin(), shown_.end(), static_cast<int>(code)) != shown_.end());
}

void MixerChoiceDialog::OnOK() {
    // Room for the larger of the two pages.
    std::array<bool, kMixerItems> checked{};
    // For the eight part boxes count is 8, and the two spare places are not passed on.
    const size_t count = std::min(boxes_.size(), checked.size());
    for (size_t i = 0; i < count; ++i)
        checked[i] = ControlAs<QCheckBox>(boxes_[i])->isChecked();
    if (take_(std::span<const bool>(checked.data(), count)))
        SkinDialog::OnOK();
}

DisplayTrackDialog::DisplayTrackDialog(QWidget* parent)
    : MixerChoiceDialog(694, kTrackBoxes, MixerColumnParts, TakeTracks, parent) {}

DisplayItemDialog::DisplayItemDialog(QWidget* parent)
    : MixerChoiceDialog(720, kItemBoxes, MixerRowItems, TakeItems, parent) {}

} // namespace zep
