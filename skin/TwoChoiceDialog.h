/*
 * The caller sets the lists, counts and labels before opening, when OnInitDialog passes them on;
 * OnOK hands selections to the base for the answer.
 */
#pragma once

#include "skin/LabelledChoiceDialog.h"

namespace zep {

// Two choices from two labelled lists.
class TwoChoiceDialog : public LabelledChoiceDialog {
public:
    explicit TwoChoiceDialog(QWidget* parent = nullptr);

    const char* caption = nullptr;
    int selections[2] = {-1, -1};
    const char* const* lists[2] = {};
    int counts[2] = {};
    const char* okCaption = "OK";
    const char* labels[2] = {};

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

} // namespace zep
