/*
 * Shows a fixed-size text in an edit box and, on OK, stores it back cut to the longest name in
 * UTF-8 bytes.
 */
#include "skin/TuneNameDialog.h"

#include "music/common/FixedText.h"

#include <QLineEdit>

namespace zep {

TuneNameDialog::TuneNameDialog(QWidget* parent) : SkinDialog(705, parent) {}

void TuneNameDialog::OnInitDialog() {
    InitOkOnlySkin(394, 346, 144, 96, "OK");
    const std::string_view shown = FixedTextView(text);
    ControlAs<QLineEdit>(2090)->setText(
        QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
}

void TuneNameDialog::OnOK() {
    // Cut between characters, never inside one.
    QString name = ControlAs<QLineEdit>(2090)->text();
    QByteArray bytes = name.toUtf8();
    while (bytes.size() > kLongestName) {
        // A character outside the basic plane is two UTF-16 units, so both go together: 18 letters
        // and an emoji make 22 bytes and are cut to 18.
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
        bytes = name.toUtf8();
    }
    SetFixedText(text, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    SkinDialog::OnOK();
}

void EditTuneNameText(QWidget* parent, char (&field)[256]) {
    TuneNameDialog dialog(parent);
    SetFixedText(dialog.text, FixedTextView(field));
    dialog.exec();
    // The result of exec is not needed: unless OnOK ran, text still holds the copy made above.
    SetFixedText(field, FixedTextView(dialog.text));
}

} // namespace zep
