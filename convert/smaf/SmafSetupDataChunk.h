#pragma once

#include "convert/smaf/SmafChunkData.h"
#include "convert/smaf/SmafToneTables.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zep {

// A file's tone list and a score track's setup data hold at most this many tones.
inline constexpr int kSmafMaxTones = 32;
// A 4-voice file's setup data carry at most this many.
inline constexpr int kSmaf4VoiceTones = 4;
inline constexpr int kSmafContent4Voice = 4;
inline constexpr int kSmafContent16Voice = 16;

// "Mtsu": the tones of a file as exclusive messages FF F0, length, data, F7.
class SmafSetupDataChunk : public SmafChunkData {
public:
    // The messages of the tones for the content type: 16 the 21-byte 16-voice ones, any other the
    // 22-byte 4-voice ones behind the 4-voice prefix. No tone, or more than a 4-voice file holds,
    // shows the tone message.
    SmafSetupDataChunk(std::span<const SmafTone> tones, int contentType);
    // The prefix and tones of a read body; what is noticed goes to the file's notices, or, without
    // them, is shown at once.
    explicit SmafSetupDataChunk(const SmafChunkData& chunk, SmafReadNotices* notices = nullptr);

    // Writes the body for the content type: 4 the prefix and the tones, 16 the tones. 0 for another.
    int Write(int contentType);

    int toneLength = 0;
    std::vector<std::vector<uint8_t>> tones;
    std::vector<uint8_t> prefix;

private:
    void Read(SmafReadNotices& notices);
};

} // namespace zep
