/*
 * Builds a dialog from a template, shows skin bitmaps and captions on its placeholders and turns
 * mouse clicks into button presses. Drawing is deferred: a placeholder is given its bitmap, marks_
 * records how each caption should look, and the control calls back into PaintCaptionsOn when Qt
 * repaints it. A new bitmap wipes the marks on its control, so captions must be drawn after
 * bitmaps. A press sets pressedIndex and hitControl, which the release reads to restore the key
 * and, for button 0, to end the dialog.
 */
#include "skin/SkinDialog.h"

#include "music/common/Messages.h"
#include "skin/CaptionFit.h"
#include "skin/DialogTemplates.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace zep {

namespace {

// The standard controls sit on the skin like the display of the panel: dark glass, pale green text.
// Each control carries the sheet itself, so that the desktop's own dialogs opened over a skinned
// one (files, folders) keep the desktop's look.
const char* const kControlStyle = R"(
QComboBox, QLineEdit, QPlainTextEdit {
    background: #060907; color: #c8f0b0; border: 1px solid #0c0e10; border-radius: 3px;
    padding: 1px 6px; selection-background-color: #3f7a26; selection-color: #f0ffe0;
}
QComboBox QAbstractItemView {
    background: #0b100c; color: #c8f0b0; border: 1px solid #3f7a26;
    selection-background-color: #5fbf30; selection-color: #102000;
}
QLabel { color: #dfe6d8; }
QPushButton {
    background: #1a2418; color: #c8f0b0; border: 1px solid #3f7a26; border-radius: 3px;
}
QPushButton:checked { background: #5fbf30; color: #102000; border-color: #c8f0b0; }
QPushButton:disabled, QComboBox:disabled { color: #8c9884; border-color: #2a3027; }
QPlainTextEdit { selection-background-color: #24501a; }
QListWidget {
    background: #060907; color: #c8f0b0; border: 1px solid #0c0e10;
    selection-background-color: #3f7a26; selection-color: #f0ffe0;
}
)";

// A sheet that draws the frame of a spin box takes its arrows away, and one that colours a check
// box's text paints its tick as pale as the text on the white box; these two get the colours
// through their palette and keep the style's own buttons and boxes.
QPalette GlassPalette(QPalette palette) {
    const QColor glass(0x06, 0x09, 0x07), text(0xc8, 0xf0, 0xb0), key(0x2c, 0x3a, 0x28);
    // The Disabled group is left out, so a greyed control keeps its own disabled colours.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, glass);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, key);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Window, key);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Highlight, QColor(0x3f, 0x7a, 0x26));
        palette.setColor(group, QPalette::HighlightedText, QColor(0xf0, 0xff, 0xe0));
    }
    return palette;
}

void Dress(QWidget* control) {
    if (qobject_cast<QSpinBox*>(control) || qobject_cast<QCheckBox*>(control) ||
        qobject_cast<QScrollBar*>(control))
        control->setPalette(GlassPalette(control->palette()));
    else
        control->setStyleSheet(QString::fromLatin1(kControlStyle));
}

QString CaptionText(const SkinButton& button) {
    return QString::fromUtf8(button.caption,
                             static_cast<int>(strnlen(button.caption, sizeof button.caption)));
}

constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextSingleLine;
// Keeps a caption off the rounded edge of its key.
constexpr int kCaptionInset = 4;

} // namespace

SkinDialog::SkinDialog(int templateId, QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    const DialogTemplate* layout = FindDialogTemplate(templateId);
    if (!layout)
        return;
    setWindowTitle(QString::fromUtf8(layout->caption));
    setFixedSize(layout->width, layout->height);
    // Widgets made later lie on top, so the template is walked from its last control.
    for (auto it = layout->controls.rbegin(); it != layout->controls.rend(); ++it) {
        QWidget* control = nullptr;
        switch (it->kind) {
        case ControlKind::Static:
            control = new SkinControl(this, it->id);
            break;
        case ControlKind::ComboBox:
            control = new QComboBox(this);
            break;
        case ControlKind::SpinEdit:
            control = new QSpinBox(this);
            break;
        case ControlKind::CheckBox:
            control = new QCheckBox(QString::fromUtf8(it->caption), this);
            break;
        case ControlKind::LineEdit:
            control = new QLineEdit(QString::fromUtf8(it->caption), this);
            break;
        case ControlKind::Label:
            control = new QLabel(QString::fromUtf8(it->caption), this);
            break;
        case ControlKind::PushButton:
            control = new QPushButton(QString::fromUtf8(it->caption), this);
            // A focused push button could take Enter as its own click. Without focus it leaves
            // Enter to keyPressEvent, where it means OK.
            control->setFocusPolicy(Qt::NoFocus);
            break;
        case ControlKind::VScrollBar:
            control = new QScrollBar(Qt::Vertical, this);
            break;
        case ControlKind::Slider:
            control = new QSlider(Qt::Horizontal, this);
            break;
        case ControlKind::TextEdit:
            control = new QPlainTextEdit(QString::fromUtf8(it->caption), this);
            break;
        case ControlKind::ListBox:
            control = new QListWidget(this);
            break;
        }
        if (it->kind != ControlKind::Static)
            Dress(control);
        // The decimal id doubles as the object name, which is how Control() finds the widget.
        control->setObjectName(QString::number(it->id));
        control->setGeometry(it->x, it->y, it->width, it->height);
    }
}

QWidget* SkinDialog::Control(int controlId) const {
    // Only direct children are searched, so a dialog opened as a child of this one can use the
    // same ids for its own controls.
    return findChild<QWidget*>(QString::number(controlId), Qt::FindDirectChildrenOnly);
}

void SkinDialog::InitSkin(QWidget* sized, int count) {
    sizedWindow = sized;
    buttonCount = std::clamp(count, 0, kMaxButtons);
}

// Copies the indices, so the caller's array may be a local one. The entries are not range-checked
// here; DrawCaptions and DrawToggleCaption skip those outside the button array.
void SkinDialog::SetCaptionList(int count, const int* indices) {
    captionCount = std::clamp(count, 0, kMaxButtons);
    for (int i = 0; i < captionCount; ++i)
        captionList[i] = indices[i];
}

void SkinDialog::SetBackground(const QPixmap* bitmap, QWidget* control, int width, int height) {
    backgroundBitmap = bitmap;
    backgroundControl = control;
    SetWindowClientSize(sizedWindow ? sizedWindow : this, width, height);
    if (control) {
        control->setGeometry(0, 0, width, height);
        // Sends the background behind its siblings, or it would cover the keys it now spans.
        control->lower();
    }
}

// MoveSkinButtons comes last because it reads the rectangle that InitOkSkinButton fills in. With
// an okTop of 300 the OK placeholder ends up at (302, 300), 41 wide and 42 high.
void SkinDialog::InitOkOnlySkin(int backgroundId, int width, int height, int okTop, const char* okCaption) {
    InitSkin(this, 1);
    const int captions[] = {0};
    SetCaptionList(1, captions);
    SetBackground(SkinBitmap(backgroundId), Control(2066), width, height);
    InitOkSkinButton(buttons[0], okCaption, Control(2067), okTop);
    MoveSkinButtons(1, buttons.data());
}

// Showing the bitmaps also wipes the captions on these controls, so a caption pass has to follow,
// as it does in OnPaint.
void SkinDialog::PaintButtons() {
    DrawBitmapOnControl(backgroundBitmap, backgroundControl);
    for (int i = 0; i < buttonCount; ++i)
        DrawBitmapOnControl(buttons[i].normalBitmap, buttons[i].placeholder);
}

void SkinDialog::PaintToggleButtons() {
    DrawBitmapOnControl(backgroundBitmap, backgroundControl);
    // Only a toggled value of exactly 1 selects the pressed bitmap. DrawToggleCaption makes the
    // same test for its colours, so key and caption agree.
    for (int i = 0; i < buttonCount; ++i)
        DrawBitmapOnControl(buttons[i].toggled == 1 ? buttons[i].pressedBitmap : buttons[i].normalBitmap,
                            buttons[i].placeholder);
}

void SkinDialog::InvalidateControls(int count, QWidget* const* controls) {
    for (int i = 0; i < count; ++i)
        if (controls[i])
            controls[i]->update();
}

void SkinDialog::DrawCaptions() {
    for (int i = 0; i < captionCount; ++i) {
        const int index = captionList[i];
        if (index < 0 || index >= kMaxButtons)
            continue;
        marks_[index] = {CaptionPass::OnPlaceholder, kCaptionShadow, kCaptionText};
    }
    RepaintButtonControls();
}

void SkinDialog::DrawCaptionsInDC() {
    for (int i = 0; i < captionCount; ++i)
        marks_[i] = {CaptionPass::AtRectangle, kCaptionShadow, kCaptionText};
    RepaintButtonControls();
}

void SkinDialog::DrawToggleCaption(int index, QColor offShadow, QColor offText, QColor onShadow,
                                   QColor onText) {
    if (index < 0 || index >= kMaxButtons)
        return;
    // The colours are settled now and kept in the mark, so a later change of toggled shows only
    // after another call.
    const bool on = buttons[index].toggled == 1;
    marks_[index] = {CaptionPass::Toggle, on ? onShadow : offShadow, on ? onText : offText};
    RepaintButtonControls();
}

void SkinDialog::DrawToggleCaptions() {
    for (int i = 0; i < captionCount; ++i)
        DrawToggleCaption(captionList[i], kCaptionShadow, kCaptionText, kToggledShadow, kToggledText);
}

// A miss leaves pressedIndex at -1 and hitControl null, so the release that follows does nothing.
// On a hit the pressed bitmap wipes the caption from its placeholder, which is why the callers
// draw the captions again.
bool SkinDialog::PressButtonAt(int x, int y) {
    hitControl = HitTestSkinButtons(x, y, &pressedIndex, buttons.data(), buttonCount);
    if (pressedIndex < 0)
        return false;
    DrawBitmapOnControl(buttons[pressedIndex].pressedBitmap, hitControl);
    return true;
}

void SkinDialog::OnButtonDown(int x, int y) {
    if (PressButtonAt(x, y))
        DrawCaptions();
}

void SkinDialog::OnToggleButtonDown(int x, int y) {
    if (PressButtonAt(x, y))
        DrawToggleCaptions();
}

void SkinDialog::OnButtonDownInDC(int x, int y) {
    if (PressButtonAt(x, y))
        DrawCaptionsInDC();
}

void SkinDialog::OnButtonUp(int, int) {
    if (!hitControl || pressedIndex < 0)
        return;
    DrawBitmapOnControl(buttons[pressedIndex].normalBitmap, hitControl);
    DrawCaptions();
}

void SkinDialog::StandardLButtonUp(int x, int y) {
    OnButtonUp(x, y);
    // The release point is not tested: pressing OK and letting go elsewhere still ends the dialog,
    // because pressedIndex dates from the press.
    if (pressedIndex == 0)
        OnOK();
}

void SkinDialog::OnCancel() {
    Beep(100, 100);
}

void SkinDialog::OnOK() {
    QDialog::accept();
}

// QDialog answers Esc by calling reject(). The base version would close the dialog, so it is not
// called and OnCancel decides instead.
void SkinDialog::reject() {
    OnCancel();
}

void SkinDialog::OnPaint() {
    PaintButtons();
    DrawCaptions();
}

void SkinDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // OnInitDialog waits for the first show because a virtual call from the constructor would not
    // reach a subclass's override. Later shows skip it and only draw the skin again, so what it
    // set up is kept.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    OnPaint();
}

void SkinDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnCancel();
}

