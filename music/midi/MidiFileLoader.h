#pragma once

#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zep {

// Opens a Standard MIDI File of either format and holds it as a format-1 song; it can then be merged
// into one format-0 track, or split back. Callers read the fields; fileSize 0 means failure.
class MidiFileLoader {
public:
    // Empty until Load; for paths that are taken as they are, "*" included.
    MidiFileLoader() = default;
    // A path holding "*" asks for a file of that pattern first.
    explicit MidiFileLoader(const std::string& path);

    void Load(const std::string& path);
    // The format-1 song becomes a format-0 song and is gone; with joinNames the track names are
    // joined with " / ".
    void MergeToF0(int joinNames);
    void MergeToF0JoiningNames() { MergeToF0(1); }
    void ConvertF0ToF1();

    int fileSize = 0;
    std::vector<uint8_t> bytes; // the file as read
    std::unique_ptr<MidiF1Data> f1Song;
    std::unique_ptr<MidiF0Data> f0Song;
    int currentFormat = 0;
    int fileFormat = 0;
    std::string path;
};

} // namespace zep
