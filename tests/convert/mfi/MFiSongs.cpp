#include "tests/convert/mfi/MFiSongs.h"

#include "tests/convert/mobile/MobileRows.h"

#include <cstdio>

namespace zep::test {

std::vector<uint8_t> HexBytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : hex) {
        if (c == ' ' || c == '\n')
            continue;
        digits.push_back(c);
        if (digits.size() == 2) {
            bytes.push_back(static_cast<uint8_t>(std::stoi(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return bytes;
}

std::string HexOf(std::span<const uint8_t> bytes) {
    std::string hex;
    char pair[4];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        if (!hex.empty())
            hex += ' ';
        hex += pair;
    }
    return hex;
}

MobileData MobileSongOf(const std::vector<std::vector<TrackRow>>& voices, const std::vector<int>& kinds) {
    MobileData song;
    song.resolution = 96;
    for (size_t i = 0; i < voices.size(); ++i) {
        int kind = i < kinds.size() ? kinds[i] : kMobileChannelMelody;
        song.AddChannel(static_cast<int>(i), kind)->AssignFrom(VoiceOf(voices[i], static_cast<int>(i), kind));
    }
    return song;
}

MultiMobileTrackData MultiSongOf(const std::vector<std::vector<TrackRow>>& voices, const std::vector<int>& channels,
                                 const std::vector<int>& kinds) {
    MultiMobileTrackData song;
    song.resolution = 96;
    for (size_t i = 0; i < voices.size(); ++i) {
        int kind = i < kinds.size() ? kinds[i] : kMobileChannelMelody;
        song.AddChannel(channels[i], kind)->AssignFrom(VoiceOf(voices[i], channels[i], kind));
    }
    return song;
}

MobileData ReferenceSong() {
    return MobileSongOf({{MobileMetaRow(0, kMobileTempo, 500000), MobileMetaRow(0, kMobileKindMark, 0),
                    MobileMetaRow(0, kMobileProgramChange, 0), MobileMetaRow(0, kMobileVolume, 100),
                    MobileNoteRow(0, 60, 100, 96), MobileMetaRow(96, kMobileEndOfTrack, 0)}});
}

std::string EncodedEvents(MFiTrack& track) {
    track.Encode();
    std::span<const uint8_t> image = track.Image();
    return HexOf(image.subspan(kMFiTrackHeaderSize, image.size() - kMFiTrackHeaderSize - 4));
}

std::vector<uint8_t> TrackChunk(const std::string& eventsHex) {
    std::vector<uint8_t> events = HexBytes(eventsHex);
    std::vector<uint8_t> chunk = {'t', 'r', 'a', 'c', 0, 0, static_cast<uint8_t>(events.size() >> 8),
                                  static_cast<uint8_t>(events.size() & 0xFF)};
    chunk.insert(chunk.end(), events.begin(), events.end());
    return chunk;
}

} // namespace zep::test
