#include "app/CopyrightDialog.h"

#include "convert/mobile/MobileData.h"
#include "music/common/AppSettings.h"
#include "music/common/Cp932Text.h"

#include <QLineEdit>

namespace zep {

// The mark takes 10 bytes, so 245 + 10 = 255 fills the field exactly. Changing the mark means
// changing the box limit.
static_assert(kCopyrightBoxLimit + kZepUserMark.size() == kMobileTextLimit);

namespace {

constexpr int kTitleBox = 2143;
constexpr int kCopyrightBox = 2144;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string CopyrightBoxText(const MobileData& song) {
    if (song.copyright == kMobileDefaultCopyright)
        return std::string(AppSettings.UserNameText());
    return song.copyright;
}

void StoreCopyrightBoxes(MobileData& song, std::string_view title, std::string_view copyright) {
    song.title = Utf8PrefixForCp932(title, kMobileTextLimit);
    const std::string_view kept = Utf8PrefixForCp932(copyright, kCopyrightBoxLimit);
    // The name field is counted in UTF-8 bytes, which a Japanese name fills sooner.
    SetFixedText(AppSettings.UserName, Utf8Prefix(kept, sizeof AppSettings.UserName - 1));
    // Added after the cut, so even a full 245-byte text keeps the mark whole.
    song.copyright = std::string(kept) + std::string(kZepUserMark);
}

CopyrightDialog::CopyrightDialog(QWidget* parent) : SkinDialog(751, parent) {}

void CopyrightDialog::OnInitDialog() {
    InitOkOnlySkin(708, 346, 288, 230, "OK");
    if (!song)
        return;
    ControlAs<QLineEdit>(kTitleBox)->setText(FromUtf8(song->title));
    ControlAs<QLineEdit>(kCopyrightBox)->setText(FromUtf8(CopyrightBoxText(*song)));
}

void CopyrightDialog::OnOK() {
    if (song)
        StoreCopyrightBoxes(*song, ControlAs<QLineEdit>(kTitleBox)->text().toStdString(),
                            ControlAs<QLineEdit>(kCopyrightBox)->text().toStdString());
    SkinDialog::OnOK();
}

} // namespace zep
