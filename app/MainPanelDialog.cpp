#include "app/MainPanelDialog.h"

#include "app/SkinBitmaps.h"
#include "music/AppSettings.h"

#include <QApplication>
#include <QPainter>
#include <cstdio>

namespace zep {

namespace {

struct PanelKey {
    int region;
    int controlId;
    int normal, pressed;
};

// The keys of Compose mode; the others come with the mode cycle.
constexpr PanelKey kComposeKeys[] = {
    {1, 1752, 739, 739}, {2, 1753, 738, 203}, {3, 1754, 737, 204}, {4, 1942, 742, 743}, {5, 1163, 741, 740},
    {6, 1936, 733, 734}, {7, 2069, 730, 728}, {8, 1934, 731, 732}, {9, 1932, 678, 736},
};

struct Region {
    int left, right, top, bottom; // inclusive pixel ranges
};
constexpr Region kComposeRegions[] = {
    {169, 300, 169, 198}, {302, 386, 168, 197}, {84, 166, 167, 200}, {320, 376, 38, 50}, {265, 313, 41, 69},
    {13, 71, 123, 140},   {13, 71, 94, 112},    {13, 72, 68, 84},    {24, 63, 161, 189},
};

struct Label {
    const char* text;
    int x, y;
};
constexpr Label kComposeLabels[] = {
    {"Mode", 44, 98},   {"Setting", 44, 71},   {"Power", 45, 170},
    {"Help", 347, 40},  {"Next", 345, 199},    {"Previous", 123, 199},
    {"Timer", 277, 40}, {"Compose", 231, 199}, {"Style", 44, 125},
};

int DialogBaseHeight() {
    return QFontMetrics(QApplication::font()).height();
}

const PanelKey* KeyOfRegion(int region) {
    for (const PanelKey& key : kComposeKeys)
        if (key.region == region)
            return &key;
    return nullptr;
}

} // namespace

MainPanelDialog::MainPanelDialog(QWidget* parent) : SkinDialog(125, parent) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

int MainPanelDialog::HitTest(int x, int y) {
    for (int i = 0; i < static_cast<int>(std::size(kComposeRegions)); ++i) {
        const Region& r = kComposeRegions[i];
        if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom)
            return i + 1;
    }
    return -1;
}

void MainPanelDialog::SetTitleWithTuneNumber() {
    const int tune = LoadSetting(AppSettings.TuneNumber);
    char bracket[8];
    std::snprintf(bracket, sizeof bracket, "[%02d]", tune >= 0 && tune <= 99 ? tune : 0);
    setWindowTitle(QStringLiteral("ZEP ") + QString::fromLatin1(bracket));
}

void MainPanelDialog::OnInitDialog() {
    SetTitleWithTuneNumber();
    InitSkin(this, 0);
    SetBackground(SkinBitmap(726), Control(1736), 400, 210);
}

void MainPanelDialog::OnPaint() {
    DrawBitmapOnControl(SkinBitmap(726), Control(1736));
    for (const PanelKey& key : kComposeKeys)
        DrawBitmapOnControl(SkinBitmap(key.normal), Control(key.controlId));
}

void MainPanelDialog::OnLButtonDown(int x, int y) {
    pressedRegion_ = HitTest(x, y);
    if (const PanelKey* key = KeyOfRegion(pressedRegion_))
        DrawBitmapOnControl(SkinBitmap(key->pressed), Control(key->controlId));
    if (pressedRegion_ == 9)
        emit powerPressed();
}

void MainPanelDialog::OnLButtonUp(int, int) {
    if (const PanelKey* key = KeyOfRegion(pressedRegion_))
        DrawBitmapOnControl(SkinBitmap(key->normal), Control(key->controlId));
}

// Esc, Enter and the close box take the road of Power, so the window can always be closed and is
// never hidden out of reach.
void MainPanelDialog::OnCancel() {
    emit powerPressed();
}
void MainPanelDialog::OnOK() {
    emit powerPressed();
}

void MainPanelDialog::PaintCaptionsOn(const QWidget* control, QPainter& painter) const {
    if (control == Control(1736))
        PaintDisplay(painter);
    PaintLabels(control, painter);
}

void MainPanelDialog::PaintLabels(const QWidget* control, QPainter& painter) const {
    QFont font = QApplication::font();
    font.setPixelSize(std::max(8, DialogBaseHeight() * 10 / 18));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kCaptionText);
    for (const Label& label : kComposeLabels) {
        const QRect box(label.x - 50 - control->x(), label.y - control->y(), 100, 20);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromLatin1(label.text));
    }
}

void MainPanelDialog::PaintDisplay(QPainter& painter) const {
    const int base = DialogBaseHeight();
    const QRect text(QPoint(100, 74), QPoint(width() - (base > 18 ? 110 : 30) - 1, height() - 1));
    QFont font = QApplication::font();
    font.setPixelSize(base * 14 / 18);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    painter.setPen(QColor(255, 255, 200));
    const QString lines = QString::fromStdString(modeCaption + "\n" + statusLine + "\n" + detailLine);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, lines);
    painter.setBackgroundMode(Qt::TransparentMode);
}

} // namespace zep
