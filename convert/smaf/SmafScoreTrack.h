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
class SmafReadNotices;

// The score-track format of four channels to a track, the one this class reads.
inline constexpr int kSmafHandyPhoneFormat = 0;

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
    // A read chunk. What is noticed goes to the file's notices, or, without them, is shown at once;
    // a format other than the four-channel one is refused there, and nothing more is read.
    explicit SmafScoreTrack(const SmafChunkData& chunk, SmafReadNotices* notices = nullptr);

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
