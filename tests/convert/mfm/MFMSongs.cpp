/*
 * Turns rows of events into songs, writes songs as MFM files and reads such files back, so that
 * tests can compare bytes with rows. Writing keeps one order: the song is converted, long deltas
 * are split, then the image is serialized and copied out.
 */
#include "tests/convert/mfm/MFMSongs.h"

#include "support/HexBytes.h"
#include "tests/convert/mobile/MobileRows.h"

namespace zep::test {

MobileData MFMSongOf(const std::vector<std::pair<int, std::vector<TrackRow>>>& voices) {
    MobileData song;
    song.resolution = kMFMResolution;
    for (const auto& [channel, rows] : voices) {
        const int kind = channel == kDrumChannel ? kMobileChannelDrum : kMobileChannelMelody;
        song.AddChannel(channel, kind)->AssignFrom(VoiceOf(rows, channel, kind));
    }
    return song;
}

std::vector<uint8_t> MFMFileOf(const MobileData& song) {
    MFMData file;
    file.FromMobileData(song);
    file.SplitLongDeltas();
    file.Serialize();
    return {file.Image().begin(), file.Image().end()};
}

MobileData MFMSongRead(const std::vector<uint8_t>& bytes) {
    MFMData file;
    file.FromBytes(bytes);
    MobileData song;
    file.ToMobileData(song);
    return song;
}

std::string MFMTrackEvents(const std::vector<uint8_t>& file, int track) {
    // Bytes 12 and 13 hold, high byte first, the length of the chunks before the tracks: 00 23
    // puts track 0 35 bytes behind the header.
    size_t offset = kMFMHeaderSize + (size_t{file[12]} << 8 | file[13]);
    for (int k = 0;; ++k) {
        const size_t length = size_t{file[offset + 6]} << 8 | file[offset + 7];
        // The 4 bytes taken off are the end-of-track event. The walk stops only at the track asked
        // for, so the file must have it.
        if (k == track)
            return HexOf(std::span<const uint8_t>(file).subspan(offset + kMFMTrackHeaderSize, length - 4));
        offset += kMFMTrackHeaderSize + length;
    }
}

} // namespace zep::test
