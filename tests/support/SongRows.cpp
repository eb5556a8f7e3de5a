#include "support/SongRows.h"

namespace zep::test {

std::vector<std::set<int>> TrackChannels(const MidiF1Data& song) {
    std::vector<std::set<int>> channels;
    for (int k = 0; k < song.trackCount; ++k) {
        std::set<int> used;
        for (int i = 0; i < song.tracks[k]->EventCount(); ++i)
            if (song.tracks[k]->Event(i).channel != kNoChannel)
                used.insert(song.tracks[k]->Event(i).channel);
        channels.push_back(used);
    }
    return channels;
}

std::map<int, std::vector<TrackRow>> NotesByChannel(const MidiF1Data& song) {
    std::map<int, std::vector<TrackRow>> notes;
    for (int k = 0; k < song.trackCount; ++k)
        for (const TrackRow& row : RowsOfType(*song.tracks[k], kEventNote))
            notes[row.channel].push_back(row);
    return notes;
}

} // namespace zep::test
