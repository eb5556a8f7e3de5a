/*
 * Splits a notes-form MIDI song into voices that each sound one note at a time. FromMidiSong
 * prepares the song fields, clamps the drum notes and feeds each track in order to a TrackSplit of
 * its own, which opens voices as overlapping notes or new drum keys need them. Tempos go in last,
 * because they are written into every voice and so all voices must exist by then. When a step
 * reports no room, the work stops and the song is left without voices.
 */
#include "convert/mobile/MobileData.h"

#include "music/common/Messages.h"
#include "music/midi/MidiF1Data.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kLowestDrum = 35;  // bass drum
constexpr int kHighestDrum = 81; // open triangle
constexpr int kStartVolume = 127;

// The voices one track of the song is split into, with the time each has to catch up and the time
// until its current note ends.
struct TrackVoice {
    MobileChanelData* voice;
    // Ticks since the voice's last appended event; the next append takes them as its delta and
    // sets this back to 0.
    int64_t pending;
    // Counts down to 0; while it is above 0, a melody voice takes no further note.
    int64_t busy;
};

// Serves one track and must get its events in order, with ticks that include the event's own
// delta. The last volume and program are remembered for voices that open later.
class TrackSplit {
public:
    TrackSplit(MobileData& song, int kind) : song_(song), kind_(kind) {}

    // Each returns false when the song or a voice has no room.
    bool Step(const MidiEvent& event, int64_t tick);

private:
    bool AddNote(const MidiEvent& event, int64_t tick);
    TrackVoice* FreeMelodyVoice();
    TrackVoice* DrumVoice(int key);
    TrackVoice* NewVoice(int note, int64_t tick);
    bool ToEveryVoice(int code, int value, int note = 0);

    MobileData& song_;
    int kind_;
    int volume_ = kStartVolume;
    // Stays -1 until the track's first program change; a melody voice opened before that gets no
    // program meta.
    int program_ = -1;
    std::vector<TrackVoice> voices_;
};

bool TrackSplit::Step(const MidiEvent& event, int64_t tick) {
    // Time moves on for all voices before the event is examined, so the deltas of ignored events
    // are not lost.
    for (TrackVoice& v : voices_) {
        v.pending += event.delta;
        v.busy = std::max<int64_t>(v.busy - event.delta, 0);
    }
    switch (event.type) {
    case kEventNote:
        return AddNote(event, tick);
    case kEventControlChange:
        if (event.subType != kControlVolume)
            return true;
        volume_ = event.value;
        // Open voices get the change at once; volume_ passes it to those opened later.
        return ToEveryVoice(kMobileVolume, event.value);
    case kEventProgramChange:
        if (event.value > 127)
            MobileData::ShowError(kMobileInternalError);
        program_ = event.value;
        return ToEveryVoice(kMobileProgramChange, event.value);
    case kEventPitchBend:
        return ToEveryVoice(kMobilePitchBend, event.value, event.note);
    case kEventMeta:
        return event.subType == kMetaEndOfTrack ? ToEveryVoice(kMobileEndOfTrack, event.value) : true;
    default:
        return true;
    }
}

// Three notes of 48 ticks at ticks 0, 0 and 48 need two voices: the second finds the first voice
// busy, while the third finds both free again.
bool TrackSplit::AddNote(const MidiEvent& event, int64_t tick) {
    TrackVoice* chosen = nullptr;
    if (kind_ == kMobileChannelDrum) {
        chosen = DrumVoice(event.note);
        // A key struck again ends its previous stroke.
        if (chosen != nullptr && chosen->busy > 0)
            chosen->voice->SetLastNoteLength(ToDelta(chosen->pending));
    } else {
        chosen = FreeMelodyVoice();
    }
    if (chosen == nullptr)
        chosen = NewVoice(event.note, tick);
    if (chosen == nullptr ||
        chosen->voice->AppendNote(ToDelta(chosen->pending), event.note, event.duration, event.velocity) == 0)
        return false;
    chosen->pending = 0;
    chosen->busy = event.duration;
    return true;
}

// Among the free voices the one with the most events wins, and the earlier one on a tie. Notes
// thus gather in few voices, and the extra ones hold little more than the overlaps.
TrackVoice* TrackSplit::FreeMelodyVoice() {
    TrackVoice* fullest = nullptr;
    for (TrackVoice& v : voices_) {
        if (v.voice->kind != kMobileChannelMelody || v.busy > 0)
            continue;
        if (fullest == nullptr || v.voice->EventCount() > fullest->voice->EventCount())
            fullest = &v;
    }
    return fullest;
}

// The key is the voice's first program meta, written by NewVoice. FindMeta returns the first one,
// so program changes appended later do not disturb the match.
TrackVoice* TrackSplit::DrumVoice(int key) {
    for (TrackVoice& v : voices_) {
        if (v.voice->kind == kMobileChannelDrum && v.voice->FindMeta(kMobileProgramChange) == key)
            return &v;
    }
    return nullptr;
}

