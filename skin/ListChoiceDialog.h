#pragma once

#include "skin/SkinDialog.h"

namespace zep {

// What the caller of a ListChoiceDialog fills before opening it and reads back after.
struct ListChoiceParameters {
    int lowerCount = 0;
    int upperCount = 0;
    int lowerChoice = -1; // in: a position; out: the item data of the chosen entry, -1 for none
    const int* lowerItemData = nullptr;
    const char* const* lowerTexts = nullptr;
    const char* const* upperTexts = nullptr;
    const char* windowTitle = nullptr;
    int upperChoice = -1; // in and out: a position, -1 for none
};

extern ListChoiceParameters ListChoiceRequest;

// One choice from an upper list, in mode 2 also one from a lower list.
class ListChoiceDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit ListChoiceDialog(QWidget* parent = nullptr);
    int mode = 1;

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

} // namespace zep
