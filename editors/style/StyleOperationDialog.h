#pragma once

#include "skin/SkinDialog.h"

namespace zep {

class EditorOpeners;

// The operations on the whole current style: Mix, Paste, Copy, Extract, Wizard, Save Param and
// Load Param, each done at once; OK closes.
class StyleOperationDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit StyleOperationDialog(EditorOpeners& openers, QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;

private:
    EditorOpeners& openers_;
};

} // namespace zep
