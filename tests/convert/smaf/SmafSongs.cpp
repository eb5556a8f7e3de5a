/*
 * Builds the songs and file images that the SMAF tests feed to the converters. Voices made by
 * MelodyVoice are gathered by SongOfVoices, and SmafFileOf runs such a song through the real
 * writer; SmafChunk, Joined and SmafFileOfChunks instead assemble a file by hand, from the inner
 * chunks outwards.
 */
#include "tests/convert/smaf/SmafSongs.h"

#include "convert/smaf/SmafCrc16.h"

namespace zep::test {

MobileData SongOfVoices(const std::vector<MobileChanelData>& voices, const std::string& title) {
    MobileData song;
    song.resolution = kSmafResolution;
    song.title = title;
    for (const MobileChanelData& voice : voices)
        song.AddChannel(voice.index, voice.kind)->AssignFrom(voice);
    return song;
}

MobileChanelData MelodyVoice(int program, const std::vector<TrackRow>& notes) {
    std::vector<TrackRow> rows = {MobileMetaRow(0, kMobileKindMark, 0),
                                  MobileMetaRow(0, kMobileProgramChange, program),
                                  MobileMetaRow(0, kMobileVolume, 100)};
    rows.insert(rows.end(), notes.begin(), notes.end());
    // The end follows the last start, not its gate: a last note at 96 lasting 1200 still gets its
    // end at 192. Notes must come in tick order; with none, the end is at 0.
    rows.push_back(MobileMetaRow(notes.empty() ? 0 : notes.back().tick + 96, kMobileEndOfTrack, 0));
    return VoiceOf(rows);
}

std::vector<uint8_t> SmafFileOf(const MobileData& song, int contentType) {
    SmafData smaf;
    smaf.FromMobileData(song, contentType);
    smaf.Serialize(contentType);
    return ImageOf(smaf);
}

std::vector<uint8_t> ImageOf(const SmafData& smaf) {
    // Only the first image.size bytes belong to the file, so the length of the buffer is not used.
    return {smaf.image.bytes.begin(), smaf.image.bytes.begin() + smaf.image.size};
}

namespace {

void PutBe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

} // namespace

std::vector<uint8_t> SmafChunk(const std::string& letters, uint8_t last, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> chunk(letters.begin(), letters.end());
    chunk.push_back(last);
    // Makes room for the size field, which counts the body without these 8 header bytes.
    chunk.resize(8);
    PutBe32(chunk, 4, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<uint8_t> SmafFileOfChunks(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> file = SmafChunk("MMM", 'D', chunks);
    // The size must include the two checksum bytes before the checksum is taken, as the checksum
    // covers the header too. Chunks of 13 bytes give a size of 15 and a file of 23.
    PutBe32(file, 4, static_cast<uint32_t>(chunks.size() + 2));
    uint16_t crc = SmafCrc16(MakeSmafCrc16Table(), file);
    file.push_back(static_cast<uint8_t>(crc >> 8));
    file.push_back(static_cast<uint8_t>(crc & 0xFF));
    return file;
}

} // namespace zep::test
