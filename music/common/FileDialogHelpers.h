#pragma once

#include <string>

namespace zep {

// An open dialog with the default extension ("mid") and filter ("midi files|*.mid|"). 1 with the
// chosen path stored, 0 when cancelled (a dialog error is not shown).
int AskOpenFileName(const std::string& defaultExtension, const std::string& filter, std::string& path);

// The folder browser, starting at the initial folder when one is given. 1 with the chosen folder
// stored, 2 when cancelled (the folder keeps its text).
int BrowseForFolder(const std::string& initialFolder, std::string& folder, const std::string& title);

} // namespace zep
