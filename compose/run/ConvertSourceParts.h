#pragma once

namespace zep {

class MidiF0Data;
class MidiF1Data;
class MidiTrackData;

// Convert mode keeps a source tune's melody and chords: the current source (StyleSources.h) is
// read again, its chords recognised into SourceChordNames, its melody and sub-melody lines become
// SourceMelodyList and SourceSubMelodyList (at 96 ticks per quarter) and its chords the current
// style's chord list. Needs SourceRoleAnalyzer holding the confirmed roles; without it, or when
// the file cannot be read, nothing changes and the result is 0; otherwise 1.
int ExtractStyleFromSlot();

// The part lists and the chord list from the merged source song in notes form, with the chord
// names recognised in it.
void BuildConvertSourceParts(const MidiF0Data& song);

// Helpers over a song split into one track per channel, or over one notes track.
// Tracks of the second and later "Sub Melody" channels are merged into the first one's; their
// channels lose the role.
void MergeSubMelodyTracks(MidiF1Data& song);
// Everything but notes with duration and End of Track goes; the others keep their times.
void KeepOnlyNotes(MidiTrackData& track);
// On/off track: quantised to sixteenths, then its notes placed on the triplet windows.
void QuantizeTripletLine(MidiTrackData& track, int division);
// Notes below 36 or above 108 go.
void DropNotesOutsideRange(MidiTrackData& track);

} // namespace zep
