/*
 * Switches off voices that an output cannot play by clearing their used flag; no voice is removed
 * and none is switched on. Both entry points with a type turn it into a number and pass that on,
 * so the rules live in the two functions that take a limit.
 */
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
        // A voice is taken whole or not at all. With a limit of 16 and voices needing 10, 8 and 5,
        // the first is kept, the second would make 18 and is dropped, and the third brings the
        // total to 15.
        int count = voice.index == kDrumChannel ? voice.DistinctNotes() : voice.MaxPolyphony();
        if (total + count > limit)
            voice.used = 0;
        else
            total += count;
    }
}

void LimitVoicesToFirstTo(MobileData& song, int limit, VoiceRoom room) {
    // With no more voices than the limit, a melody room at least as large cannot run out, so the
    // loop may be skipped.
    const bool everyVoiceFits = room.drums && room.melodyVoices >= limit;
    if (song.ChannelCount() <= limit && everyVoiceFits)
        return;
    int kept = 0;
    int melody = 0;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        MobileChanelData& voice = song.Channel(i);
        const bool drum = voice.kind == kMobileChannelDrum;
        const bool taken = drum ? room.drums : melody < room.melodyVoices;
        // A voice that is refused takes no place, so later ones can move up: without drums and
        // with room for two melody voices, melody, drum, melody keeps the first and the third.
        if (voice.used == 1 && kept < limit && taken) {
            ++kept;
            melody += drum ? 0 : 1;
        } else {
            voice.used = 0;
        }
    }
}

void LimitVoicesByPolyphony(MultiMobileTrackData& song, int32_t type) {
    LimitVoicesByPolyphonyTo(song, TypeLimit(type));
}

void LimitVoicesToFirst(MobileData& song, int32_t type) {
    LimitVoicesToFirstTo(song, TypeLimit(type));
}

} // namespace zep
