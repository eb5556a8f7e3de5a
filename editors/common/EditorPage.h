#pragma once

class QWidget;

namespace zep {

class SkinDialog;
struct SkinButton;

// A key of an editor page: where it lies (client pixels, both bounds inside), the placeholder it
// is drawn on and its bitmaps. A key on placeholder 0 is not there.
struct PageKey {
    int placeholder = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    int normalBitmap = 0, pressedBitmap = 0;
};

// The 644 x 464 editor pages: the page background on static 2049 and the wide OK key on 2050.
void InitEditorPage(SkinDialog& page, int buttonCount, SkinButton& ok);
// Puts a key of the page on its button.
void SetPageKey(const SkinDialog& page, SkinButton& button, const PageKey& key);

} // namespace zep
