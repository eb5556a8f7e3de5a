#include "convert/ConversionPrePasses.h"

#include "music/common/AppSettings.h"
#include "music/common/PathHelpers.h"
#include "music/common/WorkFiles.h"
#include "music/midi/MidiFileLoader.h"

namespace zep {

namespace {

// Loads the file, lets the pass change the song and saves it under the name in the work folder; where
// there is none, the user is told why. The path moves only once the new file is complete, so that a
// stale one is never converted.
template <typename Pass> int RewriteIntoWorkFolder(std::string& path, const char* name, Pass pass) {
    MidiFileLoader loader;
    loader.Load(path);
    if (loader.fileSize == 0)
        return 0;
    MidiF1Data& song = *loader.f1Song;
    pass(song);
    std::string target = WorkFileToWrite(name);
    if (target.empty() || song.SaveToFile(target) == 0)
        return 0;
    path = target;
    return 1;
}

} // namespace

int MakePitchBendMidi(std::string& path) {
    return RewriteIntoWorkFolder(path, kPitchBendFile, [](MidiF1Data& song) { song.BendsToNotes(); });
}

int MakeSixteenChannelMidi(std::string& path) {
    return RewriteIntoWorkFolder(path, kSixteenChannelFile, [](MidiF1Data& song) {
        int portB = 0;
        song.CountUsedChannels(portB);
        if (portB == 1)
            song.FitTo16Channels();
    });
}

} // namespace zep
