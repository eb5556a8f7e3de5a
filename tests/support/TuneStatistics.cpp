/*
 * Measures how a melody moves and where notes of one pitch run into each other. MeasureMelody
 * takes notes gathered by channel, drops those without velocity and counts notes and long notes;
 * it then thins the melody to one note per onset and takes the remaining figures from that line.
 * SameNoteOverlaps stands alone and looks at a single channel.
 */
#include "support/TuneStatistics.h"

#include "style/StyleData.h"

#include <algorithm>
#include <cstdlib>

namespace zep::test {

namespace {

constexpr int kLongNoteTicks = 40;
constexpr int kLargestStep = 2;

// A channel that is missing gives an empty list. The sort matters because notes gathered from
// several tracks need not be in tick order, and Line merges only neighbours.
std::vector<TrackRow> Sounding(const std::map<int, std::vector<TrackRow>>& notes, int channel) {
    std::vector<TrackRow> sounding;
    auto found = notes.find(channel);
    if (found != notes.end())
        std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(sounding),
                     [](const TrackRow& row) { return row.value > 0; });
    std::stable_sort(sounding.begin(), sounding.end(),
                     [](const TrackRow& a, const TrackRow& b) { return a.tick < b.tick; });
    return sounding;
}

// The highest note of each onset.
std::vector<TrackRow> Line(const std::vector<TrackRow>& melody) {
    std::vector<TrackRow> line;
    for (const TrackRow& note : melody) {
        // With notes 60, 67 and 64 on one tick, 67 stays.
        if (!line.empty() && line.back().tick == note.tick)
            line.back() = note.note > line.back().note ? note : line.back();
        else
            line.push_back(note);
    }
    return line;
}

bool AboveAll(const TrackRow& note, const std::vector<TrackRow>& harmony) {
    const int64_t end = note.tick + note.duration;
    return std::none_of(harmony.begin(), harmony.end(), [&](const TrackRow& chord) {
        // Two notes overlap when each starts before the other ends, so a chord ending at tick 100
        // does not touch a note starting there. A chord note of equal pitch counts against the
        // melody; with no harmony the answer is true.
        return chord.tick < end && chord.tick + chord.duration > note.tick && chord.note >= note.note;
    });
}

} // namespace

MelodyStatistics MeasureMelody(const std::map<int, std::vector<TrackRow>>& notes, int barTicks) {
    MelodyStatistics stats;
    const std::vector<TrackRow> melody = Sounding(notes, kPartMelody);
    const std::vector<TrackRow> harmony = Sounding(notes, kPartHarmonyMain);
    stats.notes = static_cast<int>(melody.size());
    stats.longNotes = static_cast<int>(std::count_if(
        melody.begin(), melody.end(), [](const TrackRow& note) { return note.duration >= kLongNoteTicks; }));
    const std::vector<TrackRow> line = Line(melody);
    stats.onsets = static_cast<int>(line.size());
    std::map<int64_t, int> perBar;
    for (size_t i = 0; i < line.size(); ++i) {
        // Bars are numbered from 0 by whole division: with 96 ticks to a bar, tick 200 falls in
        // bar 2. barTicks must not be 0.
        stats.mostOnsetsInABar = std::max(stats.mostOnsetsInABar, ++perBar[line[i].tick / barTicks]);
        stats.onsetsAboveHarmony += AboveAll(line[i], harmony) ? 1 : 0;
        if (i > 0) {
            ++stats.moves;
            // From 60 to 62 counts as a step, from 60 to 63 does not.
            stats.stepsOrRepeats += std::abs(line[i].note - line[i - 1].note) <= kLargestStep ? 1 : 0;
        }
    }
    return stats;
}

int SameNoteOverlaps(const std::vector<TrackRow>& channelNotes) {
    std::map<int, int64_t> soundingUntil;
    std::vector<TrackRow> sorted = channelNotes;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TrackRow& a, const TrackRow& b) { return a.tick < b.tick; });
    int overlaps = 0;
    for (const TrackRow& note : sorted) {
        if (note.value <= 0)
            continue;
        // A pitch not met before starts at 0, so its first note at tick 0 or later is no overlap.
        int64_t& until = soundingUntil[note.note];
        overlaps += note.tick < until ? 1 : 0;
        // Keeps the later end: after notes at 0 to 100 and 10 to 20, one at 50 still overlaps the
        // first.
        until = std::max(until, note.tick + note.duration);
    }
    return overlaps;
}

} // namespace zep::test
