/*
 * Checks that a song survives being written as a file image and parsed again. Both forms of
 * RowsReadBack work on a copy: notes become on/off events, the copy is serialized, and its bytes
 * are parsed into sorted rows. ReadsBackTheSame sets those rows against the song's own. A
 * conversion or write that returns 0 comes out as an empty result, not as an error of its own.
 */
#include "support/ReadBack.h"

#include <algorithm>
#include <sstream>
#include <tuple>

namespace zep::test {

namespace {

// Tick comes first, so sorting keeps time order and the other fields only break ties within a
// tick. All fields of a row take part, so rows with equal keys are equal and their order cannot
// change a comparison. The key holds references into the row and must not outlive it.
auto Key(const TrackRow& row) {
    return std::tie(row.tick, row.type, row.channel, row.note, row.value, row.duration, row.subType);
}

std::vector<TrackRow> Sorted(std::vector<TrackRow> rows) {
    std::sort(rows.begin(), rows.end(), [](const TrackRow& a, const TrackRow& b) { return Key(a) < Key(b); });
    return rows;
}

std::string Describe(const std::vector<TrackRow>& rows) {
    std::ostringstream out;
    for (const TrackRow& row : rows) {
        PrintTo(row, &out);
        out << "\n";
    }
    return out.str();
}

::testing::AssertionResult Compare(const std::vector<TrackRow>& held, const std::vector<TrackRow>& read,
                                   const std::string& where) {
    if (held == read)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << " held:\n"
                                         << Describe(held) << "read back:\n"
                                         << Describe(read);
}

} // namespace

std::vector<TrackRow> SortedRows(const MidiTrackData& track) {
    return Sorted(TrackRows(track));
}

std::vector<TrackRow> RowsReadBack(const MidiF0Data& song) {
    MidiF0Data copy = MidiF0Data::CopyOf(song);
    if (copy.NotesToOnOff() == 0 || copy.Serialize() == 0)
        return {};
    MidiF0Data read = MidiF0Data::FromBytes(copy.Image());
    if (!read.track)
        return {};
    return SortedRows(*read.track);
}

std::vector<std::vector<TrackRow>> RowsReadBack(const MidiF1Data& song) {
    std::vector<const MidiTrackData*> tracks;
    for (int k = 0; k < song.trackCount; ++k)
        tracks.push_back(song.tracks[k].get());
    MidiF1Data copy = MidiF1Data::FromTracks(tracks, song.division);
    if (copy.NotesToOnOff() == 0 || copy.Serialize() == 0)
        return {};
    MidiF1Data read = MidiF1Data::FromBytesKeepVolume(copy.Image());
    std::vector<std::vector<TrackRow>> rows;
    for (int k = 0; k < read.trackCount; ++k)
        rows.push_back(SortedRows(*read.tracks[k]));
    return rows;
}

::testing::AssertionResult ReadsBackTheSame(const MidiF0Data& song) {
    if (!song.track)
        return ::testing::AssertionFailure() << "no track";
    return Compare(SortedRows(*song.track), RowsReadBack(song), "song");
}

::testing::AssertionResult ReadsBackTheSame(const MidiF1Data& song) {
    std::vector<std::vector<TrackRow>> read = RowsReadBack(song);
    // The loop below indexes the read tracks by the song's track numbers, so the counts must agree
    // first. A failed write of a song with tracks is reported here, with 0 read back.
    if (static_cast<int>(read.size()) != song.trackCount)
        return ::testing::AssertionFailure() << song.trackCount << " tracks, " << read.size() << " read back";
    for (int k = 0; k < song.trackCount; ++k) {
        ::testing::AssertionResult same =
            Compare(SortedRows(*song.tracks[k]), read[static_cast<size_t>(k)], "track " + std::to_string(k));
        // Stops at the first track that differs, so the message describes that track alone.
        if (!same)
            return same;
    }
    return ::testing::AssertionSuccess();
}

} // namespace zep::test
