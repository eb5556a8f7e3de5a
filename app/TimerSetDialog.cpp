/*
 * Shows the timer's switch, its two times and the current time, and changes the settings as soon
 * as a key is released. OnPaint builds the captions from AppSettings and takes the time of day;
 * PaintCaptionsOn draws that time when the background control is repainted. Each change therefore
 * ends with a call of OnPaint, or the old captions would stay.
 */
#include "app/TimerSetDialog.h"

#include "app/SettingDialog.h"
#include "music/common/AppSettings.h"
#include "platform/Platform.h"
#include "skin/NumberPairDialog.h"
#include "skin/SkinBitmaps.h"

#include <QPainter>

#include <cstdio>

namespace zep {

namespace {

// Positions in buttons, compared with pressedIndex as well; 0 is the OK key.
constexpr int kOnOff = 1;
constexpr int kStart = 2;
constexpr int kStop = 3;
const QColor kCurrentTimeColour{40, 80, 20};
constexpr QPoint kTimePlateAt{16, 99};

// Both numbers are padded to two digits: "Start ", 7 and 5 give "Start 07:05".
std::string TimeText(const char* label, int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%02d:%02d", label, hour, minute);
    return text;
}

} // namespace

TimerSetDialog::TimerSetDialog(QWidget* parent) : SkinDialog(140, parent) {}

void TimerSetDialog::OnInitDialog() {
    InitSkin(this, 4);
    // The keys' own captions are drawn like OK's, so all four are on the list.
    const int captions[] = {0, 1, 2, 3};
    SetCaptionList(4, captions);
    SetBackground(SkinBitmap(394), Control(2066), 346, 144);
    InitOkSkinButton(buttons[0], "OK", Control(2067), 96);
    // These three captions are only initial ones; OnPaint replaces them with the stored state.
    PlaceSkinKey(buttons[kOnOff], kSlotD, Control(2068), "停止中");
    PlaceSkinKey(buttons[kStart], kSlotA, Control(2069), "開始時間 00:00");
    PlaceSkinKey(buttons[kStop], kSlotB, Control(2070), "停止時間 00:00");
    MoveSkinButtons(4, buttons.data());
}

void TimerSetDialog::OnPaint() {
    PaintButtons();
    SetSkinCaption(buttons[kOnOff], LoadSetting(AppSettings.TimerOn) == 1 ? "On" : "Off");
    SetSkinCaption(buttons[kStart], TimeText("Start ", LoadSetting(AppSettings.TimerStartHour),
                                             LoadSetting(AppSettings.TimerStartMinute))
                                        .c_str());
    SetSkinCaption(buttons[kStop], TimeText("Stop ", LoadSetting(AppSettings.TimerStopHour),
                                            LoadSetting(AppSettings.TimerStopMinute))
                                       .c_str());
    DrawCaptions();
    // The time is taken at this paint only and does not run on by itself.
    const LocalTime now = CurrentPlatform().clock->LocalNow();
    currentTime_ = QString::fromStdString(TimeText("Current ", now.hour, now.minute));
    if (backgroundControl)
        backgroundControl->update();
}

void TimerSetDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    SkinDialog::PaintCaptionsOn(control, painter);
    // Other controls get only the base class's captions, and before the first OnPaint there is no
    // time to draw.
    if (control != backgroundControl || currentTime_.isEmpty())
        return;
    // The time is printed dark: a pale field keeps it readable on the dark background.
    painter.drawPixmap(kTimePlateAt, *SkinBitmap(kTimePlateBitmap));
    const QFont previous = SelectSkinFont(painter);
    painter.setPen(kCurrentTimeColour);
    // Corner points are inclusive, so the field is 150 by 20 pixels.
    painter.drawText(QRect(QPoint(20, 100), QPoint(169, 119)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentTime_);
    RestoreSelectedFont(painter, previous);
}

void TimerSetDialog::OnLButtonUp(int x, int y) {
    OnButtonUp(x, y);
    switch (pressedIndex) {
    case 0:
        OnOK();
        break;
    case kOnOff:
        StoreSetting(AppSettings.TimerOn, LoadSetting(AppSettings.TimerOn) != 0 ? 0 : 1);
        OnPaint();
        break;
    case kStart:
        AskTime(AppSettings.TimerStartHour, AppSettings.TimerStartMinute);
        break;
    case kStop:
        AskTime(AppSettings.TimerStopHour, AppSettings.TimerStopMinute);
        break;
    default:
        break;
    }
}

// The references are the settings fields themselves, so one routine serves both times.
void TimerSetDialog::AskTime(int32_t& hour, int32_t& minute) {
    NumberPairDialog ask(this);
    ask.caption = "Time Setting";
    ask.twoNumbers = 1;
    // Highest, lowest and current value: 0 to 23 here and 0 to 59 for minutes, the same ranges
    // that RepairOptions accepts.
    ask.first = {23, 0, LoadSetting(hour)};
    ask.second = {59, 0, LoadSetting(minute)};
    ask.exec();
    StoreSetting(AppSettings.TimerOn, 1);
    StoreSetting(hour, ask.first.value);
    StoreSetting(minute, ask.second.value);
    OnPaint();
}

void OpenTimerDialog(QWidget* parent) {
    TimerSetDialog dialog(parent);
    dialog.exec();
}

} // namespace zep
