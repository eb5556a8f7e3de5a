/*
 * Stores captions in skin buttons and finds the button under a point.
 */
#include "skin/SkinButton.h"

#include <cstring>

namespace zep {

char* SetSkinCaption(SkinButton& button, const char* text) {
    // At most 383 bytes are taken, which leaves room for the terminator in the 384-byte array; a
    // null text gives an empty caption.
    const size_t length = text ? strnlen(text, sizeof button.caption - 1) : 0;
    std::memcpy(button.caption, text ? text : "", length);
    button.caption[length] = '\0';
    return button.caption + length;
}

QWidget* HitTestSkinButtons(int x, int y, int* index, const SkinButton* buttons, int count) {
    *index = -1;
    QWidget* hit = nullptr;
    for (int i = 0; i < count; ++i) {
        const SkinButton& b = buttons[i];
        if (b.left <= x && x <= b.right && b.top <= y && y <= b.bottom) {
            *index = i;
            hit = b.placeholder;
        }
    }
    return hit;
}

} // namespace zep
