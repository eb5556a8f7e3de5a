/*
 * Shows one custom pattern grid and passes its mouse input to a HarmonyPatternSetting. A press is
 * offered to the grid first and to the skin buttons only if the grid did not take it. OnPaint
 * requests the repaint of the grid's controls, whose drawing then arrives through PaintCaptionsOn.
 * The combo box and check boxes change only the setting's fields, which reach the style at its
 * next store, at the latest with OK.
 */
#include "editors/style/HarmonyPatternSettingDialog.h"

#include "skin/CaptionFit.h"
#include "skin/SkinBitmaps.h"
#include "style/GridServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>

namespace zep {

namespace {

constexpr int kBackground = 2066;
constexpr int kFirstGrid = 2067, kSecondGrid = 2068;
constexpr int kFirstNumbers = 2051, kSecondNumbers = 2053, kRowLabels = 2052;
constexpr int kVariant = 2065, kStroke = 1952, kContinue = 1953;
// Serve as indexes into the buttons array and as the values of pressedIndex in OnLButtonUp.
constexpr int kOk = 0, kLoad = 1, kSave = 2;

const QColor kCellColour{0, 127, 31};
const QColor kNumberBox{200, 127, 200};
const QColor kLabelBox{127, 200, 200};
// A shade darker than the skin's caption green, so that the numbers read on their pink boxes.
const QColor kBoxText{0, 40, 0};
// What lies under the cells; an empty cell shows its inversion.
const QColor kGridGround{48, 52, 56};
// Comes to 207, 203, 199. It is worked out from the numbers of kGridGround, so both must be
// changed together.
const QColor kEmptyCell{255 - 48, 255 - 52, 255 - 56};

using L = GridLayout;

// The grid's texts stay inside their 14-pixel boxes.
QFont BoxFont(const QFont& base, int pixels) {
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}
constexpr int kNumberPixels = 9;
constexpr int kLabelPixels = 10;

} // namespace

// The part to edit is read from GridMode here, so the caller must set it before making the dialog.
HarmonyPatternSettingDialog::HarmonyPatternSettingDialog(EditorOpeners& openers, QWidget* parent)
    : SkinDialog(223, parent), openers_(openers), setting_(GridMode) {
    // Repaints at once because the variant decides whether the second layer is visible. The two
    // checks change nothing in the drawing, so their handlers only note the value.
    connect(ControlAs<QComboBox>(kVariant), &QComboBox::currentIndexChanged, this, [this](int index) {
        setting_.variantSelection = index;
        OnPaint();
    });
    connect(ControlAs<QCheckBox>(kStroke), &QCheckBox::toggled, this,
            [this](bool on) { setting_.stroke = on; });
    connect(ControlAs<QCheckBox>(kContinue), &QCheckBox::toggled, this,
            [this](bool on) { setting_.continuous = on; });
}

// Must leave the controls where GridLayout puts them, since the hit tests work from those
// constants and not from the real control positions.
void HarmonyPatternSettingDialog::OnInitDialog() {
    setWindowTitle("Harmony Pattern Setting");
    InitSkin(this, 3);
    const int captions[] = {kOk, kLoad, kSave};
    SetCaptionList(3, captions);
    SetBackground(SkinBitmap(272), Control(kBackground), 644, 464);
    InitWideSkinButton(buttons[kOk], "OK", Control(2050));
    const struct {
        int index;
        const char* caption;
        int left, right, top, bottom, normal, pressed, placeholder;
    } keys[] = {{kLoad, "Load", 27, 173, 392, 432, 696, 697, 2055},
                {kSave, "Save", 190, 339, 392, 431, 722, 721, 2054}};
    for (const auto& key : keys) {
        SkinButton& button = buttons[static_cast<size_t>(key.index)];
        button.left = key.left;
        button.right = key.right;
        button.top = key.top;
        button.bottom = key.bottom;
        button.normalBitmap = SkinBitmap(key.normal);
        button.pressedBitmap = SkinBitmap(key.pressed);
        button.placeholder = Control(key.placeholder);
        SetSkinCaption(button, key.caption);
    }
    MoveSkinButtons(3, buttons.data());

    auto* variant = ControlAs<QComboBox>(kVariant);
    // Adding the first item to an empty combo box selects it. Without the block, that signal would
    // overwrite the variant read from the style with 0.
    variant->blockSignals(true);
    variant->addItems({"1 measure 1 pattern", "2 measure 1 pattern", "1 measure 2 pattern"});
    variant->blockSignals(false);
    variant->setVisible(setting_.HasVariant());
    ControlAs<QCheckBox>(kStroke)->setVisible(setting_.HasChecks());
    ControlAs<QCheckBox>(kContinue)->setVisible(setting_.HasChecks());

    // Depends on the step count: 16 steps make each layer 256 pixels wide, the first from x 110
    // and the second from 366.
    const int width = L::kPitch * setting_.Steps();
    Control(kRowLabels)->setGeometry(L::kLabelLeft, L::kGridTop, L::kLabelWidth, L::kGridHeight);
    Control(kFirstNumbers)->setGeometry(L::kGridLeft, L::kNumberTop, width, L::kPitch);
    Control(kFirstGrid)->setGeometry(L::kGridLeft, L::kGridTop, width, L::kGridHeight);
    Control(kSecondNumbers)->setGeometry(L::kGridLeft + width, L::kNumberTop, width, L::kPitch);
    Control(kSecondGrid)->setGeometry(L::kGridLeft + width, L::kGridTop, width, L::kGridHeight);
    variant->setGeometry(400, 40, 200, 26);
    ControlAs<QCheckBox>(kStroke)->setGeometry(10, 330, 300, 30);
    ControlAs<QCheckBox>(kContinue)->setGeometry(320, 330, 300, 30);
    ShowControlsOfSetting();
}

// Moves values from the setting to the controls only. Signals are blocked so that the handlers set
// up in the constructor do not write back or repaint while the controls are half updated.
void HarmonyPatternSettingDialog::ShowControlsOfSetting() {
    auto* variant = ControlAs<QComboBox>(kVariant);
    variant->blockSignals(true);
    variant->setCurrentIndex(setting_.HasVariant() ? setting_.variantSelection : -1);
    variant->blockSignals(false);
    for (auto [id, on] : {std::pair{kStroke, setting_.stroke}, std::pair{kContinue, setting_.continuous}}) {
        auto* box = ControlAs<QCheckBox>(id);
        box->blockSignals(true);
        box->setChecked(on);
        box->blockSignals(false);
    }
}

void HarmonyPatternSettingDialog::OnPaint() {
    PaintButtons();
    DrawCaptions();
    const bool two = setting_.LayerTwoShown();
    // Follows the variant at each repaint, so the second layer appears or goes without further
    // calls.
    Control(kSecondGrid)->setVisible(two);
    Control(kSecondNumbers)->setVisible(two);
    for (int id : {kFirstGrid, kSecondGrid, kFirstNumbers, kSecondNumbers, kRowLabels})
        Control(id)->update();
}

// Painters arrive with coordinates relative to the control, so the paint methods start at 0 and
// leave out the offsets used by the hit tests.
void HarmonyPatternSettingDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    if (control == Control(kFirstGrid))
        PaintLayer(0, painter);
    else if (control == Control(kSecondGrid))
        PaintLayer(1, painter);
    else if (control == Control(kFirstNumbers))
        PaintNumbers(0, painter, true);
    else if (control == Control(kSecondNumbers))
        PaintNumbers(1, painter, false);
    else if (control == Control(kRowLabels))
        PaintRowLabels(painter);
    else
        SkinDialog::PaintCaptionsOn(control, painter);
}

