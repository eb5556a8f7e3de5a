/*
 * Small helpers that fill, select in and place the combo boxes of chooser dialogs, and do nothing
 * when the list is null.
 */
#include "skin/ChooserSupport.h"

#include <QComboBox>

namespace zep {

void FillChoiceList(QComboBox* list, const char* const* texts, int count) {
    if (!list)
        return;
    list->clear();
    if (!texts)
        return;
    // A null text still adds an empty entry, so list positions stay equal to the indexes in the
    // caller's tables.
    for (int i = 0; i < count; ++i)
        list->addItem(QString::fromUtf8(texts[i] ? texts[i] : ""));
}

void SelectChoice(QComboBox* list, int position) {
    if (list)
        list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

void PlaceChoiceList(QComboBox* list, const QComboBox* first, int x, int y) {
    if (!list || !first)
        return;
    list->setGeometry(x, y, first->width(), first->height());
}

} // namespace zep
