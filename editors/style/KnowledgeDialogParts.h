#pragma once

class QListWidget;

namespace zep {

class SkinDialog;
struct ChordCode;
struct SkinButton;

// The skin of the knowledge-base dialogs: the page background on 2066 and the wide OK, button 0, on
// 2067.
void InitKnowledgeDialogSkin(SkinDialog& dialog, SkinButton& ok);

// Fills a root list and a chord-type list and selects C and "---".
void FillChordPicker(QListWidget* roots, QListWidget* types);
// The chord the two lists select.
ChordCode PickedChord(const QListWidget* roots, const QListWidget* types);

} // namespace zep
