/*
 * Translates between the delta-timed events of voices and lists and flat rows with absolute ticks,
 * so that tests can write and compare music as plain tables. Reading adds up the deltas and
 * writing takes the difference of neighbouring ticks, through one pair of templates that serves
 * both event types. The filters then pick notes or single metas out of the rows.
 */
#include "tests/convert/mobile/MobileRows.h"

#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"

namespace zep::test {

namespace {
// A row has one value field for two purposes: the velocity of a note, the value of anything else.
// The channel is passed in because a voice's rows carry none.
template <class Event> TrackRow RowOf(const Event& event, int64_t tick, int channel) {
    bool note = event.type == kEventNote;
    return {tick,           event.type,   channel, event.note, note ? event.velocity : event.value,
            event.duration, event.subType};
}

// Undoes RowOf, except that the tick arrives as a delta and the row's channel is not copied; a
// caller that needs the channel sets it afterwards.
template <class Event> Event EventOfRow(const TrackRow& row, int delta) {
    Event event = Event::WithDelta(delta);
    event.type = row.type;
    event.note = row.note;
    event.duration = row.duration;
    event.subType = row.subType;
    if (row.type == kEventNote)
        event.velocity = row.value;
    else
        event.value = row.value;
    return event;
}
} // namespace

std::vector<TrackRow> VoiceRows(const MobileChanelData& voice) {
    std::vector<TrackRow> rows;
    int64_t tick = 0;
    for (int i = 0; i < voice.EventCount(); ++i) {
        // The delta is added before the row is made, since it is the distance from the previous
        // event to this one.
        tick += voice.Event(i).delta;
        rows.push_back(RowOf(voice.Event(i), tick, kNoChannel));
    }
    return rows;
}

std::vector<TrackRow> ListRows(const MobileTrackData& list) {
    std::vector<TrackRow> rows;
    int64_t tick = 0;
    for (int i = 0; i < list.EventCount(); ++i) {
        tick += list.Event(i).delta;
        rows.push_back(RowOf(list.Event(i), tick, list.Event(i).channel));
    }
    return rows;
}

std::vector<TrackRow> NotesOf(const std::vector<TrackRow>& rows) {
    std::vector<TrackRow> notes;
    for (const TrackRow& row : rows)
        if (row.type == kEventNote)
            notes.push_back(row);
    return notes;
}

std::vector<TrackRow> MetasOf(const std::vector<TrackRow>& rows, int code) {
    std::vector<TrackRow> metas;
    // The type is tested as well as the code because subType means something only in metas; a note
    // row built here has 0 there.
    for (const TrackRow& row : rows)
        if (row.type == kEventMeta && row.subType == code)
            metas.push_back(row);
    return metas;
}

TrackRow MobileNoteRow(int64_t tick, int note, int velocity, int duration, int channel) {
    return {tick, kEventNote, channel, note, velocity, duration, 0};
}

TrackRow MobileMetaRow(int64_t tick, int code, int value, int channel) {
    return {tick, kEventMeta, channel, 0, value, 0, code};
}

MobileChanelData VoiceOf(const std::vector<TrackRow>& rows, int index, int kind) {
    MobileChanelData voice(index, kind);
    int64_t previous = 0;
    for (const TrackRow& row : rows) {
        // Rows at 0, 1920 and 2400 become deltas 0, 1920 and 480. A falling tick would give a
        // negative delta, hence the rule that rows are in order.
        voice.AppendEvent(EventOfRow<MusicEvent>(row, static_cast<int>(row.tick - previous)));
        previous = row.tick;
    }
    return voice;
}

MobileTrackData ListOf(const std::vector<TrackRow>& rows) {
    MobileTrackData list;
    int64_t previous = 0;
    for (const TrackRow& row : rows) {
        MidiEvent event = EventOfRow<MidiEvent>(row, static_cast<int>(row.tick - previous));
        // EventOfRow leaves the channel out, and a merged list needs it on each event to tell its
        // voices apart.
        event.channel = row.channel;
        list.AppendCopy(event);
        previous = row.tick;
    }
    return list;
}

// Each inner list becomes one track in the given order, so tests can reach it again by its index
// in tracks. The song owns the tracks.
MidiF1Data SongOf(const std::vector<std::vector<TrackRow>>& tracks, int division) {
    MidiF1Data song(division);
    for (const std::vector<TrackRow>& rows : tracks)
        song.AddTrack(
            std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(MakeTrack(kTrackStateNotes, rows))));
    return song;
}

MidiEvent MarkerEvent(int delta, const std::string& text) {
    // The time is a delta to the preceding event, not an absolute tick as in the rows, so where
    // the marker lands depends on where it is inserted.
    MidiEvent event = MidiEvent::WithDelta(delta);
    event.type = kEventMeta;
    event.subType = kMetaMarker;
    SetEventData(event, text);
    return event;
}

} // namespace zep::test
