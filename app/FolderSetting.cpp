/*
 * Turns a folder picked in the browser into the form the settings keep, leaving the field alone
 * when nothing usable was chosen.
 */
#include "app/FolderSetting.h"

#include "music/common/FileDialogHelpers.h"
#include "music/common/FixedText.h"
#include "music/common/Messages.h"

namespace zep {

bool StoreFolderSetting(char (&field)[256], const std::string& chosen) {
    if (chosen.empty())
        return false;
    std::string folder = chosen;
    if (folder.back() != '/')
        folder += '/';
    // One byte is left for the closing zero: 254 bytes plus the added slash make 255 and fit,
    // while 255 plus the slash make 256 and are refused.
    if (folder.size() >= sizeof field) {
        ShowMessage("This folder cannot be used: its path is longer than " +
                    std::to_string(sizeof field - 2) + " bytes, too long for the folder settings.\n\n" +
                    chosen);
        return false;
    }
    SetFixedText(field, folder);
    return true;
}

bool ChooseSettingFolder(QWidget*, char (&field)[256]) {
    std::string chosen;
    if (BrowseForFolder(std::string(FixedTextView(field)), chosen, "Select a Folder!") != 1)
        return false;
    return StoreFolderSetting(field, chosen);
}

} // namespace zep