void HarmonyPatternSettingDialog::PaintLayer(int layer, QPainter& painter) const {
    const GridBlock& cells = setting_.Layer(layer);
    painter.fillRect(QRect(0, 0, L::kPitch * setting_.Steps(), L::kGridHeight), kGridGround);
    for (int step = 0; step < setting_.Steps(); ++step)
        for (int row = 0; row < kGridRows; ++row) {
            // Rows lie kGridSteps apart in the array even when the meter shows fewer steps.
            const bool on = cells.cells[kGridSteps * row + step] == 1;
            const QColor colour = on ? kCellColour : kEmptyCell;
            const QRect square(L::kPitch * step, L::RowTop(row), L::kCell, L::kCell);
            painter.fillRect(square, colour);
            // A tied step's notes join those of the step before.
            if (cells.tie[step] == 1)
                painter.fillRect(QRect(square.left() - 2, square.top(), 2, L::kCell), colour);
        }
}

void HarmonyPatternSettingDialog::PaintNumbers(int layer, QPainter& painter, bool skinFont) const {
    const GridBlock& cells = setting_.Layer(layer);
    painter.setFont(BoxFont(skinFont ? SkinFont() : font(), kNumberPixels));
    for (int step = 0; step < setting_.Steps(); ++step) {
        const QRect box(L::kPitch * step, 0, L::kCell, L::kPitch);
        painter.fillRect(box, kNumberBox);
        // A tied step strikes nothing itself, so its box stays without a number. The others count
        // from 1: step 2 shows "03".
        if (cells.tie[step] == 1)
            continue;
        painter.setPen(kBoxText);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::asprintf("%02d", step + 1));
    }
}

void HarmonyPatternSettingDialog::PaintRowLabels(QPainter& painter) const {
    for (int row = 0; row < kGridRows; ++row) {
        const QRect box(0, L::RowTop(row), L::kLabelWidth, L::kCell);
        // Row 0 is drawn at y 208, the bottom, and each higher row 16 pixels further up, as in the
        // grid beside it.
        painter.fillRect(box, kLabelBox);
        // The longer drum names are made to fit their box.
        const FittedCaption fitted =
            FitCaption(BoxFont(SkinFont(), kLabelPixels), QString::fromUtf8(setting_.RowLabel(row).c_str()),
                       L::kLabelWidth - 4);
        painter.setFont(fitted.font);
        painter.setPen(kBoxText);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, fitted.text);
    }
}

// Press also answers true when a tie was refused or a row choice changed nothing; the repaint is
// then merely redundant.
void HarmonyPatternSettingDialog::OnLButtonDown(int x, int y) {
    if (setting_.Press(x, y, openers_))
        OnPaint();
    else
        OnButtonDown(x, y);
}

void HarmonyPatternSettingDialog::OnLButtonUp(int x, int y) {
    // Kept in a local because the press is cleared before the action runs, which may close this
    // dialog or open another.
    const int pressed = pressedIndex;
    OnButtonUp(x, y);
    pressedIndex = -1;
    hitControl = nullptr;
    switch (pressed) {
    case kOk:
        OnOK();
        return;
    case kLoad:
        // Nothing is stored beforehand, as the file replaces the grid. When loading fails, the
        // controls keep what they show.
        if (setting_.LoadPattern())
            ShowControlsOfSetting();
        break;
    case kSave:
        // The file is written from the style, so the checks and the variant must be stored first
        // to be included.
        setting_.StoreGridToStyle();
        setting_.SavePattern();
        break;
    default:
        return;
    }
    OnPaint();
}

// Cell and tie edits are in the style already; this store is for control changes made since the
// last press on the grid.
void HarmonyPatternSettingDialog::OnOK() {
    setting_.StoreGridToStyle();
    SkinDialog::OnOK();
}

} // namespace zep
