#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace zep {

// 1 when AIFF and WAVE files can be rendered: the software synthesizer has a soundfont. Set at
// start-up by DetectAudioExport; the save dialog refuses the audio types while it is 0.
extern std::atomic<int32_t> AudioExportAvailable;
// The numbered message that says the audio types cannot be made: no soundfont.
inline constexpr int kAudioNotAvailableMessage = 1061;

// Looks for the soundfont as the software synthesizer would (the setting, else the system's) and
// sets AudioExportAvailable by what it finds.
void DetectAudioExport(const std::string& soundFontSetting);

// Start-up and shut-down of audio export: availability found once, cleared at the end.
void StartAudioExport(const std::string& soundFontSetting);
void StopAudioExport();

// The main panel's thread and what keeps it drawing while a render runs for it: the render then goes
// on its own thread and that thread waits, calling pump now and then. An empty pump ends the link.
void AssociateAudioExportPanel(std::function<void()> pump);

// Renders the Standard MIDI File into outputPath as AIFF (44,100 Hz, 16-bit stereo), with the
// bank-select mode of the compose MIDI type, the progress as stars on the display. The sound is
// written as it is made, so memory does not grow with the song. 1 when the file was written; 0 when
// it was not: without a message when StopRequestFlag asks the export to stop (a stop left from before
// the export is taken back first, unless the program is ending); otherwise after one message that says
// what failed: "moveファイルがありません。" for a file that is no MIDI file, the file that could not be
// written with why (a song too long for the file's 32-bit sizes is refused so before anything is
// written), 1061 when the soundfont is gone or cannot be loaded, "undefined error!" when the
// synthesizer itself failed. The old file at the output path stays until the new one is whole, and
// nothing of the new one is left by the time a message is shown.
// The path comes from the caller, since the conversion that keeps it stands above this folder.
int MidiToAiff(const std::string& smfPath, const std::string& outputPath);
// The same as WAVE into outputPath, by way of the same sound as AIFF in "temp.aiff" in the work
// folder, which is removed at every end of the export, written or not, before any message.
int MidiToWaveViaAiff(const std::string& smfPath, const std::string& workFolder,
                      const std::string& outputPath);

} // namespace zep
