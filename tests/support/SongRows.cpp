/*
 * Sorts out the channels and notes of a many-track song for checking, and builds one-track notes
 * songs the other way round.
 */
#include "support/SongRows.h"

#include <algorithm>

namespace zep::test {

std::vector<std::set<int>> TrackChannels(const MidiF1Data& song) {
    std::vector<std::set<int>> channels;
    for (int k = 0; k < song.trackCount; ++k) {
        std::set<int> used;
        for (int i = 0; i < song.tracks[k]->EventCount(); ++i)
            if (song.tracks[k]->Event(i).channel != kNoChannel)
                used.insert(song.tracks[k]->Event(i).channel);
        // Added even when empty, so that entry k stays the set of track k.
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

MidiF0Data NotesSong(std::vector<TrackRow> rows, int division, int64_t end) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TrackRow& a, const TrackRow& b) { return a.tick < b.tick; });
    if (end < 0) {
        end = 0;
        // The last note to start need not end last: one at tick 90 lasting 40 gives 130, past one
        // at tick 100 lasting 10.
        for (const TrackRow& row : rows)
            end = std::max(end, row.tick + row.duration);
    }
    rows.push_back(EndRow(end));
    MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateNotes, division);
    *song.track = MakeTrack(kTrackStateNotes, rows);
    return song;
}

} // namespace zep::test