TrackVoice* TrackSplit::NewVoice(int note, int64_t tick) {
    MobileChanelData* voice = song_.AddChannel(song_.ChannelCount(), kind_);
    if (voice == nullptr)
        return nullptr;
    bool ok = true;
    if (kind_ == kMobileChannelDrum) {
        if (note < kLowestDrum || note > kHighestDrum) {
            MobileData::ShowError(kMobileError);
            note = kLowestDrum;
        }
        // The kind mark, program and volume go in with delta 0 ahead of the first note, so that
        // they already hold when it sounds.
        ok = voice->AppendMeta(0, kMobileKindMark, 1) == 1 &&
             voice->AppendMeta(0, kMobileProgramChange, note) == 1;
    } else {
        ok = voice->AppendMeta(0, kMobileKindMark, 0) == 1 &&
             (program_ < 0 || voice->AppendMeta(0, kMobileProgramChange, program_) == 1);
    }
    if (!ok || voice->AppendMeta(0, kMobileVolume, volume_) == 0)
        return nullptr;
    // A new voice has all of the track so far to catch up.
    voices_.push_back({voice, tick, 0});
    // Points into voices_ and is valid only until the next voice is added there. A voice whose
    // first note is at tick 480 starts with pending 480, which becomes that note's delta.
    return &voices_.back();
}

bool TrackSplit::ToEveryVoice(int code, int value, int note) {
    for (TrackVoice& v : voices_) {
        // Each voice uses its own pending time: with 10 and 30 ticks pending, the deltas 10 and 30
        // put the change on the same tick.
        if (v.voice->AppendMeta(ToDelta(v.pending), code, value) == 0)
            return false;
        // AppendMeta takes no note, so the field is filled in on the event just added; pitch bends
        // pass theirs along this way.
        v.voice->Event(v.voice->EventCount() - 1).note = note;
        v.pending = 0;
    }
    return true;
}

// Drum notes outside the range the ringtones know are moved to its ends.
void ClampDrumNotes(MidiF1Data& song) {
    // Changes the caller's song in place, so the split that follows reads the moved notes: 34
    // becomes 35 and 90 becomes 81.
    for (int k = 0; k < song.trackCount; ++k) {
        if (song.IsDrumTrack(k) != 1)
            continue;
        MidiF1TrackData& track = *song.tracks[k];
        if (track.GetChannel() != kDrumChannel)
            MobileData::ShowError(kMobileDrumNotOnTen);
        for (int i = 0; i < track.EventCount(); ++i) {
            MidiEvent& event = track.Event(i);
            if (event.type != kEventNote || (event.note >= kLowestDrum && event.note <= kHighestDrum))
                continue;
            event.note = std::clamp(event.note, kLowestDrum, kHighestDrum);
            MobileData::ShowDrumRangeNotice();
        }
    }
}

// The first track holding the marker decides, even when a later track has it at an earlier tick.
int64_t FirstMarkerTick(const MidiF1Data& song, const char* text) {
    for (int k = 0; k < song.trackCount; ++k) {
        int64_t tick = song.tracks[k]->FindMetaTextTick(kMetaMarker, text);
        if (tick >= 0)
            return tick;
    }
    return -1;
}

} // namespace

bool MobileData::StartFromMidiSong(const MidiF1Data& song, const std::string& wrongForm) {
    // The old voices go before the form is checked, so a refused song also leaves this one empty.
    RemoveChannels();
    if (song.state != kTrackStateNotes) {
        ShowMessage(wrongForm);
        return false;
    }
    // Must happen before ClampDrumNotes, which may show the notice for this conversion.
    RearmDrumRangeNotice();
    ReadSongInfo(song);
    resolution = song.division;
    tempo = kSmfDefaultTempo;
    return true;
}

int MobileData::FinishFromMidiSong(const MidiF1Data& song, bool ok) {
    std::vector<TempoPoint> tempos;
    song.CollectTempos(tempos);
    // A failed split skips the tempos. Clearing everything also disposes of voices that were only
    // partly filled.
    if (!ok || InsertTempos(tempos) == 0) {
        RemoveChannels();
        return 0;
    }
    // The first tempo listed becomes the song's; with none, the default set by StartFromMidiSong
    // stays.
    if (!tempos.empty())
        tempo = tempos.front().tempo;
    RemoveEmptyNotes();
    return 1;
}

int MobileData::FromMidiSong(MidiF1Data& song, int64_t* startTick, int64_t* endTick) {
    if (!StartFromMidiSong(song, "MobileDataで内部エラーが発生しました。"))
        return 0;
    ClampDrumNotes(song);
    if (startTick != nullptr)
        *startTick = FirstMarkerTick(song, "START");
    if (endTick != nullptr)
        *endTick = FirstMarkerTick(song, "STOP");
    bool ok = true;
    for (int k = 0; k < song.trackCount && ok; ++k) {
        const MidiF1TrackData& track = *song.tracks[k];
        // A new split for each track keeps voices from being shared between tracks, and ticks
        // count from 0 again.
        TrackSplit split(*this,
                         track.GetChannel() == kDrumChannel ? kMobileChannelDrum : kMobileChannelMelody);
        int64_t tick = 0;
        for (int i = 0; i < track.EventCount() && ok; ++i) {
            tick += track.Event(i).delta;
            ok = split.Step(track.Event(i), tick);
        }
    }
    return FinishFromMidiSong(song, ok);
}

// Each voice receives the full list. On a 0, voices handled earlier already have their tempos, so
// the caller must discard the song or accept it half changed.
int MobileData::InsertTempos(std::span<const TempoPoint> points) {
    for (auto& voice : channels_) {
        for (const TempoPoint& point : points) {
            if (voice->InsertTempoAt(point.tick, point.tempo) == 0)
                return 0;
        }
    }
    return 1;
}

} // namespace zep
