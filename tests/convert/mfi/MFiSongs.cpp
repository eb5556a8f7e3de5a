/*
 * Turns short row lists and hex text into the songs, chunks and whole files that the MFi tests
 * feed in, and turns encoded tracks back into hex for comparison. InfoChunk returns hex because
 * FileBytes takes its info part as hex, while TrackChunk returns bytes that FileBytes appends as
 * they are. Lengths are written high byte first. The event bytes are not interpreted here, so a
 * test can also pass unknown statuses.
 */
#include "tests/convert/mfi/MFiSongs.h"

#include "tests/convert/mobile/MobileRows.h"


namespace zep::test {

MobileData MobileSongOf(const std::vector<std::vector<TrackRow>>& voices, const std::vector<int>& kinds) {
    MobileData song;
    song.resolution = 96;
    for (size_t i = 0; i < voices.size(); ++i) {
        // A kinds list shorter than the voices is allowed; voices past its end become melody.
        int kind = i < kinds.size() ? kinds[i] : kMobileChannelMelody;
        song.AddChannel(static_cast<int>(i), kind)->AssignFrom(VoiceOf(voices[i], static_cast<int>(i), kind));
    }
    return song;
}

MultiMobileTrackData MultiSongOf(const std::vector<std::vector<TrackRow>>& voices,
                                 const std::vector<int>& channels, const std::vector<int>& kinds) {
    MultiMobileTrackData song;
    song.resolution = 96;
    for (size_t i = 0; i < voices.size(); ++i) {
        int kind = i < kinds.size() ? kinds[i] : kMobileChannelMelody;
        // Unlike kinds, channels has no fallback, so it needs at least one entry for each voice.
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
    // The last 4 bytes are the closing 00 FF DF 00. The image is taken after Encode, so it shows
    // the current events.
    return HexOf(image.subspan(kMFiTrackHeaderSize, image.size() - kMFiTrackHeaderSize - 4));
}

std::vector<uint8_t> TrackChunk(const std::string& eventsHex) {
    std::vector<uint8_t> events = HexBytes(eventsHex);
    // The length counts the event bytes only. Its upper two bytes are fixed at 0, so the events
    // must stay below 65,536 bytes.
    std::vector<uint8_t> chunk = {'t',
                                  'r',
                                  'a',
                                  'c',
                                  0,
                                  0,
                                  static_cast<uint8_t>(events.size() >> 8),
                                  static_cast<uint8_t>(events.size() & 0xFF)};
    chunk.insert(chunk.end(), events.begin(), events.end());
    return chunk;
}

std::vector<uint8_t> FileBytes(const std::string& magic, int trackCountByte, const std::string& infoHex,
                               const std::vector<std::vector<uint8_t>>& trackChunks) {
    std::vector<uint8_t> info = HexBytes(infoHex);
    // The header length covers the three bytes after it plus the info chunks: a 10-byte info chunk
    // gives 13, written 00 0D.
    std::vector<uint8_t> rest = {static_cast<uint8_t>((info.size() + 3) >> 8),
                                 static_cast<uint8_t>((info.size() + 3) & 0xFF), 2, 1,
                                 static_cast<uint8_t>(trackCountByte)};
    rest.insert(rest.end(), info.begin(), info.end());
    for (const std::vector<uint8_t>& chunk : trackChunks)
        rest.insert(rest.end(), chunk.begin(), chunk.end());
    std::vector<uint8_t> file(magic.begin(), magic.end());
    // This length includes the two-byte header length, so rest must be complete before it is
    // measured.
    const size_t n = rest.size();
    file.insert(file.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                             static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

std::string InfoChunk(const std::string& tag, const std::string& data) {
    // "vers" with "0200" gives 76 65 72 73 00 04 30 32 30 30.
    std::string bytes = tag;
    bytes.push_back(static_cast<char>(data.size() >> 8));
    bytes.push_back(static_cast<char>(data.size() & 0xFF));
    bytes += data;
    return HexOf(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace zep::test
