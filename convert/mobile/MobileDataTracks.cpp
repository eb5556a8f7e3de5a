/*
 * Splits event lists that mix channels into separate voices, and writes a song's voices out as a
 * multi-track MIDI song. Both directions turn on delta times: a voice counts from its own previous
 * event, so splitting keeps a running sum for each channel, while writing rebuilds absolute ticks.
 * ToMidiSong first has MidiChannelsOf assign the channels, then gathers events by channel beside
 * one song-wide list, and AppendInOrder sorts each list and turns its ticks back into deltas.
 */
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileTrackData.h"
#include "music/midi/MidiF1Data.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zep {

namespace {
constexpr int kRingtoneTrackChannels = 4;
} // namespace

MobileData MobileData::FromEventList(const MobileTrackData& list) {
    MobileData song;
    song.title = kMobileDefaultTitle;
    song.copyright = kMobileDefaultCopyright;
    song.timeSignature = 0;
    std::vector<MobileChanelData> voices;
    voices.reserve(kMobileChannelSlots);
    for (int c = 0; c < kMobileChannelSlots; ++c) {
        voices.emplace_back(c, kMobileChannelUnset);
        voices.back().used = 0;
    }
    // Ticks since the last event copied to each voice. With a delta of 10 on channel 0 and then 5
    // on channel 1, voice 1 gets a delta of 15 and voice 0 has 5 pending.
    std::array<int64_t, kMobileChannelSlots> pending{};
    for (int i = 0; i < list.EventCount(); ++i) {
        const MidiEvent& event = list.Event(i);
        for (int64_t& ticks : pending)
            ticks += event.delta;
        auto copyInto = [&](int c) {
            voices[c].AppendEventWithDelta(ToDelta(pending[c]), event);
            pending[c] = 0;
        };
        // An event without a channel, such as a tempo, goes to every slot, since it is not yet
        // known which of them will have notes.
        if (event.channel == kNoChannel) {
            for (int c = 0; c < kMobileChannelSlots; ++c)
                copyInto(c);
            continue;
        }
        // A channel outside the slots (the MFi reader's -1) names no voice.
        if (event.channel < 0 || event.channel >= kMobileChannelSlots)
            continue;
        MobileChanelData& voice = voices[event.channel];
        copyInto(event.channel);
        if (IsMobileNote(event)) {
            voice.used = 1;
            // A note makes the voice melody only while the kind is unset, whereas a kind mark of 1
            // sets drum at any time, so the two may come in either order.
            if (voice.kind == kMobileChannelUnset)
                voice.kind = kMobileChannelMelody;
        } else if (IsMobileMeta(event, kMobileKindMark) && event.value == 1) {
            voice.kind = kMobileChannelDrum;
        }
    }
    for (MobileChanelData& voice : voices) {
        // Only a note sets used, so slots that received nothing but metas are dropped here.
        if (voice.used == 1)
            song.channels_.push_back(std::make_unique<MobileChanelData>(std::move(voice)));
    }
    return song;
}

int MobileData::AppendTrackChannels(const MobileTrackData& track) {
    return AppendTrackChannelsWith(track, 1);
}

// Adds four voices behind the present ones and spreads the track's events over them. It is all or
// nothing: when an append fails or a channel does not fit, the new voices are cut off again and 0
// is returned.
int MobileData::AppendTrackChannelsWith(const MobileTrackData& track, int setKinds) {
    const int base = ChannelCount();
    // Checked before anything is added, so a refusal needs no undoing.
    if (base + kRingtoneTrackChannels > kMaxMobileVoices) {
        ShowError(kMobileTooManyVoices);
        return 0;
    }
    for (int c = 0; c < kRingtoneTrackChannels; ++c)
        AddChannel(base + c, kMobileChannelUnset);
    std::array<int64_t, kRingtoneTrackChannels> pending{};
    bool ok = true;
    for (int i = 0; i < track.EventCount() && ok; ++i) {
        const MidiEvent& event = track.Event(i);
        for (int64_t& ticks : pending)
            ticks += event.delta;
        auto copyInto = [&](int c) {
            // Once an append has failed, the short circuit keeps the remaining voices from being
            // written and the loop condition ends the scan.
            ok = ok && Channel(base + c).AppendEventWithDelta(ToDelta(pending[c]), event) == 1;
            pending[c] = 0;
        };
        if (event.channel == kNoChannel) {
            for (int c = 0; c < kRingtoneTrackChannels; ++c)
                copyInto(c);
            continue;
        }
        // Stricter than FromEventList, which skips such events: here a channel other than 0 to 3
        // rejects the whole track.
        if (event.channel < 0 || event.channel >= kRingtoneTrackChannels) {
            ShowError(kMobileInternalError);
            ok = false;
            break;
        }
        copyInto(event.channel);
        if (setKinds == 1 && IsMobileMeta(event, kMobileKindMark))
            Channel(base + event.channel).kind = event.value == 1 ? kMobileChannelDrum : kMobileChannelMelody;
    }
    // The voices added above are the last ones, so cutting back to base removes just those.
    if (!ok)
        channels_.resize(static_cast<size_t>(base));
    return ok ? 1 : 0;
}

