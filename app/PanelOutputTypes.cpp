#include "app/PanelOutputTypes.h"

#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "music/AppFlags.h"
#include "music/AppSettings.h"
#include "music/Messages.h"

namespace zep {

// TODO(merge): the filter comes from the output-type table and the choice goes through
// SelectOutputTypeByFilterIndex; until then only the Standard MIDI File row is offered.

std::string SaveDialogFilter() {
    return "midi files|*.mid|";
}

int SelectSaveDialogOutputType(int filterIndex) {
    if (filterIndex == 1) {
        const int32_t type = ComposeMidiType.load();
        OutputType = IsSmfOutputType(type) ? type : kOutputSmfGm;
        return 1;
    }
    ShowPlainMessage("Only Standard MIDI Files can be written in this version.");
    return 0;
}

int ConvertSongFileFromPanel(const std::string& smfPath) {
    return ConvertToOutputType(smfPath, LoadSetting(AppSettings.AdjustVoice));
}

} // namespace zep
