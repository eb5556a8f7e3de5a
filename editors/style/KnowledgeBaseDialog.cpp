/*
 * Puts the two tables of KnowledgeBaseModel on screen and passes the user's edits to it. Both
 * lists run through the same methods, with a KnowledgeList value choosing the controls and the
 * table. The model is changed first and the list widget follows only on success, which keeps row i
 * of a widget on entry i of its table. Edits stay in memory until OnOK has the model write them.
 */
#include "editors/style/KnowledgeBaseDialog.h"

#include "editors/style/ChordAdditionDialog.h"
#include "editors/style/KnowledgeDialogParts.h"
#include "editors/style/ResolutionPatternDialog.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>

namespace zep {

namespace {

constexpr int kTemplateId = 217;
struct ListControls {
    int file, add, remove, list;
};
// Indexed by the value of KnowledgeList, so the transitions' controls come first.
constexpr ListControls kControls[2] = {{1856, 1859, 1860, 1863}, {1857, 1861, 1862, 1858}};

const ListControls& ControlsOf(KnowledgeList list) {
    return kControls[static_cast<int>(list)];
}

// Both lists are black with pale green text; the transition lines line up in a fixed-pitch font.
const char* const kListStyle = "QListWidget { background: black; color: rgb(127, 255, 127); "
                               "selection-background-color: #3f7a26; selection-color: #f0ffe0; }";

} // namespace

KnowledgeBaseDialog::KnowledgeBaseDialog(QWidget* parent) : SkinDialog(kTemplateId, parent) {
    for (KnowledgeList list : {KnowledgeList::Transitions, KnowledgeList::Cadences}) {
        // The lambdas copy the list value, since the loop variable is gone by the time a button is
        // clicked.
        connect(FileButton(list), &QPushButton::clicked, this, [this, list] { ChooseFile(list); });
        connect(AddButton(list), &QPushButton::clicked, this, [this, list] { Add(list); });
        connect(DeleteButton(list), &QPushButton::clicked, this, [this, list] { DeleteSelected(list); });
    }
}

QListWidget* KnowledgeBaseDialog::List(KnowledgeList list) const {
    return ControlAs<QListWidget>(ControlsOf(list).list);
}
QPushButton* KnowledgeBaseDialog::FileButton(KnowledgeList list) const {
    return ControlAs<QPushButton>(ControlsOf(list).file);
}
QPushButton* KnowledgeBaseDialog::AddButton(KnowledgeList list) const {
    return ControlAs<QPushButton>(ControlsOf(list).add);
}
QPushButton* KnowledgeBaseDialog::DeleteButton(KnowledgeList list) const {
    return ControlAs<QPushButton>(ControlsOf(list).remove);
}

void KnowledgeBaseDialog::OnInitDialog() {
    InitKnowledgeDialogSkin(*this, buttons[0]);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (KnowledgeList list : {KnowledgeList::Transitions, KnowledgeList::Cadences}) {
        List(list)->setStyleSheet(QString::fromLatin1(kListStyle));
        List(list)->setFont(fixed);
    }
    List(KnowledgeList::Cadences)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Has to run before ShowList, which takes lines, path and button states from the model.
    model_.Load();
    ShowList(KnowledgeList::Transitions);
    ShowList(KnowledgeList::Cadences);
}

void KnowledgeBaseDialog::ShowList(KnowledgeList list) {
    QListWidget* lines = List(list);
    lines->clear();
    for (const std::string& line : model_.Lines(list))
        lines->addItem(QString::fromStdString(line));
    const KnowledgeFileState& file = model_.File(list);
    FileButton(list)->setText(QString::fromStdString(model_.EditedPath(list).string()));
    FileButton(list)->setToolTip(FileButton(list)->text());
    // A list whose file is there but could not be read is never written, so it takes no edits either.
    AddButton(list)->setEnabled(file.loaded);
    DeleteButton(list)->setEnabled(file.loaded);
}

void KnowledgeBaseDialog::ChooseFile(KnowledgeList list) {
    if (model_.ChooseFile(list))
        ShowList(list);
}

void KnowledgeBaseDialog::Add(KnowledgeList list) {
    // Both tests run before the builder opens, so the user does not make an entry that has no
    // chance of being added. CanAdd refuses silently, HasRoomToAdd with a message.
    if (!model_.CanAdd(list) || !model_.HasRoomToAdd(list))
        return;
    if (list == KnowledgeList::Transitions) {
        ChordAdditionDialog builder(this);
        // The builder leaves its result in the global AddedTransition, which is read only after it
        // was accepted.
        if (builder.exec() != QDialog::Accepted || !model_.AddTransition(AddedTransition))
            return;
    } else {
        ResolutionPatternDialog builder(this);
        if (builder.exec() != QDialog::Accepted) {
            // The builder fills this shared row, so a cancelled one is emptied here; otherwise its
            // chords would still be there for the next cadence. AddCadence empties the row itself.
            KnowledgeBase.nextCadence.clear();
            return;
        }
        if (!model_.AddCadence())
            return;
    }
    // The model appends, so the last line is the new entry and the other rows keep their places.
    List(list)->addItem(QString::fromStdString(model_.Lines(list).back()));
}

void KnowledgeBaseDialog::DeleteSelected(KnowledgeList list) {
    QListWidget* lines = List(list);
    const QList<QListWidgetItem*> selected = lines->selectedItems();
    if (selected.isEmpty())
        return;
    // The row serves directly as the index into the table. Only the first selected item is
    // deleted.
    const int row = lines->row(selected.front());
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (model_.Delete(list, row))
        delete lines->takeItem(row);
}

void KnowledgeBaseDialog::OnOK() {
    // Save shows its own messages and returns nothing, so a file that could not be written does
    // not hold up OK.
    model_.Save();
    SkinDialog::OnOK();
}

} // namespace zep
