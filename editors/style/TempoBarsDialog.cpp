/*
 * Edits the current style's tempo and bar count in place and shows the seconds they give. The
 * preset list and the bpm box both write CurrentStyle.tempo: a preset also moves the bpm box, and
 * a bpm step turns the preset to "Custom". Each stored change is followed by a new playing time.
 */
#include "editors/style/TempoBarsDialog.h"

#include "editors/style/TempoSteps.h"
#include "style/StyleTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

namespace zep {

namespace {
constexpr int kPresets = 2064;
constexpr int kTempo = 1491;
constexpr int kLength = 1492;
constexpr int kBars = 1493;

// Values change through the arrows and the presets only.
void ArrowsOnly(QSpinBox* spin, int lowest, int highest, int value) {
    // The range goes first: QSpinBox starts with 0..99 and would cut 120 bpm to 99.
    spin->setRange(lowest, highest);
    spin->setValue(value);
    // Only the inner text field is made read-only; a read-only QSpinBox would stop its arrows too.
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
}
} // namespace

TempoBarsDialog::TempoBarsDialog(QWidget* parent) : SkinDialog(707, parent) {}

void TempoBarsDialog::OnInitDialog() {
    settingUp_ = true;
    InitOkOnlySkin(394, 346, 144, 96, "OK");
    RepairTempo(CurrentStyle.tempo);
    // The clamp touches only the display: a tempo of 3000000 is 20 bpm, shows as 30 and stays in
    // the style until a change.
    ArrowsOnly(ControlAs<QSpinBox>(kTempo), kSlowestBpm, kFastestBpm,
               std::clamp(BpmOfTempo(CurrentStyle.tempo), kSlowestBpm, kFastestBpm));
    auto* presets = ControlAs<QComboBox>(kPresets);
    for (const TempoPreset& preset : kTempoPresets)
        presets->addItem(QString::fromUtf8(preset.name));
    presets->setCurrentIndex(PresetOfTempo(CurrentStyle.tempo));
    ArrowsOnly(ControlAs<QSpinBox>(kBars), kFewestBars, kMostBars,
               std::clamp(CurrentStyle.tuneBars, kFewestBars, kMostBars));
    ControlAs<QLineEdit>(kLength)->setReadOnly(true);
    UpdatePlayingTime();
    // activated comes only from the user, so OnTempoChange can set the index without calling
    // OnPresetChange.
    connect(presets, &QComboBox::activated, this, &TempoBarsDialog::OnPresetChange);
    connect(ControlAs<QSpinBox>(kTempo), &QSpinBox::valueChanged, this, &TempoBarsDialog::OnTempoChange);
    connect(ControlAs<QSpinBox>(kBars), &QSpinBox::valueChanged, this, &TempoBarsDialog::OnBarsChange);
    settingUp_ = false;
}

void TempoBarsDialog::OnPresetChange(int preset) {
    if (preset >= 0 && preset < kCustomTempoPreset) {
        CurrentStyle.tempo = kTempoPresets[preset].tempo;
        // Unblocked, setValue would run OnTempoChange, which sets "Custom" and turns the 850000 of
        // "Slow" (70 bpm) into 857000.
        const QSignalBlocker quiet(ControlAs<QSpinBox>(kTempo));
        ControlAs<QSpinBox>(kTempo)->setValue(BpmOfTempo(CurrentStyle.tempo));
    }
    UpdatePlayingTime();
}

void TempoBarsDialog::OnTempoChange(int bpm) {
    if (settingUp_)
        return;
    ControlAs<QComboBox>(kPresets)->setCurrentIndex(kCustomTempoPreset);
    CurrentStyle.tempo = TempoOfBpm(std::clamp(bpm, kSlowestBpm, kFastestBpm));
    UpdatePlayingTime();
}

void TempoBarsDialog::OnBarsChange(int bars) {
    if (settingUp_)
        return;
    CurrentStyle.tuneBars = std::clamp(bars, kFewestBars, kMostBars);
    UpdatePlayingTime();
}

void TempoBarsDialog::UpdatePlayingTime() {
    ControlAs<QLineEdit>(kLength)->setText(
        QString::number(PlayingSeconds(CurrentStyle.tempo, CurrentStyle.tuneBars)));
}

} // namespace zep
