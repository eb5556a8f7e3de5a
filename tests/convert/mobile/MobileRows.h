#pragma once

#include "convert/mobile/MobileChanelData.h"
#include "convert/mobile/MobileTrackData.h"
#include "music/midi/MidiF1Data.h"
#include "support/TrackRows.h"

#include <string>
#include <vector>

namespace zep::test {

// The events of a voice or a merged list as TrackRows: absolute ticks; a voice's rows are on
// kNoChannel, a list's on the channel each event names.
std::vector<TrackRow> VoiceRows(const MobileChanelData& voice);
std::vector<TrackRow> ListRows(const MobileTrackData& list);
// Only the notes (type 16), or only the metas of one mobile code.
std::vector<TrackRow> NotesOf(const std::vector<TrackRow>& rows);
std::vector<TrackRow> MetasOf(const std::vector<TrackRow>& rows, int code);

// Rows to build voices and lists with.
TrackRow MobileNoteRow(int64_t tick, int note, int velocity, int duration, int channel = kNoChannel);
TrackRow MobileMetaRow(int64_t tick, int code, int value, int channel = kNoChannel);

// A voice or a list holding the rows in their order; ticks must not fall.
MobileChanelData VoiceOf(const std::vector<TrackRow>& rows, int index = 0, int kind = kMobileChannelMelody);
MobileTrackData ListOf(const std::vector<TrackRow>& rows);

// A notes-form format-1 song of one track a row list, at the division.
MidiF1Data SongOf(const std::vector<std::vector<TrackRow>>& tracks, int division = 96);
// A marker (meta type 6) with its text, to put into a track built from rows.
MidiEvent MarkerEvent(int delta, const std::string& text);

} // namespace zep::test
