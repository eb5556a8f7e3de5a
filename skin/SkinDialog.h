#pragma once

#include "skin/SkinButton.h"

#include <QColor>
#include <QDialog>
#include <array>

class QPainter;
class QPixmap;
class QRect;

namespace zep {

class SkinControl;

// A dialog drawn entirely with skin bitmaps over the placeholders of its template. Button 0 is OK
// and the only way out: Esc and the close box only beep.
class SkinDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxButtons = 80;

    SkinDialog(int templateId, QWidget* parent = nullptr);

    // The control of a template id, or null.
    QWidget* Control(int controlId) const;
    template <class T> T* ControlAs(int controlId) const { return qobject_cast<T*>(Control(controlId)); }

    int PressedIndex() const { return pressedIndex; }
    QWidget* HitControl() const { return hitControl; }
    const SkinButton& Button(int index) const { return buttons[index]; }
    int ButtonCount() const { return buttonCount; }

    void InitSkin(QWidget* sized, int count);
    void SetCaptionList(int count, const int* indices);
    void SetBackground(const QPixmap* bitmap, QWidget* control, int width, int height);
    // The set-up of a dialog whose only skin button is OK, on placeholder 2067 over the background
    // static 2066; its caption is the only one drawn.
    void InitOkOnlySkin(int backgroundId, int width, int height, int okTop, const char* okCaption);

    void PaintButtons();
    void PaintToggleButtons();
    void InvalidateControls(int count, QWidget* const* controls);
    void DrawCaptions();
    void DrawCaptionsInDC();
    void DrawToggleCaption(int index, QColor offShadow, QColor offText, QColor onShadow, QColor onText);
    void DrawToggleCaptions();

    void OnButtonDown(int x, int y);
    void OnToggleButtonDown(int x, int y);
    void OnButtonDownInDC(int x, int y);
    void OnButtonUp(int x, int y);
    void StandardLButtonDown(int x, int y) { OnButtonDown(x, y); }
    void ToggleLButtonDown(int x, int y) { OnToggleButtonDown(x, y); }
    void StandardLButtonUp(int x, int y);

    // Esc and the close box end here.
    virtual void OnCancel();
    // Button 0: subclasses store their results, then call this to end the dialog.
    virtual void OnOK();

    // Called by the placeholders while they paint.
    void ForgetCaptionsOn(const QWidget* control);
    virtual void PaintCaptionsOn(const QWidget* control, QPainter& painter) const;

    void reject() override;

protected:
    // Fills the skin once, before the dialog is first shown.
    virtual void OnInitDialog() {}
    // Draws the skin state; runs when the dialog is shown and whenever a subclass repaints it.
    virtual void OnPaint();
    virtual void OnLButtonDown(int x, int y) { StandardLButtonDown(x, y); }
    virtual void OnLButtonUp(int x, int y) { StandardLButtonUp(x, y); }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QWidget* hitControl = nullptr;
    int pressedIndex = -1;
    std::array<SkinButton, kMaxButtons> buttons{};
    std::array<int, kMaxButtons> captionList{};
    int captionCount = 0;
    int buttonCount = 0;
    const QPixmap* backgroundBitmap = nullptr;
    QWidget* backgroundControl = nullptr;
    QWidget* sizedWindow = nullptr;

private:
    // How the caption of a button is drawn until a bitmap covers it again.
    enum class CaptionPass { None, OnPlaceholder, AtRectangle, Toggle };
    struct CaptionMark {
        CaptionPass pass = CaptionPass::None;
        QColor shadow, text;
    };
    // Hit-tests a mouse-down and shows the pressed bitmap of the button hit; false when none was.
    bool PressButtonAt(int x, int y);
    void PaintCaption(int index, const CaptionMark& mark, const QWidget* control, QPainter& painter) const;
    void RepaintButtonControls();

    std::array<CaptionMark, kMaxButtons> marks_{};
    bool initialised_ = false;
};

// The standard buttons and placing helpers every skinned dialog uses.
char* InitOkSkinButton(SkinButton& button, const char* caption, QWidget* placeholder, int top);
void InitWideSkinButton(SkinButton& button, const char* caption, QWidget* placeholder);
void MoveSkinButtons(int count, const SkinButton* buttons);
void SetWindowClientSize(QWidget* window, int width, int height);
void SetRectCoords(QRect& rect, int left, int top, int right, int bottom);
void PlaceSectionBar(QWidget* control, int kind);
void DrawBitmapOnControl(const QPixmap* bitmap, QWidget* control);
// The small font some dialogs draw their labels and values in, and selecting it into a painter
// and back.
QFont SkinFont();
QFont SelectSkinFont(QPainter& painter);
void RestoreSelectedFont(QPainter& painter, const QFont& previous);
// The font captions are drawn in when a dialog selects none.
QFont SkinCaptionFont();

// Caption colours of the skin.
inline const QColor kCaptionShadow{95, 191, 48};
inline const QColor kCaptionText{32, 64, 0};
inline const QColor kToggledShadow{255, 191, 48};
inline const QColor kToggledText{127, 64, 0};

} // namespace zep
