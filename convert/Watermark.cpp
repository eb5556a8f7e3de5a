/*
 * Writes a repeating bit pattern into the lowest bit of note velocities and saves the marked song.
 * The pattern is built once in the constructor and Apply lays it over each track separately, so
 * each track carries it from its own first usable note. The file function loads, marks and saves,
 * or merely copies when the setting is off.
 */
#include "convert/Watermark.h"

#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "music/midi/MidiFileLoader.h"

namespace zep {

namespace {
constexpr size_t kMaxTextLength = 255;
constexpr uint8_t kMarkerRow = 0xFF;
constexpr char kTextTooLong[] = "透かしの文字が長すぎます。";
constexpr char kInternalError[] = "Watermarkで内部エラーが発生しました。";
} // namespace

Watermark::Watermark(MidiF1Data& song, std::string_view text) : song_(song), rows_{kMarkerRow} {
    if (text.size() > kMaxTextLength) {
        ShowMessage(kTextTooLong);
        return;
    }
    rows_.insert(rows_.end(), text.begin(), text.end());
}

void Watermark::Apply() {
    if (song_.state != kTrackStateNotes) {
        ShowMessage(kInternalError);
        return;
    }
    // The marker byte is present even without a text, so there are at least 8 bits and the modulo
    // below never divides by zero.
    const size_t bitCount = rows_.size() * 8;
    for (int k = 0; k < song_.trackCount; ++k) {
        MidiF1TrackData& track = *song_.tracks[k];
        size_t bit = 0;
        for (int i = 0; i < track.EventCount(); ++i) {
            MidiEvent& event = track.Event(i);
            // Velocities 0 and 1 would turn into silence or back out of it.
            if (event.type != kEventNote || event.velocity == 0 || event.velocity == 1)
                continue;
            // The byte FF followed by "A" (0x41) gives eight ones, then 0, 1, 0, 0, 0, 0, 0, 1.
            // Velocity 100 becomes 101 for a one, and 101 becomes 100 for a zero.
            bool set = (rows_[bit / 8] >> (7 - bit % 8)) & 1;
            event.velocity = set ? (event.velocity | 1) : (event.velocity & ~1);
            bit = (bit + 1) % bitCount;
        }
    }
}

int WatermarkMidiFile(const std::string& source, const std::string& destination) {
    if (LoadSetting(AppSettings.WatermarkOn) == 0)
        return CopyFileBytes(source, destination);
    std::string text(AppSettings.WatermarkTextView());
    MidiFileLoader loader;
    loader.Load(source);
    if (loader.fileSize == 0)
        return 0;
    MidiF1Data& song = *loader.f1Song;
    Watermark(song, text).Apply();
    return song.SaveToFile(destination);
}

} // namespace zep
