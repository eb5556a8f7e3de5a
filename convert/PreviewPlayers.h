#pragma once

#include "convert/mfi/MFiModel.h"
#include "music/playback/PreviewEnd.h"
#include "music/playback/PreviewSlot.h"

#include <memory>
#include <string>

namespace zep {

class MobileData;
class MultiMobileTrackData;
class SmafFileLoader;
class WavePlayer;

// The ringtone previews of the panel's Play: each reads the written file back with its format's
// reader and plays what the phone would get. The song being played lies in a slot; the end of its
// playback or a stop takes it from there, and only the one that took it lets it go.

// The MFi/PMD, MFM, four-channel SMAF and MA1 previews.
extern PreviewSlot<MobileData> MobilePreviewSong;
// The 16/32/64-voice MFi and single-track SMAF previews.
extern PreviewSlot<MultiMobileTrackData> MultiMobilePreviewSong;

// The text of the display's detail line for a file that is missing or empty.
inline constexpr char kConvertFileFirst[] = "Convert file first.";

// Each returns 1 when the preview plays (PlayingFlag 1 until it ends), 0 when nothing plays, after
// the message or the display's note of why. The notice is called on the playback's thread when the
// preview ends by itself.
int PreviewMfiFile(const std::string& path, MFiModel model, PreviewEndNotice onEnd);
int PreviewMfi16VoiceFile(const std::string& path, MFiModel model, PreviewEndNotice onEnd);
int PreviewMfmFile(const std::string& path, PreviewEndNotice onEnd);
// Picks the four-channel or the single-track preview by what the loader found.
int PreviewSmafFile(const std::string& path, PreviewEndNotice onEnd);
int PreviewSmafData(SmafFileLoader& loader, PreviewEndNotice onEnd);
int PreviewSmafSingleTrack(SmafFileLoader& loader, PreviewEndNotice onEnd);
// The MA1 file's own preview, played from the mobile slot.
int PreviewMa1InSlot(const std::string& path, PreviewEndNotice onEnd);

// Stops the WAVE file when it plays, else plays it once; PlayingFlag stays as it is. 1 when it
// started.
int ToggleWavePreview(WavePlayer& player, const std::string& path);

// The end callbacks of the two slots (FinishSlotPreview).
int OnMobilePreviewFinished(const std::weak_ptr<MobileData>& song, const PreviewEndNotice& onEnd);
int OnMultiMobilePreviewFinished(const std::weak_ptr<MultiMobileTrackData>& song,
                                 const PreviewEndNotice& onEnd);

// Stops a running ringtone preview: waits for the player to stop, clears PlayingFlag and lets go of
// whatever song either slot still holds. False when neither held one (the preview had ended).
bool StopRingtonePreview();

} // namespace zep
