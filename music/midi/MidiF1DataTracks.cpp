/*
 * Carries out the song-wide operations by walking the tracks in order. Edits are passed on to the
 * tracks, while the searches for texts and time signatures stop at the first track with an answer.
 * Every slot below trackCount must hold a track, so RemoveTracks and OneTrackPerChannel close the
 * gaps before they set the new count. The drum, channel, name and program queries steer the
 * merging and channel assignment, so a change to one of them alters which tracks are joined or
 * moved.
 */
#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SysEx.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {
constexpr int kChannelSlots = 16;
constexpr int kPortChannelSlots = 32;
constexpr int kNamelessTrackSlot = 16;
constexpr int kConductorSlot = 1;
constexpr int kMasterVolume = 127;
constexpr size_t kNameLimit = 255;

bool IsChannel(int channel) {
    return channel >= 0 && channel < kChannelSlots;
}
} // namespace

// Names that differ only after byte 255 come out equal here, and so count as one instrument when
// tracks are merged.
std::string InstrumentNameOf(const MidiTrackData& track) {
    std::string name;
    track.GetMetaText(kMetaInstrumentName, name);
    if (name.size() > kNameLimit)
        name.resize(kNameLimit);
    return name;
}

void MidiF1Data::InsertTime(int64_t tick, int ticks) {
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->InsertTime(tick, ticks);
}

void MidiF1Data::DeleteTime(int64_t from, int64_t to) {
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->DeleteTime(from, to);
}

int MidiF1Data::InsertMetaText(int64_t tick, int metaType, const std::string& text) {
    if (trackCount == 0)
        return 0;
    return tracks[0]->InsertMetaTextAtTick(tick, metaType, text);
}

void MidiF1Data::SetDivision(int newDivision) {
    // Each track is given the old division for its conversion, so the member changes only after
    // the loop.
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->Rescale(division, newDivision);
    division = newDivision;
}

void MidiF1Data::ScaleDurations(int percent) {
    if (!RequireState(kTrackStateNotes))
        return;
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->ScaleDurations(percent);
}

void MidiF1Data::FoldExpressionIntoVolume() {
    if (state != kTrackStateOnOff && state != kTrackStateNotes) {
        ShowError(kF1InternalError);
        return;
    }
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->FoldExpressionIntoVolume();
}

int MidiF1Data::RemoveMetaEvents(int metaType, int all) {
    if (!RequireState(kTrackStateNotes))
        return 0;
    // Stops at the first track that reports a removal; the tracks after it are not visited.
    for (int k = 0; k < trackCount; ++k) {
        if (tracks[k]->RemoveMeta(metaType, all) == 1)
            return 1;
    }
    return 0;
}

int MidiF1Data::FindMetaText(int metaType, std::string& text) const {
    for (int k = 0; k < trackCount; ++k) {
        if (tracks[k]->GetMetaText(metaType, text) == 1)
            return 1;
    }
    return 0;
}

int MidiF1Data::FindTimeSignature(int& code) const {
    for (int k = 0; k < trackCount; ++k) {
        if (tracks[k]->GetTimeSignature(code) == 1)
            return 1;
    }
    return 0;
}

// Slots 0 to 15 belong to the channels and slot 16 to tracks without a valid one, so a track on
// channel 3 leaves its name in names[3]. Tracks that share a slot write to the same string.
void MidiF1Data::SaveTrackNames(std::array<std::string, kSplitTrackCount>& names) {
    for (std::string& name : names)
        name.clear();
    for (int k = 0; k < trackCount; ++k) {
        MidiF1TrackData& track = *tracks[k];
        int channel = track.GetChannel();
        std::string& name = names[IsChannel(channel) ? channel : kNamelessTrackSlot];
        track.GetMetaText(kMetaTrackName, name);
        if (name.size() > kNameLimit)
            name.resize(kNameLimit);
        track.RemoveMeta(kMetaTrackName, 0);
    }
}

// Of the tracks without a valid channel only the first track of the song gets slot 16 back.
void MidiF1Data::RestoreTrackNames(const std::array<std::string, kSplitTrackCount>& names) {
    for (int k = 0; k < trackCount; ++k) {
        MidiF1TrackData& track = *tracks[k];
        int channel = track.GetChannel();
        if (IsChannel(channel))
            track.InsertMetaTextAtStart(kMetaTrackName, names[channel]);
        else if (k == 0)
            track.InsertMetaTextAtStart(kMetaTrackName, names[kNamelessTrackSlot]);
    }
}

