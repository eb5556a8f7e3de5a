#pragma once

#include "skin/SkinDialog.h"

#include <string>
#include <string_view>

namespace zep {

class MobileData;

// Appended to every copyright the dialog confirms.
inline constexpr std::string_view kZepUserMark = "(ZEP User)";
// The copyright box keeps what leaves room for the mark in the ringtone's text field.
inline constexpr size_t kCopyrightBoxLimit = 245;

// The copyright box's text for a song: the user's name stands in for the default copyright.
std::string CopyrightBoxText(const MobileData& song);
// What OK makes of the boxes: the title and the copyright cut to their fields in code page 932
// bytes, the copyright remembered as the user's name and marked.
void StoreCopyrightBoxes(MobileData& song, std::string_view title, std::string_view copyright);

// Title and copyright of the ringtone being written. The caller sets the song, runs the dialog and
// writes the file with the song's texts.
class CopyrightDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit CopyrightDialog(QWidget* parent = nullptr);

    // Not owned.
    MobileData* song = nullptr;

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

} // namespace zep
