#pragma once

#include "convert/smaf/SmafChunkData.h"
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafSeekPhraseInfoChunk.h"
#include "convert/smaf/SmafSequenceDataChunk.h"
#include "convert/smaf/SmafSetupDataChunk.h"
#include "convert/smaf/SmafToneTables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace zep {

class MobileChanelData;
class MobileTrackData;

// "MTR" and a track number: the music of up to four channels with its setup data, seek & phrase info
// and sequence data, each of which may be absent.
class SmafScoreTrack : public SmafChunkData {
public:
    // For writing the track at the index of a file of the content type (4 or 16): only the first
    // track carries the file's tones, only a 16-voice track the seek & phrase info.
    SmafScoreTrack(int trackIndex, const MobileTrackData& list, std::span<const SmafTone> tones,
                   int contentType);
    // For writing four channels as one track, closed by an end of track; no setup data, no seek &
    // phrase info, the tag "MTR" and a blank.
    SmafScoreTrack(std::span<const MobileChanelData* const, kSmafTrackChannels> channels, int deltaTimebase,
                   int gateTimebase);
    // A read chunk; place is its position among the file's score tracks, from 0.
    SmafScoreTrack(const SmafChunkData& chunk, int place);

    // Writes the body: header, "MspI", "Mtsu", "Mtsq". 0 when it did not fit.
    int Write(int contentType);
    // Recounts deltas and gates in the timebase of the code, the rounding of each delta carried on.
    void ChangeTimebase(int code);

    int formatType = 0;
    int sequenceType = 0;
    int deltaTimebase = kSmafTimebase5Ms;
    int gateTimebase = kSmafTimebase5Ms;
    std::array<uint8_t, 2> channelStatus{};
    std::unique_ptr<SmafSeekPhraseInfoChunk> seekPhraseInfo;
    std::unique_ptr<SmafSetupDataChunk> setupData;
    std::unique_ptr<SmafSequenceDataChunk> sequenceData;

private:
    void SetChannelStatus(const MobileTrackData& list);
};

} // namespace zep
