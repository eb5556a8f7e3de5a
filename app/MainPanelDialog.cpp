/*
 * Builds the main panel, places its bitmap keys, paints their labels and the display, finds the
 * key under a point and cycles through the Compose, Edit and Convert modes. AppMode picks the hit
 * regions, visible keys, labels and text colour, so a completed mode change ends with OnPaint.
 * Runs and previews end on other threads and reach the panel through the display's repaint
 * request, which queues ApplyDisplayRequest on the panel's own thread. The constructor registers
 * callbacks and the display with shared state, and the destructor ends whatever still reports here
 * before the display goes.
 */
#include "app/MainPanelDialog.h"

#include "app/BesidePanel.h"
#include "compose/run/BatchComposer.h"
#include "compose/shared/BatchControl.h"
#include "convert/OutputType.h"
#include "convert/PreviewOutputFile.h"
#include "convert/PreviewPlayers.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/Messages.h"
#include "music/common/ProgressStars.h"
#include "music/common/StopRequest.h"
#include "music/playback/MusicPlayer.h"
#include "music/playback/PartListen.h"
#include "music/playback/WavePlayer.h"
#include "platform/Platform.h"
#include "skin/SkinBitmaps.h"
#include "style/StyleSelection.h"
#include "style/StyleTable.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QThread>
#include <cstdio>
#include <utility>

