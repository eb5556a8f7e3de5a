/*
 * Checks and reads a MIDI file, detects its format and turns either format into a format-1 song.
 * Load clears the previous songs first and sets fileSize as its last step, so an early return
 * leaves it 0. The two conversions then move the music between f1Song and f0Song: each builds the
 * new song completely before it releases the source, and leaves both untouched when the source is
 * absent or not in notes form.
 */
#include "music/midi/MidiFileLoader.h"

#include "music/common/FileDialogHelpers.h"
#include "music/common/FileHelpers.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/midi/SmfFormat.h"

#include <filesystem>
#include <system_error>

namespace zep {

namespace {
constexpr char kCantOpen[] = "Midiファイルが開けませんでした。";
constexpr char kTooLarge[] = "MidiFileLoaderでデータが大きすぎてロードできませんでした。";
constexpr char kNotMidi[] = "Midiファイルではありません。";
constexpr char kInternalError[] = "MidiFileLoaderで内部エラーが発生しました。";
constexpr char kPatternFilter[] = "指定種別のSMFファイル|";
} // namespace

MidiFileLoader::MidiFileLoader(const std::string& requested) {
    if (requested.find('*') == std::string::npos) {
        Load(requested);
        return;
    }
    std::string chosen;
    // Without a chosen file nothing is loaded and the fields keep their defaults, fileSize 0 among
    // them.
    if (AskOpenFileName("mid", kPatternFilter + requested + "|", chosen) == 1)
        Load(chosen);
}

void MidiFileLoader::Load(const std::string& newPath) {
    OnceEachMessage once;
    path = newPath;
    f0Song.reset();
    f1Song.reset();
    fileSize = 0;
    bytes.clear();

    // The overloads taking an error code report failures here instead of throwing. A missing path
    // or a folder is not a regular file and ends in the same message.
    std::error_code error;
    bool regular = std::filesystem::is_regular_file(path, error);
    uintmax_t length = regular ? std::filesystem::file_size(path, error) : 0;
    if (!regular || error) {
        ShowMessage(kCantOpen + path);
        return;
    }
    // Tested before the buffer is allocated, so the file's length cannot demand more memory than
    // the capacity.
    if (length >= static_cast<uintmax_t>(kFileImageCapacity)) {
        ShowMessage(kTooLarge);
        return;
    }
    bytes.assign(static_cast<size_t>(length), 0);
    if (ReadFileExact(path, bytes) == 0) {
        bytes.clear();
        return;
    }
    int detected = static_cast<int>(length);
    fileFormat = currentFormat = DetectSmfFormat(bytes, detected);

    if (fileFormat == 0) {
        // The song is built from the path, not from the bytes read above. fileFormat stays 0 to
        // tell what the file was, while currentFormat becomes 1 for the song held.
        MidiF0Data song = MidiF0Data::FromFile(path);
        if (song.state != kTrackStateNotes)
            return;
        f1Song = std::make_unique<MidiF1Data>(MidiF1Data::FromF0Data(song));
        currentFormat = 1;
    } else if (fileFormat == 1) {
        f1Song = std::make_unique<MidiF1Data>(MidiF1Data::FromFile(path));
        if (f1Song->trackCount == 0) {
            // A header that announces no track at all has said nothing yet; the others have.
            if (f1Song->state == kTrackStateNotes && f1Song->chunkCount == 0)
                ShowMessage(kNotMidi);
            f1Song.reset();
            return;
        }
    } else {
        ShowMessage(kNotMidi);
        return;
    }
    fileSize = static_cast<int>(length);
}

void MidiFileLoader::MergeToF0(int joinNames) {
    OnceEachMessage once;
    if (!f1Song || f1Song->state != kTrackStateNotes) {
        ShowMessage(kInternalError);
        return;
    }
    auto song = std::make_unique<MidiF0Data>(MidiF0Data::WithState(kTrackStateNotes));
    // Deltas are ticks of this division, so the merged song must carry it over to keep its tempo.
    song->division = f1Song->division;
    // The last track first: each merge puts the merged track's events first on equal ticks, so the
    // lower tracks come first in the end.
    for (int k = f1Song->trackCount - 1; k >= 0; --k) {
        // Only the value 1 joins the names; any other goes through MergeKeepName.
        if (joinNames == 1)
            song->track->MergeFrom(*f1Song->tracks[k]);
        else
            song->track->MergeKeepName(*f1Song->tracks[k]);
    }
    f0Song = std::move(song);
    // Released only now, since the merge read its tracks.
    f1Song.reset();
}

void MidiFileLoader::ConvertF0ToF1() {
    OnceEachMessage once;
    if (!f0Song || f0Song->state != kTrackStateNotes) {
        ShowMessage(kInternalError);
        return;
    }
    // Built from the format-0 song, which must therefore live until the next line.
    f1Song = std::make_unique<MidiF1Data>(MidiF1Data::FromF0Data(*f0Song));
    f0Song.reset();
}

} // namespace zep
