#pragma once

#include "convert/ConversionUi.h"

namespace zep {

// The dialogs the conversions ask, shown on the interface thread (a batch run's worker waits for
// them) over the active window.
class AppConversionUi : public ConversionUi {
public:
    // The Voice Selection dialog is not in yet.
    bool HasVoiceSelection() const override { return false; }
    VoiceRange SelectVoices(const VoiceSelectionRequest& request) override;
    void EditCopyright(MobileData& song) override;
    void ShowMelodyMailText(const std::string& textPath) override;
};

// Makes the interface's dialogs the ones the conversions ask; Uninstall ends that at shut-down.
void InstallAppConversionUi();
void UninstallAppConversionUi();

} // namespace zep
