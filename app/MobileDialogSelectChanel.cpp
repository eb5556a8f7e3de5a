/*
 * Runs the dialog in which each row has a check, a voice list and a volume, beside a range of
 * measures to listen to. The model holds the data and makes the decisions, while the dialog only
 * copies values between it and the controls. Each key first takes the controls into the model,
 * then presses the model's key, then shows what may have changed. A preview's end arrives on
 * another thread and is queued to the application's thread before it touches the model or the
 * caption.
 */
#include "app/MobileDialogSelectChanel.h"

#include "editors/common/EditorPage.h"
#include "editors/style/GridRowNames.h"
#include "skin/CaptionFit.h"
#include "skin/SkinBitmaps.h"
#include "skin/VoiceSelectionTemplate.h"
#include "style/GridServices.h"
#include "style/VoiceNameTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

namespace zep {

namespace {

constexpr int kPageBackground = 272;
constexpr int kWidth = 644;
constexpr int kHeight = 464;
constexpr int kButtons = 3;
// These indexes address buttons, fill the caption list and select the action in OnLButtonUp, so
// all three places must change together.
constexpr int kOkIndex = 0;
constexpr int kListenIndex = 1;
constexpr int kAdjustIndex = 2;
constexpr char kAdjustCaption[] = "自動調整";
constexpr char kDrumsEntry[] = "Drums";

// The Listen and adjustment keys; OK is the wide key.
constexpr PageKey kListenKey{kVoiceSelectionListenKey, 27, 173, 392, 432, 696, 697};
constexpr PageKey kAdjustKey{kVoiceSelectionAdjustKey, 190, 332, 392, 431, 722, 721};

// Replaces the list's entries, which also drops its current choice, so the caller has to set the
// index afterwards. Programs are added in order from 0, which makes an entry's index the program
// number. None leaves the list empty.
void FillList(QComboBox* box, VoiceRowList list) {
    box->clear();
    switch (list) {
    case VoiceRowList::Programs:
        for (int program = 0; program < kVoiceProgramCount; ++program)
            box->addItem(QString::fromUtf8(VoiceNameTable[static_cast<size_t>(program)]));
        break;
    case VoiceRowList::DrumKeys:
        for (const char* name : GridRowNames(kGridModeDrums))
            box->addItem(QString::fromUtf8(name));
        break;
    case VoiceRowList::Drums:
        box->addItem(QString::fromUtf8(kDrumsEntry));
        break;
    case VoiceRowList::None:
        break;
    }
}

// The widest name any list holds.
QString WidestName(const QFont& font) {
    QString widest;
    // Starts below any real width, so that the first name is taken in any case.
    int most = -1;
    auto consider = [&](const char* name) {
        const QString text = QString::fromUtf8(name);
        if (const int width = CaptionWidth(font, text); width > most) {
            most = width;
            widest = text;
        }
    };
    for (int program = 0; program < kVoiceProgramCount; ++program)
        consider(VoiceNameTable[static_cast<size_t>(program)]);
    for (const char* name : GridRowNames(kGridModeDrums))
        consider(name);
    return widest;
}

// The narrow lists take a size of their font in which every name shows whole.
void FitListFont(QComboBox* box) {
    // The padding narrows the edit field, so it has to be set before the field is measured below.
    box->setStyleSheet(box->styleSheet() + QStringLiteral("QComboBox { padding: 1px 2px; }"));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The size is fitted to the widest name of all the lists, not to the present entries, so a row
    // can change from programs to drum keys without being fitted again.
    const QFont font = SkinFont();
    box->setFont(FitCaption(font, WidestName(font), field.width()).font);
}

// The text of a spin box's edit lies this far inside its field on either side (the line edit's own
// margin and the room its cursor takes).
constexpr int kSpinTextInset = 3;

// The width a volume's digits have inside its box.
int VolumeTextWidth(const QSpinBox& box) {
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.frame = box.hasFrame();
    option.subControls = QStyle::SC_SpinBoxEditField;
    const QRect field =
        box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &box);
    // The inset counts on both sides: a field 30 pixels wide leaves 24 for the digits.
    return field.width() - 2 * kSpinTextInset;
}

// The narrow volume boxes take a size of their font in which the largest volume shows whole.
void FitVolumeFont(QSpinBox* box) {
    // The width is measured for the box's maximum, so the range must be set before this call.
    const QString largest = QString::number(box->maximum());
    QFont font = SkinFont();
    const int width = VolumeTextWidth(*box);
    // Shrinks by one pixel at a time and stops at the smallest caption size even if the number is
    // still too wide. The font must be sized in pixels: one sized in points reports -1 here and
    // would stay as it is.
    while (font.pixelSize() > kSmallestCaptionPixels && QFontMetrics(font).horizontalAdvance(largest) > width)
        font.setPixelSize(font.pixelSize() - 1);
    box->setFont(font);
}

// A disabled check or volume stays on the dark glass, its text dimmer than an enabled one's and
// still legible over the skin.
void Dim(QWidget* control) {
    // Works on a copy and changes only the disabled group, so an enabled control keeps its
    // colours.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x06, 0x09, 0x07));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8c, 0x98, 0x84));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xb0, 0xc0, 0xa8));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0x1a, 0x24, 0x18));
    control->setPalette(palette);
}

} // namespace