void SkinDialog::keyPressEvent(QKeyEvent* event) {
    // Enter is the keyboard's OK, as in every dialog of the program.
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SkinDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // SkinControl lets the mouse through, so a click on a key arrives here in dialog
        // coordinates, the same ones the button rectangles use.
        const QPoint at = event->position().toPoint();
        OnLButtonDown(at.x(), at.y());
    }
}

void SkinDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        OnLButtonUp(at.x(), at.y());
    }
}

void SkinDialog::ForgetCaptionsOn(const QWidget* control) {
    for (int i = 0; i < kMaxButtons; ++i) {
        // A button without a placeholder has its caption painted on the background, so a new
        // background bitmap drops that mark too. PaintCaptionsOn picks the target by the same
        // rule, and the two must stay in step.
        const QWidget* target = buttons[i].placeholder ? buttons[i].placeholder : backgroundControl;
        if (target == control)
            marks_[i].pass = CaptionPass::None;
    }
}

void SkinDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    for (int i = 0; i < kMaxButtons; ++i) {
        if (marks_[i].pass == CaptionPass::None)
            continue;
        const QWidget* target = buttons[i].placeholder ? buttons[i].placeholder : backgroundControl;
        if (target == control)
            PaintCaption(i, marks_[i], control, painter);
    }
}

