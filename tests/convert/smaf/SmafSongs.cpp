#include "tests/convert/smaf/SmafSongs.h"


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
    return {smaf.image.bytes.begin(), smaf.image.bytes.begin() + smaf.image.size};
}

} // namespace zep::test