namespace zep {

namespace {

constexpr int kDisplayControl = 1736;
constexpr int kComposePlayControl = 1752;
constexpr int kConvertEditControl = 2071;
constexpr int kNextControl = 1753;
constexpr int kPreviousControl = 1754;
constexpr int kTimerControl = 1163;
constexpr int kStyleControl = 1936;

// Where the nine keys other than Compose/Play are put: left, top, right, bottom.
struct Placement {
    int controlId;
    int left, top, right, bottom;
};
// Right and bottom are exclusive: InitialLayout subtracts left and top, so the Timer key is 70 by
// 25 pixels. The Convert/Edit key overlaps the Next key, which works because no mode shows both.
constexpr Placement kPlacements[] = {
    {kConvertEditControl, 241, 167, 373, 198},
    {kNextControl, 301, 167, 387, 198},
    {kPreviousControl, 83, 166, 167, 201},
    {1932, 14, 147, 74, 203},
    {kStyleControl, 10, 117, 78, 144},
    {2069, 10, 90, 78, 118},
    {1934, 10, 63, 77, 91},
    {kTimerControl, 242, 34, 312, 59},
    {1942, 315, 34, 385, 58},
};

// Inclusive pixel ranges; an empty range (left > right) is no region in that mode.
struct Region {
    int left, right, top, bottom;
};
constexpr Region kNone{1, 0, 1, 0};
// Entry i answers region i + 1, so the order must agree with the region constants the mouse
// handlers switch on. An unused region needs its kNone entry, or those after it would change
// number.
constexpr Region kComposeRegions[10] = {
    {169, 300, 169, 198}, {302, 386, 168, 197}, {84, 166, 167, 200}, {320, 376, 38, 50}, {265, 313, 41, 69},
    {13, 71, 123, 140},   {13, 71, 94, 112},    {13, 72, 68, 84},    {24, 63, 161, 189}, kNone,
};
// Edit and Convert share this table. The keys of Next, Previous and Timer are hidden in both, so
// their entries are empty.
constexpr Region kOtherRegions[10] = {
    {105, 224, 173, 194},
    kNone,
    kNone,
    {320, 376, 38, 50},
    kNone,
    {13, 71, 123, 140},
    {13, 71, 94, 112},
    {13, 72, 68, 84},
    {24, 63, 161, 189},
    {246, 367, 172, 193},
};

enum ModeMask { kInEdit = 1, kInCompose = 2, kInConvert = 4, kInAll = 7 };

// A mode that is neither Edit nor Convert counts as Compose.
int MaskOf(int mode) {
    return mode == kModeEdit ? kInEdit : mode == kModeConvert ? kInConvert : kInCompose;
}

// Panel coordinates: x is the middle of the text, y its top.
struct Label {
    const char* text;
    int x, y;
    int modes;
};
// Play is centred on its key in Edit and Convert mode: the key starts at 99 and is 132 wide, so
// its middle is 165. Moving the key in PlaceComposeButton means moving this label too.
constexpr Label kLabels[] = {
    {"Mode", 44, 98, kInAll},
    {"Setting", 44, 71, kInAll},
    {"Power", 45, 170, kInAll},
    {"Help", 347, 40, kInAll},
    {"Play", 165, kPanelLabelTop, kInEdit | kInConvert},
    {"Edit", 305, kPanelLabelTop, kInEdit},
    {"Convert", 305, kPanelLabelTop, kInConvert},
    {"Next", 345, kPanelLabelTop, kInCompose},
    {"Previous", 123, kPanelLabelTop, kInCompose},
    {"Timer", 277, 40, kInCompose},
    {"Compose", 231, kPanelLabelTop, kInCompose},
    {"Style", 44, 125, kInCompose | kInConvert},
};

// The keys shown in each mode besides the background and the Compose/Play key, with their bitmap.
struct ModeKey {
    int controlId, bitmapId, modes;
};
// These bitmaps are the released look and match the normal ones in kRegionKeys, so a key looks the
// same after a mouse release as after a full OnPaint.
constexpr ModeKey kModeKeys[] = {
    {kConvertEditControl, 684, kInEdit | kInConvert},
    {1942, 742, kInAll},
    {2069, 730, kInAll},
    {1934, 731, kInAll},
    {1932, 678, kInAll},
    {kPreviousControl, 737, kInCompose},
    {kNextControl, 738, kInCompose},
    {kTimerControl, 741, kInCompose},
    {kStyleControl, 733, kInCompose | kInConvert},
};

// Font sizes scale from this height, with 18 as the base: at 18 a label is 10 pixels and the
// display text 14, at 27 they are 15 and 21.
int DialogBaseHeight() {
    return QFontMetrics(QApplication::font()).height();
}

} // namespace

MainPanelDialog::MainPanelDialog(BatchComposer* composer, QWidget* parent)
    : SkinDialog(125, parent), composer_(composer) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAcceptDrops(true);
    // A composer passed in is borrowed and must outlive the panel, since the destructor still asks
    // whether it runs and joins it. Without one the panel owns its own.
    if (!composer_) {
        ownComposer_ = std::make_unique<BatchComposer>();
        composer_ = ownComposer_.get();
    }
    menu_ = std::make_unique<QMenu>(QStringLiteral("Main Panel"));
    // The numbers must stay equal to the command ids OnCmdMsg switches on.
    const std::pair<const char*, int> items[] = {
        {"Hide Panel", kCommandHidePanel}, {"Help", 32801}, {"Quit", 32800}};
    for (const auto& [text, id] : items) {
        QAction* action = menu_->addAction(QString::fromLatin1(text));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id = id] { OnCmdMsg(id); });
    }
    display_.SetRepaintRequest([this] {
        // Any thread may ask. Requests made while one is already queued are folded into it, so a
        // burst of progress reports costs a single repaint.
        if (!repaintPending_.exchange(true))
            QMetaObject::invokeMethod(
                this, [this] { ApplyDisplayRequest(); }, Qt::QueuedConnection);
    });
    SetComposeDisplay(&display_);
    // An audio export asked for on this thread renders beside it, and the stars keep being drawn. The
    // user's clicks, keys and closes are taken meanwhile, not held until the export is over: Power, the
    // close box and Quit stop it, the handlers refuse everything else as busy.
    AssociateAudioExportPanel([this] {
        // The former value is put back, not false, so that a nested call leaves the outer wait
        // still marked.
        const bool waiting = std::exchange(waitingForExport_, true);
        QCoreApplication::processEvents();
        waitingForExport_ = waiting;
    });
}

MainPanelDialog::~MainPanelDialog() {
    // The callback captures this panel, so it is dropped before anything else is torn down.
    AssociateAudioExportPanel({});
    // A run still going reports to this display: end it before the display goes.
    if (composer_->Running()) {
        StopBatchComposition();
        BatchTuneCount = 0;
        StopRequestFlag = 1;
        // The user's input waits: the panel is going, and a close now would take its shut-down again.
        while (composer_->Running()) {
            // Other events are still handled while waiting, and the short sleep keeps the loop
            // from taking a whole processor.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(10);
        }
        // The stop was meant for the run just ended and must not linger for a later one.
        TakeBackStopRequest();
    }
    // Joined even when no run was going: a finished run may still have a thread to collect.
    composer_->Join();
    if (previewStarted_) {
        if (SmfPreviewSong.IsSet() || MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet())
            StopOutputPreview(OutputType.load());
        // An end callback may be running on its thread still; it reports to this panel.
        TheMusicPlayer().JoinWorkers();
    }
    // Another display may have been registered since; that one is left in place.
    if (&CurrentComposeDisplay() == &display_)
        SetComposeDisplay(nullptr);
    display_.SetRepaintRequest(nullptr);
    display_.SetKeepAwake(nullptr);
}