void MidiF1Data::KeepFirstTrackName() {
    bool named = false;
    for (int k = 0; k < trackCount; ++k) {
        if (named)
            tracks[k]->RemoveTrackNames();
        else
            named = tracks[k]->KeepFirstTrackName() == 1;
    }
}

// Looks for kEventNote events only; separate note-on events do not count.
int MidiF1Data::ChannelHasNotes(int channel) const {
    for (int k = 0; k < trackCount; ++k) {
        const MidiF1TrackData& track = *tracks[k];
        for (int i = 0; i < track.EventCount(); ++i) {
            if (track.Event(i).type == kEventNote && track.Event(i).channel == channel)
                return 1;
        }
    }
    return 0;
}

void MidiF1Data::RemoveChannelTracks(int channel) {
    std::vector<bool> drop(static_cast<size_t>(trackCount));
    for (int k = 0; k < trackCount; ++k)
        drop[static_cast<size_t>(k)] = tracks[k]->GetChannel() == channel;
    RemoveTracks(drop);
}

// Moves each kept track down over the gaps. With three tracks and only the middle one marked,
// track 2 ends up in slot 1, slot 2 is left null and trackCount becomes 2. A track that stays in
// its slot is moved onto itself, which leaves a unique_ptr unchanged. Tracks beyond the end of
// drop are kept.
void MidiF1Data::RemoveTracks(const std::vector<bool>& drop) {
    int kept = 0;
    for (int k = 0; k < trackCount; ++k) {
        if (static_cast<size_t>(k) < drop.size() && drop[static_cast<size_t>(k)])
            tracks[k].reset();
        else
            tracks[kept++] = std::move(tracks[k]);
    }
    trackCount = kept;
}

void MidiF1Data::MoveTrackToChannel(int index, int channel) {
    if (!ValidIndex(index))
        return;
    // Channel and name are read before the loop, because the loop also visits this track. Other
    // tracks are offered the same remapping, so one call can move more than the indexed track.
    int from = tracks[index]->GetChannel();
    std::string name;
    tracks[index]->GetMetaText(kMetaInstrumentName, name);
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->RemapChannelIfNamed(name, from, channel);
}

void MidiF1Data::TrimTrackStart(int index, int ticks) {
    if (!ValidIndex(index) || ticks == 0)
        return;
    MidiF1TrackData& track = *tracks[index];
    // The amount is used up event by event: trimming 100 ticks from deltas 30, 50 and 40 leaves 0,
    // 0 and 20. Note-on and note-off events passed on the way are deleted, while others, such as
    // controllers, stay at the new start.
    int64_t remaining = ticks;
    for (int i = 0; i < track.EventCount() && remaining > 0; ++i) {
        MidiEvent& event = track.Event(i);
        if (event.delta > remaining) {
            event.delta = ToDelta(event.delta - remaining);
            break;
        }
        remaining -= event.delta;
        // Its delta has been taken from the amount, so it is not passed on.
        event.delta = 0;
        if (event.type == kEventNoteOn || event.type == kEventNoteOff)
            event.type = kEventDeleted;
    }
    track.Compact();
}

void MidiF1Data::TruncateTrackAfter(int index, int64_t tick) {
    if (!ValidIndex(index))
        return;
    MidiF1TrackData& track = *tracks[index];
    if (tick <= 0) {
        track.Clear();
    } else {
        std::vector<int64_t> ticks = track.Ticks();
        // The first event at or after the tick is kept and everything behind it goes: with events
        // at 0, 480, 960 and 960 and a tick of 900, only the last is deleted. If no event reaches
        // the tick, nothing is deleted.
        auto reached = std::find_if(ticks.begin(), ticks.end(), [&](int64_t t) { return t >= tick; });
        int first = static_cast<int>(reached - ticks.begin());
        for (int i = first + 1; i < track.EventCount(); ++i)
            track.Event(i).type = kEventDeleted;
        track.Compact();
    }
    track.AppendEndOfTrack();
}

// Leaves exactly 16 tracks, with the track index equal to the channel slot. Tracks without a valid
// channel join slot 1. The tracks are gathered in a separate array first, since writing straight
// back could overwrite one not yet visited. Empty slots are filled with tracks in notes state, so
// the song must be in notes form for all tracks to share its state.
void MidiF1Data::OneTrackPerChannel() {
    std::array<std::unique_ptr<MidiF1TrackData>, kChannelSlots> slots;
    for (int k = 0; k < trackCount; ++k) {
        int channel = tracks[k]->GetChannel();
        auto& slot = slots[IsChannel(channel) ? channel : kConductorSlot];
        if (!slot)
            slot = std::move(tracks[k]);
        else
            slot->MergeFrom(*tracks[k]);
        tracks[k].reset();
    }
    for (int c = 0; c < kChannelSlots; ++c) {
        if (!slots[c]) {
            slots[c] = std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes));
            slots[c]->AppendEndOfTrack();
        }
        tracks[c] = std::move(slots[c]);
    }
    trackCount = kChannelSlots;
}