// The model gets a function that carries its tasks to the application's thread. The call is posted
// to qApp, which outlives the dialog, and the dialog itself is reached only through a guarded
// pointer.
MobileDialogSelectChanel::MobileDialogSelectChanel(const VoiceSelectionRequest& request, QWidget* parent)
    : SkinDialog(kVoiceSelectionTemplate, parent),
      model_(request, [self = QPointer<MobileDialogSelectChanel>(this)](std::function<void()> task) {
          // The end of a preview comes from the player's thread.
          QMetaObject::invokeMethod(
              qApp,
              [self, task = std::move(task)] {
                  // The dialog may have been destroyed between the posting and this run. The task
                  // comes from its model, which goes with it, so the task is dropped too.
                  if (!self)
                      return;
                  task();
                  self->ShowListenCaption();
              },
              Qt::QueuedConnection);
      }) {}

QCheckBox* MobileDialogSelectChanel::CheckBox(int row) const {
    return ControlAs<QCheckBox>(VoiceSelectionCheckId(row));
}

QComboBox* MobileDialogSelectChanel::VoiceBox(int row) const {
    return ControlAs<QComboBox>(VoiceSelectionListId(row));
}

QSpinBox* MobileDialogSelectChanel::VolumeBox(int row) const {
    return ControlAs<QSpinBox>(VoiceSelectionVolumeId(row));
}

QSpinBox* MobileDialogSelectChanel::StartBox() const {
    return ControlAs<QSpinBox>(kVoiceSelectionStartEdit);
}

QSpinBox* MobileDialogSelectChanel::EndBox() const {
    return ControlAs<QSpinBox>(kVoiceSelectionEndEdit);
}

// The volume ranges precede the font fitting, which reads the maximum. The model must be open
// before its measures, rows and Listen caption are read.
void MobileDialogSelectChanel::OnInitDialog() {
    for (int r = 0; r < kVoiceRows; ++r) {
        FitListFont(VoiceBox(r));
        VolumeBox(r)->setRange(0, kVoiceMaxVolume);
        FitVolumeFont(VolumeBox(r));
        Dim(CheckBox(r));
        Dim(VolumeBox(r));
    }
    model_.Open();
    // The range comes before the values because a spin box clamps what it is given: under Qt's
    // default maximum of 99, measure 120 would turn into 99.
    for (QSpinBox* box : {StartBox(), EndBox()})
        box->setRange(1, model_.measures);
    StartBox()->setValue(model_.startMeasure);
    EndBox()->setValue(model_.endMeasure);
    ShowRows();

    InitSkin(this, kButtons);
    const int captions[kButtons] = {kOkIndex, kListenIndex, kAdjustIndex};
    SetCaptionList(kButtons, captions);
    SetBackground(SkinBitmap(kPageBackground), Control(kVoiceSelectionBackground), kWidth, kHeight);
    InitWideSkinButton(buttons[kOkIndex], "OK", Control(kVoiceSelectionOkKey));
    SetPageKey(*this, buttons[kListenIndex], kListenKey);
    SetSkinCaption(buttons[kListenIndex], model_.ListenCaption().c_str());
    SetPageKey(*this, buttons[kAdjustIndex], kAdjustKey);
    SetSkinCaption(buttons[kAdjustIndex], kAdjustCaption);
    MoveSkinButtons(kButtons, buttons.data());
}

