#pragma once

#include "skin/SkinDialog.h"

namespace zep {

// A short name in an edit box; the caller fills the text before the run and copies it out after.
class TuneNameDialog : public SkinDialog {
    Q_OBJECT
public:
    // The longest name kept, in bytes: the style's name field holds 20 with its terminator.
    static constexpr int kLongestName = 19;

    explicit TuneNameDialog(QWidget* parent = nullptr);
    char text[256] = {};

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

// Edits a text field with the dialog: the field is shown, and the name given on OK replaces it.
void EditTuneNameText(QWidget* parent, char (&field)[256]);

} // namespace zep
