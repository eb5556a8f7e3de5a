/*
 * Starts and stops the preview of a written file, with the format's row choosing the reader. The
 * end notice is handed on to the player, except for WAVE files, whose preview takes none.
 */
#include "convert/PreviewOutputFile.h"

#include "convert/OutputFormats.h"
#include "convert/OutputType.h"
#include "convert/PreviewPlayers.h"
#include "music/common/Messages.h"
#include "music/playback/PartListen.h"
#include "music/playback/SmfPreview.h"

namespace zep {

int PreviewOutputFile(int32_t type, const std::string& path, WavePlayer& wavePlayer, PreviewEndNotice onEnd) {
    const OutputFormat* format = FindOutputFormat(type);
    // A format with a reader that Play does not sound is said so.
    if (format && format->reader != OutputReader::None && !format->played) {
        ShowNumberedError(1082);
        return 0;
    }
    const MFiModel model = format ? format->readerModel : 0;
    // An unknown type is treated like a row without a reader, so both end at the message below the
    // switch.
    switch (format ? format->reader : OutputReader::None) {
    case OutputReader::Smf:
        return PreviewSmfFile(path, std::move(onEnd));
    case OutputReader::Mfi:
        return PreviewMfiFile(path, model, std::move(onEnd));
    case OutputReader::Mfi16Voice:
        return PreviewMfi16VoiceFile(path, model, std::move(onEnd));
    case OutputReader::Smaf:
        return PreviewSmafFile(path, std::move(onEnd));
    case OutputReader::Ma1:
        return PreviewMa1InSlot(path, std::move(onEnd));
    case OutputReader::Mfm:
        return PreviewMfmFile(path, std::move(onEnd));
    case OutputReader::Wave:
        return ToggleWavePreview(wavePlayer, path);
    case OutputReader::None:
        break;
    }
    ShowNumberedError(0);
    return 0;
}

void StopOutputPreview(int32_t type) {
    // A slot that holds a song is stopped whatever the type has become meanwhile.
    const bool smf = IsSmfOutputType(type);
    // The type may have changed since Play, so the slots count as well. If the type is now a MIDI
    // one while a ringtone still lies in its slot, both stops run.
    if (smf || SmfPreviewSong.IsSet())
        StopSmfPreview();
    if (!smf || MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet())
        StopRingtonePreview();
}

} // namespace zep
