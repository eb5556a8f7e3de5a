#pragma once

#include <cstdint>

class QPixmap;
class QWidget;

namespace zep {

// One bitmap button of a skinned dialog. Both bounds of the rectangle count as inside.
struct SkinButton {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    QWidget* placeholder = nullptr;
    char caption[384] = {};
    int32_t toggled = 0;
    const QPixmap* normalBitmap = nullptr;
    const QPixmap* pressedBitmap = nullptr;
};

// Copies text into the button's caption, cut to fit; returns the end of the copied text.
char* SetSkinCaption(SkinButton& button, const char* text);

// The buttons are walked in order and every one that holds the point wins, so the last match does.
QWidget* HitTestSkinButtons(int x, int y, int* index, const SkinButton* buttons, int count);

} // namespace zep
