#pragma once

#include "skin/SkinDialog.h"

#include <string>

class QPlainTextEdit;

namespace zep {

// Shows the melody mail's text under its title; OK copies the whole text to the clipboard.
class MelodyMailTextDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit MelodyMailTextDialog(QWidget* parent = nullptr);

    // Handed in before the run, CR LF and all.
    std::string text;
    QPlainTextEdit* TextBox() const;

protected:
    void OnInitDialog() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
};

// Reads the text file and shows it in the dialog; a file that cannot be read shows nothing more.
void ShowMelodyMailTextDialog(const std::string& path, QWidget* parent);

} // namespace zep
