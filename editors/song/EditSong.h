#pragma once

#include "editors/song/MidiF1ChordData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zep {

inline constexpr int kClipEventLimit = 255;
inline constexpr int kClipChordLimit = 48;

// The song of Edit mode over its working copy, with the clipboard of the melody commands.
class EditSong {
public:
    // Reads the file, made format 1; a file that cannot be read whole gives a song of no tracks.
    explicit EditSong(const std::string& path);
    virtual ~EditSong() = default;

    // The clip's length up to its last event, in ticks.
    int64_t ClipLength() const;

    int smfSize = 0;
    std::vector<uint8_t> smfImage;
    std::string path;
    std::unique_ptr<MidiF1ChordData> song;
    std::vector<MidiEvent> clipEvents;
    int clipChordCount = 0;
    std::array<ChordCode, kClipChordLimit> clipChordCodes{};
    std::array<int, kClipChordLimit> clipChordLengths{};
};

// The one song Edit mode works on.
extern std::unique_ptr<EditSong> CurrentEditSong;

// The span of the current song's chord that the grid's last split gave, into the shift; nothing
// without a song or such a chord.
void FillChangeSpan(ChordChangeShift& shift);

// The working copy: in the program folder, or the work folder where that folder is shared; empty
// when there is no work folder, the user then told why.
std::string EditWorkingCopyPath();

} // namespace zep