namespace {

// One MIDI event of the song being written, at its tick; order keeps the voice's own sequence.
struct TimedEvent {
    int64_t tick;
    MidiEvent event;
};

// Picks the events that belong to the song and not to a channel; ToMidiSong puts them on the first
// track.
bool IsSongWide(const MusicEvent& event) {
    return event.type == kEventMeta &&
           (event.subType == kMobileTempo || event.subType == kMobileLoopMarker ||
            event.subType == kMobileMasterVolume || event.subType == kMobileMasterVolumeSysEx);
}

bool HasNotes(const MobileChanelData& voice) {
    for (int i = 0; i < voice.EventCount(); ++i) {
        if (voice.Event(i).type == kEventNote)
            return true;
    }
    return false;
}

// The MIDI channel of each voice: drums on 9; a melody voice on its own index when that is free, else
// on the first free channel, else beside a voice of its program. -1 for a voice without notes.
std::vector<int> MidiChannelsOf(const MobileData& song) {
    const int count = song.ChannelCount();
    std::vector<int> channels(static_cast<size_t>(count), -1);
    // The index of the voice that owns each channel, or -1 for a free one. The drum channel is
    // given count, which is no valid voice index, so the program search below has to leave that
    // channel out.
    std::array<int, kPlayerChannels> holder;
    holder.fill(-1);
    holder[kDrumChannel] = count; // 9 is kept for the drums
    auto melody = [&](int k) { return song.Channel(k).kind != kMobileChannelDrum; };
    for (int k = 0; k < count; ++k) {
        if (!melody(k) && HasNotes(song.Channel(k)))
            channels[k] = kDrumChannel;
    }
    // A voice without notes sets nothing that sounds: it gets no channel.
    for (int k = 0; k < count; ++k) {
        // This pass covers all voices before free channels are handed out, so a voice without a
        // place cannot take a channel that another has by its own index. Of two melody voices with
        // the same index, the first gets it.
        const int own = song.Channel(k).index;
        if (melody(k) && HasNotes(song.Channel(k)) && own >= 0 && own < kPlayerChannels && holder[own] < 0) {
            holder[own] = k;
            channels[k] = own;
        }
    }
    bool shared = false;
    for (int k = 0; k < count; ++k) {
        if (!melody(k) || channels[k] >= 0 || !HasNotes(song.Channel(k)))
            continue;
        auto freeChannel = std::find(holder.begin(), holder.end(), -1);
        if (freeChannel != holder.end()) {
            *freeChannel = k;
            channels[k] = static_cast<int>(freeChannel - holder.begin());
            continue;
        }
        // Sixteen channels are full: the voice sounds beside one of its program, or beside the last.
        const int program = song.Channel(k).FindMeta(kMobileProgramChange);
        // The loop does not stop at a match, so of several channels with the program the highest
        // is taken.
        int beside = -1;
        for (int c = 0; c < kPlayerChannels; ++c) {
            if (c != kDrumChannel && holder[c] >= 0 &&
                song.Channel(holder[c]).FindMeta(kMobileProgramChange) == program)
                beside = c;
        }
        if (beside < 0) {
            beside = kPlayerChannels - 1;
            // The message appears once a song, however many voices have to share the last channel.
            if (!shared)
                MobileData::ShowError(kMobileTooManyToPlay);
            shared = true;
        }
        channels[k] = beside;
    }
    return channels;
}

// The events of one track in tick order, each voice's own order kept within a tick, as deltas.
int AppendInOrder(std::vector<TimedEvent>& events, int64_t endTick, MidiF1TrackData& track) {
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
    // Ticks 0, 30 and 30 become deltas 0, 30 and 0.
    int64_t at = 0;
    for (TimedEvent& timed : events) {
        timed.event.delta = ToDelta(timed.tick - at);
        at = timed.tick;
        if (track.Append(std::move(timed.event)) < 0)
            return 0;
    }
    // The end mark falls on endTick, so silence after the last event is kept; an endTick before
    // that event puts the mark right on it.
    track.AppendEndOfTrackAt(ToDelta(std::max<int64_t>(endTick - at, 0)));
    return 1;
}

} // namespace

