#pragma once

#include "skin/SkinDialog.h"

namespace zep {

// One or two whole numbers, each in an edit box with a spin button.
class NumberPairDialog : public SkinDialog {
    Q_OBJECT
public:
    struct Number {
        int maxValue = 0;
        int minValue = 0;
        int value = 0;
    };
    explicit NumberPairDialog(QWidget* parent = nullptr);

    const char* caption = nullptr; // the window title, what is asked
    Number first;
    int twoNumbers = 0;
    Number second;

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

} // namespace zep