void SkinDialog::PaintCaption(int index, const CaptionMark& mark, const QWidget* control,
                              QPainter& painter) const {
    const SkinButton& b = buttons[index];
    const QString text = CaptionText(b);
    if (text.isEmpty())
        return;
    // The painter's origin is the control's corner, so the button's rectangle is moved from dialog
    // to control coordinates. A key from 475 to 620 on a placeholder at 475 starts at 0 and is 145
    // wide.
    const QRect own(b.left - control->x(), b.top - control->y(), b.right - b.left, b.bottom - b.top);
    QRect shadow, face;
    switch (mark.pass) {
    case CaptionPass::OnPlaceholder:
        // Cutting 2 pixels from the left and top moves the centre by one pixel, so the shadow
        // shows below and to the right of the text.
        shadow = QRect(2, 2, control->width() - 2, control->height() - 2);
        face = control->rect();
        break;
    case CaptionPass::AtRectangle:
        shadow = own.translated(0, 1);
        face = own;
        break;
    case CaptionPass::Toggle: {
        // Captions other than button 0's move right by an eightieth of the dialog's width: 8
        // pixels at a width of 640.
        const int shift = index == 0 ? 0 : width() / 80;
        shadow = own.translated(1 + shift, 1);
        face = own.translated(shift, 0);
        break;
    }
    case CaptionPass::None:
        return;
    }
    // Both passes are centred; the caption must fit the button wherever the farther one puts it.
    const int drift = std::max(std::abs(shadow.center().x() - own.center().x()),
                               std::abs(face.center().x() - own.center().x()));
    // A caption centred off the key's middle loses room on both sides, hence the factor 2. On that
    // 145-pixel key OnPlaceholder drifts by 1 and leaves 145 - 2 * (1 + 4) = 135 pixels; Toggle in
    // a 640-pixel dialog drifts by 9 and leaves 119.
    const FittedCaption fitted =
        FitCaption(SkinCaptionFont(), text, own.width() - 2 * (drift + kCaptionInset));
    painter.setFont(fitted.font);
    painter.setPen(mark.shadow);
    painter.drawText(shadow, kCaptionFlags, fitted.text);
    painter.setPen(mark.text);
    painter.drawText(face, kCaptionFlags, fitted.text);
}

