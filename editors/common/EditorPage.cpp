/*
 * Gives the editor pages their common look and places their keys. InitEditorPage sets up the skin,
 * the background and the OK key for a page; SetPageKey then turns one key description into a
 * button.
 */
#include "editors/common/EditorPage.h"

#include "skin/SkinBitmaps.h"
#include "skin/SkinDialog.h"

namespace zep {

namespace {
constexpr int kPageBackground = 272;
constexpr int kBackgroundPlaceholder = 2049;
constexpr int kOkPlaceholder = 2050;
constexpr int kPageWidth = 644;
constexpr int kPageHeight = 464;
} // namespace

void InitEditorPage(SkinDialog& page, int buttonCount, SkinButton& ok) {
    page.InitSkin(&page, buttonCount);
    page.SetBackground(SkinBitmap(kPageBackground), page.Control(kBackgroundPlaceholder), kPageWidth,
                       kPageHeight);
    InitWideSkinButton(ok, "OK", page.Control(kOkPlaceholder));
}

// Both bitmaps and the placeholder are looked up by number at the time of the call, so a later
// change to the key needs another call. The button's other fields are left alone.
void SetPageKey(const SkinDialog& page, SkinButton& button, const PageKey& key) {
    button.left = key.left;
    button.right = key.right;
    button.top = key.top;
    button.bottom = key.bottom;
    button.placeholder = page.Control(key.placeholder);
    button.normalBitmap = SkinBitmap(key.normalBitmap);
    button.pressedBitmap = SkinBitmap(key.pressedBitmap);
}

} // namespace zep
