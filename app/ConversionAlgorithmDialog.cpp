/*
 * Describes a settings dialog as constant data, four buttons each tied to a settings field, and
 * leaves the running to SettingDialog.
 */
#include "app/ConversionAlgorithmDialog.h"

namespace zep {

namespace {

using S = AppSettingsBlock;

// The ids must match template 777 in app/DialogTemplates.cpp, which puts 2161 to 2164 on slots A
// to D.
constexpr SettingButton kSwitches[] = {
    {"Convert Pitchbend", 2161, kSlotA, &S::ConvertPitchBend},
    {"Pack Drum", 2162, kSlotB, &S::PackDrum},
    {"Omit same tone", 2163, kSlotC, &S::OmitSameTone},
    {"Enhance Rhythm", 2164, kSlotD, &S::EnhanceRhythm},
};

constexpr SettingDialogLayout kLayout{777, true, nullptr, kSwitches};

} // namespace

ConversionAlgorithmDialog::ConversionAlgorithmDialog(QWidget* parent) : SettingDialog(kLayout, parent) {}

void RunConversionAlgorithmDialog(QWidget* parent) {
    RunSettingDialog<ConversionAlgorithmDialog>(parent);
}

} // namespace zep
