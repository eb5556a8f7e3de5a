#include "style/StyleExtraction.h"

#include "music/ChannelRoleAnalyzer.h"
#include "music/ChordDetector.h"
#include "music/ChordRecognition.h"
#include "music/Messages.h"
#include "music/MidiF0Data.h"
#include "style/StyleSourceLoading.h"
#include "style/StyleSources.h"
#include "style/StyleTable.h"

#include <array>
#include <vector>

namespace zep {

namespace {

constexpr int kLargestSourceDivision = 32767;
constexpr int kFormatNotSupported = 1004;
constexpr int kNoNotesToConvert = 1044;

// The song, read as one notes track, as a source: its roles decided and its chords recognised into
// fresh names.
bool LoadSource(const MidiF0Data& song, ChannelRoleAnalyzer& analyzer, std::vector<char>& names,
                StyleExtractionSource& source) {
    if (song.state != kTrackStateNotes || song.track == nullptr)
        return false;
    if (song.division < 1 || song.division > kLargestSourceDivision) {
        ShowNumberedError(kFormatNotSupported);
        return false;
    }
    int keyMode = kMajorMode;
    ReadTempoAndMode(*song.track, keyMode);
    analyzer.AnalyzeTrack(song, song.division);
    bool convertible = false;
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        source.used[ch] = analyzer.used[ch];
        source.roles[ch] = ch == kDrumChannel && analyzer.used[ch] == 1 ? kRoleDrums : analyzer.role[ch];
        convertible = convertible || (source.used[ch] == 1 && source.roles[ch] != kRoleDrums);
    }
    if (!convertible) {
        ShowNumberedError(kNoNotesToConvert);
        return false;
    }
    names.assign(static_cast<size_t>(kSourceChordNameCapacity) * kChordNameFieldSize, '\0');
    std::array<uint8_t, 2> key{};
    source.nameCount = DetectChords(song, names, key, keyMode, GlobalScaleString, song.division, analyzer, {},
                                    {}, source.windowTicks);
    source.track = song.track.get();
    source.division = song.division;
    source.analyzer = &analyzer;
    source.startBar = 0;
    source.barCount = analyzer.bars;
    source.chordNames = names;
    source.keyByte = key[0];
    source.scale = &GlobalScaleString;
    return true;
}

} // namespace

void ExtractStyleFromSong(const MidiF0Data& song, StyleData& style) {
    ChannelRoleAnalyzer analyzer;
    std::vector<char> names;
    StyleExtractionSource source;
    if (LoadSource(song, analyzer, names, source))
        ExtractStyle(source, style);
}

void ExtractStyleFromMidiFile(const std::filesystem::path& path) {
    ScopedSourceAnalyzer analyzer;
    MidiF0Data song;
    if (LoadStyleSourceMidi(path, 0, &song) != 1)
        return;
    // The roles are the ones the user confirmed; the drum channel stays drums when it plays.
    StyleExtractionSource source;
    const ChannelRoleAnalyzer& roles = analyzer.Get();
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        source.used[ch] = roles.used[ch];
        source.roles[ch] = ch == kDrumChannel && roles.used[ch] == 1 ? kRoleDrums : roles.role[ch];
    }
    SourceChordNames.Clear();
    SourceChordNames.count =
        DetectChords(song, SourceChordNames.Fields(), SourceChordNames.key, SourceKeyMode, GlobalScaleString,
                     SourceDivision, analyzer.Get(), {}, {}, SourceChordNames.windowTicks);
    source.track = song.track.get();
    source.division = SourceDivision;
    source.analyzer = &analyzer.Get();
    source.startBar = CurrentSourceRange.startBar;
    source.barCount = CurrentSourceRange.barCount;
    source.chordNames = SourceChordNames.Fields();
    source.nameCount = SourceChordNames.Count();
    source.windowTicks = SourceChordNames.windowTicks;
    source.keyByte = SourceChordNames.key[0];
    source.scale = &GlobalScaleString;
    ExtractStyle(source, CurrentStyle);
}

} // namespace zep
