#pragma once

#include <cstdint>
#include <string>

namespace zep {

class MobileData;
class MultiMobileTrackData;

// What the Voice Selection dialog is given: the song to edit in place (for the track-list drivers
// also the same object as a many-voice song), and its limits.
struct VoiceSelectionRequest {
    MobileData* song = nullptr;
    MultiMobileTrackData* multiSong = nullptr;
    int fourVoiceModel = 0;
    int multiTrack = 0;
    int voiceLimit = 16;
};

// The chosen range in ticks, [startTick, endTick).
struct VoiceRange {
    int64_t startTick = 0;
    int64_t endTick = 0;
};

// The dialogs a conversion asks, kept behind this seam so that the core and its tests run without a
// window. The user interface installs one; without it, conversions choose automatically.
class ConversionUi {
public:
    virtual ~ConversionUi() = default;
    // False while the interface has no Voice Selection dialog: the voices are chosen automatically
    // and SelectVoices is not asked.
    virtual bool HasVoiceSelection() const { return true; }
    // Runs the Voice Selection dialog modally on the song; the dialog cannot cancel the conversion.
    virtual VoiceRange SelectVoices(const VoiceSelectionRequest& request) = 0;
    // The Copyright Information dialog on the song's title and copyright.
    virtual void EditCopyright(MobileData& song) = 0;
    // Shows the melody-mail text of the file at the path, to be copied.
    virtual void ShowMelodyMailText(const std::string& textPath) = 0;
};

// Null uninstalls. The interface must outlive every conversion it serves.
void InstallConversionUi(ConversionUi* ui);
ConversionUi* CurrentConversionUi();

} // namespace zep
