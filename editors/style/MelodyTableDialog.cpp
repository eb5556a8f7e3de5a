#include "editors/style/MelodyTableDialog.h"

#include "editors/common/EditorPage.h"
#include "style/StyleTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

namespace zep {

namespace {

constexpr int kRowBars[2][8] = {
    {1841, 1843, 1845, 1844, 1846, 1847, 1848, 1849},
    {1842, 1857, 1858, 1859, 1860, 1861, 1862, 1863},
};
constexpr int kRowMin[2] = {0, -50};
constexpr int kRowMax[2] = {100, 50};
constexpr int kFirstColumnLabel = 2102;
// The check box of each switch of the style, in the style's order.
constexpr int kSwitchBoxes[4] = {1850, 1852, 1854, 1853};

} // namespace

MelodyTableDialog::MelodyTableDialog(QWidget* parent) : SkinDialog(216, parent) {}

void MelodyTableDialog::OnInitDialog() {
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i) {
            auto* bar = ControlAs<QScrollBar>(kRowBars[row][i]);
            bar->setRange(kRowMin[row], kRowMax[row]);
            bar->setValue(CurrentStyle.melodyTable[row][i]);
            // The value follows the thumb only once it is dropped; arrows, pages, wheel and keys
            // are put back.
            bar->setTracking(false);
            connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
                if (action != QAbstractSlider::SliderMove)
                    bar->setSliderPosition(bar->value());
            });
        }
    for (int k = 0; k < 4; ++k)
        ControlAs<QCheckBox>(kSwitchBoxes[k])->setChecked(CurrentStyle.melodyChecks[k] == 1);
    // Each number stands over its bars.
    for (int id = kFirstColumnLabel; id < kFirstColumnLabel + 8; ++id)
        ControlAs<QLabel>(id)->setAlignment(Qt::AlignCenter);
    InitEditorPage(*this, 1, buttons[0]);
    const int captions[] = {0};
    SetCaptionList(1, captions);
    MoveSkinButtons(1, buttons.data());
}

void MelodyTableDialog::OnOK() {
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i)
            CurrentStyle.melodyTable[row][i] = ControlAs<QScrollBar>(kRowBars[row][i])->value();
    for (int k = 0; k < 4; ++k)
        CurrentStyle.melodyChecks[k] = ControlAs<QCheckBox>(kSwitchBoxes[k])->isChecked() ? 1 : 0;
    SkinDialog::OnOK();
}

} // namespace zep
