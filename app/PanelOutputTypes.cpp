/*
 * Passes the panel's save-dialog and conversion requests to the output-type code.
 */
#include "app/PanelOutputTypes.h"

#include "convert/OutputConversion.h"
#include "convert/OutputType.h"

namespace zep {

std::string SaveDialogFilter() {
    std::string filter;
    // Rows are joined in index order from 1, the same count SelectSaveDialogOutputType takes.
    for (int index = 1; index <= kSaveDialogTypeCount; ++index) {
        std::string row;
        OutputTypeFilterText(SaveDialogOutputType(index), row);
        filter += row;
    }
    return filter;
}

int SelectSaveDialogOutputType(int filterIndex) {
    return SelectOutputTypeByFilterIndex(filterIndex);
}

int ConvertSongFileFromPanel(const std::string& smfPath) {
    return ConvertSongFile(smfPath);
}

} // namespace zep