// Returns the region number from 1 to 10, or -1 when the point is on no key; the first match wins.
// In Compose mode (302, 180) gives 2, while (301, 180) falls in the gap between two keys and gives
// -1.
int MainPanelDialog::HitTest(int mode, int x, int y) {
    const Region* regions = mode == kModeCompose ? kComposeRegions : kOtherRegions;
    for (int i = 0; i < 10; ++i) {
        const Region& r = regions[i];
        if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom)
            return i + 1;
    }
    return -1;
}

int MainPanelDialog::HitTest(int x, int y) const {
    return HitTest(AppMode.load(), x, y);
}

void MainPanelDialog::SetTitleWithTuneNumber() {
    const int tune = LoadSetting(AppSettings.TuneNumber);
    char bracket[8];
    // Tune 7 shows as "[07]", and a stored number outside 0 to 99 as "[00]", which also keeps the
    // text within the buffer.
    std::snprintf(bracket, sizeof bracket, "[%02d]", tune >= 0 && tune <= 99 ? tune : 0);
    setWindowTitle(QStringLiteral("ZEP ") + QString::fromLatin1(bracket));
}

void MainPanelDialog::OnInitDialog() {
    SetTitleWithTuneNumber();
    SetCurrentStyle(*StyleTableEntry(0, 8));
    InitSkin(this, 0);
    SetBackground(SkinBitmap(726), Control(kDisplayControl), 400, 210);
    InitialLayout();
    pressedRegion_ = -1;
    // ConvertCommandLine relies on this start: it calls CycleMode twice to get from Compose
    // through Edit to Convert.
    AppMode = kModeCompose;
    BatchRunFlag = 0;
    PlaceOnScreen(*this, QPoint(320, 240));
    // The player exists before anything can be converted and previewed.
    wavePlayer_ = std::make_unique<WavePlayer>();
    // The conversion asked for on the command line runs once the panel is on screen.
    QMetaObject::invokeMethod(
        this, [this] { ConvertCommandLine(); }, Qt::QueuedConnection);
}

void MainPanelDialog::InitialLayout() {
    for (const Placement& p : kPlacements)
        if (QWidget* control = Control(p.controlId))
            control->setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    display_.SetCaption("Compose Mode");
    PlaceComposeButton(true);
    display_.SetTrayHintText(InTray());
}

// The Compose/Play key is missing from kPlacements because its place depends on the mode. Each
// caption setter calls this, so caption and key change together.
void MainPanelDialog::PlaceComposeButton(bool composeMode) {
    if (QWidget* control = Control(kComposePlayControl))
        control->setGeometry(composeMode ? QRect(168, 168, 133, 31) : QRect(99, 166, 132, 34));
}

void MainPanelDialog::SetComposeModeCaption() {
    display_.SetCaption("Compose Mode");
    PlaceComposeButton(true);
    display_.SetTrayHintText(InTray());
}

void MainPanelDialog::SetEditModeCaption() {
    display_.SetCaption("Edit Mode");
    PlaceComposeButton(false);
}

void MainPanelDialog::SetConvertModeCaption() {
    display_.SetCaption("Convert Mode");
    PlaceComposeButton(false);
}

// The order is Compose, Edit, Convert and back to Compose. During playback nothing changes but an
// error is shown; while a tune is being composed the press only asks for a stop, and the mode
// stays until a later press.
void MainPanelDialog::CycleMode() {
    if (PlayingFlag.load() == 1) {
        ShowNumberedError(1035);
        return;
    }
    ComposeMidiType = LoadSetting(AppSettings.MidiType);
    // Play in the new mode must not pick up the last mode's file; with an empty path it reports an
    // error instead.
    lastOutputPath_.clear();
    display_.ClearStatusAndDetail();
    SetTitleWithTuneNumber();
    if (ComposingFlag.load() == 1) {
        RequestStopComposing();
        return;
    }
    // A batch run can be on with no tune being composed at the moment, so it is ended separately
    // before the mode changes.
    if (BatchRunFlag.load() == 1)
        EndBatchRun();
    switch (AppMode.load()) {
    case kModeCompose:
        AppMode = kModeEdit;
        display_.SetStatus(ModePrompt(kModeEdit));
        SetEditModeCaption();
        break;
    case kModeEdit:
        AppMode = kModeConvert;
        display_.SetStatus(ModePrompt(kModeConvert));
        display_.SetConvertHint(ConvertStyleSelection[0] == 1);
        SetConvertModeCaption();
        break;
    default:
        AppMode = kModeCompose;
        display_.SetStatus(ModePrompt(kModeCompose));
        SetComposeModeCaption();
        break;
    }
    OnPaint();
}

