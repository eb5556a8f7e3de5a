#pragma once

#include "app/SkinDialog.h"

#include <string>

namespace zep {

// The program's main window: the skinned panel with its ten keys and its display.
class MainPanelDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit MainPanelDialog(QWidget* parent = nullptr);

    // The click region of a point in Compose mode, 1..10, or -1.
    static int HitTest(int x, int y);

    // The three display lines.
    std::string modeCaption = "Compose Mode";
    std::string statusLine = "Click the icon on task bar";
    std::string detailLine = "to hide/show the window.";

    void SetTitleWithTuneNumber();
    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;

signals:
    void powerPressed();

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnCancel() override;
    void OnOK() override;

private:
    void PaintLabels(const QWidget* control, QPainter& painter) const;
    void PaintDisplay(QPainter& painter) const;
    int pressedRegion_ = -1;
};

} // namespace zep
