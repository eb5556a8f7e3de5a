/*
 * Runs a chooser whose input and result both travel through the global ListChoiceRequest:
 * OnInitDialog reads it and OnOK writes the selections back. The mode has to be set before the
 * dialog initialises. Because the request is shared, one dialog's result must be read before the
 * next request is filled.
 */
#include "skin/ListChoiceDialog.h"

#include "skin/ChooserSupport.h"

#include <QComboBox>

namespace zep {

ListChoiceParameters ListChoiceRequest;

ListChoiceDialog::ListChoiceDialog(QWidget* parent) : SkinDialog(298, parent) {}

void ListChoiceDialog::OnInitDialog() {
    const ListChoiceParameters& request = ListChoiceRequest;
    setWindowTitle(QString::fromUtf8(request.windowTitle ? request.windowTitle : ""));
    InitOkOnlySkin(394, 346, 144, 96, "OK");

    auto* upper = ControlAs<QComboBox>(2064);
    auto* lower = ControlAs<QComboBox>(2065);
    FillChoiceList(upper, request.upperTexts, request.upperCount);
    SelectChoice(upper, request.upperChoice);
    PlaceChoiceList(upper, upper, 45, 50);
    if (mode != 2) {
        lower->hide();
        return;
    }
    FillChoiceList(lower, request.lowerTexts, request.lowerCount);
    // Without an item data array each entry carries its own position, so OnOK can read currentData
    // either way.
    for (int i = 0; i < lower->count(); ++i)
        lower->setItemData(i, request.lowerItemData ? request.lowerItemData[i] : i);
    SelectChoice(lower, request.lowerChoice);
    PlaceChoiceList(lower, upper, 45, 90);
}

void ListChoiceDialog::OnOK() {
    ListChoiceRequest.upperChoice = ControlAs<QComboBox>(2064)->currentIndex();
    // Outside mode 2 the lower list was never filled, so lowerChoice keeps the caller's value.
    if (mode == 2) {
        const auto* lower = ControlAs<QComboBox>(2065);
        ListChoiceRequest.lowerChoice = lower->currentIndex() < 0 ? -1 : lower->currentData().toInt();
    }
    SkinDialog::OnOK();
}

} // namespace zep
