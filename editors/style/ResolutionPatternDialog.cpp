/*
 * Collects the chords of a new cadence: each press of the add button reads the two lists, appends
 * the chord to KnowledgeBase.nextCadence and shows its name in the next label. The chords enter
 * that shared row at once, without waiting for OK. added_ counts the filled labels and has to
 * match the length of the row, so opening resets both.
 */
#include "editors/style/ResolutionPatternDialog.h"

#include "editors/style/KnowledgeBaseModel.h"
#include "editors/style/KnowledgeDialogParts.h"
#include "music/theory/ChordNames.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace zep {

namespace {
constexpr int kTemplateId = 221;
constexpr int kRoots = 1880, kTypes = 1482, kAdd = 1881, kFirstChordStatic = 1882;
// The eight places show even while empty.
const char* const kChordStaticStyle =
    "QLabel { background: #060907; color: #c8f0b0; border: 1px solid #3f7a26; padding-left: 6px; }";
} // namespace

ResolutionPatternDialog::ResolutionPatternDialog(QWidget* parent) : SkinDialog(kTemplateId, parent) {
    connect(ControlAs<QPushButton>(kAdd), &QPushButton::clicked, this, [this] { AddPickedChord(); });
}

QListWidget* ResolutionPatternDialog::Roots() const {
    return ControlAs<QListWidget>(kRoots);
}
QListWidget* ResolutionPatternDialog::Types() const {
    return ControlAs<QListWidget>(kTypes);
}
// The labels have consecutive ids, so chord 3 is control 1885; an index outside the row gives
// null.
QLabel* ResolutionPatternDialog::ChordStatic(int i) const {
    return i >= 0 && i < static_cast<int>(kCadenceChordLimit) ? ControlAs<QLabel>(kFirstChordStatic + i)
                                                              : nullptr;
}

void ResolutionPatternDialog::OnInitDialog() {
    InitKnowledgeDialogSkin(*this, buttons[0]);
    FillChordPicker(Roots(), Types());
    for (int i = 0; i < static_cast<int>(kCadenceChordLimit); ++i)
        ChordStatic(i)->setStyleSheet(QString::fromLatin1(kChordStaticStyle));
    added_ = 0;
    // Chords from an earlier opening would otherwise stay in front of the new ones while the
    // labels start again at the first place.
    KnowledgeBase.nextCadence.clear();
}

void ResolutionPatternDialog::AddPickedChord() {
    // A press with all places filled is ignored; going on would ask ChordStatic for a label past
    // the last and use the null it returns.
    if (added_ >= static_cast<int>(kCadenceChordLimit))
        return;
    const ChordCode chord = PickedChord(Roots(), Types());
    KnowledgeBase.nextCadence.push_back(chord);
    ChordStatic(added_)->setText(QString::fromStdString(ChordCodeName(chord)));
    ++added_;
}

} // namespace zep
