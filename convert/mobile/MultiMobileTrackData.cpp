/*
 * Builds the many-voice mobile song from a MIDI song and turns it back into one that can be heard.
 * On the way in, FromMidiSong makes a voice for each track on a player channel, and MetaOf decides
 * which events that are not notes survive as mobile metas. On the way out, the voices are cut to a
 * tick range, merged into a MobileTrackData and converted with their channels kept. The Listen
 * calls hand that result to the player.
 */
#include "convert/mobile/MultiMobileTrackData.h"

#include "convert/mobile/MobileTrackData.h"
#include "music/common/Messages.h"
#include "music/midi/EventText.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SysEx.h"

namespace zep {

namespace {

// The mobile meta a MIDI event of a track becomes; false for the events left out.
bool MetaOf(const MidiEvent& event, int channel, int reportDrumPrograms, int expression, MusicEvent& meta) {
    // The delta is a placeholder: FromMidiSong appends the meta with the time it has gathered
    // itself.
    auto make = [&](int code, int value) {
        meta = MobileMeta(0, code, value);
        return true;
    };
    switch (event.type) {
    case kEventControlChange:
        switch (event.subType) {
        case kControlDataEntry:
            return make(kMobileBendRange, event.value);
        case kControlVolume:
            return make(kMobileVolume, event.value);
        case kControlPan:
            return make(kMobilePan, event.value);
        case kControlExpression:
            return expression == 1 && make(kMobileExpression, event.value);
        default:
            return false;
        }
    case kEventProgramChange:
        // Tests the track's channel, not the event's. On the drum channel a program is left out
        // whatever its value, and a nonzero one is announced when reporting is on.
        if (channel != kDrumChannel)
            return make(kMobileProgramChange, event.value);
        if (event.value != 0 && reportDrumPrograms == 1)
            ShowMessage("ドラムにプログラムチェンジが設定されていました。");
        return false;
    case kEventPitchBend:
        make(kMobilePitchBend, event.value);
        meta.note = event.note;
        return true;
    case kEventSysEx:
        return event.subType == kSysExMasterVolume && make(kMobileMasterVolumeSysEx, event.value);
    case kEventMeta:
        if (event.subType == kMetaEndOfTrack)
            return make(kMobileEndOfTrack, event.value);
        if (IsLoopStartMarker(event))
            return make(kMobileLoopMarker, kMobileLoopStart);
        if (IsMetaOf(event, kMetaMarker) && EventText(event) == "STOP")
            return make(kMobileLoopMarker, kMobileLoopStop);
        return false;
    default:
        return false;
    }
}

} // namespace

// The result is dropped here, so a caller can tell a failure only by the empty song.
MultiMobileTrackData::MultiMobileTrackData(MidiF1Data& song) {
    FromMidiSong(song);
}

MultiMobileTrackData::~MultiMobileTrackData() = default;

MultiMobileTrackData MultiMobileTrackData::Slice(const MultiMobileTrackData& source, int64_t start,
                                                 int64_t end) {
    MultiMobileTrackData slice;
    slice.SliceFrom(source, start, end);
    return slice;
}

int MultiMobileTrackData::FromMidiSong(MidiF1Data& song, int reportDrumPrograms, int expression) {
    if (!StartFromMidiSong(song, kMultiMobileError))
        return 0;
    bool ok = true;
    for (int k = 0; k < song.trackCount && ok; ++k) {
        const MidiF1TrackData& track = *song.tracks[k];
        int channel = track.GetChannel();
        if (!IsPlayerChannel(channel))
            continue;
        MobileChanelData* voice =
            AddChannel(channel, channel == kDrumChannel ? kMobileChannelDrum : kMobileChannelMelody);
        ok = voice != nullptr;
        // Time gathered since the last event kept. A left-out event of delta 10 followed by a note
        // of delta 5 puts the note in with 15; without this, each event left out would pull the
        // later ones forward. It starts anew for each track.
        int64_t pending = 0;
        MusicEvent meta;
        // When AddChannel gave null, ok is already false, so the body that uses voice is not
        // entered.
        for (int i = 0; i < track.EventCount() && ok; ++i) {
            const MidiEvent& event = track.Event(i);
            pending += event.delta;
            if (event.type == kEventNote) {
                ok = voice->AppendNote(ToDelta(pending), event.note, event.duration, event.velocity) == 1;
            } else if (MetaOf(event, channel, reportDrumPrograms, expression, meta)) {
                ok = voice->AppendEventWithDelta(ToDelta(pending), meta) == 1;
            } else {
                continue;
            }
            pending = 0;
        }
    }
    // Called after a failure too, with ok telling it which way the loop ended.
    return FinishFromMidiSong(song, ok);
}

int MultiMobileTrackData::AppendTrackChannels(const MobileTrackData& track) {
    return AppendTrackChannelsWith(track, 0);
}

std::shared_ptr<MidiF0Data> MultiMobileTrackData::KeptChannelsListenSong(int64_t startTick,
                                                                         int64_t endTick) const {
    std::vector<const MobileChanelData*> voices;
    if (!CollectUsedVoices(voices, kMultiMobileError))
        return nullptr;
    // The pointers are turned to these copies, so copies must live, and not be resized, until
    // FromChannels has read them. The song's own voices stay uncut.
    std::vector<MobileChanelData> copies = VoicesOfRange(voices, startTick, endTick);
    for (size_t i = 0; i < copies.size(); ++i)
        voices[i] = &copies[i];
    MobileTrackData list;
    auto song = std::make_shared<MidiF0Data>();
    if (list.FromChannels(voices) == 0 ||
        list.ToMidiSongKeepingChannels(*song, resolution, timeSignature, tempo) == 0)
        return nullptr;
    return song;
}

std::shared_ptr<MidiF0Data> MultiMobileTrackData::MakeListenSong() const {
    return KeptChannelsListenSong(0, -1);
}

std::shared_ptr<MidiF0Data> MultiMobileTrackData::MakeListenSong(int64_t startTick, int64_t endTick) const {
    // A negative end is raised to 0, so that it is not mistaken for the -1 which the overload
    // without a range passes for the whole song.
    return KeptChannelsListenSong(startTick, std::max<int64_t>(endTick, 0));
}

// StartListenSong gets a null song when the build failed. This overload also hands over
// playbackSong; the one with a range does not.
int MultiMobileTrackData::Listen(PlaybackEndCallback endCallback) {
    return StartListenSong(MakeListenSong(), std::move(endCallback), &playbackSong);
}

int MultiMobileTrackData::Listen(PlaybackEndCallback endCallback, int64_t startTick, int64_t endTick) {
    return StartListenSong(MakeListenSong(startTick, endTick), std::move(endCallback));
}

} // namespace zep