// Returns 0 as soon as a track cannot be filled or added; the tracks added up to then are not
// taken out of the song.
int MobileData::ToMidiSong(MidiF1Data& song) const {
    const std::vector<int> channels = MidiChannelsOf(*this);
    std::array<std::vector<TimedEvent>, kPlayerChannels> perChannel;
    std::array<int64_t, kPlayerChannels> channelEnd{};
    std::vector<TimedEvent> songWide;
    int64_t songEnd = 0;
    for (int k = 0; k < ChannelCount(); ++k) {
        const MobileChanelData& voice = *channels_[k];
        const int channel = channels[k];
        int64_t tick = 0;
        for (int i = 0; i < voice.EventCount(); ++i) {
            const MusicEvent& source = voice.Event(i);
            // Counted before any event is skipped, so events that are left out still move the time
            // on.
            tick += source.delta;
            // Handled before the channel test, so a voice without notes can still supply a tempo
            // or a master volume.
            if (IsSongWide(source)) {
                // Every voice of a ringtone track carries the track's tempo: it is written once.
                MidiEvent event;
                event.FromMobileEvent(source, kNoChannel, kMobileChannelUnset);
                // The tick carries the time from here on; AppendInOrder works out the delta again.
                event.delta = 0;
                const bool again = std::any_of(songWide.begin(), songWide.end(), [&](const TimedEvent& seen) {
                    return seen.tick == tick && seen.event.Equals(event) == 1;
                });
                if (!again)
                    songWide.push_back({tick, std::move(event)});
                continue;
            }
            if (channel < 0)
                continue;
            const bool bendRange = source.type == kEventMeta && (source.subType == kMobileBendRange ||
                                                                 source.subType == kMobileMetaNothing71);
            // Controllers 101 and 100 at 0 select the MIDI registered parameter for pitch bend
            // range, and controller 6 then sets its value. The three share a tick, and the stable
            // sort keeps them in this order.
            if (bendRange) {
                for (auto [controller, value] :
                     {std::pair{101, 0}, std::pair{100, 0}, std::pair{6, source.value}})
                    perChannel[channel].push_back(
                        {tick, MidiEvent::ControlChange(channel, controller, value)});
                continue;
            }
            MidiEvent event;
            event.FromMobileEvent(source, channel, voice.kind);
            // The conversion can leave an event marked deleted, and such an event is not written.
            if (event.type != kEventDeleted)
                perChannel[channel].push_back({tick, std::move(event)});
        }
        // Includes voices that got no channel, so the first track lasts as long as the longest
        // voice.
        songEnd = std::max(songEnd, tick);
        if (channel >= 0)
            channelEnd[channel] = std::max(channelEnd[channel], tick);
    }
    // The first track holds what belongs to the whole song; then one track a channel in use.
    auto conductor = std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes));
    if (AppendInOrder(songWide, songEnd, *conductor) == 0 || song.AddTrack(std::move(conductor)) == 0)
        return 0;
    for (int c = 0; c < kPlayerChannels; ++c) {
        // Voices that share a channel, as all drum voices do, were gathered in one list and give
        // one track.
        if (std::find(channels.begin(), channels.end(), c) == channels.end())
            continue;
        auto track = std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes));
        if (AppendInOrder(perChannel[c], channelEnd[c], *track) == 0 || song.AddTrack(std::move(track)) == 0)
            return 0;
    }
    return 1;
}

} // namespace zep
