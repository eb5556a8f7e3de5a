/*
 * The caller fills in the caption, lists, counts and labels before the dialog opens, because
 * OnInitDialog passes them on then, and looks at selections afterwards.
 */
#pragma once

#include "skin/LabelledChoiceDialog.h"

namespace zep {

// Three choices from three labelled lists.
class ThreeChoiceDialog : public LabelledChoiceDialog {
public:
    explicit ThreeChoiceDialog(QWidget* parent = nullptr);

    const char* caption = nullptr;
    int selections[3] = {-1, -1, -1};
    const char* const* lists[3] = {};
    int counts[3] = {};
    const char* okCaption = "OK";
    const char* labels[3] = {};

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

} // namespace zep