// The first volume found wins and each further one shows an error: tracks giving -1, 100 and 127
// yield 100 and one error.
int MidiF1Data::FindMasterVolume() const {
    int volume = -1;
    for (int k = 0; k < trackCount; ++k) {
        int found = tracks[k]->GetMasterVolume();
        if (found == -1)
            continue;
        if (volume == -1)
            volume = found;
        else
            ShowError(kF1SeveralMasterVolumes);
    }
    return volume;
}

// Does not check for an existing master volume. Without a track that has a channel, the first
// track takes it.
void MidiF1Data::AddDefaultMasterVolume() {
    if (trackCount == 0)
        return;
    for (int k = 0; k < trackCount; ++k) {
        if (tracks[k]->GetChannel() != kNoChannel) {
            tracks[k]->InsertMasterVolume(kMasterVolume);
            return;
        }
    }
    tracks[0]->InsertMasterVolume(kMasterVolume);
}

int MidiF1Data::CollectTempos(std::vector<TempoPoint>& points) const {
    points.clear();
    for (int k = 0; k < trackCount; ++k) {
        const MidiF1TrackData& track = *tracks[k];
        // Ticks start again at 0 for each track, so the points are not sorted by time across
        // tracks.
        int64_t tick = 0;
        for (int i = 0; i < track.EventCount(); ++i) {
            const MidiEvent& event = track.Event(i);
            tick += event.delta;
            if (!IsMetaOf(event, kMetaTempo))
                continue;
            points.push_back({ToDelta(tick), event.value});
            if (static_cast<int>(points.size()) == kMaxTempoPoints) {
                ShowError(kF1TooManyTempos);
                return kMaxTempoPoints;
            }
        }
    }
    return static_cast<int>(points.size());
}

// Off the drum channel, a track counts as drums when an event in any track makes its channel a
// rhythm part. Editing or removing one track can therefore change the answer for another.
int MidiF1Data::IsDrumTrack(int index) const {
    if (!ValidIndex(index))
        return 0;
    int channel = tracks[index]->GetChannel();
    if (channel == kNoChannel)
        return 0;
    if (channel == kDrumChannel)
        return 1;
    for (int k = 0; k < trackCount; ++k) {
        const MidiF1TrackData& track = *tracks[k];
        for (int i = 0; i < track.EventCount(); ++i) {
            if (GsRhythmPartChannel(track.Event(i)) == channel)
                return 1;
        }
    }
    return 0;
}

// Counts distinct port channels, with 16 to 31 belonging to port B: tracks on 0, 0 and 16 give 2.
// portB is set to 1 but never cleared, so the caller must start it at 0.
int MidiF1Data::CountUsedChannels(int& portB) const {
    std::array<bool, kPortChannelSlots> used{};
    for (int k = 0; k < trackCount; ++k) {
        int channel = tracks[k]->PortChannel();
        if (channel < 0 || channel >= kPortChannelSlots)
            continue;
        used[channel] = true;
        if (channel >= kChannelSlots)
            portB = 1;
    }
    return static_cast<int>(std::count(used.begin(), used.end(), true));
}

int MidiF1Data::CollectInstrumentNames(std::vector<std::string>& names) const {
    names.clear();
    for (int k = 0; k < trackCount; ++k) {
        std::string name = InstrumentNameOf(*tracks[k]);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return static_cast<int>(names.size());
}

// The order of the arguments matters. The first track must not change its program, and each
// program change of the second must match it. A second track without program changes agrees with
// such a first track, but a first track without any agrees only with a second that has none
// either.
int MidiF1Data::TracksShareProgram(int a, int b) const {
    if (!ValidIndex(a) || !ValidIndex(b))
        return 0;
    int program = -1;
    const MidiF1TrackData& first = *tracks[a];
    for (int i = 0; i < first.EventCount(); ++i) {
        const MidiEvent& event = first.Event(i);
        if (event.type != kEventProgramChange)
            continue;
        if (program == -1)
            program = event.value;
        else if (event.value != program)
            return 0;
    }
    const MidiF1TrackData& second = *tracks[b];
    for (int i = 0; i < second.EventCount(); ++i) {
        const MidiEvent& event = second.Event(i);
        if (event.type == kEventProgramChange && (program == -1 || event.value != program))
            return 0;
    }
    return 1;
}

} // namespace zep
