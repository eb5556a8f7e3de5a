/*
 * Evens out how loud the voices of a song are and thickens its leading parts, changing the song in
 * place. The balancing runs in three passes whose order matters: each voice is first normalised by
 * itself, and the volumes it leaves are the input of the song-wide pass after it. The doubling
 * relies on a role analysis made beforehand and finds its sources by channel number, so the song's
 * channel numbers must still be those that were analysed.
 */
#include "convert/VoiceAdjustment.h"

#include "convert/mobile/MobileData.h"
#include "music/midi/MidiEvent.h"
#include "music/theory/ChannelRoleAnalyzer.h"

#include <algorithm>
#include <cstdint>

namespace zep {

namespace {

constexpr int kLoudest = 127;
constexpr int kProgramGroup = 8;
constexpr int kMaxDoubledVoices = 16;

int VolumeOf(const MobileChanelData& voice) {
    return voice.FindMeta(kMobileVolume);
}

// The first of the song's first `count` voices on the channel number; null when none is.
MobileChanelData* VoiceOnChannel(MobileData& song, int count, int channel) {
    for (int v = 0; v < count; ++v)
        if (song.Channel(v).index == channel)
            return &song.Channel(v);
    return nullptr;
}

// The lowest channel number 0..15 no voice has; -1 when all are taken.
int FreeChannel(const MobileData& song) {
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        if (ch == kDrumChannel)
            continue;
        bool taken = false;
        for (int v = 0; v < song.ChannelCount() && !taken; ++v)
            taken = song.Channel(v).index == ch;
        if (!taken)
            return ch;
    }
    return -1;
}

// The first program of the group, or the one after it for the group's first.
int NeighbourProgram(int program) {
    // Program 27 lies in the group that starts at 24 and gives 24; program 24 is itself the first
    // and gives 25. The result is never the program passed in, so a copy differs in sound from its
    // source.
    const int first = program - program % kProgramGroup;
    return program == first ? program + 1 : first;
}

} // namespace

void BalanceVelocities(MobileData& song) {
    for (int v = 0; v < song.ChannelCount(); ++v) {
        MobileChanelData& voice = song.Channel(v);
        const int loudest = voice.MaxVelocity();
        if (loudest <= 0)
            continue;
        // The volume is divided by what the velocities are multiplied by, so the product of the
        // two stays about the same. With a loudest note of 64 the factor is 127/64, and a volume
        // of 127 comes down to 64.
        const double factor = static_cast<double>(kLoudest) / loudest;
        voice.ScaleVelocities(factor);
        // A negative volume means the voice has no volume meta, and none is added here.
        if (const int volume = VolumeOf(voice); volume >= 0)
            voice.SetMeta(kMobileVolume, TruncateScaled(volume / factor));
    }

    int loudestVolume = 0;
    for (int v = 0; v < song.ChannelCount(); ++v)
        loudestVolume = std::max(loudestVolume, VolumeOf(song.Channel(v)));
    if (loudestVolume > 0) {
        // One factor for all voices keeps their volumes in proportion: 64 and 32 become 127 and
        // about 63.
        const double factor = static_cast<double>(kLoudest) / loudestVolume;
        for (int v = 0; v < song.ChannelCount(); ++v)
            if (const int volume = VolumeOf(song.Channel(v)); volume >= 0)
                song.Channel(v).SetMeta(kMobileVolume, TruncateScaled(volume * factor));
    }

    int loudestVelocity = 0;
    for (int v = 0; v < song.ChannelCount(); ++v)
        loudestVelocity = std::max(loudestVelocity, song.Channel(v).MaxVelocity());
    if (loudestVelocity > 0) {
        const double factor = static_cast<double>(kLoudest) / loudestVelocity;
        for (int v = 0; v < song.ChannelCount(); ++v)
            song.Channel(v).ScaleVelocities(factor);
    }
}

void DoubleMainParts(MobileData& song, const ChannelRoleAnalyzer& analysis) {
    // Only voices the analysis saw play are copied: the passes give roles to silent channels too,
    // and a copy made here must not be copied again.
    const int analysed = song.ChannelCount();
    // The order decides who gets a copy when room runs out: channel numbers and the voice count
    // are looked at afresh for each role, since every copy uses up one of both.
    for (int role : {kRoleMelody, kRoleBass, kRoleSubMelody, kRoleChord}) {
        if (song.ChannelCount() >= kMaxDoubledVoices)
            return;
        const int channel = analysis.FindChannelWithRole(role);
        // The channel is tested against the channel count before it indexes the used table. A role
        // without a playing channel is skipped, and the roles after it still get their turn.
        MobileChanelData* source = channel < kRoleMidiChannels && analysis.used[channel] == 1
                                       ? VoiceOnChannel(song, analysed, channel)
                                       : nullptr;
        const int free = FreeChannel(song);
        if (source == nullptr || free < 0)
            continue;
        MobileChanelData* copy = song.AddChannel(free, source->kind);
        if (copy == nullptr || copy->AssignFrom(*source) == 0)
            return;
        // The number and metas are set after AssignFrom, so they hold whatever the copy took over
        // from its source.
        copy->index = free;
        copy->SetMeta(kMobileProgramChange,
                      NeighbourProgram(std::max(source->FindMeta(kMobileProgramChange), 0)));
        // The product is taken in 64 bits before the division; a volume of 127 gives 11430 / 100,
        // so 114.
        if (const int volume = VolumeOf(*source); volume >= 0)
            copy->SetMeta(kMobileVolume, static_cast<int>(int64_t{volume} * kDoubledVolumePercent / 100));
    }
}

} // namespace zep