void MobileDialogSelectChanel::ShowRows() {
    for (int r = 0; r < kVoiceRows; ++r) {
        const VoiceRow& row = model_.rows[r];
        QCheckBox* check = CheckBox(r);
        check->setChecked(row.checked);
        check->setEnabled(row.checkEnabled);
        QComboBox* list = VoiceBox(r);
        // The list is refilled at each call because a row's kind of list can differ from the last
        // time; the choice is set after it, since filling loses it.
        FillList(list, row.list);
        list->setCurrentIndex(row.choice);
        list->setEnabled(row.shown);
        QSpinBox* volume = VolumeBox(r);
        volume->setRange(0, kVoiceMaxVolume);
        // A row without a voice shows no volume.
        volume->setSpecialValueText(row.shown ? QString() : QStringLiteral(" "));
        // Qt shows the special text only at the minimum, here 0, so a row without a voice appears
        // blank. The text is a space because an empty one switches the feature off, which is how a
        // shown row with volume 0 still reads 0.
        volume->setValue(row.shown ? row.volume : 0);
        volume->setEnabled(row.shown);
    }
}

// Copies the controls into the model. Rows that are not shown are skipped, otherwise the 0 that
// ShowRows put in their volume box would overwrite the model's volume.
void MobileDialogSelectChanel::TakeRows() {
    for (int r = 0; r < kVoiceRows; ++r) {
        VoiceRow& row = model_.rows[r];
        if (!row.shown)
            continue;
        row.checked = CheckBox(r)->isChecked();
        row.choice = VoiceBox(r)->currentIndex();
        // Digits still being typed may not be in the value yet; this makes the box take them,
        // within its range, before the value is read.
        VolumeBox(r)->interpretText();
        row.volume = VolumeBox(r)->value();
    }
    for (QSpinBox* box : {StartBox(), EndBox()})
        box->interpretText();
    model_.startMeasure = StartBox()->value();
    model_.endMeasure = EndBox()->value();
}

void MobileDialogSelectChanel::ShowListenCaption() {
    SetSkinCaption(buttons[kListenIndex], model_.ListenCaption().c_str());
    OnPaint();
}

// The dialog goes on to the base class's OK only when the model accepts the values. Otherwise it
// stays open, and the Listen caption is read again in case the attempt changed it.
void MobileDialogSelectChanel::OnOK() {
    TakeRows();
    if (model_.PressOk())
        SkinDialog::OnOK();
    else
        ShowListenCaption();
}

void MobileDialogSelectChanel::Listen() {
    TakeRows();
    model_.PressListen();
    ShowListenCaption();
}

// The rows are shown again at once, because the next TakeRows would otherwise write the old
// contents of the controls back over the adjusted ones.
void MobileDialogSelectChanel::Adjust() {
    TakeRows();
    model_.PressAdjust();
    ShowRows();
}

// The base class paints the skin first, then the controls lying on it are asked to repaint.
// update() only queues the work, so several calls in a row merge into one repaint.
void MobileDialogSelectChanel::OnPaint() {
    SkinDialog::OnPaint();
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control != backgroundControl)
            control->update();
}

void MobileDialogSelectChanel::OnLButtonUp(int x, int y) {
    OnButtonUp(x, y);
    // The index is copied and the press cleared before any action runs, so no action starts with
    // the old press still recorded. Without a hit control the index is -1 and nothing happens.
    const int index = hitControl ? pressedIndex : -1;
    hitControl = nullptr;
    pressedIndex = -1;
    switch (index) {
    case kOkIndex:
        OnOK();
        break;
    case kListenIndex:
        Listen();
        break;
    case kAdjustIndex:
        Adjust();
        break;
    default:
        break;
    }
}

} // namespace zep
