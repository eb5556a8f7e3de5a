#pragma once

#include "skin/SkinDialog.h"

namespace zep {

// One value from a list of values and one on/off option, written straight into the caller's ints.
class ChoiceCheckDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit ChoiceCheckDialog(QWidget* parent = nullptr);

    const char* caption = nullptr;
    const char* checkText = nullptr;
    int entryCount = 0;
    int* valuePtr = nullptr;
    const char* const* entryTexts = nullptr;
    const int* entryValues = nullptr;
    int* checkPtr = nullptr;

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

} // namespace zep
