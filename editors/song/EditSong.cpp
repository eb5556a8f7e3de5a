#include "editors/song/EditSong.h"

#include "editors/song/ChordProgression.h"
#include "music/common/FileHelpers.h"
#include "music/common/UserFiles.h"
#include "music/common/WorkFiles.h"
#include "music/midi/SmfFormat.h"
#include "platform/Platform.h"

namespace zep {

std::unique_ptr<EditSong> CurrentEditSong;

EditSong::EditSong(const std::string& filePath) : smfImage(kFileImageCapacity, 0), path(filePath) {
    // A file that fills the image may be cut short: no song is made of it.
    if (ReadFileToBuffer(path, smfImage, smfSize) != 1 ||
        ConvertSmfFormat(std::span<uint8_t>(smfImage), smfSize, 1) != 1) {
        smfSize = 0;
        song = std::make_unique<MidiF1ChordData>();
        return;
    }
    song = std::make_unique<MidiF1ChordData>(
        std::span<const uint8_t>(smfImage.data(), static_cast<size_t>(smfSize)));
}

int64_t EditSong::ClipLength() const {
    int64_t length = 0;
    for (const MidiEvent& event : clipEvents)
        length += event.delta;
    return length;
}

void FillChangeSpan(ChordChangeShift& shift) {
    if (!CurrentEditSong || !CurrentEditSong->song)
        return;
    const MidiF1ChordData& song = *CurrentEditSong->song;
    if (SelectedChordIndex < 0 || SelectedChordIndex >= song.chordCount)
        return;
    shift.fromTick = song.chordStart[static_cast<size_t>(SelectedChordIndex)];
    shift.toTick = song.chordStart[static_cast<size_t>(SelectedChordIndex) + 1];
}

std::string EditWorkingCopyPath() {
    // In a program folder shared by all users the copy is a work file like the others, written only
    // where the work folder's checks let it; where there is none the user is told why.
    if (CurrentUserFilePlaces().programFolderShared)
        return WorkFileToWrite(kEditWorkingCopyName);
    return (CurrentPlatform().programFolder / kEditWorkingCopyName).string();
}

} // namespace zep
