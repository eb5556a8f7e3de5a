/*
 * Lists the phone families in the order of PhoneFamilyTable, so the chosen row is the table index.
 * AskRingVoiceFamily runs the dialog and then reads chosenFamily, which accept and reject set
 * before the dialog closes.
 */
#include "app/CRingVoiceSelectionDlg.h"

#include "convert/wave/PhoneFamilyTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zep {

CRingVoiceSelectionDlg::CRingVoiceSelectionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ring Voice Format"));
    families_ = new QComboBox(this);
    families_->setObjectName(QStringLiteral("2065"));
    // The longest list of phones is shown whole, closed as well as open.
    families_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int i = 0; i < PhoneFamilyCount; ++i)
        families_->addItem(QString::fromUtf8(PhoneFamilyTable[static_cast<size_t>(i)].phones));
    // Row 0 is also the answer of a dismissed dialog, so OK on an untouched list gives the same 0
    // as Esc.
    families_->setCurrentIndex(0);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CRingVoiceSelectionDlg::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(families_);
    layout->addLayout(buttons);
    // Holds the dialog at its size hint: it follows the widest entry and the user cannot resize
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CRingVoiceSelectionDlg::accept() {
    chosenFamily = families_->currentIndex();
    QDialog::accept();
}

void CRingVoiceSelectionDlg::reject() {
    // Discards whatever row is selected in the list at that moment.
    chosenFamily = 0;
    QDialog::reject();
}

int AskRingVoiceFamily(QWidget* parent) {
    CRingVoiceSelectionDlg dialog(parent);
    dialog.exec();
    return dialog.chosenFamily;
}

} // namespace zep
