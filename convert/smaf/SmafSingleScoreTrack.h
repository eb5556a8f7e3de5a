#pragma once

#include "convert/smaf/SmafChunkData.h"
#include "convert/smaf/SmafSeekPhraseInfoChunk.h"
#include "convert/smaf/SmafSingleTrackSequence.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zep {

class SmafReadNotices;

// The score-track format of 16 channels in MIDI-like events, uncompressed, the one this class reads.
inline constexpr int kSmafMobileStandardFormat = 2;
inline constexpr int kSmafContentSingleVodafone = 32;
inline constexpr int kSmafContentSingleAu = 33;
inline constexpr char kSmafRateThinned[] = "転送レートが高いため間引きを行いました。";

// The exclusive each song of the content type starts with (9 bytes), and its setup messages; empty
// for a content type without them.
std::vector<uint8_t> SmafSingleTrackExclusive(int contentType);
std::vector<uint8_t> SmafSingleTrackSetup(int contentType);

// "MTR" and the byte 5: all 16 channels in one sequence, with its setup messages, seek & phrase
// info and the transfer-rate check that thins notes until the rate fits.
class SmafSingleScoreTrack : public SmafChunkData {
public:
    // A read chunk whose notices go to the file's: a format other than the 16-channel one is refused
    // there, and nothing more is read.
    SmafSingleScoreTrack(const SmafChunkData& chunk, SmafReadNotices* notices);
    // For writing the sequence of the content type. Clears the rate warning's once flag.
    SmafSingleScoreTrack(const MobileTrackData& sequence, int contentType);
    // A read chunk; the messages name what is missing.
    explicit SmafSingleScoreTrack(const SmafChunkData& chunk);
    // The body with the rate check; the content type decides the seek & phrase info. 0 when the
    // sequence does not fit the chunk.
    int Write(int contentType);

    int formatType = 2;
    int sequenceType = 0;
    int deltaTimebase = 3;
    int gateTimebase = 3;
    std::array<uint8_t, 16> channelStatus{};
    std::vector<uint8_t> setupData;
    std::unique_ptr<SmafSeekPhraseInfoChunk> seekPhraseInfo;
    SmafSingleTrackSequence sequence;
};

} // namespace zep
