#pragma once

class QComboBox;

namespace zep {

// Fills a chooser's list with the caller's texts; a missing table or a negative count gives none.
void FillChoiceList(QComboBox* list, const char* const* texts, int count);
// Selects a position, or nothing when the position is not in the list.
void SelectChoice(QComboBox* list, int position);
// Moves a list to x, y at the size of the dialog's first list.
void PlaceChoiceList(QComboBox* list, const QComboBox* first, int x, int y);

} // namespace zep
