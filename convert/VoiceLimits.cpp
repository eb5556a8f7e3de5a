#include "convert/VoiceLimits.h"

#include "convert/OutputType.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/common/Messages.h"

namespace zep {

namespace {

int TypeLimit(int32_t type) {
    int limit = OutputTypePolyphony(type);
    if (limit == 0)
        ShowErrorCode(0);
    return limit;
}

} // namespace

void LimitVoicesByPolyphonyTo(MultiMobileTrackData& song, int limit) {
    if (song.Polyphony() <= limit)
        return;
    int total = 0;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        MobileChanelData& voice = song.Channel(i);
        if (voice.used != 1)
            continue;
        int count = voice.index == kDrumChannel ? voice.DistinctNotes() : voice.MaxPolyphony();
        if (total + count > limit)
            voice.used = 0;
        else
            total += count;
    }
}

void LimitVoicesToFirstTo(MobileData& song, int limit) {
    if (song.ChannelCount() <= limit)
        return;
    int kept = 0;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        MobileChanelData& voice = song.Channel(i);
        if (voice.used == 1 && kept < limit)
            ++kept;
        else
            voice.used = 0;
    }
}

void LimitVoicesByPolyphony(MultiMobileTrackData& song, int32_t type) {
    LimitVoicesByPolyphonyTo(song, TypeLimit(type));
}

void LimitVoicesToFirst(MobileData& song, int32_t type) {
    LimitVoicesToFirstTo(song, TypeLimit(type));
}

} // namespace zep
