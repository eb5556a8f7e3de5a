/*
 * Prepares a song for ExtractStyle: it needs channel roles, a key mode and chord names before a
 * style can be drawn from it. One entry takes a song already in memory, analyses it here and keeps
 * its chord names in a table of its own. The other loads a file and works with the shared source
 * variables and the current style. Both end in ExtractRecognisedSource, which detects the chords
 * and then passes everything on.
 */
#include "style/StyleExtraction.h"

#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordDetector.h"
#include "music/theory/ChordRecognition.h"
#include "style/StyleSourceLoading.h"
#include "style/StyleSources.h"
#include "style/StyleTable.h"

#include <memory>

namespace zep {

namespace {

// The largest division that counts as ticks per quarter note; a Standard MIDI File uses the bit
// above it to mark SMPTE timing.
constexpr int kLargestSourceDivision = 32767;
constexpr int kFormatNotSupported = 1004;
constexpr int kNoNotesToConvert = 1044;

// The song, read as one notes track, checked and analysed as a source without asking for its roles.
bool AnalyzeSource(const MidiF0Data& song, ChannelRoleAnalyzer& analyzer, int& keyMode) {
    // Ends without a message, unlike the two refusals below.
    if (song.state != kTrackStateNotes || song.track == nullptr)
        return false;
    if (song.division < 1 || song.division > kLargestSourceDivision) {
        ShowNumberedError(kFormatNotSupported);
        return false;
    }
    keyMode = kMajorMode;
    ReadTempoAndMode(*song.track, keyMode);
    analyzer.AnalyzeTrack(song, song.division);
    // One used channel that is not drums is enough to go on; the message below is reached when
    // there is none.
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        const bool drums = ch == kDrumChannel || analyzer.role[ch] == kRoleDrums;
        if (analyzer.used[ch] == 1 && !drums)
            return true;
    }
    ShowNumberedError(kNoNotesToConvert);
    return false;
}

// Recognises the chords of the analysed song into the names and extracts the style from the range;
// the drum channel stays drums when it plays.
void ExtractRecognisedSource(const MidiF0Data& song, const ChannelRoleAnalyzer& analyzer, int division,
                             int keyMode, const SourceRange& range, SourceChordNameTable& names,
                             StyleData& style) {
    StyleExtractionSource source;
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        source.used[ch] = analyzer.used[ch];
        source.roles[ch] = ch == kDrumChannel && analyzer.used[ch] == 1 ? kRoleDrums : analyzer.role[ch];
    }
    names.Clear();
    // Has to run before the source is filled, which takes the key, the name count and the window
    // length from the same table.
    names.count = DetectChords(song, names.Fields(), names.key, keyMode, GlobalScaleString, division,
                               analyzer, {}, {}, names.windowTicks);
    // The source borrows the track, the analysis and the names, so it must not outlive this call.
    source.track = song.track.get();
    source.division = division;
    source.analyzer = &analyzer;
    source.startBar = range.startBar;
    source.barCount = range.barCount;
    source.chordNames = names.Fields();
    source.nameCount = names.Count();
    source.windowTicks = names.windowTicks;
    source.keyByte = names.key[0];
    source.scale = &GlobalScaleString;
    ExtractStyle(source, style);
}

} // namespace

void ExtractStyleFromSong(const MidiF0Data& song, StyleData& style) {
    ChannelRoleAnalyzer analyzer;
    int keyMode = kMajorMode;
    if (!AnalyzeSource(song, analyzer, keyMode))
        return;
    // Released on return; the shared SourceChordNames table is not used on this path.
    auto names = std::make_unique<SourceChordNameTable>();
    ExtractRecognisedSource(song, analyzer, song.division, keyMode, SourceRange{0, analyzer.bars}, *names,
                            style);
}

void ExtractStyleFromMidiFile(const std::filesystem::path& path) {
    // Stays in scope until the extraction is done, because its analysis is passed on by reference.
    ScopedSourceAnalyzer analyzer;
    MidiF0Data song;
    // The shared division, key mode and range are read only after a load that returned 1.
    if (LoadStyleSourceMidi(path, 0, &song) != 1)
        return;
    ExtractRecognisedSource(song, analyzer.Get(), SourceDivision, SourceKeyMode, CurrentSourceRange,
                            SourceChordNames, CurrentStyle);
}

} // namespace zep
