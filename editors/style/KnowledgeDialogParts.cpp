/*
 * Dresses a dialog that has a single OK button, and lets two list widgets stand for a chord. The
 * lists are filled in table order, so a row number is already the choice that ChordFromChoice
 * turns into a code.
 */
#include "editors/style/KnowledgeDialogParts.h"

#include "editors/song/ChordEditChoice.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinDialog.h"

#include <QListWidget>

namespace zep {

namespace {
constexpr int kPageBackground = 272;
constexpr int kBackground = 2066;
constexpr int kOkPlaceholder = 2067;
constexpr int kPageWidth = 644;
constexpr int kPageHeight = 464;
// Last row of the type list, counted from kChordTypeChoices.
constexpr int kNoRootType = kChordTypeChoices - 1;
} // namespace

void InitKnowledgeDialogSkin(SkinDialog& dialog, SkinButton& ok) {
    dialog.InitSkin(&dialog, 1);
    const int captions[] = {0};
    dialog.SetCaptionList(1, captions);
    dialog.SetBackground(SkinBitmap(kPageBackground), dialog.Control(kBackground), kPageWidth, kPageHeight);
    InitWideSkinButton(ok, "OK", dialog.Control(kOkPlaceholder));
    MoveSkinButtons(1, &ok);
}

void FillChordPicker(QListWidget* roots, QListWidget* types) {
    for (const char* text : kChordRootTexts)
        roots->addItem(QString::fromUtf8(text));
    for (const char* text : kChordTypeTexts)
        types->addItem(QString::fromUtf8(text));
    roots->setCurrentRow(0);
    types->setCurrentRow(kNoRootType);
}

// With no row selected currentRow() is -1, which goes to ChordFromChoice unchanged.
ChordCode PickedChord(const QListWidget* roots, const QListWidget* types) {
    return ChordFromChoice(roots->currentRow(), types->currentRow()).code;
}

} // namespace zep