// Bitmap 0 hides the control; any other number shows it with that bitmap. A control that does not
// exist is skipped.
void MainPanelDialog::ShowOn(int controlId, int bitmapId) {
    if (QWidget* control = Control(controlId)) {
        control->setVisible(bitmapId != 0);
        if (bitmapId != 0)
            DrawBitmapOnControl(SkinBitmap(bitmapId), control);
    }
}

// Handlers also call this directly to bring the whole panel in line with the mode and the run and
// playback flags. It puts released bitmaps back on the keys, undoing a pressed look.
void MainPanelDialog::OnPaint() {
    const int mode = AppMode.load();
    const int mask = MaskOf(mode);
    DrawBitmapOnControl(SkinBitmap(726), Control(kDisplayControl));
    if (mode == kModeCompose)
        ShowOn(kComposePlayControl, BatchRunFlag.load() == 1 ? 202 : 739);
    else
        ShowOn(kComposePlayControl, PlayingFlag.load() == 1 ? 674 : 675);
    for (const ModeKey& key : kModeKeys)
        ShowOn(key.controlId, (key.modes & mask) ? key.bitmapId : 0);
    DrawLabels();
    DrawDisplay();
}

// Labels are painted as part of each child control, so all direct children have to be updated.
void MainPanelDialog::DrawLabels() {
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->update();
}

void MainPanelDialog::DrawDisplay() {
    if (QWidget* control = Control(kDisplayControl))
        control->update();
}

void MainPanelDialog::ApplyDisplayRequest() {
    // Cleared before the state is read: a request arriving during this call then queues another
    // one, and its change is not lost.
    repaintPending_ = false;
    if (std::optional<std::string> title = display_.TakeTitle())
        setWindowTitle(QString::fromStdString(*title));
    // The state bitmaps follow the run and the preview, which end on other threads.
    if (AppMode.load() == kModeCompose)
        ShowOn(kComposePlayControl, BatchRunFlag.load() == 1 ? 202 : 739);
    else
        ShowOn(kComposePlayControl, PlayingFlag.load() == 1 ? 674 : 675);
    DrawDisplay();
}

// Text goes on top of a control's bitmap, and the display text comes before the labels so that a
// label is not covered by it.
void MainPanelDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    if (control == Control(kDisplayControl))
        PaintDisplay(painter);
    PaintLabels(control, painter);
}

void MainPanelDialog::PaintLabels(const QWidget* control, QPainter& painter) const {
    QFont font = QApplication::font();
    font.setPixelSize(std::max(8, DialogBaseHeight() * 10 / 18));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kCaptionText);
    const int mask = MaskOf(AppMode.load());
    for (const Label& label : kLabels) {
        if (!(label.modes & mask))
            continue;
        // The box is moved from panel to control coordinates, and what falls outside the control
        // is clipped. For the Style key at (10, 117) the box starts at (-16, 8), which puts its
        // middle at 34, half the key's width of 68.
        const QRect box(label.x - 50 - control->x(), label.y - control->y(), 100, 20);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromLatin1(label.text));
    }
}

void MainPanelDialog::PaintDisplay(QPainter& painter) const {
    const int base = DialogBaseHeight();
    // QRect takes its corner points as inclusive, hence the - 1. On a panel 400 wide the text area
    // ends at 369, or at 289 when the font is higher than 18.
    const QRect text(QPoint(100, 74), QPoint(width() - (base > 18 ? 110 : 30) - 1, height() - 1));
    QFont font = QApplication::font();
    font.setPixelSize(std::max(8, base * 14 / 18));
    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    painter.setPen(AppMode.load() == kModeCompose ? QColor(255, 255, 200) : QColor(200, 255, 200));
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(display_.Text()));
    // PaintLabels goes on with the same painter; left opaque, its labels would get black boxes
    // behind them.
    painter.setBackgroundMode(Qt::TransparentMode);
    const std::string stars = ProgressStarText();
    // One 5-pixel square per character of the star text, 10 pixels apart: the third starts at 130.
    for (size_t i = 0; i < stars.size(); ++i)
        painter.fillRect(110 + 10 * static_cast<int>(i), 135, 5, 5, QColor(0, 127, 0));
}

} // namespace zep
