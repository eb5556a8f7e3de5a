/*
 * Builds eight setting dialogs from constant tables: each table row gives a key its caption,
 * number, slot, settings field and action, and each layout joins a table to a bitmap-style number,
 * a flag and an optional title. OpenCommonSettings runs the first dialog; its keys open the
 * folder, display and function dialogs, and the function dialog leads on to four more. The dialog
 * classes hold no state of their own: keys read and change the global AppSettings. SettingDialog
 * does the work that the tables describe.
 */
#include "app/SettingDialogs.h"

#include "app/ConversionAlgorithmDialog.h"
#include "app/FolderSetting.h"
#include "app/MidiDeviceSelection.h"
#include "skin/TuneNameDialog.h"

namespace zep {

namespace {

using S = AppSettingsBlock;

// The unused index gives each instantiation the signature that the other key actions have, so its
// address can stand in a table.
template <class Dialog> void Open(SettingDialog& owner, int) {
    RunSettingDialog<Dialog>(&owner);
}

// The field is a template argument, so one body serves three folders without a capture. The type
// admits only 256-byte texts; a folder field of another size would not compile here.
template <char (S::*folder)[256]> void ChooseFolder(SettingDialog& owner, int) {
    ChooseSettingFolder(&owner, AppSettings.*folder);
}

// The second number tells keys apart only within one dialog: 2068 is "Folder" here and "Write
// Chords" in kDisplay. The same numbers may therefore recur from table to table.
constexpr SettingButton kCommon[] = {
    {"Folder", 2068, kSlotA, nullptr, Open<FolderSettingsDialog>},
    {"Midi Device", 2069, kSlotB, nullptr, [](SettingDialog& owner, int) { SelectMidiDevice(&owner); }},
    {"Display", 2070, kSlotC, nullptr, Open<DisplaySettingDialog>},
    {"Function", 2071, kSlotD, nullptr, Open<FunctionSettingDialog>},
};

constexpr SettingButton kFolders[] = {
    {"Output Folder", 2068, kSlotA, nullptr, ChooseFolder<&S::OutputFolder>},
    {"Style Folder", 2069, kSlotB, nullptr, ChooseFolder<&S::StyleFolder>},
    {"Work Folder", 2070, kSlotC, nullptr, ChooseFolder<&S::WorkFolder>},
};

constexpr SettingButton kFunctions[] = {
    {"Compose stg.", 2068, kSlotA, nullptr, Open<ComposeModeSettingDialog>},
    {"Random Style", 2069, kSlotB, nullptr, Open<RandomStyleSettingDialog>},
    {"Convert stg.", 2070, kSlotC, nullptr, Open<ConvertSettingDialog>},
    {"Ringtone stg.", 2071, kSlotD, nullptr, Open<RingtoneSettingDialog>},
};

constexpr SettingButton kDisplay[] = {
    {"Write Chords", 2068, kSlotA, &S::ChordWriteOn},
    {"Popup Guide", 1702, kSlotB, &S::PopupGuide},
    {"Sound Generator", 1703, kSlotC, &S::SoundGenerator},
};

// The numbers do not run in slot order: 2146 stands in kSlotB and 2145 in kSlotC. Sorting the rows
// by number would also change the index passed to the actions.
constexpr SettingButton kRingtone[] = {
    {"Display Copyright Dialog", 2144, kSlotA, &S::ShowCopyrightDialog},
    {"Use marker for loop", 2146, kSlotB, &S::UseLoopMarker},
    {"Warning Size", 2145, kSlotC, nullptr,
     [](SettingDialog& owner, int) {
         // These limits match the WarningSize row of kNumericOptions. If only this one were
         // widened, a chosen 40000 would go back to 5500 at the next reading of the settings.
         AskNumberSetting(owner, "Warnig file size", 1000, 30000, AppSettings.WarningSize);
     }},
    {"Algorithm", 2147, kSlotD, nullptr,
     [](SettingDialog& owner, int index) {
         // Shown pressed for as long as the algorithm dialog is open.
         owner.SetToggled(index, 1);
         // The pressed look has to be painted before the next call, which returns only when the
         // algorithm dialog is closed.
         owner.Repaint();
         RunConversionAlgorithmDialog(&owner);
         owner.SetToggled(index, 0);
     }},
};

constexpr SettingButton kComposeMode[] = {
    {"Start at 2nd bar", 2068, kSlotA, &S::StartAtSecondBar},
    {"Don't play", 2070, kSlotB, &S::DontPlay},
    {"Undefined", 2069, kSlotC, &S::UseUndefinedVoices},
    // Drawn, but bound to nothing.
    {"Undefined", 2071, kSlotD},
};

constexpr SettingButton kConvert[] = {
    {"Use Original Melody", 2068, kSlotA, &S::UseOriginalMelody},
    {"Save to output folder", 1834, kSlotB, &S::SaveToOutputFolder},
    {"Adjust Voice", 1835, {12, 157, 85, 126, 758, 759}, &S::AdjustVoice},
    {"WaterMark",
     1836,
     {161, 306, 85, 126, 760, 761},
     &S::WatermarkOn,
     [](SettingDialog& owner, int index) {
         // The text is asked for only while the key stands at 1, so switching the option off opens
         // no dialog.
         if (owner.Toggled(index) == 1)
             EditTuneNameText(&owner, AppSettings.WatermarkText);
     }},
};

constexpr SettingButton kRandomStyle[] = {
    {"Length of Random Style", 1999, kSlotA, nullptr,
     [](SettingDialog& owner, int) {
         AskNumberSetting(owner, "Tune Length of Random Sytle", 16, 96, AppSettings.RandomStyleBars);
     }},
    {"Save Random Style", 2069, kSlotB, &S::SaveRandomStyle},
};

// The flag is true for just those layouts whose table has a key bound to a settings field.
constexpr SettingDialogLayout kCommonLayout{120, false, nullptr, kCommon};
constexpr SettingDialogLayout kFoldersLayout{746, false, nullptr, kFolders};
constexpr SettingDialogLayout kFunctionsLayout{747, false, nullptr, kFunctions};
constexpr SettingDialogLayout kDisplayLayout{748, true, nullptr, kDisplay};
constexpr SettingDialogLayout kRingtoneLayout{749, true, nullptr, kRingtone};
constexpr SettingDialogLayout kComposeModeLayout{750, true, nullptr, kComposeMode};
constexpr SettingDialogLayout kConvertLayout{752, true, nullptr, kConvert};
constexpr SettingDialogLayout kRandomStyleLayout{762, true, "Random Style Setting", kRandomStyle};

} // namespace

// The constructors only hand over a layout. The layouts and tables are namespace constants, so
// they outlive every dialog that refers to them.
CommonSettingDialog::CommonSettingDialog(QWidget* parent) : SettingDialog(kCommonLayout, parent) {}
FolderSettingsDialog::FolderSettingsDialog(QWidget* parent) : SettingDialog(kFoldersLayout, parent) {}
FunctionSettingDialog::FunctionSettingDialog(QWidget* parent) : SettingDialog(kFunctionsLayout, parent) {}
DisplaySettingDialog::DisplaySettingDialog(QWidget* parent) : SettingDialog(kDisplayLayout, parent) {}
RingtoneSettingDialog::RingtoneSettingDialog(QWidget* parent) : SettingDialog(kRingtoneLayout, parent) {}
ComposeModeSettingDialog::ComposeModeSettingDialog(QWidget* parent)
    : SettingDialog(kComposeModeLayout, parent) {}
ConvertSettingDialog::ConvertSettingDialog(QWidget* parent) : SettingDialog(kConvertLayout, parent) {}
RandomStyleSettingDialog::RandomStyleSettingDialog(QWidget* parent)
    : SettingDialog(kRandomStyleLayout, parent) {}

void OpenCommonSettings(QWidget* parent) {
    RunSettingDialog<CommonSettingDialog>(parent);
}

} // namespace zep
