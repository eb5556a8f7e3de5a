#pragma once

#include "skin/SkinDialog.h"

#include <QString>

namespace zep {

// The timer's start and stop times and its switch. Every key writes the settings at once.
class TimerSetDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit TimerSetDialog(QWidget* parent = nullptr);

    // The time of day the dialog showed at its last paint, "Current HH:MM".
    const QString& CurrentTimeText() const { return currentTime_; }
    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonUp(int x, int y) override;

private:
    // Asks for a time and stores it; setting a time switches the timer on, even an unchanged one.
    void AskTime(int32_t& hour, int32_t& minute);

    QString currentTime_;
};

// Runs the Timer Set dialog modally.
void OpenTimerDialog(QWidget* parent);

} // namespace zep
