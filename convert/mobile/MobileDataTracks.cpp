#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileTrackData.h"
#include "music/midi/MidiF1Data.h"

#include <array>

namespace zep {

namespace {
constexpr int kRingtoneTrackChannels = 4;
constexpr int kLeastMidiVoices = 10;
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
    std::array<int64_t, kMobileChannelSlots> pending{};
    for (int i = 0; i < list.EventCount(); ++i) {
        const MidiEvent& event = list.Event(i);
        for (int64_t& ticks : pending)
            ticks += event.delta;
        auto copyInto = [&](int c) {
            voices[c].AppendEventWithDelta(ToDelta(pending[c]), event);
            pending[c] = 0;
        };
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
            if (voice.kind == kMobileChannelUnset)
                voice.kind = kMobileChannelMelody;
        } else if (IsMobileMeta(event, kMobileKindMark) && event.value == 1) {
            voice.kind = kMobileChannelDrum;
        }
    }
    for (MobileChanelData& voice : voices) {
        if (voice.used == 1)
            song.channels_.push_back(std::make_unique<MobileChanelData>(std::move(voice)));
    }
    return song;
}

int MobileData::AppendTrackChannels(const MobileTrackData& track) {
    return AppendTrackChannelsWith(track, 1);
}

int MobileData::AppendTrackChannelsWith(const MobileTrackData& track, int setKinds) {
    const int base = ChannelCount();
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
            ok = ok && Channel(base + c).AppendEventWithDelta(ToDelta(pending[c]), event) == 1;
            pending[c] = 0;
        };
        if (event.channel == kNoChannel) {
            for (int c = 0; c < kRingtoneTrackChannels; ++c)
                copyInto(c);
            continue;
        }
        if (event.channel < 0 || event.channel >= kRingtoneTrackChannels) {
            ShowError(kMobileInternalError);
            ok = false;
            break;
        }
        copyInto(event.channel);
        if (setKinds == 1 && IsMobileMeta(event, kMobileKindMark))
            Channel(base + event.channel).kind = event.value == 1 ? kMobileChannelDrum : kMobileChannelMelody;
    }
    if (!ok)
        channels_.resize(static_cast<size_t>(base));
    return ok ? 1 : 0;
}

int MobileData::ToMidiSong(MidiF1Data& song) {
    while (ChannelCount() < kLeastMidiVoices)
        AddChannel(ChannelCount(), kMobileChannelUnset);
    if (channels_[kDrumChannel]->kind != kMobileChannelDrum) {
        int drum = -1;
        for (int k = 0; k < ChannelCount(); ++k) {
            if (channels_[k]->kind == kMobileChannelDrum)
                drum = k;
        }
        if (drum >= 0)
            std::swap(channels_[drum], channels_[kDrumChannel]);
    }
    int result = 1;
    for (int k = 0; k < ChannelCount(); ++k) {
        const MobileChanelData& voice = *channels_[k];
        auto track = std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes));
        for (int i = 0; i < voice.EventCount(); ++i) {
            MidiEvent event = MidiEvent::WithDelta(voice.Event(i).delta);
            event.FromMobileEvent(voice.Event(i), k, voice.kind);
            if (track->Append(std::move(event)) < 0) {
                result = 0;
                break;
            }
        }
        // The end goes on before the compaction, so that it takes the time of the voice's end meta.
        track->AppendEndOfTrack();
        track->Compact();
        if (song.AddTrack(std::move(track)) == 0)
            return 0;
    }
    return result;
}

} // namespace zep
