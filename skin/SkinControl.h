#pragma once

#include <QWidget>

class QPixmap;

namespace zep {

class SkinDialog;

// A placeholder of a skinned dialog: shows the bitmap last drawn on it and whatever captions its
// dialog has drawn there since. Clicks pass through to the dialog, which hit-tests them.
class SkinControl : public QWidget {
    Q_OBJECT
public:
    SkinControl(SkinDialog* owner, int controlId);
    int ControlId() const { return controlId_; }
    const QPixmap* Shown() const { return shown_; }
    void Show(const QPixmap* bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkinDialog* owner_;
    int controlId_;
    const QPixmap* shown_ = nullptr;
};

} // namespace zep