void SkinDialog::RepaintButtonControls() {
    for (int i = 0; i < buttonCount; ++i)
        if (buttons[i].placeholder)
            buttons[i].placeholder->update();
    // The background control paints the captions of buttons that have no placeholder, so it needs
    // the update too. Since update() only schedules painting, the repeated calls from
    // DrawToggleCaptions can merge into one repaint.
    if (backgroundControl)
        backgroundControl->update();
}

char* InitOkSkinButton(SkinButton& button, const char* caption, QWidget* placeholder, int top) {
    button.left = 302;
    button.right = 343;
    button.top = top;
    button.bottom = top + 42;
    button.placeholder = placeholder;
    // The pixmaps still belong to the skin's bitmap map, so these pointers hold only until that
    // map is cleared.
    button.normalBitmap = SkinBitmap(396);
    button.pressedBitmap = SkinBitmap(397);
    return SetSkinCaption(button, caption);
}

void InitWideSkinButton(SkinButton& button, const char* caption, QWidget* placeholder) {
    button.left = 475;
    button.right = 620;
    button.top = 393;
    button.bottom = 430;
    button.placeholder = placeholder;
    button.normalBitmap = SkinBitmap(393);
    button.pressedBitmap = SkinBitmap(392);
    SetSkinCaption(button, caption);
}

// Puts each placeholder on its button's rectangle, so that the bitmap is shown where the hit test
// looks. Call it again after changing a rectangle.
void MoveSkinButtons(int count, const SkinButton* buttons) {
    for (int i = 0; i < count; ++i)
        if (buttons[i].placeholder)
            buttons[i].placeholder->setGeometry(buttons[i].left, buttons[i].top,
                                                buttons[i].right - buttons[i].left,
                                                buttons[i].bottom - buttons[i].top);
}

void SetWindowClientSize(QWidget* window, int width, int height) {
    if (window)
        window->setFixedSize(width, height);
}

void SetRectCoords(QRect& rect, int left, int top, int right, int bottom) {
    // QRect counts its right and bottom edges as inside while the arguments exclude them: left 10
    // and right 30 give a width of 20.
    rect.setCoords(left, top, right - 1, bottom - 1);
}

void PlaceSectionBar(QWidget* control, int kind) {
    if (!control)
        return;
    switch (kind) {
    case 1:
        control->setGeometry(19, 57, 610, 14);
        break;
    case 2:
        control->setGeometry(23, 105, 606, 10);
        break;
    case 3:
        control->setGeometry(25, 163, 592, 19);
        break;
    case 4:
        control->setGeometry(26, 272, 592, 14);
        break;
    default:
        control->setGeometry(kind, kind, 0, 0);
        break;
    }
}

void DrawBitmapOnControl(const QPixmap* bitmap, QWidget* control) {
    // The cast gives null for a null pointer or a control of another class, so callers may pass
    // either and nothing is drawn.
    if (auto* skin = qobject_cast<SkinControl*>(control))
        skin->Show(bitmap);
}

QFont SkinFont() {
    QFont font = QApplication::font();
    // The choice rests on the line height of the application's own font: a height of 17 selects 13
    // pixels, a height of 21 selects 12.
    font.setPixelSize(QFontMetrics(font).height() <= 18 ? 13 : 12);
    return font;
}

QFont SelectSkinFont(QPainter& painter) {
    const QFont previous = painter.font();
    painter.setFont(SkinFont());
    return previous;
}

void RestoreSelectedFont(QPainter& painter, const QFont& previous) {
    painter.setFont(previous);
}

QFont SkinCaptionFont() {
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

} // namespace zep
