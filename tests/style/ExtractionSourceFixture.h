#pragma once

#include "music/midi/MidiF0Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordNameParsing.h"
#include "music/theory/ScaleString.h"
#include "style/StyleExtractionSource.h"
#include "support/SongRows.h"
#include "support/TrackRows.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zep::test {

// A source made of note rows: analysed as it stands, with the roles each test gives, the whole
// song as the bar range and exactly as many name fields as names, so that a read past them shows.
struct ExtractionSource {
    ExtractionSource(std::vector<TrackRow> rows, int division, const std::vector<std::string>& chords = {})
        : song(NotesSong(std::move(rows), division)), names(chords.size() * kChordNameFieldSize, '\0') {
        analysis.AnalyzeTrack(song, division);
        for (size_t i = 0; i < chords.size(); ++i)
            std::memcpy(names.data() + i * kChordNameFieldSize, chords[i].data(),
                        std::min<size_t>(chords[i].size(), kChordNameFieldSize - 1));
        source.track = song.track.get();
        source.division = division;
        source.analyzer = &analysis;
        std::copy_n(analysis.used.begin(), kRoleMidiChannels, source.used.begin());
        source.barCount = analysis.bars;
        source.chordNames = names;
        source.nameCount = static_cast<int>(chords.size());
        source.windowTicks = 2 * division;
        source.scale = &scale;
    }

    ExtractionSource& Role(int channel, int role) {
        source.roles[static_cast<size_t>(channel)] = role;
        return *this;
    }

    MidiF0Data song;
    ChannelRoleAnalyzer analysis;
    std::vector<char> names;
    ScaleString scale{kCMajorScale};
    StyleExtractionSource source;
};

} // namespace zep::test
