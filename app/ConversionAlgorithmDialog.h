#pragma once

#include "app/SettingDialog.h"

namespace zep {

// The four switches of the ringtone conversion algorithm, written on OK.
class ConversionAlgorithmDialog : public SettingDialog {
public:
    explicit ConversionAlgorithmDialog(QWidget* parent = nullptr);
};

// Runs the dialog modally; its result is in the four settings.
void RunConversionAlgorithmDialog(QWidget* parent);

} // namespace zep
